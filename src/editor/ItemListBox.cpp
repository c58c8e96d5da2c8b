/*
 * Shows an item model as a four-column table whose rows can be reordered by dragging and onto
 * which files can be dropped. ItemListModel mirrors the source model one row for one row,
 * forwarding its insert, remove, reset and change notifications as its own. It caches each item's
 * list icon by the item's address, checked against the pictures' cache keys and the pixel ratio.
 * ItemListBox is the view. It fixes the column widths, reports keys, menu choices, row drags and
 * file drops through signals, and paints its own insertion line during a row drag. A row drag
 * carries the list's own address, so rows move only when dropped back on the same list.
 */
#include "editor/ItemListBox.h"

#include "platform/FileDrops.h"
#include "store/IconHelpers.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <unordered_set>

ItemListModel::ItemListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ItemListModel::setItems(AppListModel* items) {
    // Between beginResetModel and endResetModel, views treat the model as being reset: the old
    // connections go, the icon cache empties and the new model's signals are connected.
    beginResetModel();
    for (const auto& c : m_itemChanges)
        disconnect(c);
    m_itemChanges.clear();
    m_icons.clear();
    m_items = items;
    if (items) {
        // Row r here is always row r of the source, so each notification is forwarded with the
        // same row numbers and no index mapping is kept.
        m_itemChanges = {
            connect(items, &QAbstractItemModel::rowsAboutToBeInserted, this,
                    [this](const QModelIndex&, int first, int last) {
                        beginInsertRows(QModelIndex(), first, last);
                    }),
            connect(items, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); }),
            connect(items, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                    [this](const QModelIndex&, int first, int last) {
                        // Icons are forgotten while the removed items still exist, before the rows
                        // go.
                        forgetIcons(first, last);
                        beginRemoveRows(QModelIndex(), first, last);
                    }),
            connect(items, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); }),
            connect(items, &QAbstractItemModel::modelAboutToBeReset, this,
                    [this] {
                        beginResetModel();
                        m_icons.clear();
                    }),
            connect(items, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); }),
            connect(items, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex& from, const QModelIndex& to) {
                        forgetIcons(from.row(), to.row());
                        // A changed row may hold a new item at an address already cached, so the
                        // changed rows' entries go, and so do entries of items no longer in the
                        // model.
                        forgetReplacedIcons();
                        // All four columns of the changed rows are reported, since the icon, name
                        // and marker can all change.
                        Q_EMIT dataChanged(index(from.row(), 0),
                                           index(to.row(), columnCount() - 1));
                    }),
            // A model that goes takes its rows with it.
            connect(items, &QObject::destroyed, this,
                    [this] {
                        // While the view asks for rows during this reset, rowCount returns 0 and
                        // itemAt null.
                        m_items = nullptr; // never read again, not even by the reset
                        beginResetModel();
                        // The source's connections end with the destroyed sender, so the handles
                        // are only dropped here.
                        m_itemChanges.clear();
                        m_icons.clear();
                        endResetModel();
                    }),
        };
    }
    endResetModel();
}

void ItemListModel::forgetIcons(int first, int last) {
    // first and last are inclusive, as Qt's row signals give them; rows with no item are skipped.
    for (int row = first; row <= last; ++row)
        if (const AppListClass* item = itemAt(row))
            m_icons.erase(item);
}

void ItemListModel::forgetReplacedIcons() {
    // Only rows drawn keep an icon: more than there are rows means some items are gone.
    if (m_icons.size() <= m_items->size())
        return;
    // For example, with 10 rows and 12 cached icons, the set of the 10 current addresses keeps
    // their entries and the other 2 are erased.
    std::unordered_set<const AppListClass*> shown;
    for (const auto& item : *m_items)
        shown.insert(item.get());
    std::erase_if(m_icons, [&shown](const auto& kept) { return !shown.contains(kept.first); });
}

QImage ItemListModel::ListIcon(const AppListClass& item) {
    // The icon fitted into the box through its mask fitted alike, decoded at the size drawn;
    // outside the fitted rectangle the box stays transparent.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // 32 is the list's icon size; the ratio lets the picture be decoded for the screen's pixel
    // density, and it is 1 without a QApplication.
    return GlobalModule::FittedIconPicture(item.Icon, item.IconMask, 32, dpr);
}

const AppListClass* ItemListModel::itemAt(int row) const {
    // A row outside the model, or no model at all, gives null, which data() turns into an empty
    // value.
    if (!m_items || row < 0 || row >= int(m_items->size()))
        return nullptr;
    return (*m_items)[size_t(row)].get();
}

QIcon ItemListModel::listIconOf(const AppListClass& item) const {
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // The entry is made on first use; the kept icon is returned only while the ratio and both
    // pictures' cache keys still match, so a new picture or another screen ratio rebuilds it.
    KeptIcon& kept = m_icons[&item];
    if (kept.dpr == dpr && kept.icon == item.Icon.cacheKey() &&
        kept.mask == item.IconMask.cacheKey())
        return kept.shown;
    // The keys are stored before building, so an item whose picture comes back null keeps an empty
    // icon until its pictures change.
    kept = {item.Icon.cacheKey(), item.IconMask.cacheKey(), dpr, QIcon()};
    const QImage pic = ListIcon(item);
    if (!pic.isNull()) {
        // A selected row shows the icon as it is, not tinted.
        const QPixmap pm = QPixmap::fromImage(pic);
        kept.shown.addPixmap(pm, QIcon::Normal);
        kept.shown.addPixmap(pm, QIcon::Selected);
    }
    return kept.shown;
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows.
    return parent.isValid() || !m_items ? 0 : int(m_items->size());
}

int ItemListModel::columnCount(const QModelIndex& parent) const {
    // Column 0 is the row number, 1 the icon, 2 the name and 3 the origin marker.
    return parent.isValid() ? 0 : 4;
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (role == Qt::BackgroundRole)
        return row % 2 == 0 ? QVariant(QBrush(QColor::fromRgb(StripeColor))) : QVariant();
    const AppListClass* item = itemAt(row);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            // Numbers count from 1: row 0 shows "1".
            return QString::number(row + 1);
        case 2:
            return item->AppName;
        case 3:
            return OriginMarker(item->NewOldValue);
        default:
            return {};
        }
    case Qt::DecorationRole:
        if (index.column() == 1) {
            const QIcon icon = listIconOf(*item);
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        return {};
    case Qt::TextAlignmentRole:
        // Every cell is left-aligned and vertically centred.
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

// The view owns its model as a child; the items the model shows are not owned.
ItemListBox::ItemListBox(QWidget* parent) : QTableView(parent), m_model(new ItemListModel(this)) {
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setShowGrid(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setIconSize(QSize(32, 32));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab go on to the next and previous control, as in every list of a form.
    setTabKeyNavigation(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(34);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setCornerButtonEnabled(false);
    // Rows are dragged only inside the list; files come in from outside.
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false); // drawn by paintEvent, between rows
    setContextMenuPolicy(Qt::DefaultContextMenu);
    layoutColumns();
}

void ItemListBox::layoutColumns() {
    QHeaderView* h = horizontalHeader();
    h->setMinimumSectionSize(1);
    // Columns 0, 1 and 3 are fixed at 50, 50 and 40 pixels, and the name column takes the rest.
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->resizeSection(0, 50);
    h->resizeSection(1, 50);
    h->resizeSection(3, 40);
    h->setSectionResizeMode(2, QHeaderView::Stretch);
}

void ItemListBox::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Laid out again after each resize so the name column follows the new width.
    layoutColumns();
}

int ItemListBox::ListIndex() const {
    const QList<int> rows = selectedRowList();
    // selectedRowList is sorted, so this is the lowest selected row.
    return rows.isEmpty() ? -1 : rows.first();
}

bool ItemListBox::Selected(int row) const {
    return selectionModel()->isRowSelected(row, QModelIndex());
}

void ItemListBox::setSelected(int row, bool selected) {
    // A row outside 0 to ListCount() - 1 is ignored.
    if (row < 0 || row >= ListCount())
        return;
    const QModelIndex index = m_model->index(row, 0);
    // Selecting with Rows marks every column of the row.
    selectionModel()->select(
        index, (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                   QItemSelectionModel::Rows);
}

QList<int> ItemListBox::selectedRowList() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Above the rows gives 0 and below the last row gives the count. Within a row, the upper half
// gives that row and the lower half the next. With 34-pixel rows from y 0, row 1 spans 34 to 67
// with its centre at 50, so y 40 gives 1 and y 60 gives 2.
int ItemListBox::insertionRowAt(const QPoint& viewportPos) const {
    const int n = ListCount();
    if (viewportPos.y() < 0)
        return 0;
    const int row = rowAt(viewportPos.y());
    if (row < 0)
        return n;
    const QRect r = visualRect(m_model->index(row, 0));
    return viewportPos.y() < r.center().y() ? row : row + 1;
}

int ItemListBox::dropPositionAt(const QPoint& viewportPos) const {
    // The rows between which the pointer is, counted without the rows being moved.
    const int insertion = insertionRowAt(viewportPos);
    int before = 0;
    for (int r : selectedRowList())
        if (r < insertion)
            ++before;
    return insertion - before;
}

void ItemListBox::contextMenuEvent(QContextMenuEvent* event) {
    // The menu returns at once and deletes itself when it closes: the chosen entry is
    // dispatched from the event loop, after the menu's own handling of the click.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    Q_EMIT contextualMenuWanted(menu);
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
        // The text is copied now, because the action belongs to a menu that deletes itself when it
        // closes.
        QMetaObject::invokeMethod(
            this, [this, text = a->text()] { Q_EMIT contextualMenuChosen(text); },
            Qt::QueuedConnection);
    });
    menu->popup(event->globalPos());
    event->accept();
}

void ItemListBox::keyPressEvent(QKeyEvent* event) {
    // Backspace is the Mac's Delete key; the forward Delete key does the same here.
    QString key = event->text();
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        key = QString(QChar(8));
    Q_EMIT keyPressed(key);
    // The base handling still runs after the signal, so arrow keys and selection keys work as
    // usual.
    QTableView::keyPressEvent(event);
}

bool ItemListBox::isOwnRowDrag(const QMimeData* data) const {
    // The payload must be this list's own address as decimal text; a drag from another list or any
    // other data does not match.
    return data && data->hasFormat(QLatin1String(RowsMimeType)) &&
           data->data(QLatin1String(RowsMimeType)) == QByteArray::number(quintptr(this));
}

void ItemListBox::startDrag(Qt::DropActions) {
    // Nothing is dragged without a selection.
    if (selectedRowList().isEmpty())
        return;
    // The drag names this list only: the rows cannot be dropped anywhere else.
    auto* data = new QMimeData;
    data->setData(QLatin1String(RowsMimeType), QByteArray::number(quintptr(this)));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The drag shows the name cell of the first selected row, but only when that cell is on
    // screen.
    const QModelIndex first = m_model->index(ListIndex(), 2);
    const QRect r = visualRect(first);
    if (r.isValid())
        drag->setPixmap(viewport()->grab(r));
    // exec returns only when the drag ends, and only a move is offered.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
    // The indicator is cleared here as well, in case the drag ended without a drop or leave event
    // on this list.
    m_dropLine = -1;
    viewport()->update();
}

void ItemListBox::dragEnterEvent(QDragEnterEvent* event) {
    // Row drags from this list are moves; anything else is left to AcceptFileDropAsCopy and
    // ignored when it declines.
    if (isOwnRowDrag(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (!AcceptFileDropAsCopy(event)) {
        event->ignore();
    }
}

void ItemListBox::dragMoveEvent(QDragMoveEvent* event) {
    if (isOwnRowDrag(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        const QPoint at = event->position().toPoint();
        // The viewport is repainted only when the insertion row changes, not on every move.
        const int line = insertionRowAt(at);
        if (line != m_dropLine) {
            m_dropLine = line;
            viewport()->update();
        }
        // Near the top or bottom edge a long list scrolls under the dragged rows.
        if (at.y() < autoScrollMargin() || at.y() > viewport()->height() - autoScrollMargin())
            startAutoScroll();
    } else if (!AcceptFileDropAsCopy(event)) {
        event->ignore();
    }
}

void ItemListBox::dragLeaveEvent(QDragLeaveEvent* event) {
    // Auto-scroll started in dragMoveEvent stops once the drag leaves.
    stopAutoScroll();
    m_dropLine = -1;
    viewport()->update();
    event->accept();
}

void ItemListBox::dropEvent(QDropEvent* event) {
    stopAutoScroll();
    m_dropLine = -1;
    viewport()->update();
    if (isOwnRowDrag(event->mimeData())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // The position is taken before anything moves and counts without the selected rows;
        // parentRow is always -1 from here.
        Q_EMIT rowsDragged(dropPositionAt(event->position().toPoint()), -1);
        return;
    }
    if (!AcceptFileDropAsCopy(event)) {
        event->ignore();
        return;
    }
    // Accepted file drops hand the event's mime data to the receiver to read the paths.
    Q_EMIT itemsDropped(event->mimeData());
}

void ItemListBox::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    if (m_dropLine < 0)
        return;
    int y = 0;
    // Insertion row n is drawn at the top of row n, and the count at one past the bottom of the
    // last row; an empty list draws at 0.
    if (m_dropLine < ListCount())
        y = visualRect(m_model->index(m_dropLine, 0)).top();
    else if (ListCount() > 0)
        y = visualRect(m_model->index(ListCount() - 1, 0)).bottom() + 1;
    QPainter p(viewport());
    // A 2-pixel bar across the viewport, just above y, never starting above the top edge.
    p.fillRect(QRect(0, qMax(0, y - 1), viewport()->width(), 2), palette().highlight());
}
