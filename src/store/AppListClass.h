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

// One item of a launcher window: an application, document or folder. An item in a model is
// read through a const pointer; the model changes it by putting another in its place, and
// sets the icon's place, which is the layout's.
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

    // The icon's place inside its launcher window, as the window's layout last set it.
    qint32 Left() const { return m_left; }
    qint32 Top() const { return m_top; }

private:
    friend class AppListModel;
    // The layout's result, not part of what the item is: it changes on items the model
    // holds as const, and only the model changes it.
    mutable qint32 m_left = 0;
    mutable qint32 m_top = 0;
};

// The items of a launcher window in display order; a window holds them in an AppListModel.
using AppListArray = std::vector<std::shared_ptr<const AppListClass>>;
