#include "shared/GlobalModule.h"

#include "store/AppContext.h"

#include <QWidget>

namespace GlobalModule {

void BringMeFront(AppContext& context) {
    context.askToComeToFront();
}

void ShowInFront(AppContext& context, QWidget* window) {
    if (!window)
        return;
    // A minimised dialog asked for again comes back: show() alone leaves a visible window
    // minimised, and its activation would wait for a map that never comes.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    if (context.takeFrontRequest() || !window->testAttribute(Qt::WA_ShowWithoutActivating))
        window->activateWindow();
}

void Quit(AppContext& context, int status) {
    Q_EMIT context.quitRequested(status);
}

void AddCloseMenuHandler(AppContext& context, QWidget* window) {
    Q_EMIT context.closeMenuHandlerRequested(window);
}

void LoadLauncherWindows(AppContext& context) {
    Q_EMIT context.loadLauncherWindowsRequested();
}

} // namespace GlobalModule
