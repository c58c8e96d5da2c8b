#pragma once

#include <QString>
#include <functional>
#include <memory>

class AppContext;
class Database;
class PrefClass;

// The globals the stored data needs, released with the application context; the shared
// connection (AppContext::GlobalDB) and the launcher windows' list
// (LauncherApp::LauncherWinArr) are the context's, start-up's hooks are in the shared layer
// (shared/GlobalModule.h).
namespace GlobalModule {

// The user settings.
extern std::unique_ptr<PrefClass> MyPref;

// True when the interface speaks Korean.
bool IsKorean();

// A modal message box with the text alone. Returns at once; the box is shown after the
// handler that asked for it has returned, and `dismissed` runs once the person closed it.
void MsgBox(AppContext& context, const QString& text, std::function<void()> dismissed = {});

} // namespace GlobalModule
