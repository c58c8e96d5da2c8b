#pragma once

#include "platform/FolderItem.h"
#include "platform/ImageMemo.h"
#include "platform/ItemIcons.h"
#include "store/StoredPicture.h"

#include <QImage>
#include <QString>

// A picture with the mask it is drawn through (black opaque, white transparent).
struct MaskedPicture {
    QImage image;
    QImage mask;
    bool isNull() const { return image.isNull(); }
};

// The kinds the icon helpers are asked for.
namespace IconKind {
inline const QString Icon = QStringLiteral("icon");
inline const QString Mask = QStringLiteral("mask");
} // namespace IconKind

// The icon-picture helpers of an application context, with what they keep while many items'
// icons are looked at (a first run, a drop): items' icons, their copies on white, their
// compressed pictures and stored texts. The same picture (documents of one kind share one) is
// worked on once. Safe on any thread, but for the platform's own icons (GUI thread only).
class IconHelpers {
public:
    // The folders are shared with the owner (see IconTheme).
    explicit IconHelpers(std::shared_ptr<const Environment> environment);

    ItemIcons& itemIcons() { return m_itemIcons; }

    // A file's icon (kind "icon") or icon mask (kind "mask") at the given width, copied onto
    // a plain white 32-bit picture. Null for any other kind or a null item.
    QImage GetIconImageMethod(const FolderItem& f, int width, const QString& kind);
    // Both kinds from one lookup of the file's icon: the picture and its mask.
    MaskedPicture GetIconAndMaskMethod(const FolderItem& f, int width);
    // The same from the icon themes alone, on any thread; null when only the platform's own
    // icons (GUI thread only) would serve.
    MaskedPicture ThemedIconAndMask(const FolderItem& f, int width);

    // A picture compressed as it is stored.
    StoredPicture Compressed(const QImage& picture);
    // The stored icon text: Base64 (lines of 76) of the picture's JPEG data.
    QString StoredIconText(const QImage& picture);

    // After a batch of items' icons (a first run): gives back the pictures and texts kept to
    // spare work within the batch, and the memory freed meanwhile. Items' icons asked for
    // later are looked up and compressed anew.
    void ReleaseIconWork();

private:
    QImage OnWhite(const QImage& src);

    ItemIcons m_itemIcons;
    ImageMemo<QImage> m_onWhite{128};
    ImageMemo<QString> m_texts{128};
    ImageMemo<StoredPicture> m_compressed{128};
};

namespace GlobalModule {

// Fits a picture into a w x h box: shrinks only, keeps proportions, centres. The result's
// mask is black exactly over the fitted rectangle. Null for a null picture or a 0 x 0 box.
MaskedPicture GetImageFreeSizeMethod(const QImage& pic, int w, int h, const QString& kind);

// The rectangle GetImageFreeSizeMethod draws a pw x ph picture into inside a w x h box.
QRect FittedRect(int pw, int ph, int w, int h);

// A picture from its stored icon text.
QImage PictureFromStoredIconText(const QString& text);
// The text of a picture already kept compressed: its bytes as they are, not compressed again.
QString StoredIconText(const StoredPicture& picture);

// An icon and its mask fitted into a size x size box (logical pixels) for a device pixel
// ratio, decoded straight at the device size: one premultiplied ARGB picture whose alpha is
// 255 - the mask's grey over the fitted rectangle and 0 around it. Null when either is null.
QImage FittedIconPicture(const StoredPicture& icon, const StoredPicture& mask, int size,
                         qreal dpr = 1.0);

} // namespace GlobalModule
