#include "platform/X11ImagePut.h"

#include "platform/X11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QRegion>
#include <QWidget>
#include <QWindow>
#include <QtMath>

namespace {

// Our pixels go to the server as they are in memory: 32 bits a pixel, so the window's depth
// must be 24 or 32 and the server must store both at 32 bits a pixel in our byte order.
bool ServerTakesOurPixels(xcb_connection_t* c, uint8_t depth) {
    if (depth != 24 && depth != 32)
        return false;
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth)
            return it.data->bits_per_pixel == 32;
    return false;
}

} // namespace

// Notes the pixels the server lost in the windows it exposes.
class ExposeWatch : public QAbstractNativeEventFilter {
public:
    static ExposeWatch& instance() {
        static ExposeWatch watch;
        return watch;
    }
    void watch(xcb_window_t id, X11ImagePut* put) {
        if (!m_installed) {
            QCoreApplication::instance()->installNativeEventFilter(this);
            m_installed = true;
        }
        m_windows.insert(id, put);
    }
    void forget(X11ImagePut* put) {
        m_windows.removeIf([put](const auto& entry) { return entry.value() == put; });
    }
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_EXPOSE)
            return false;
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        X11ImagePut* w = m_windows.value(expose->window);
        if (!w)
            return false;
        const QRect area(expose->x, expose->y, expose->width, expose->height);
        // The event carries the last request the server had done: before the put's, the
        // put came after this loss and covered it.
        const bool coveredByLaterPut =
            w->m_putSequence && int16_t(uint16_t(w->m_putSequence) - expose->sequence) > 0 &&
            w->m_putRect.contains(area) &&
            std::chrono::steady_clock::now() - w->m_putAt < std::chrono::seconds(2);
        if (!coveredByLaterPut)
            w->m_lost |= area;
        return false;
    }

private:
    bool m_installed = false;
    QHash<xcb_window_t, X11ImagePut*> m_windows;
};

std::unique_ptr<X11ImagePut> X11ImagePut::make(QWidget* window) {
    xcb_connection_t* c = X11Connection();
    if (!c)
        return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!ServerTakesOurPixels(c, 32) && !ServerTakesOurPixels(c, screen->root_depth))
        return nullptr;
    return std::unique_ptr<X11ImagePut>(new X11ImagePut(window));
}

X11ImagePut::~X11ImagePut() {
    ExposeWatch::instance().forget(this);
    if (m_gc)
        if (xcb_connection_t* c = X11Connection())
            xcb_free_gc(c, m_gc);
}

void X11ImagePut::paint(const QImage& image, const QRegion& region) {
    ExposeWatch::instance().watch(xcb_window_t(m_window->winId()), this);
    if (m_imagePending || !m_lost.isEmpty())
        put(image, region, false);
}

void X11ImagePut::putAhead(const QImage& image) {
    // The exposure the map brings is then known to be covered.
    ExposeWatch::instance().watch(xcb_window_t(m_window->winId()), this);
    put(image, m_window->rect(), true);
}

void X11ImagePut::sendAhead() {
    if (xcb_connection_t* c = X11Connection())
        xcb_flush(c);
}

void X11ImagePut::put(const QImage& shown, const QRegion& region, bool ahead) {
    xcb_connection_t* c = X11Connection();
    QWindow* handle = m_window->windowHandle();
    // A window not on the screen keeps no pixels: its expose paints it when it shows. One
    // the server has just mapped has them put before Qt hears of its exposure.
    if (!c || !handle || !(ahead || handle->isExposed()) || region.isEmpty())
        return;
    const xcb_window_t window = xcb_window_t(m_window->winId());
    if (m_depthOf != window) {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
        m_depth = geometry ? geometry->depth : 0;
        m_depthOf = window;
        free(geometry);
    }
    if (!ServerTakesOurPixels(c, m_depth))
        return;
    if (m_gc && m_gcDepth != m_depth) {
        xcb_free_gc(c, m_gc);
        m_gc = 0;
    }
    if (!m_gc) {
        // Foreground 0: transparent where the window reaches past its picture.
        m_gc = xcb_generate_id(c);
        const uint32_t values[] = {0, 0};
        xcb_create_gc(c, m_gc, window, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
        m_gcDepth = m_depth;
    }

    // Both formats are the server's 32-bit pixels as they are (premultiplied for the alpha
    // visual); any other is converted for this put.
    QImage converted;
    if (!shown.isNull() && shown.format() != QImage::Format_ARGB32_Premultiplied &&
        shown.format() != QImage::Format_RGB32)
        converted = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage& image = converted.isNull() ? shown : converted;

    // The image is at device pixels, as the server counts them.
    const qreal dpr = m_window->devicePixelRatioF();
    const QRect bounds = region.boundingRect();
    const QRect device =
        (QRectF(bounds.x() * dpr, bounds.y() * dpr, bounds.width() * dpr, bounds.height() * dpr)
             .toAlignedRect() |
         m_lost) &
        QRect(0, 0, qCeil(m_window->width() * dpr), qCeil(m_window->height() * dpr));
    if (device.isEmpty())
        return;
    const QRect fromImage = device & image.rect();
    uint32_t sequence = 0;
    if (!fromImage.isEmpty()) {
        // Whole rows of the image, which lie one after another in memory; as many to a
        // request as the server takes.
        const uint32_t stride = uint32_t(image.bytesPerLine());
        const uint64_t maxBytes = uint64_t(xcb_get_maximum_request_length(c)) * 4;
        const int rowsPerPut =
            int(qBound<uint64_t>(1, (maxBytes - sizeof(xcb_put_image_request_t) - 8) / stride,
                                 uint64_t(fromImage.height())));
        for (int y = fromImage.top(); y <= fromImage.bottom(); y += rowsPerPut) {
            const int rows = qMin(rowsPerPut, fromImage.bottom() + 1 - y);
            sequence = xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, m_gc,
                                     uint16_t(image.width()), uint16_t(rows), 0, int16_t(y), 0,
                                     m_depth, stride * uint32_t(rows), image.constScanLine(y))
                           .sequence;
        }
    }
    for (const QRect& r : QRegion(device).subtracted(fromImage)) {
        const xcb_rectangle_t clear = {int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                                       uint16_t(r.height())};
        sequence = xcb_poly_fill_rectangle(c, window, m_gc, 1, &clear).sequence;
    }
    if (!ahead) // put with the others, in their one write
        xcb_flush(c);
    m_imagePending = false;
    m_lost = {};
    m_putRect = device;
    m_putSequence = sequence;
    m_putAt = std::chrono::steady_clock::now();
}
