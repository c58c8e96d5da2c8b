#include "platform/ImageWindow.h"

#include "platform/AlphaShape.h"
#include "platform/WindowSystem.h"
#include "platform/X11ImagePut.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <utility>

ImageWindow::ImageWindow(WindowSystem& windowSystem, Qt::WindowFlags extra)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint | extra),
      m_windowSystem(windowSystem) {
    // Flags and attributes are set once, before the native window exists.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    if (extra.testFlag(Qt::WindowTransparentForInput))
        setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // A compositing manager came or went: the shape and the pixels that go with it.
    connect(&m_windowSystem, &WindowSystem::compositingChanged, this, [this] { imageChanged(); });
    m_put = X11ImagePut::make(this);
    if (m_put)
        setAttribute(Qt::WA_PaintOnScreen);
}

ImageWindow::~ImageWindow() = default;

QPaintEngine* ImageWindow::paintEngine() const {
    return m_put ? nullptr : QWidget::paintEngine();
}

void ImageWindow::resizeInPlace(int w, int h) {
    if (isVisible() && windowHandle() && windowHandle()->position() != pos())
        windowHandle()->setPosition(pos());
    resize(w, h);
}

QRegion ImageWindow::shapeOf(const QImage& shown) const {
    return AlphaRegion(shown);
}

void ImageWindow::imageChanged(const QRegion* shape) {
    if (shape)
        ApplyAlphaShape(m_windowSystem, this, *shape);
    else if (m_windowSystem.compositingActive(this))
        ApplyAlphaShape(m_windowSystem, this, QRegion()); // no shape with a compositor
    else
        ApplyAlphaShape(m_windowSystem, this, shapeOf(shownImage()));
    if (m_put)
        m_put->imageChanged();
    update();
}

void ImageWindow::ShowTogether(WindowSystem& windowSystem,
                               const std::vector<ImageWindow*>& windows) {
    // A window shown before on the same native window, and showing where it stands: the
    // server has everything Qt sets before a map.
    std::vector<QWidget*> again;
    for (ImageWindow* w : windows)
        if (!w->isVisible() && w->m_shownNative && w->internalWinId() == w->m_shownNative &&
            !w->windowFlags().testFlag(Qt::X11BypassWindowManagerHint) && w->windowHandle() &&
            w->windowHandle()->geometry() == w->geometry() && w->showsInPlace())
            again.push_back(w);
    if (const auto onScreen = windowSystem.mapTogether(again)) {
        for (QWidget* w : again)
            static_cast<ImageWindow*>(w)->m_mappedTogether = true;
        // Those the server shows at once have their pictures at once, not after every show
        // and the events it brings.
        for (QWidget* w : *onScreen) {
            auto* window = static_cast<ImageWindow*>(w);
            if (window->m_put)
                window->m_put->putAhead(window->shownImage());
        }
        X11ImagePut::sendAhead();
    }
    for (ImageWindow* w : windows)
        w->setVisible(true);
}

void ImageWindow::showEvent(QShowEvent* event) {
    // Sent before the window is mapped: the states go with this map, unless they went with
    // a map together with others just now. A window past the window manager (the pop-up, the
    // overlay) is in no taskbar anyway.
    if (!std::exchange(m_mappedTogether, false) &&
        !windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
        m_windowSystem.keepOutOfTaskbar(this);
    m_shownNative = internalWinId();
    QWidget::showEvent(event);
}

bool ImageWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    // A window manager that took the last withdrawal late may have erased the states of
    // this map: once mapped, they are checked and asked for again.
    if (IsMapNotify(eventType, message) && !windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
        m_windowSystem.keepOutOfTaskbarOnceMapped(this);
    return QWidget::nativeEvent(eventType, message, result);
}

void ImageWindow::paintEvent(QPaintEvent* event) {
    // A render or grab paints into its own device, through QPainter as everywhere.
    QPoint offset;
    if (m_put && !redirected(&offset)) {
        m_put->paint(shownImage(), event->region());
        return;
    }
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // A picture that covers the window is the whole paint: one copy of it.
    if (shownImage().isNull() || shownImage().deviceIndependentSize().toSize() != size())
        p.fillRect(rect(), Qt::transparent);
    if (!shownImage().isNull())
        p.drawImage(0, 0, shownImage());
}
