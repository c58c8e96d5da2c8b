/*
 * Sets up a launcher window and turns changes of its settings and items into a newly composed
 * picture. Each setter copies the settings, changes one field and hands them to setSettings, which
 * asks for a composition only when the change shows; the item model's signals ask the same way.
 * scheduleComposition queues at most one composePending per turn of the event loop, and
 * composePending waits while a removal animation or a drop goes on. A composition has three steps
 * on this thread: TakeCompositionInput gathers settings, items, the fitted-icon cache and the last
 * picture; LauncherComposition::Compose draws; TakeComposition applies the size, positions,
 * picture and shape.
 */
#include "launcher/LauncherWin.h"

#include "launcher/LauncherApp.h"
#include "launcher/LauncherComposition.h"
#include "launcher/LauncherGeometry.h"
#include "launcher/TempRunIconWin.h"
#include "platform/Colours.h"
#include "platform/Framework.h"
#include "platform/Transparency.h"
#include "platform/WindowSystem.h"
#include "shared/AppMedia.h"
#include "shared/GlobalModule.h"
#include "store/PrefClass.h"

#include <QTimer>
#include <utility>

LauncherWin::LauncherWin(LauncherApp& context)
    : ImageWindow(context.windowSystem()), m_context(context) {
    // Launcher windows never take the keyboard focus and stay out of the taskbar and the
    // window switcher.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setMinimumSize(1, 1);
    // The width of 328 stays, while the height of 130 is replaced by the 64 set below.
    resize(328, 130);
    // What the window does when it opens.
    setAcceptDrops(true);
    MakeTransparentMBS(this);
    // With no preferences loaded the transparency value is 0.
    SetTransparencyMBS(this, m_context.MyPref ? m_context.MyPref->TransparentValue : 0);
    setHeight(64);
    m_composedSize = size(); // the opening size is ours, not a live-resize step
    windowSystem().keepOutOfTaskbar(this);
    // What changes the items is shown once the turn of the event loop is over.
    const auto changed = [this] { scheduleComposition(); };
    connect(LauncherItemArr, &QAbstractItemModel::rowsInserted, this, changed);
    connect(LauncherItemArr, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(LauncherItemArr, &QAbstractItemModel::rowsMoved, this, changed);
    connect(LauncherItemArr, &QAbstractItemModel::modelReset, this, changed);
    connect(LauncherItemArr, &QAbstractItemModel::layoutChanged, this, changed);
    // dataChanged recomposes as well, so a change to an item's fields shows, not only rows added,
    // removed or moved.
    connect(LauncherItemArr, &QAbstractItemModel::dataChanged, this, changed);
}

LauncherWin::~LauncherWin() {
    // A place still waiting for another program's lock gets a last try as the window goes.
    if (m_placeRetry && m_placeRetry->isActive())
        writePlace();
}

// The comparison is made before the new settings are stored; made after, it would always find them
// equal. A change that does not show is stored without a composition.
void LauncherWin::setSettings(const LauncherWinSettings& settings) {
    const bool shows = settings.ShowsOtherwiseThan(m_settings);
    m_settings = settings;
    if (shows)
        scheduleComposition();
}

// The whole settings are copied so that setSettings can compare the old ones with the new.
template <typename T>
void LauncherWin::changeSetting(T LauncherWinSettings::*field, const T& value) {
    LauncherWinSettings s = m_settings;
    s.*field = value;
    setSettings(s);
}

void LauncherWin::setLauncherWinUID(qint64 uid) {
    changeSetting(&LauncherWinSettings::LauncherWinUID, uid);
}

void LauncherWin::setLauncherWinName(const QString& name) {
    changeSetting(&LauncherWinSettings::LauncherWinName, name);
}

void LauncherWin::setIconSize(qint32 size) {
    changeSetting(&LauncherWinSettings::IconSize, size);
}

void LauncherWin::setViewName(bool on) {
    changeSetting(&LauncherWinSettings::ViewName, on);
}

void LauncherWin::setViewTitleMenu(bool on) {
    changeSetting(&LauncherWinSettings::ViewTitleMenu, on);
}

void LauncherWin::setViewBackPanel(bool on) {
    changeSetting(&LauncherWinSettings::ViewBackPanel, on);
}

void LauncherWin::setWinColor(qint64 color) {
    changeSetting(&LauncherWinSettings::WinColor, color);
}

// exchange returns the earlier flag: when a composition already waits, no second call is queued.
// For example, three setters in one turn queue a single composePending. Only TakeComposition
// clears the flag.
void LauncherWin::scheduleComposition() {
    if (std::exchange(m_compositionPending, true))
        return;
    QMetaObject::invokeMethod(this, &LauncherWin::composePending, Qt::QueuedConnection);
}

// When MakeAppImageMethod has already composed within the turn, the flag is clear and the queued
// call does nothing.
void LauncherWin::composePending() {
    // The removal's animation plays over the picture with the removed icon, and its end
    // composes; a drop composes at its own pace while it goes on, and when it ends.
    if (m_compositionPending && !RemovalPlaying() && !DropsPending())
        MakeAppImageMethod();
}

// For a size PitchFor does not know, the spacing keeps its earlier value, and the name text size
// is set to 0 only when names are hidden.
void LauncherWin::SpaceForIconSizeValueSelectMethod() {
    const LauncherGeometry::Pitch p =
        LauncherGeometry::PitchFor(m_settings.IconSize, m_settings.ViewName);
    if (p.known) {
        m_spaceForIconSizeValue = p.space;
        m_appNameTextSize = p.nameTextSize;
    } else if (!m_settings.ViewName) {
        m_appNameTextSize = 0;
    }
}

// Sets m_limitWidthCount as a side effect, and GetIndexMethod depends on it, so after a change of
// width this must run before a hit test.
qint32 LauncherWin::CheckHeightMethod() {
    const auto h =
        LauncherGeometry::HeightFor(Width(), m_spaceForIconSizeValue, m_appNameTextSize,
                                    m_settings.ViewTitleMenu, int(LauncherItemArr->size()));
    m_limitWidthCount = h.limitWidthCount;
    return h.height;
}

// Uses the spacing and columns stored by the last layout, not the current settings.
qint32 LauncherWin::GetIndexMethod(qint32 X, qint32 Y) const {
    return LauncherGeometry::IndexAt(X, Y, m_spaceForIconSizeValue, m_appNameTextSize,
                                     m_settings.ViewTitleMenu, m_limitWidthCount);
}

void LauncherWin::MakeAppImageMethod() {
    // On this thread the shape is made where it is applied, after asking for a compositor.
    TakeComposition(LauncherComposition::Compose(
        TakeCompositionInput(Width(), devicePixelRatioF(), false, MainScreenWidth())));
}

// The title icon's place comes from the last composition that laid the title out.
QRegion LauncherWin::shapeOf(const QImage& shown) const {
    return LauncherComposition::Shape(shown, m_settings.ViewTitleMenu, m_prefIconXValue,
                                      m_prefIconYValue);
}

LauncherComposition::Input LauncherWin::TakeCompositionInput(int width, qreal dpr, bool shape,
                                                             int screenWidth) {
    SpaceForIconSizeValueSelectMethod();
    // Every composition sets TitleTextSize to the geometry's fixed value, whatever the stored
    // settings held.
    m_settings.TitleTextSize = LauncherGeometry::TitleTextPixels;
    LauncherComposition::Input in = CompositionSettings(width, dpr, shape, screenWidth);
    // The items and the cache are passed as pointers into the window, so the input must not
    // outlive it, and the items must not change before Compose returns.
    in.items = &LauncherItemArr->items();
    in.cache = &m_fitted;
    // After this move pic() is null until TakeComposition stores the new picture.
    in.recycled = std::move(m_pic);
    return in;
}

LauncherComposition::Input LauncherWin::CompositionSettings(int width, qreal dpr, bool shape,
                                                            int screenWidth) const {
    LauncherComposition::Input in;
    in.width = width;
    in.iconSize = m_settings.IconSize;
    in.viewName = m_settings.ViewName;
    in.viewTitleMenu = m_settings.ViewTitleMenu;
    in.viewBackPanel = m_settings.ViewBackPanel;
    in.name = m_settings.LauncherWinName;
    // The stored colour is an integer, turned into a colour here.
    in.color = Integer2ColorMBS(m_settings.WinColor);
    in.dpr = dpr;
    in.shape = shape;
    in.screenWidth = screenWidth;
    in.maxHeight = LauncherGeometry::TallestWindow(ScreenRects()); // the screens as now
    in.prefIcon = AppMedia::PrefIcon24(m_context);
    in.prefIconMask = AppMedia::PrefIcon24Mask(m_context);
    in.plusMinusIcon = AppMedia::PlusMinusIcon(m_context);
    return in;
}

void LauncherWin::TakeComposition(LauncherComposition::Output&& out) {
    // What was waiting is in this picture.
    m_compositionPending = false;
    m_limitWidthCount = out.limitWidthCount;
    // A composition that did not lay out the title leaves the earlier title width and icon place,
    // which shapeOf and hit tests keep using.
    if (out.titleLaidOut) {
        m_titleNameStringWidth = out.titleNameStringWidth;
        m_prefIconXValue = out.prefIconX;
        m_prefIconYValue = out.prefIconY;
    }
    LauncherItemArr->setPositions(out.itemPositions);
    m_pic = std::move(out.pic);
    // The flag and the composed size are set before the resize so that resizeEvent sees this
    // resize as the composition's own.
    m_composing = true;
    m_composedSize = QSize(out.width, out.height);
    resizeInPlace(out.width, out.height);
    m_composing = false;
    // The shape is passed only when the input asked for one; otherwise null.
    imageChanged(out.shape ? &*out.shape : nullptr);
    Q_EMIT composed();
}
