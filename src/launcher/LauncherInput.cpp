#include "launcher/CheckVisibleTimerWin.h"
#include "launcher/LauncherApp.h"
#include "launcher/LauncherGeometry.h"
#include "launcher/LauncherWin.h"
#include "launcher/TempRunIconWin.h"
#include "platform/Desktop.h"
#include "platform/FileDrops.h"
#include "platform/Framework.h"
#include "platform/WindowSystem.h"
#include "shared/AppMedia.h"
#include "shared/GlobalModule.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWindow>

bool LauncherWin::Event_MouseDown(qint32 X, qint32 Y, bool contextualClick) {
    m_xx = X;
    m_yy = Y;
    m_currSelAppIndex = GetIndexMethod(X, Y);
    if (contextualClick)
        return false;
    m_mouseClickValue = true;
    AppMedia::BoardClick(m_context).Volume = 10;
    AppMedia::BoardClick(m_context).Play(m_context.desktop());
    return true;
}

void LauncherWin::Event_MouseDrag(const QPoint& globalPos) {
    // The press point stays under the pointer while the window follows it. Working from
    // the global position keeps that true while the window server catches up with a move.
    const QPoint target = m_pressWindowPos + (globalPos - m_pressGlobal);
    if (target != pos())
        move(target);
    if (globalPos != m_pressGlobal)
        m_mouseClickValue = false;
}

void LauncherWin::Event_MouseUp(qint32 X, qint32 Y) {
    if (!m_mouseClickValue)
        return;
    if (m_settings.ViewTitleMenu) {
        const int PX = m_prefIconXValue, PY = m_prefIconYValue;
        const QPointF release(X, Y);
        if (LauncherGeometry::SettingsIconHit.translated(PX, PY).contains(release)) {
            EditLauncherWinMethod();
            return;
        }
        const QRectF plusMinus = LauncherGeometry::PlusMinusIcon.translated(PX, PY);
        if (plusMinus.contains(release)) {
            if (X <= plusMinus.center().x())
                ResizePlusMinusWinMethod(ResizeDirection::Plus);
            else
                ResizePlusMinusWinMethod(ResizeDirection::Minus);
            return;
        }
    }
    LaunchItemMethod(GetIndexMethod(X, Y));
}

void LauncherWin::LaunchItemMethod(qint32 idx) {
    if (idx < 0 || idx >= qint32(LauncherItemArr->size()))
        return;
    const AppListModel::value_type item = (*LauncherItemArr)[size_t(idx)];
    if (item->f.isNull() || !item->f.Exists())
        return;
    if (!m_tempRunIconWin) {
        m_tempRunIconWin = std::make_unique<TempRunIconWin>(windowSystem());
        m_tempRunIconWin->SelfWin = this;
    }
    m_tempRunIconWin->TempApp = item;
    m_tempRunIconWin->MakeIconMethod();
    const LaunchResult r = item->f.Launch(m_context.desktop(), true);
    if (!r.ok) {
        GlobalModule::MsgBox(
            m_context,
            GlobalModule::IsKorean(m_context)
                ? QStringLiteral("\"%1\" 을(를) 열 수 없습니다.\n%2").arg(item->AppName, r.error)
                : QStringLiteral("\"%1\" could not be opened.\n%2").arg(item->AppName, r.error));
    }
}

void LauncherWin::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // Only the secondary button asks for the menu: Control may be part of the activation key,
    // which is held during every click, so a Control-click must stay a plain click.
    const bool contextual = event->button() == Qt::RightButton;
    if (event->button() != Qt::LeftButton && !contextual)
        return;
    // The removal's menu action has not ended until its animation has played.
    if (RemovalPlaying())
        return;
    if (!Event_MouseDown(p.x(), p.y(), contextual)) {
        // The menu opens at the release: the release of the click that opens a menu can
        // never land on one of its commands and choose it.
        m_pressed = false;
        m_contextPress = true;
        return;
    }
    m_contextPress = false;
    m_pressed = true;
    m_shownAt.reset(); // from now on the person places the window
    m_pressGlobal = event->globalPosition().toPoint();
    m_pressWindowPos = pos();
}

void LauncherWin::mouseMoveEvent(QMouseEvent* event) {
    if (m_pressed && (event->buttons() & Qt::LeftButton))
        Event_MouseDrag(event->globalPosition().toPoint());
}

void LauncherWin::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && std::exchange(m_contextPress, false)) {
        openContextualMenu(event->globalPosition().toPoint());
        return;
    }
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

void LauncherWin::openContextualMenu(const QPoint& globalPos, bool again) {
    // A menu that pops up and returns at once. It deletes itself when it closes, so the
    // chosen caption is dispatched from the event loop, after the menu's own handling of
    // the click has unwound: no action runs under a menu that may be deleted.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;
    Event_ConstructContextualMenu(menu);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        QMetaObject::invokeMethod(
            this,
            [this, chosen = LauncherAction(action->data().toInt())] {
                Event_ContextualMenuAction(chosen);
            },
            Qt::QueuedConnection);
    });
    // Qt acts on the application's loss of the keyboard focus a moment after the server
    // reports it (in case another of its windows takes the focus), and then closes every open
    // menu. A menu opened in that moment, just after a dialog of ours was minimised or lost
    // the focus, is closed by it before the menu has the keyboard, so before any choice: it is
    // opened again, once. (A choice, Escape or a click outside closes a menu while the
    // application still has a focus window.)
    QWindow* focus = QGuiApplication::focusWindow();
    if (!again && focus && !windowSystem().hasKeyboardFocus(focus)) {
        connect(menu, &QMenu::aboutToHide, this, [this, globalPos] {
            if (QGuiApplication::focusWindow())
                return;
            QMetaObject::invokeMethod(
                this,
                [this, globalPos] {
                    if (isVisible())
                        openContextualMenu(globalPos, true);
                },
                Qt::QueuedConnection);
        });
    }
    menu->popup(globalPos);
}

void LauncherWin::moveEvent(QMoveEvent* event) {
    // Our own moves are the person's (the drag) unless they put the window where we keep it;
    // a place the window system reports is checked first, since a notification around a Show
    // can carry a place the window no longer has.
    if (event->spontaneous()) {
        if (correctReportedGeometry(true))
            return;
        // The window manager's place (a frame's offset at a map) is not the person's; one it
        // reports while the person holds a button, outside our own drag, is.
        if (m_pressed || !personHoldsAButton())
            m_placedAt = pos();
    }
    m_ownGeometry = geometry();
    ResizeWinSizeWriteMethod();
}

bool LauncherWin::correctReportedGeometry(bool moveReport) {
    // Until the window manager has taken up our Show, the server still has the window as it
    // was before (at first, where the native window was made): a report then, such as the
    // answer to the raise that comes with every Show, carries that, and what we asked for
    // stands. The window manager's first other place for a shown window is its answer to the
    // map, not the person's: a framing one may put the window where its frame would have left
    // room for a title bar (i3 does, at every map), so the window is asked once more for the
    // place it was shown at (whichever report comes first: Qt's first may be of a size it
    // kept from before the map); a window manager that insists keeps its place, which is not
    // stored. After that the server's answer holds.
    const std::optional<WindowOnServer> server = windowSystem().serverState(this);
    std::optional<QRect> wanted;
    if (server && !server->mapped && isVisible() && m_ownGeometry.isValid())
        wanted = m_ownGeometry;
    else if (m_shownAt && (server ? server->geometry.topLeft() != *m_shownAt
                                  : moveReport && geometry().topLeft() != *m_shownAt)) {
        const QPoint shownAt = *std::exchange(m_shownAt, std::nullopt);
        if (!personHoldsAButton())
            wanted = QRect(shownAt, server ? server->geometry.size() : size());
        else if (server)
            wanted = server->geometry;
    } else if (server)
        wanted = server->geometry;
    if (!wanted || *wanted == geometry())
        return false;
    setGeometry(*wanted); // composed and stored by the events this sends
    return true;
}

bool LauncherWin::personHoldsAButton() {
    // A person moving the window with the window manager presses a button while it shows: a
    // button held since before (a file dragged over the desktop) moves nothing of ours.
    const bool held = windowSystem().pointerButtonHeld();
    if (!held)
        m_buttonHeldSinceShow = false;
    return held && !m_buttonHeldSinceShow;
}

void LauncherWin::showEvent(QShowEvent* event) {
    // Every show asks for the same place, the stored one kept on a screen: a window manager
    // that offsets the window at each map does not make it creep across the screen.
    takePersonsPlace();
    const QPoint at = showPlace();
    if (at != m_place.topLeft || m_placedAt)
        m_placedAt = at; // before the move, whose event tells it from the person's
    if (at != pos())
        move(at);
    // What the window is shown with is ours, whatever a report from before the Show says.
    m_ownGeometry = geometry();
    m_shownAt = m_ownGeometry.topLeft();
    m_buttonHeldSinceShow = windowSystem().pointerButtonHeld();
    ImageWindow::showEvent(event);
    m_context.watcher().LauncherWinShown();
}

QPoint LauncherWin::showPlace() const {
    // The person's place as takePersonsPlace takes it.
    const QPoint persons = !m_placedAt || pos() != *m_placedAt ? pos() : m_place.topLeft;
    return LauncherGeometry::PlacedOnScreen(QRect(persons, size()), ScreenRects());
}

bool LauncherWin::showsInPlace() const {
    return showPlace() == pos();
}

void LauncherWin::hideEvent(QHideEvent* event) {
    m_shownAt.reset();
    // A menu does not go with the window it popped up from: it would float on alone.
    if (m_menu)
        m_menu->close();
    ImageWindow::hideEvent(event);
}

void LauncherWin::resizeEvent(QResizeEvent* event) {
    if (event->spontaneous()) {
        if (correctReportedGeometry(false))
            return;
        if (m_pressed || !personHoldsAButton())
            m_placedWidth = Width();
    }
    m_ownGeometry = geometry();
    // Only a size the composition did not make is a live-resize step.
    if (!m_composing && event->size() != m_composedSize)
        MakeAppImageMethod();
    ResizeWinSizeWriteMethod();
}

void LauncherWin::dragEnterEvent(QDragEnterEvent* event) {
    if (!AcceptFileDropAsCopy(event))
        event->ignore();
}

void LauncherWin::dragMoveEvent(QDragMoveEvent* event) {
    if (!AcceptFileDropAsCopy(event))
        event->ignore();
}

void LauncherWin::dropEvent(QDropEvent* event) {
    if (!AcceptFileDropAsCopy(event)) {
        event->ignore();
        return;
    }
    std::vector<FolderItem> files;
    for (const QString& path : DroppedLocalPaths(event->mimeData())) {
        FolderItem f(path);
        if (f.Exists())
            files.push_back(std::move(f));
    }
    DropAppsMethod(std::move(files));
}
