#pragma once

#include "launcher/LauncherComposition.h"
#include "launcher/LauncherWinSettings.h"
#include "platform/ImageWindow.h"
#include "store/AppListModel.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class QMenu;
class QAction;
class TempRunIconWin;
class QTimer;
class RemovalAnimation;
class LauncherDrops;

// The two ways ResizePlusMinusWinMethod resizes a window.
enum class ResizeDirection { Plus, Minus };

// What a launcher window's contextual menu asks of it.
enum class LauncherAction {
    NewWindow,
    AddItem,
    Launch,
    Reveal,
    ViewTitle,
    ViewName,
    ViewPanel,
    HideTitle,
    HideName,
    HidePanel,
    RemoveItem,
    Edit,
    Preferences,
    Wider,
    Narrower,
    Close,
};

// A launcher window: a frameless, floating, translucent window that paints the icons (and
// names) of its items in a wrapping grid under an optional title band, over an optional
// rounded backpanel. It has no child widgets: everything it shows is one composed image.
class LauncherWin : public ImageWindow {
    Q_OBJECT

public:
    LauncherWin();
    ~LauncherWin() override;

    // Settings, mirroring the window's row of LauncherWinList, read under their names. A
    // change that shows is composed once, at the next turn of the event loop.
    const LauncherWinSettings& Settings() const { return m_settings; }
    void setSettings(const LauncherWinSettings& settings);
    qint64 LauncherWinUID() const { return m_settings.LauncherWinUID; }
    const QString& LauncherWinName() const { return m_settings.LauncherWinName; }
    qint32 IconSize() const { return m_settings.IconSize; }
    bool ViewName() const { return m_settings.ViewName; }
    bool ViewTitleMenu() const { return m_settings.ViewTitleMenu; }
    bool ViewBackPanel() const { return m_settings.ViewBackPanel; }
    qint32 TitleTextSize() const { return m_settings.TitleTextSize; }
    qint32 TransparentValue() const { return m_settings.TransparentValue; }
    qint64 WinColor() const { return m_settings.WinColor; }
    void setLauncherWinUID(qint64 uid);
    void setLauncherWinName(const QString& name);
    void setIconSize(qint32 size);
    void setViewName(bool on);
    void setViewTitleMenu(bool on);
    void setViewBackPanel(bool on);
    void setWinColor(qint64 color);

    // Input state: the last press (window coordinates), whether it is still a click, and the
    // index of the cell under it.
    qint32 xx() const { return m_xx; }
    qint32 yy() const { return m_yy; }
    bool MouseClickValue() const { return m_mouseClickValue; }
    qint32 CurrSelAppIndex() const { return m_currSelAppIndex; }

    // The items, in display order, owned by the window, which follows every change of them
    // (an editor open on the window follows them too). The editor edits a copy.
    AppListModel* const LauncherItemArr = new AppListModel(this);

    // Layout and composition results.
    const QImage& pic() const { return m_pic; } // null until the first composition
    qint32 LimitWidthCount() const { return m_limitWidthCount; }
    qint32 SpaceForIconSizeValue() const { return m_spaceForIconSizeValue; }
    qint32 AppNameTextSize() const { return m_appNameTextSize; }
    qint32 PrefIconXValue() const { return m_prefIconXValue; }
    qint32 PrefIconYValue() const { return m_prefIconYValue; }
    qint32 TitleNameStringWidth() const { return m_titleNameStringWidth; }
    // Whether a change waits for its composition: at the next turn of the event loop, or at
    // the end of the removal animation or the drop that goes on.
    bool CompositionPending() const { return m_compositionPending; }

    // The launch-feedback pop-up; null until the first launch.
    TempRunIconWin* myTempRunIconWin() const { return m_tempRunIconWin.get(); }

    // The window's screen geometry under the names the rest of the system uses.
    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void setLeft(int left) { move(left, y()); }
    void setTop(int top) { move(x(), top); }
    void setWidth(int w) { resizeInPlace(w, height()); }
    void setHeight(int h) { resizeInPlace(width(), h); }

    // Geometry.
    void SpaceForIconSizeValueSelectMethod();
    qint32 CheckHeightMethod();
    qint32 GetIndexMethod(qint32 X, qint32 Y) const;

    // Composition and painting. Changes of the settings and the items are composed by
    // themselves; this composes at once, for what needs the picture before it goes on.
    void MakeAppImageMethod();
    // What the composition is given, from the window's settings alone (so that the loading
    // can compose on another thread), and what the window takes from it, on its own thread.
    // Taking the input settles the icon spacing and hands over the window's last picture for
    // reuse, so the window has no picture until TakeComposition.
    // shape: the window's shape is made with the picture (no compositor runs); screenWidth:
    // the main screen's width, which a long title is cut short to keep within.
    LauncherComposition::Input TakeCompositionInput(int width, qreal dpr, bool shape,
                                                    int screenWidth);
    // The settings alone, without the items, read on the window's thread (the screens too):
    // plain data that any thread may compose with.
    LauncherComposition::Input CompositionSettings(int width, qreal dpr, bool shape,
                                                   int screenWidth) const;
    void TakeComposition(LauncherComposition::Output&& out);

    // Items.
    void LoadAppListMethod(Database& db);
    // Loads the items of several windows at once, across the cores (see LauncherLoad): the
    // windows' settings go in, and what comes back is applied here, on the GUI thread.
    static void LoadAppLists(const std::vector<LauncherWin*>& windows, Database& db);
    void DropAppMethod(const FolderItem& f);
    // A drop of several files: each is made ready on the pool and stored in the drop's order,
    // a few at a time between the events of the GUI thread, with a progress window when the
    // drop is long. Drops that come meanwhile follow it.
    void DropAppsMethod(std::vector<FolderItem> files);
    bool DropsPending() const;
    qint64 GetMaxAppUIDMethod(Database& db);
    qint64 GetMaxAppSEQMethod(Database& db);

    // Input.
    bool Event_MouseDown(qint32 X, qint32 Y, bool contextualClick);
    void Event_MouseDrag(const QPoint& globalPos);
    void Event_MouseUp(qint32 X, qint32 Y);
    // Opens the item at an index as a click does: existence check, pop-up, launch.
    void LaunchItemMethod(qint32 index);

    // Contextual menu: its entries in order (nothing for a separator), their captions in the
    // interface's language ("-" for a separator), and the action a caption names in either
    // language, letter case ignored.
    std::vector<std::optional<LauncherAction>> ContextualMenuEntries() const;
    QStringList ContextualMenuCaptions() const;
    static std::optional<LauncherAction> ActionForCaption(const QString& caption);
    void Event_ConstructContextualMenu(QMenu* base);
    // A caption that names no action does nothing.
    bool Event_ContextualMenuAction(const QString& caption);
    void Event_ContextualMenuAction(LauncherAction action);

    // The place and width the window's row holds, as loaded or saved. The window is shown
    // there, or on the screen nearest to it when no screen holds it now; the row keeps them
    // until the person moves the window (a drag, or the window manager with a button held)
    // or changes its width. A place the window manager gives (a frame's offset) or that
    // keeps the window on a screen is never stored.
    void KeepStoredPlace(QPoint topLeft, int width);

    // Settings actions.
    void ResizeWinSizeWriteMethod();
    void UPdateViewInfoMethod(const QString& name, bool value);
    void ResizePlusMinusWinMethod(ResizeDirection s);
    void EditLauncherWinMethod();
    void CloseMethod();
    void AddItemMethod();

    // Removal.
    void RemoveItemMethod();
    void RevealInFinderMethod();
    // Plays the removal animation at a screen point, driven by a timer (no nested event
    // loop), then runs `then`; `then` runs at once when there is nothing to play.
    void poff(qint32 X, qint32 Y, std::function<void()> then);
    bool RemovalPlaying() const { return !m_removal.isNull(); }

    const QImage& shownImage() const override { return m_pic; }
    QRegion shapeOf(const QImage& shown) const override;

Q_SIGNALS:
    // The window's picture was composed anew.
    void composed();

    // What the window asks of the layers above it (the editor, the delete dialog); start-up
    // connects them when the window joins LauncherWinArr.
    void newWindowRequested();
    void editRequested();
    void closeRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool showsInPlace() const override;

private:
    // Writes Width, Left and Top to the window's row; false when another program holds the
    // database, so that the place must wait.
    bool writePlace();
    // The place the row is to hold, and what it holds (nothing is written while they agree).
    struct Place {
        QPoint topLeft;
        int width = 0;
        bool operator==(const Place&) const = default;
    };
    Place m_place;
    std::optional<Place> m_rowHolds;
    // Where and how wide the window is while that is not the person's doing (our placement on
    // a screen, the window manager's answer); a difference from it is a change made by the
    // person (through our drag, or an action that widens the window).
    std::optional<QPoint> m_placedAt;
    std::optional<int> m_placedWidth;
    void takePersonsPlace();
    // Where a show puts the window: the person's place, kept on a screen.
    QPoint showPlace() const;
    // While another program holds the database, the latest place waits here and is
    // stored once the lock is gone.
    QTimer* m_placeRetry = nullptr;
    // A geometry the window system reports is checked before it is composed or stored; true
    // when it was not taken and the window was set right instead.
    bool correctReportedGeometry(bool moveReport);
    // Where the window was shown, until the window manager has answered the map with a place
    // of its own (where the server cannot be asked, until a reported move).
    std::optional<QPoint> m_shownAt;
    // Whether a pointer button is held now that was pressed after the window showed.
    bool personHoldsAButton();
    bool m_buttonHeldSinceShow = false;
    // The geometry the window was last given by us, or taken from a report we accepted.
    QRect m_ownGeometry;
    QPointer<RemovalAnimation> m_removal; // a child: it goes with the window
    LauncherDrops* m_drops = nullptr;     // a child, made at the first drop
    bool m_composing = false;             // our own resizes are not live-resize steps
    QSize m_composedSize;
    LauncherComposition::FittedCache m_fitted;
    bool m_pressed = false;
    bool m_contextPress = false; // the secondary button is down; its release opens the menu
    // Again: once more, after a stale loss of the focus closed it.
    void openContextualMenu(const QPoint& globalPos, bool again = false);
    QPointer<QMenu> m_menu; // the open contextual menu, if any
    QPoint m_pressGlobal;
    QPoint m_pressWindowPos;

    // A change that shows asks for one composition at the next turn of the event loop;
    // many changes in one turn are composed once.
    void scheduleComposition();
    void composePending();
    template <typename T> void changeSetting(T LauncherWinSettings::*field, const T& value);
    LauncherWinSettings m_settings;
    bool m_compositionPending = false;

    qint32 m_xx = 0, m_yy = 0;
    bool m_mouseClickValue = false;
    qint32 m_currSelAppIndex = 0;

    QImage m_pic;
    qint32 m_limitWidthCount = 0;
    qint32 m_spaceForIconSizeValue = 0;
    qint32 m_appNameTextSize = 0;
    qint32 m_prefIconXValue = 0;
    qint32 m_prefIconYValue = 0;
    qint32 m_titleNameStringWidth = 0;

    std::unique_ptr<TempRunIconWin> m_tempRunIconWin;
};
