#pragma once

#include <QString>
#include <functional>
#include <memory>

class AppContext;

// What every layer asks of the application context's settings and desktop; the shared
// connection (AppContext::GlobalDB), the settings (AppContext::MyPref) and the launcher
// windows' list (LauncherApp::LauncherWinArr) are the context's, start-up's hooks are in
// the shared layer (shared/GlobalModule.h).
namespace GlobalModule {

// True when the context's interface speaks Korean.
bool IsKorean(const AppContext& context);

// A modal message box with the text alone. Returns at once; the box is shown after the
// handler that asked for it has returned, and `dismissed` runs once the person closed it.
void MsgBox(AppContext& context, const QString& text, std::function<void()> dismissed = {});

} // namespace GlobalModule
