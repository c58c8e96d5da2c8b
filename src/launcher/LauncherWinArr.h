#pragma once

#include <memory>
#include <vector>

class LauncherApp;
class LauncherWin;

namespace GlobalModule {

// Appends a window made from its row (at start, by the editor) to its application context's
// LauncherWinArr and tells the context, whose owner connects what the window asks for;
// returns the window.
LauncherWin* AddLauncherWin(std::unique_ptr<LauncherWin> win);

// The end of a run: the windows, the connection (and what was told of it), the
// preferences.
void ReleaseGlobals(LauncherApp& context);

} // namespace GlobalModule
