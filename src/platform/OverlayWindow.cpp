/*
 * Places and shows a window whose pixels ignore input and bypass the window manager; DrawPicture
 * swaps the image it shows.
 */
#include "platform/OverlayWindow.h"

OverlayWindowMBS::OverlayWindowMBS(WindowSystem& windowSystem)
    : ImageWindow(windowSystem, Qt::WindowTransparentForInput | Qt::X11BypassWindowManagerHint) {}

int OverlayWindowMBS::Create(int left, int top, int width, int height) {
    // A zero or negative size is refused with -1 and leaves the geometry as it was.
    if (width <= 0 || height <= 0)
        return -1;
    setGeometry(left, top, width, height);
    return 0;
}

void OverlayWindowMBS::Show() {
    show();
}

void OverlayWindowMBS::DrawPicture(const QImage& image) {
    m_image = image;
    imageChanged();
}
