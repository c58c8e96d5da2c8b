/*
 * Routes the application's startup requests. A request to load launcher windows runs
 * GlobalModule's loader. Each launcher window added to the context gets its new-window, edit and
 * close requests connected to the editor and the delete dialog.
 */
#include "app/StartUpWiring.h"

#include "app/LauncherLoader.h"
#include "editor/LauncherDialogs.h"
#include "editor/NewLauncherWin.h"
#include "launcher/LauncherApp.h"
#include "launcher/LauncherWin.h"

void WireStartUp(LauncherApp& context) {
    QObject::connect(&context, &AppContext::loadLauncherWindowsRequested, &context,
                     [&context] { GlobalModule::LoadLauncherWinMethod(context); });
    // Every window added from now on is wired here, so a window only sends its requests once this
    // connection exists.
    QObject::connect(&context, &LauncherApp::launcherWinAdded, &context,
                     [](LauncherWin* win) { ConnectLauncherWinRequests(*win); });
}

void ConnectLauncherWinRequests(LauncherWin& win) {
    QObject::connect(&win, &LauncherWin::newWindowRequested, &win,
                     [&win] { NewLauncherWin::instance(win.context())->Show(); });
    QObject::connect(&win, &LauncherWin::editRequested, &win, [&win] { EditLauncherWin(win); });
    QObject::connect(&win, &LauncherWin::closeRequested, &win,
                     [&win] { AskToCloseLauncherWin(win); });
}
