/*
 * Copies a stored window row into a settings value and gives it to the window in one setSettings
 * call, narrowing the sizes to 32 bits.
 */
#include "launcher/LauncherWinRow.h"

#include "launcher/LauncherWin.h"
#include "store/LauncherRows.h"

void FillFromRow(LauncherWin& win, const LauncherWinRow& row) {
    LauncherWinSettings s;
    s.LauncherWinUID = row.LauncherWinUID;
    s.LauncherWinName = row.LauncherWinName;
    s.IconSize = qint32(row.IconSize);
    s.ViewName = row.ViewName;
    s.ViewTitleMenu = row.ViewTitleMenu;
    s.ViewBackPanel = row.ViewBackPanel;
    s.TitleTextSize = qint32(row.TitleTextSize);
    // A row without a transparency value gives 0.
    s.TransparentValue = qint32(row.TransparentValue.value_or(0));
    s.WinColor = row.WinColor;
    win.setSettings(s);
}
