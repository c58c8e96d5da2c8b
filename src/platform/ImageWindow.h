#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class WindowSystem;
class X11ImagePut;

// A frameless, floating, translucent window that shows one composed image with alpha: the
// launcher windows, the launch pop-up and the removal overlay. Without a compositing
// manager its shape is what the image draws; with one it has no shape, and a shape set
// earlier is cleared. Every image window is shaped again at once when a compositing manager
// starts or stops. A window the window manager handles (a launcher window) is kept out of
// the taskbar and the pager before every map, and asked for that again once mapped, since a
// window manager drops those states when the window is withdrawn; the pop-up and the overlay
// are past the window manager.
//
// On X11 the window puts its image on the screen itself, straight from the image, so the
// picture exists once: Qt keeps no window-sized backing store beside it. Elsewhere, and
// when the window is rendered (grab, render), Qt paints it as any widget.
class ImageWindow : public QWidget {
public:
    // extra: flags on top of a focus-less, frameless, top-most tool window. The window
    // system outlives the window.
    explicit ImageWindow(WindowSystem& windowSystem, Qt::WindowFlags extra = {});
    ~ImageWindow() override;

    // The image the window paints, from its top-left corner at its own size.
    virtual const QImage& shownImage() const = 0;

    // None while the window puts its own pixels: Qt then allocates no backing store.
    QPaintEngine* paintEngine() const override;

    // Shows the windows in this order, those hidden since an earlier show on the screen all at
    // once: mapped in one go with their pictures, before Qt shows each (which waits on the
    // server twice a window, so that the last of many would come after all those waits).
    static void ShowTogether(WindowSystem& windowSystem, const std::vector<ImageWindow*>& windows);

protected:
    WindowSystem& windowSystem() const { return m_windowSystem; }
    // True when a show leaves the window where it is now (a launcher window kept on a screen
    // may be moved by its show).
    virtual bool showsInPlace() const { return true; }
    // The window's shape without a compositing manager: where its image is not see-through.
    virtual QRegion shapeOf(const QImage& shown) const;
    // A resize that keeps the window where it is. Qt can hold a stale place for a mapped
    // window (read back while the window manager was still framing it, and never reported)
    // and sends that place with every new size: the window would jump there.
    void resizeInPlace(int w, int h);
    // After the image changed: shape again (the compositor may have come or gone) and paint.
    // The image's shape may come made already (AlphaRegion).
    void imageChanged(const QRegion* shape = nullptr);
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    WindowSystem& m_windowSystem;
    // Set while the window puts its own pixels (on X11).
    std::unique_ptr<X11ImagePut> m_put;
    // The native window Qt last showed (its properties are on the server), and whether it
    // has just been mapped with others, its states with it.
    uintptr_t m_shownNative = 0;
    bool m_mappedTogether = false;
};
