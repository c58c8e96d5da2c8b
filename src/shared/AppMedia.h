#pragma once

#include <QImage>
#include <QString>

class AppContext;
class Desktop;

// A sound of the application's resources. The object is shared within its context, so callers
// set the volume they want right before playing.
class Sound {
public:
    explicit Sound(QString resource) : m_resource(std::move(resource)) {}
    int Volume = 100;
    void Play(Desktop& desktop);
    const QString& resource() const { return m_resource; }

private:
    QString m_resource;
};

// The application's sounds and pictures of an application context, each loaded on first use
// by its number and the same object handed out after, for the life of the context (GUI
// thread; the pictures may then be read on any thread). A missing resource gives a null picture (or
// a silent sound) and is looked for again on the next call. A picture with a mask carries it as its
// alpha.
namespace AppMedia {

Sound& Pop(AppContext& context);        // 176
Sound& EraseSound(AppContext& context); // 179
Sound& BoardClick(AppContext& context); // 187

const QImage& PrefIcon24(AppContext& context);           // 168
const QImage& PrefIcon24Mask(AppContext& context);       // 169
const QImage& YellowHueBlob(AppContext& context);        // 170, masked by 171
const QImage& YellowHueBlobMask(AppContext& context);    // 171
const QImage& PlusMinusIcon(AppContext& context);        // 174, masked by 175
const QImage& PlusMinusIconMask(AppContext& context);    // 175
const QImage& CautionIcon(AppContext& context);          // 176, masked by 177
const QImage& CautionIconMask(AppContext& context);      // 177
const QImage& LauncherMainIcon(AppContext& context);     // 178, masked by 179
const QImage& LauncherMainIconMask(AppContext& context); // 179

// The removal animation's strip of 128 x 128 frames.
QString PoofStripPath();

// How many times a picture was read from the resources (tests check the caching).
int resourceLoads(AppContext& context);

} // namespace AppMedia
