#pragma once

#include "platform/WindowSystem.h"

#include <QList>
#include <QSet>
#include <QWidget>

// A window system for tests: answers as the test says (by default as the offscreen platform
// does: a compositor blends, the server's view of a window is unknown, no button is held,
// the keyboard focus is where Qt has it) and notes the windows kept out of the taskbar and
// those mapped together.
class FakeWindowSystem : public WindowSystem {
public:
    bool compositingActive(const QWidget* window) override {
        return compositing && !uncomposited.contains(window);
    }
    std::optional<WindowOnServer> serverState(QWidget*) override { return server; }
    bool pointerButtonHeld() override { return buttonHeld; }
    bool hasKeyboardFocus(const QWindow*) override { return keyboardFocus; }
    void keepOutOfTaskbar(QWidget* window) override { keptOut.append(window); }
    void keepOutOfTaskbarOnceMapped(QWidget* window) override { keptOutOnceMapped.append(window); }
    std::optional<std::vector<QWidget*>>
    mapTogether(const std::vector<QWidget*>& windows) override {
        if (windows.empty())
            return std::nullopt;
        mappedTogether.append(QList<QWidget*>(windows.begin(), windows.end()));
        return windows;
    }

    // A compositing manager starts or stops, and the windows hear of it as from the real
    // watch. Setting `compositing` alone changes the answer unannounced.
    void compositorChanges(bool active) {
        compositing = active;
        Q_EMIT compositingChanged();
    }

    bool compositing = true;
    QSet<const QWidget*> uncomposited;    // windows on a screen of their own without a compositor
    std::optional<WindowOnServer> server; // for every window
    bool buttonHeld = false;
    bool keyboardFocus = true; // the server agrees with Qt on where the keyboard focus is
    QList<QWidget*> keptOut, keptOutOnceMapped;
    QList<QList<QWidget*>> mappedTogether; // each call's windows, in order
};
