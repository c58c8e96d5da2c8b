/*
 * Creates a fresh launcher context before each test and destroys it after, then returns the
 * process environment to the snapshot taken at construction. The order at test end is context
 * first, then its posted deletions, then the environment.
 */
#include "SharedStateReset.h"

#include "FakeWindowSystem.h"
#include "RecordingDesktop.h"
#include "app/StartUpWiring.h"
#include "launcher/LauncherApp.h"
#include "platform/Environment.h"

#include <QApplication>

// This snapshot is what every restore compares against.
SharedStateReset::SharedStateReset() : m_environment(QProcessEnvironment::systemEnvironment()) {}

SharedStateReset::~SharedStateReset() = default;

void SharedStateReset::OnTestStart(const ::testing::TestInfo&) {
    m_context = std::make_unique<LauncherApp>(Environment::FromProcess(),
                                              std::make_unique<RecordingDesktop>(),
                                              std::make_unique<FakeWindowSystem>());
    WireStartUp(*m_context);
}

void SharedStateReset::OnTestEnd(const ::testing::TestInfo&) {
    m_context.reset();
    // What the context's end posted (deletions) goes now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    restoreEnvironment();
}

void SharedStateReset::restoreEnvironment() {
    const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
    // Unsets names that appeared during the test.
    for (const QString& name : now.keys())
        if (!m_environment.contains(name))
            qunsetenv(name.toLocal8Bit().constData());
    // The contains check matters: a variable snapshotted as empty and then removed has the same
    // empty value, so without it the variable would stay unset.
    for (const QString& name : m_environment.keys())
        if (now.value(name) != m_environment.value(name) || !now.contains(name))
            qputenv(name.toLocal8Bit().constData(), m_environment.value(name).toLocal8Bit());
}
