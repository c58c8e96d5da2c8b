#include "launcher/LauncherApp.h"

#include "launcher/CheckVisibleTimerWin.h"
#include "launcher/LauncherWin.h"
#include "launcher/LauncherWinArr.h"

LauncherApp::LauncherApp(Environment environment, std::unique_ptr<Desktop> desktop,
                         std::unique_ptr<WindowSystem> windowSystem)
    : AppContext(std::move(environment), std::move(desktop), std::move(windowSystem)) {}

LauncherApp::~LauncherApp() {
    // The dialogs go first: a dialog may still look at the windows.
    releaseParts();
    if (m_watcher)
        m_watcher->Stop();
    // A window hidden as it goes still tells the watcher, which goes after it.
    LauncherWinArr.clear();
    m_watcher.reset();
}

CheckVisibleTimerWin& LauncherApp::watcher() {
    if (!m_watcher)
        m_watcher.reset(new CheckVisibleTimerWin(*this));
    return *m_watcher;
}
