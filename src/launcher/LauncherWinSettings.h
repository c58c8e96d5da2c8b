#pragma once

#include <QString>
#include <QtGlobal>

// What a launcher window's row of LauncherWinList sets of the window, apart from its place
// and width: its number, name, icon size, what it shows, title size, transparency and colour.
struct LauncherWinSettings {
    qint64 LauncherWinUID = 0;
    QString LauncherWinName;
    qint32 IconSize = 48;
    bool ViewName = true;
    bool ViewTitleMenu = true;
    bool ViewBackPanel = true;
    qint32 TitleTextSize = 12;
    qint32 TransparentValue = 0;
    qint64 WinColor = 0;

    bool operator==(const LauncherWinSettings&) const = default;
    // Whether the window's picture differs between the two (the number, the transparency
    // and the title size, which the composition sets, do not show in it).
    bool ShowsOtherwiseThan(const LauncherWinSettings& other) const {
        return LauncherWinName != other.LauncherWinName || IconSize != other.IconSize ||
               ViewName != other.ViewName || ViewTitleMenu != other.ViewTitleMenu ||
               ViewBackPanel != other.ViewBackPanel || WinColor != other.WinColor;
    }
};
