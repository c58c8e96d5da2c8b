#pragma once

#include <QRect>
#include <chrono>
#include <cstdint>
#include <memory>

class QImage;
class QRegion;
class QWidget;

// An image window's pixels put on the X server by the window itself, straight from its
// image, so the picture exists once: Qt keeps no window-sized backing store beside it. Qt
// asks for a paint on every map and the server exposes the window as well; the image is put
// only when it changed or the server lost pixels since the last put (seen in the server's
// expose events, whose sequence tells whether a later put covered them).
class X11ImagePut {
public:
    // Null where the server cannot take our pixels as they are in memory, or off X11.
    static std::unique_ptr<X11ImagePut> make(QWidget* window);
    ~X11ImagePut();
    X11ImagePut(const X11ImagePut&) = delete;
    X11ImagePut& operator=(const X11ImagePut&) = delete;

    // The image changed: the next paint puts it.
    void imageChanged() { m_imagePending = true; }
    // A paint of a region of the window (window units): the image under it is put when it
    // changed or the server lost pixels.
    void paint(const QImage& image, const QRegion& region);
    // The whole image put ahead of the exposure of a window the server has just mapped; the
    // put goes with the map, in the one write of sendAhead.
    void putAhead(const QImage& image);
    static void sendAhead();

private:
    explicit X11ImagePut(QWidget* window) : m_window(window) {}
    void put(const QImage& image, const QRegion& region, bool ahead);

    friend class ExposeWatch;
    QWidget* m_window;
    bool m_imagePending = true;
    QRect m_lost;    // device pixels the server lost after the last put
    QRect m_putRect; // what the last put covered
    uint32_t m_putSequence = 0;
    // Sequence numbers wrap, so only a recent put counts.
    std::chrono::steady_clock::time_point m_putAt;
    // The graphics context for the window's depth, made at the first put.
    uint32_t m_gc = 0;
    uint8_t m_gcDepth = 0;
    uintptr_t m_depthOf = 0; // the native window whose depth m_depth is
    uint8_t m_depth = 0;
};
