#pragma once

#include <functional>

#include "FakeWindowSystem.h"
#include "RecordingDesktop.h"
#include "launcher/LauncherApp.h"

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class DatabaseResult;
class LauncherWin;

// Passes when a call of the database succeeded; otherwise tells the engine's code and message.
::testing::AssertionResult Succeeded(const DatabaseResult& result);

// Each test gets its own application context, wired as start-up wires it: fresh scratch
// folders for the desktop settings ($XDG_CONFIG_HOME) and the installed applications
// ($XDG_DATA_DIRS), a recording desktop, and empty globals, all gone with the context; and a
// fake window system.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString configDir() const;       // $XDG_CONFIG_HOME
    QString launcherDir() const;     // $XDG_CONFIG_HOME/Vondrelaskit
    QString applicationsDir() const; // $XDG_DATA_DIRS/applications (created on first use)
    QString scratch(const QString& name) const; // a path in the scratch folder

    // A desktop entry written as literal text into the Applications folder.
    QString writeDesktopEntry(const QString& fileName, const QString& text);
    // A simple application entry whose icon is a solid PNG of the given colour.
    QString writeApp(const QString& fileName, const QString& name, QColor color = Qt::red);
    static void writeFile(const QString& path, const QByteArray& bytes);
    static QString writePng(const QString& path, int w, int h, QColor color);

    // The database as a first start makes it, connected through the shared connection.
    void makeDatabase();
    // Runs an SQL statement on the shared connection and fails the test on an error.
    void exec(const QString& sql);
    // The first column of the first row of a query on the shared connection.
    QVariant scalar(const QString& sql);

    // A launcher window row with items, loaded as at start.
    LauncherWin* loadWindow(qint64 uid);
    // Runs the event loop until done() holds; false only when it never does (a bound for a
    // hang, not a time the work must keep).
    static bool waitUntil(const std::function<bool()>& done);
    // The database of a first start with no applications, its window 0 loaded, and one item
    // dropped on it per name: a scratch file of that name; the window shows them.
    LauncherWin* loadWindowWithFiles(const QStringList& names);
    // Runs the event loop until the window shows what changed in it (see waitUntil).
    static bool waitForComposition(const LauncherWin& w);

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<LauncherApp> context;
    RecordingDesktop* desktop = nullptr; // the context's
    FakeWindowSystem* windowSystem = nullptr;
};

// Holds back the pool's preparation of one item (a dropped file, an application of the first
// run) until released, and at the latest when it goes.
class HeldPreparation {
public:
    explicit HeldPreparation(size_t item);
    ~HeldPreparation();
    HeldPreparation(const HeldPreparation&) = delete;
    HeldPreparation& operator=(const HeldPreparation&) = delete;
    // To give the context (AppContext::setPreparationHold).
    std::function<void(size_t)> hold() const;
    void release();

private:
    struct State;
    std::shared_ptr<State> m_state;
    size_t m_item;
};

// A contextual press on the cell of an index, as the click that opens a launcher window's
// menu makes: the window's CurrSelAppIndex becomes the index. -1 presses right of the last
// full column. The window is composed.
void pressOnCell(LauncherWin& w, int index);

// Readable failure output for texts (gtest would print QString's UTF-16 units).
void PrintTo(const QString& text, std::ostream* os);

// A pixel of an image, as ARGB with alpha, un-premultiplied.
QRgb pixelAt(const QImage& image, int x, int y);
