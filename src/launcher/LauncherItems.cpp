/*
 * Loads the stored items of launcher windows from a database in one batch and gives each window
 * its items, fitted icons and a picture already composed with them. LoadAppLists gathers every
 * window's composition settings first and passes them together to LauncherLoad::Load. It then
 * reads the results back by index, so results[i] belongs to windows[i]. The item number and
 * sequence helpers only forward to LauncherStore.
 */
#include "launcher/LauncherApp.h"
#include "launcher/LauncherGeometry.h"
#include "launcher/LauncherLoad.h"
#include "launcher/LauncherWin.h"
#include "platform/Database.h"
#include "platform/Framework.h"
#include "platform/Scaling.h"
#include "platform/WindowSystem.h"
#include "shared/GlobalModule.h"
#include "store/IconHelpers.h"
#include "store/LauncherDatabase.h"
#include "store/LauncherRows.h"
#include "store/LauncherStore.h"

void LauncherWin::LoadAppListMethod(Database& db) {
    LoadAppLists({this}, db);
}

void LauncherWin::LoadAppLists(const std::vector<LauncherWin*>& windows, Database& db) {
    std::vector<LauncherLoad::Settings> settings;
    // The icon space and title text size are set ahead of CompositionSettings, which is taken with
    // them in place.
    for (LauncherWin* win : windows) {
        win->SpaceForIconSizeValueSelectMethod();
        win->m_settings.TitleTextSize = LauncherGeometry::TitleTextPixels;
        // The picture makes the window's shape only when no compositor is active for the window.
        const bool shape = !win->windowSystem().compositingActive(win);
        settings.push_back(
            {win->LauncherWinUID(), win->CompositionSettings(win->Width(), win->devicePixelRatioF(),
                                                             shape, MainScreenWidth())});
    }
    std::vector<LauncherLoad::Result> results = LauncherLoad::Load(settings, db);
    for (size_t i = 0; i < windows.size(); ++i) {
        LauncherWin& win = *windows[i];
        LauncherLoad::Result& r = results[i];
        // A window whose load failed is reported and keeps what it had; the other windows still
        // take theirs.
        if (!r.ok) {
            GlobalModule::ReportUnreadableDatabase(win.context(), r.error);
            continue;
        }
        if (r.items.empty()) {
            // As composed: an empty window shows its title band and panel (in memory only).
            win.m_settings.ViewTitleMenu = true;
            win.m_settings.ViewBackPanel = true;
        }
        // The window's model announces its new items; the picture composed with them is
        // taken at once, and nothing more is composed for them.
        win.LauncherItemArr->setItems(std::move(r.items));
        // Keeping the fitted icons spares later compositions from decoding and fitting them again.
        win.m_fitted = std::move(r.fitted);
        win.TakeComposition(std::move(r.out));
    }
}

qint64 LauncherWin::GetMaxAppUIDMethod(Database& db) {
    return LauncherStore::NextItemNumber(db);
}

qint64 LauncherWin::GetMaxAppSEQMethod(Database& db) {
    return LauncherStore::NextItemSequence(db);
}
