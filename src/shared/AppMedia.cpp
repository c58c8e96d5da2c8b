/*
 * Holds the application's pictures and sounds per AppContext, in a Media part that the context
 * creates and owns. A picture is read from the Qt resources by its number, converted to 32-bit RGB
 * and kept in a map, and the same object is returned on later calls. A masked picture is built
 * once from its picture and mask picture into premultiplied ARGB and cached under the picture
 * number. Sounds are fixed resource paths that Play hands to the desktop with the current volume.
 */
#include "shared/AppMedia.h"

#include "platform/Desktop.h"
#include "platform/Pixels.h"
#include "store/AppContext.h"

#include <QFile>
#include <QMap>
#include <QPainter>
#include <mutex>

// Called before every resource access, so the media resources are registered whichever access
// comes first.
static void initMediaResources() {
    Q_INIT_RESOURCE(media);
}

namespace AppMedia {

namespace {
QString soundPath(int number) {
    return QStringLiteral(":/sounds/%1.wav").arg(number);
}

// What a context has read of the resources.
struct Media {
    explicit Media(AppContext&) {}
    int loads = 0;
    // Recursive because maskedPicture holds the lock while it calls picture.
    std::recursive_mutex lock; // each picture is read once
    // The masked map is keyed by picture number alone; the mask number is fixed by each accessor.
    QMap<int, QImage> pictures, masked;
    Sound pop{soundPath(176)}, erase{soundPath(179)}, click{soundPath(187)};
};

Media& of(AppContext& context) {
    return context.part<Media>();
}

// Reads picture `number` into its slot unless it is already there.
const QImage& picture(Media& media, int number) {
    const std::lock_guard lock(media.lock);
    // operator[] creates an empty slot on first use; a null image means "not read yet", so a
    // failed read is tried, and counted, again on the next call.
    QImage& slot = media.pictures[number];
    if (slot.isNull()) {
        initMediaResources();
        ++media.loads;
        slot.load(QStringLiteral(":/pictures/%1.png").arg(number));
        if (!slot.isNull())
            slot = slot.convertToFormat(QImage::Format_RGB32);
    }
    return slot;
}

// Picture `number` drawn through mask picture `maskNumber`, once.
const QImage& maskedPicture(Media& media, int number, int maskNumber) {
    const std::lock_guard lock(media.lock);
    QImage& slot = media.masked[number];
    if (slot.isNull()) {
        const QImage& pic = picture(media, number);
        // With no picture the masked slot stays null and is built again on a later call.
        if (pic.isNull())
            return slot;
        const QImage& mask = picture(media, maskNumber);
        if (mask.isNull()) {
            // With no mask the whole picture shows, and this unmasked copy stays cached.
            slot = pic.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            return slot;
        }
        // Where the mask does not reach, nothing shows.
        slot = QImage(pic.size(), QImage::Format_ARGB32_Premultiplied);
        slot.fill(0);
        slot.setDevicePixelRatio(pic.devicePixelRatio());
        // Only the overlap is masked: a 32 x 32 picture with a 24 x 24 mask keeps transparent
        // everything outside the top-left 24 x 24, because the slot starts filled with 0.
        const int width = qMin(pic.width(), mask.width());
        for (int y = 0; y < qMin(pic.height(), mask.height()); ++y)
            MaskRowToAlpha(reinterpret_cast<const QRgb*>(pic.constScanLine(y)),
                           reinterpret_cast<const QRgb*>(mask.constScanLine(y)),
                           reinterpret_cast<QRgb*>(slot.scanLine(y)), width);
    }
    return slot;
}
} // namespace

Sound& Pop(AppContext& context) {
    return of(context).pop;
}
Sound& EraseSound(AppContext& context) {
    return of(context).erase;
}
Sound& BoardClick(AppContext& context) {
    return of(context).click;
}

const QImage& PrefIcon24(AppContext& context) {
    return picture(of(context), 168);
}
const QImage& PrefIcon24Mask(AppContext& context) {
    return picture(of(context), 169);
}
const QImage& YellowHueBlob(AppContext& context) {
    return maskedPicture(of(context), 170, 171);
}
const QImage& YellowHueBlobMask(AppContext& context) {
    return picture(of(context), 171);
}
const QImage& PlusMinusIcon(AppContext& context) {
    return maskedPicture(of(context), 174, 175);
}
const QImage& PlusMinusIconMask(AppContext& context) {
    return picture(of(context), 175);
}
const QImage& CautionIcon(AppContext& context) {
    return maskedPicture(of(context), 176, 177);
}
const QImage& CautionIconMask(AppContext& context) {
    return picture(of(context), 177);
}
const QImage& LauncherMainIcon(AppContext& context) {
    return maskedPicture(of(context), 178, 179);
}
const QImage& LauncherMainIconMask(AppContext& context) {
    return picture(of(context), 179);
}

QString PoofStripPath() {
    initMediaResources();
    return QStringLiteral(":/pictures/poof.png");
}

// Counts read attempts, failed ones included, for this context only.
int resourceLoads(AppContext& context) {
    return of(context).loads;
}

} // namespace AppMedia

void Sound::Play(Desktop& desktop) {
    initMediaResources();
    // No audio device means silence, never an error.
    if (QFile::exists(m_resource))
        desktop.playSound(m_resource, Volume);
}
