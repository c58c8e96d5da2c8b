#include "platform/AlphaShape.h"

#include "platform/WindowSystem.h"

#include <QWidget>
#include <vector>

QRegion WithHolesFilled(const QRegion& region, const QRect& area) {
    if (area.isEmpty())
        return region;
    const int w = area.width(), h = area.height();
    // 0: open, 1: in the region, 2: reached from the edge.
    std::vector<unsigned char> cell(size_t(w) * size_t(h), 0);
    for (const QRect& r : region.intersected(area))
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                cell[size_t(y - area.top()) * size_t(w) + size_t(x - area.left())] = 1;
    std::vector<std::pair<int, int>> open;
    const auto reach = [&](int x, int y) {
        unsigned char& c = cell[size_t(y) * size_t(w) + size_t(x)];
        if (c == 0) {
            c = 2;
            open.emplace_back(x, y);
        }
    };
    for (int x = 0; x < w; ++x) {
        reach(x, 0);
        reach(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        reach(0, y);
        reach(w - 1, y);
    }
    while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        if (x > 0)
            reach(x - 1, y);
        if (x + 1 < w)
            reach(x + 1, y);
        if (y > 0)
            reach(x, y - 1);
        if (y + 1 < h)
            reach(x, y + 1);
    }
    QRegion filled = region;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (cell[size_t(y) * size_t(w) + size_t(x)] == 0)
                filled += QRect(area.left() + x, area.top() + y, 1, 1);
    return filled;
}

QRegion AlphaRegion(const QImage& image) {
    if (image.isNull())
        return {};
    const qreal dpr = image.devicePixelRatio();
    const QSize size = image.deviceIndependentSize().toSize();
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied ||
                                image.format() == QImage::Format_ARGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::vector<int> columns(size_t(size.width()));
    for (int x = 0; x < size.width(); ++x)
        columns[size_t(x)] = qMin(argb.width() - 1, int(x * dpr));
    // Rows with the same runs join into one band of rectangles, as the engine keeps them.
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> runs, bandRuns;
    size_t bandStart = 0;
    for (int y = 0; y < size.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(
            argb.constScanLine(qMin(argb.height() - 1, int(y * dpr))));
        runs.clear();
        for (int x = 0; x < size.width();) {
            if (qAlpha(line[columns[size_t(x)]]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < size.width() && qAlpha(line[columns[size_t(x)]]) != 0)
                ++x;
            runs.emplace_back(start, x - start);
        }
        if (y > 0 && runs == bandRuns) {
            for (size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(y);
            continue;
        }
        bandStart = rects.size();
        bandRuns = runs;
        for (const auto& [x, w] : runs)
            rects.emplace_back(x, y, w, 1);
    }
    QRegion region;
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

namespace {
// Qt takes an empty mask for "no shape"; an empty shape is one rectangle outside the window,
// which the server clips away.
const QRegion& nothingShown() {
    static const QRegion outside(-1, -1, 1, 1);
    return outside;
}

// With a compositor the window has no shape, and one set earlier is cleared. Without one
// the shape is what is drawn: an empty picture is an empty shape.
void setShape(QWidget* window, bool compositing, const QRegion& shape) {
    if (!compositing)
        window->setMask(shape.isEmpty() ? nothingShown() : shape);
    else if (!window->mask().isEmpty())
        window->clearMask();
}
} // namespace

void ApplyAlphaShape(WindowSystem& windowSystem, QWidget* window, const QImage& image) {
    if (!window)
        return;
    // Made only where it is applied.
    const bool compositing = windowSystem.compositingActive(window);
    setShape(window, compositing, compositing ? QRegion() : AlphaRegion(image));
}

void ApplyAlphaShape(WindowSystem& windowSystem, QWidget* window, const QRegion& shape) {
    if (window)
        setShape(window, windowSystem.compositingActive(window), shape);
}
