#include "launcher/LauncherWinArr.h"

#include "launcher/LauncherApp.h"
#include "launcher/LauncherWin.h"
#include "platform/Database.h"
#include "store/Globals.h"
#include "store/LauncherDatabase.h"
#include "store/PrefClass.h"

namespace GlobalModule {

std::vector<std::unique_ptr<LauncherWin>> LauncherWinArr;

LauncherWin* AddLauncherWin(std::unique_ptr<LauncherWin> win) {
    LauncherWin* added = win.get();
    LauncherWinArr.push_back(std::move(win));
    Q_EMIT added->context().launcherWinAdded(added);
    return added;
}

void ReleaseGlobals(LauncherApp& context) {
    LauncherWinArr.clear();
    ReleaseDatabase(context);
    MyPref.reset();
}

} // namespace GlobalModule
