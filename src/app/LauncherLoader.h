#pragma once

class LauncherApp;

namespace GlobalModule {
// Builds one launcher window per row of the window table into LauncherWinArr, each given
// the context.
void LoadLauncherWinMethod(LauncherApp& context);
} // namespace GlobalModule
