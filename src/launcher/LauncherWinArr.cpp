/*
 * Hands launcher windows to their application context's list and, at the end of a run, releases
 * the windows, then the database, then the preferences.
 */
#include "launcher/LauncherWinArr.h"

#include "launcher/LauncherApp.h"
#include "launcher/LauncherWin.h"
#include "platform/Database.h"
#include "store/Globals.h"
#include "store/LauncherDatabase.h"
#include "store/PrefClass.h"

namespace GlobalModule {

LauncherWin* AddLauncherWin(std::unique_ptr<LauncherWin> win) {
    // Taken before the move, which leaves win empty.
    LauncherWin* added = win.get();
    LauncherApp& context = added->context();
    context.LauncherWinArr.push_back(std::move(win));
    Q_EMIT context.launcherWinAdded(added);
    return added;
}

void ReleaseGlobals(LauncherApp& context) {
    context.LauncherWinArr.clear();
    ReleaseDatabase(context);
    context.MyPref.reset();
}

} // namespace GlobalModule
