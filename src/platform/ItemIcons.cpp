#include "platform/ItemIcons.h"

#include "platform/DesktopEntry.h"
#include "platform/Pixels.h"
#include "platform/Scaling.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QStyle>

namespace {

QImage IconOf(const QIcon& icon, int size) {
    if (icon.isNull())
        return {};
    // At device pixel ratio 1 whatever the screen's scale: the stored icon is the same
    // picture on every screen.
    return FittedIcon(icon.pixmap(QSize(size, size), 1.0).toImage(), size);
}

} // namespace

ItemIcons::ItemIcons(std::shared_ptr<const Environment> environment)
    : m_theme(std::move(environment)) {}

// The item's own picture at size x size from the icon themes; null when none has one. Safe
// on any thread.
QImage ItemIcons::ThemedDesktopIcon(const FolderItem& f, int size) {
    const QString path = f.AbsolutePath();
    if (IsRegularFile(path) && isDesktopEntryName(f.Name())) {
        // An application whose icon is missing gets the generic application icon.
        for (const QString& name :
             {DesktopEntry::read(path).icon, QStringLiteral("application-x-executable")}) {
            const QImage image = m_theme.ThemedIconImage(name, size);
            if (!image.isNull())
                return image;
        }
    }
    const QFileInfo info(path);
    const QMimeType type = m_mimes.mimeTypeForFile(info);
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        const QImage image = m_theme.ThemedIconImage(name, size);
        if (!image.isNull())
            return image;
    }
    return {};
}

// The item's own picture at size x size, as the desktop shows it; null when only the
// style's generic icons remain.
QImage ItemIcons::DesktopIcon(const FolderItem& f, int size) {
    if (QImage themed = ThemedDesktopIcon(f, size); !themed.isNull())
        return themed;
    const QFileInfo info(f.AbsolutePath());
    QImage image = IconOf(m_platformIcons.icon(info), size);
    if (image.isNull() && qApp && qobject_cast<QApplication*>(qApp))
        image = IconOf(QApplication::style()->standardIcon(info.isDir() ? QStyle::SP_DirIcon
                                                                        : QStyle::SP_FileIcon),
                       size);
    return image;
}

namespace {
// Our own plain tile, for a platform that offers no icon at all.
QImage fallbackIcon(int size, bool folder) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), qMax(1, size / 32)));
    p.setBrush(folder ? QColor(120, 170, 230) : QColor(235, 235, 235));
    const qreal m = size * 0.12;
    p.drawRoundedRect(QRectF(m, m, size - 2 * m, size - 2 * m), size * 0.1, size * 0.1);
    return img;
}

} // namespace

// The icon centred in its size x size box. The same icon (documents of one kind) is placed
// once, and handed out as one picture.
QImage ItemIcons::PlacedIcon(const QImage& img, int size) {
    return m_placed.get(img, [size](const QImage& source) {
        QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        p.drawImage((size - source.width()) / 2, (size - source.height()) / 2, source);
        return out;
    });
}

QImage ItemIcons::IconImageMBS(const FolderItem& f, int size) {
    if (f.isNull() || size <= 0)
        return {};
    const QImage img = DesktopIcon(f, size);
    if (img.isNull())
        return fallbackIcon(size, f.Directory());
    return PlacedIcon(img, size);
}

QImage ItemIcons::MaskOfIcon(const QImage& icon) {
    if (icon.isNull())
        return {};
    return m_masks.get(icon, [](const QImage& source) {
        QImage mask(source.size(), QImage::Format_RGB32);
        const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            AlphaRowToMask(reinterpret_cast<const QRgb*>(argb.constScanLine(y)),
                           reinterpret_cast<QRgb*>(mask.scanLine(y)), argb.width());
        }
        return mask;
    });
}

QImage ItemIcons::IconMaskMBS(const FolderItem& f, int size) {
    return MaskOfIcon(IconImageMBS(f, size));
}

IconAndMask ItemIcons::IconAndMaskMBS(const FolderItem& f, int size) {
    IconAndMask out;
    out.icon = IconImageMBS(f, size);
    out.mask = MaskOfIcon(out.icon);
    return out;
}

void ItemIcons::ReleaseItemIconWork() {
    m_placed.clear();
    m_masks.clear();
    m_theme.ReleaseDecodedIcons();
}

IconAndMask ItemIcons::ThemedIconAndMaskMBS(const FolderItem& f, int size) {
    IconAndMask out;
    if (f.isNull() || size <= 0)
        return out;
    if (const QImage img = ThemedDesktopIcon(f, size); !img.isNull()) {
        out.icon = PlacedIcon(img, size);
        out.mask = MaskOfIcon(out.icon);
    }
    return out;
}
