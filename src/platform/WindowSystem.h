#pragma once

// What the launcher asks of the window system about its windows. The real one talks to the
// X server; tests give their application context a fake that answers as they say.

#include <QObject>
#include <QRect>
#include <memory>
#include <optional>
#include <vector>

class QWidget;
class QWindow;
struct xcb_connection_t;

// Where and how large the display server has a top-level window now, which can differ from
// what a late configure notification made Qt believe, and whether it is mapped: until the
// window manager has taken up a Show, the server still has the window as it was before it.
// In the window's own (scaled) units, like geometry().
struct WindowOnServer {
    QRect geometry;
    bool mapped = false;
};

class WindowSystem : public QObject {
    Q_OBJECT

public:
    // True when a compositing manager blends translucent windows on the window's screen
    // (always on non-X11 platforms). Kept current as compositing managers start and stop
    // (compositingChanged), so asking costs nothing.
    virtual bool compositingActive(const QWidget* window) = 0;
    // The window as the server has it; nullopt where unknown.
    virtual std::optional<WindowOnServer> serverState(QWidget* window) = 0;
    // Whether a pointer button is held now (a person moving or sizing a window with the
    // window manager holds one); false where unknown.
    virtual bool pointerButtonHeld() = 0;
    // Whether the server has the keyboard focus on the window now; true where unknown.
    virtual bool hasKeyboardFocus(const QWindow* window) = 0;
    // Keeps a floating window out of the taskbar and the window switcher, whatever the
    // window manager makes of its type. Called before every map.
    virtual void keepOutOfTaskbar(QWidget* window) = 0;
    // Once the window manager has mapped the window: the states it dropped meanwhile (a
    // window manager that handles a withdrawal late erases what was set for the next map)
    // are asked of it again, with "above" for a window that stays on top.
    virtual void keepOutOfTaskbarOnceMapped(QWidget* window) = 0;
    // Maps windows the toolkit has shown before and is about to show again, all in one go,
    // each with the states keepOutOfTaskbar gives it and "above": the toolkit's own show
    // waits on the server for every window it shows, and would map the last of many only
    // after as many waits. Gives the windows on the screen once it returns (a window manager
    // maps the others when it takes them up); nullopt when nothing was mapped (the toolkit's
    // show does it all).
    virtual std::optional<std::vector<QWidget*>>
    mapTogether(const std::vector<QWidget*>& windows) = 0;

Q_SIGNALS:
    // A compositing manager came or went on a screen (compositingActive() now answers
    // otherwise for its windows).
    void compositingChanged();
};

std::unique_ptr<WindowSystem> makeRealWindowSystem();

// Whether a window's native event is the server's word that it has been mapped.
bool IsMapNotify(const QByteArray& eventType, const void* message);
// Whether the connection to the display server is broken (the session ended, the server
// gone); false where there is none. Safe while the process ends.
bool DisplayConnectionLost();
