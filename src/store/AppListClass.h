#pragma once

#include "platform/FolderItem.h"
#include "store/StoredPicture.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

// Where an item in a list came from: loaded from its window's rows, dropped on the window, or
// added in the editor. The editor's list shows it as a marker.
enum class ItemOrigin { Loaded, Dropped, Added };
// "" for a loaded item, "old" for a dropped one, "new" for one added in the editor.
inline QString OriginMarker(ItemOrigin origin) {
    switch (origin) {
    case ItemOrigin::Dropped:
        return QStringLiteral("old");
    case ItemOrigin::Added:
        return QStringLiteral("new");
    case ItemOrigin::Loaded:
        break;
    }
    return {};
}

// One item of a launcher window: an application, document or folder.
class AppListClass {
public:
    QString AppName;
    QString AppPath;
    FolderItem f;
    qint64 AppSEQ = 0;
    // The 128-pixel icon and its mask (black opaque, white transparent), kept compressed as
    // stored; null when the stored text did not decode.
    StoredPicture Icon;
    StoredPicture IconMask;
    qint64 AppUID = 0;
    bool Broken = false;
    ItemOrigin NewOldValue = ItemOrigin::Loaded;
    qint32 Left = 0; // the icon's place inside its launcher window, set by the layout
    qint32 Top = 0;
};

// The items of a launcher window in display order; a window holds them in an AppListModel.
using AppListArray = std::vector<std::shared_ptr<AppListClass>>;
