/*
 * Builds the application context from an environment and an optional desktop and window system,
 * using the real ones when none are given. On destruction its parts are released newest first,
 * then the database and the preferences.
 */
#include "store/AppContext.h"

#include "platform/ModifierTracker.h"
#include "platform/WindowSystem.h"
#include "store/Globals.h"
#include "store/IconHelpers.h"
#include "store/LauncherDatabase.h"
#include "store/PrefClass.h"

AppContext::AppContext(Environment environment, std::unique_ptr<Desktop> desktop,
                       std::unique_ptr<WindowSystem> windowSystem)
    : m_environment(std::make_shared<Environment>(std::move(environment))),
      m_windowSystem(windowSystem ? std::move(windowSystem) : makeRealWindowSystem()),
      m_icons(std::make_shared<IconHelpers>(m_environment)) {
    if (desktop) {
        m_desktop = std::move(desktop);
    } else {
        // The tracker is made only for the real desktop and kept by the context, which hands the
        // desktop only a raw pointer to it.
        m_modifierTracker = ModifierTracker::Make();
        m_desktop = makeRealDesktop(m_modifierTracker.get());
    }
}

AppContext::~AppContext() {
    releaseParts();
    GlobalDB.reset();
    MyPref.reset();
}

void AppContext::releaseParts() {
    // Newest part first.
    while (!m_parts.empty()) {
        // Taken out first: a part that goes may still ask for another.
        const std::shared_ptr<void> last = std::move(m_parts.back().second);
        m_parts.pop_back();
    }
}

void AppContext::setDatabaseFailures(Database::FailureHook hook) {
    m_databaseFailures = std::move(hook);
    // The hook is also kept for any database opened later; an open one gets it at once.
    if (GlobalDB)
        GlobalDB->SetFailureHook(m_databaseFailures);
}

std::function<void(size_t)> AppContext::Held(std::function<void(size_t)> prepare) const {
    if (!m_preparationHold)
        return prepare;
    // Each index first passes the hold, then its preparation.
    return [hold = m_preparationHold, prepare = std::move(prepare)](size_t i) {
        hold(i);
        prepare(i);
    };
}
