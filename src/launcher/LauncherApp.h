#pragma once

#include "store/AppContext.h"

#include <memory>
#include <vector>

class CheckVisibleTimerWin;
class LauncherWin;

// The application context with the launcher windows: LauncherWinArr lives as long as it,
// the windows going before the connection they write to, and so does the activation-key
// watcher. Start-up connects launcherWinAdded to give each window what it asks for.
class LauncherApp : public AppContext {
    Q_OBJECT

public:
    // A null desktop or window system: the real one.
    LauncherApp(Environment environment, std::unique_ptr<Desktop> desktop = nullptr,
                std::unique_ptr<WindowSystem> windowSystem = nullptr);
    ~LauncherApp() override;

    // The activation-key watcher, made on first use.
    CheckVisibleTimerWin& watcher();

    // Every open launcher window, in load or creation order; the only list of them.
    std::vector<std::unique_ptr<LauncherWin>> LauncherWinArr;

Q_SIGNALS:
    // A window has joined LauncherWinArr (GlobalModule::AddLauncherWin).
    void launcherWinAdded(LauncherWin* win);

private:
    std::unique_ptr<CheckVisibleTimerWin> m_watcher;
};
