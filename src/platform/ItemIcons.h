#pragma once

// Items' icons as the desktop shows them.

#include "platform/FolderItem.h"
#include "platform/IconTheme.h"
#include "platform/ImageMemo.h"

#include <QFileIconProvider>
#include <QImage>
#include <QMimeDatabase>

// Both pictures from one lookup of an item's icon.
struct IconAndMask {
    QImage icon;
    QImage mask;
};

// Items' icons, looked up in the icon themes of one set of folders, with what is kept while
// many items' icons are looked up one after another (a first run, a drop). Safe on any
// thread, but for the platform's own icons (GUI thread only).
class ItemIcons {
public:
    // The folders are shared with the owner (see IconTheme).
    explicit ItemIcons(std::shared_ptr<const Environment> environment);

    IconTheme& theme() { return m_theme; }

    // An item's icon at size x size, with alpha; never null for an existing item.
    QImage IconImageMBS(const FolderItem& f, int size);
    // Its mask: the icon's alpha as grey, black opaque and white transparent.
    QImage IconMaskMBS(const FolderItem& f, int size);
    // Both from one lookup of the item's icon.
    IconAndMask IconAndMaskMBS(const FolderItem& f, int size);
    // The same from the icon themes alone, safe on any thread: both null when only the
    // platform's own icons would serve (those are made on the GUI thread).
    IconAndMask ThemedIconAndMaskMBS(const FolderItem& f, int size);

    // Gives back the pictures kept while many items' icons are looked up: the decoded icon
    // files, the placed icons and their masks. Each item of a batch has its own icon, so what
    // they keep serves nothing after it; which file an icon name stands for stays known.
    void ReleaseItemIconWork();

private:
    QImage ThemedDesktopIcon(const FolderItem& f, int size);
    QImage DesktopIcon(const FolderItem& f, int size);
    QImage PlacedIcon(const QImage& img, int size);
    QImage MaskOfIcon(const QImage& icon);

    IconTheme m_theme;
    const QMimeDatabase m_mimes;
    const QFileIconProvider m_platformIcons; // used on the GUI thread alone
    // The icons placed in their boxes and their masks, kept while many items are looked at.
    ImageMemo<QImage> m_placed{64};
    ImageMemo<QImage> m_masks{64};
};
