/*
 * Keeps a launcher window's items in a vector and wraps each change in the model notification that
 * fits it: a row insertion for push_back and append, a row removal for removeAt, a full reset for
 * setItems and clear, dataChanged for setItem. Items are shared as const, so updateItem copies
 * one, edits the copy and swaps it in through setItem. Positions are written into the items'
 * mutable fields without any signal.
 */
#include "store/AppListModel.h"

#include <algorithm>
#include <iterator>

AppListModel::AppListModel(QObject* parent) : QAbstractListModel(parent) {}

int AppListModel::rowOf(const AppListClass* item) const {
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [item](const value_type& i) { return i.get() == item; });
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void AppListModel::push_back(value_type item) {
    const int row = int(m_items.size());
    beginInsertRows(QModelIndex(), row, row);
    m_items.push_back(std::move(item));
    endInsertRows();
}

void AppListModel::append(AppListArray items) {
    if (items.empty())
        return;
    const int row = int(m_items.size());
    // Three items appended to five announce rows 5 to 7 as one insertion; the empty case returned
    // above, since it would give a last row before the first.
    beginInsertRows(QModelIndex(), row, row + int(items.size()) - 1);
    std::move(items.begin(), items.end(), std::back_inserter(m_items));
    endInsertRows();
}

void AppListModel::removeAt(int row) {
    if (row < 0 || row >= int(m_items.size()))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_items.erase(m_items.begin() + row);
    endRemoveRows();
}

void AppListModel::setItems(AppListArray items) {
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void AppListModel::setItem(int row, value_type item) {
    // An out-of-range row or a null item changes nothing and emits nothing.
    if (row < 0 || row >= int(m_items.size()) || !item)
        return;
    m_items[size_t(row)] = std::move(item);
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i);
}

void AppListModel::updateItem(int row, const std::function<void(AppListClass&)>& change) {
    if (row < 0 || row >= int(m_items.size()))
        return;
    // Anyone still holding the old pointer keeps the unchanged item.
    auto changed = std::make_shared<AppListClass>(*m_items[size_t(row)]);
    change(*changed);
    setItem(row, std::move(changed));
}

void AppListModel::setPositions(const std::vector<QPoint>& positions) {
    // Extra positions, or items beyond the positions given, are left as they are.
    const size_t n = std::min(m_items.size(), positions.size());
    for (size_t i = 0; i < n; ++i) {
        m_items[i]->m_left = positions[i].x();
        m_items[i]->m_top = positions[i].y();
    }
}

int AppListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant AppListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_items.size()) || role != Qt::DisplayRole)
        return {};
    return m_items[size_t(index.row())]->AppName;
}
