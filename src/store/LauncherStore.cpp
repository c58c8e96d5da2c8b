#include "store/LauncherStore.h"

#include "platform/Database.h"
#include "platform/FolderItem.h"
#include "platform/Framework.h"
#include "platform/RowReader.h"
#include "store/LauncherDatabase.h"
#include "store/LauncherRows.h"

namespace {
using Outcome = LauncherStore::Outcome;
using Step = LauncherStore::Step;

Outcome stopped(Step step, DatabaseResult result) {
    Outcome outcome;
    outcome.failed = step;
    outcome.result = std::move(result);
    return outcome;
}

// A change already begun stops: nothing of it is kept.
Outcome undone(Database& db, Step step, DatabaseResult result) {
    db.Rollback();
    return stopped(step, std::move(result));
}

Outcome undone(Database& db, Outcome outcome) {
    db.Rollback();
    return outcome;
}

// One more than the number a "Select MAX(...)" query gives (1 over an empty table, where the
// aggregate is NULL), or -1 when the query cannot run (why tells).
qint64 nextFree(Database& db, const QString& maxQuery, DatabaseResult& why) {
    auto rs = db.SQLSelect(maxQuery);
    if (!rs) {
        why = rs.Result();
        return -1;
    }
    qint64 m = 0;
    while (!rs->Eof()) {
        m = rs->IdxField(1).IntegerValue();
        rs->MoveNext();
    }
    return m + 1;
}

qint64 nextFree(Database& db, const QString& maxQuery) {
    DatabaseResult why;
    return nextFree(db, maxQuery, why);
}

const QString kWindowRow = QStringLiteral("Select * from LauncherWinList where LauncherWinUID=?");
const QString kMaxWindow = QStringLiteral("Select MAX(LauncherWinUID) from LauncherWinList");
const QString kMaxItem = QStringLiteral("Select MAX(AppUID) from LauncherList");
const QString kMaxItemSequence = QStringLiteral("Select MAX(AppSEQ) from LauncherList");
} // namespace

Outcome LauncherStore::rewriteWindowRow(const std::function<void(RecordSet&)>& write) {
    auto rs = m_db.SQLSelect(kWindowRow, {m_uid});
    if (!rs)
        return stopped(Step::FindWindow, rs.Result());
    rs->Edit();
    write(*rs);
    if (DatabaseResult r = rs->Update(); !r)
        return stopped(Step::WindowRow, std::move(r));
    // Outside a transaction the change is already stored and Commit has nothing to report.
    if (DatabaseResult r = m_db.Commit(); !r)
        return stopped(Step::Commit, std::move(r));
    return {};
}

Outcome LauncherStore::WritePlace(int left, int top, int width) {
    return rewriteWindowRow([&](RecordSet& rs) {
        rs.Field(LauncherWinColumn::Width).setStringValue(QString::number(width));
        rs.Field(LauncherWinColumn::Left).setStringValue(QString::number(left));
        rs.Field(LauncherWinColumn::Top).setStringValue(QString::number(top));
    });
}

Outcome LauncherStore::WriteView(const QString& column, bool value) {
    return rewriteWindowRow([&](RecordSet& rs) {
        for (const QString& view : {LauncherWinColumn::ViewTitleMenu, LauncherWinColumn::ViewName,
                                    LauncherWinColumn::ViewBackPanel})
            if (TextEquals(column, view))
                rs.Field(view).setBooleanValue(value);
    });
}

Outcome LauncherStore::DeleteItem(qint64 appUid) {
    DatabaseResult r = m_db.SQLExecute(
        QStringLiteral("Delete From LauncherList where LauncherWinUID=? and AppUID=?"),
        {m_uid, appUid});
    if (!r)
        return stopped(Step::RemoveItems, std::move(r));
    if (r = m_db.Commit(); !r)
        return stopped(Step::Commit, std::move(r));
    return {};
}

Outcome LauncherStore::DeleteWindow() {
    // Both deletes are one change: a window never loses its items but keeps its row.
    if (DatabaseResult r = m_db.BeginTransaction(); !r)
        return stopped(Step::Begin, std::move(r));
    if (DatabaseResult r = m_db.SQLExecute(
            QStringLiteral("Delete from LauncherList where LauncherWinUID=?"), {m_uid});
        !r)
        return undone(m_db, Step::RemoveItems, std::move(r));
    if (DatabaseResult r = m_db.SQLExecute(
            QStringLiteral("Delete from LauncherWinList where LauncherWinUID=?"), {m_uid});
        !r)
        return undone(m_db, Step::WindowRow, std::move(r));
    if (DatabaseResult r = m_db.Commit(); !r)
        return stopped(Step::Commit, std::move(r)); // rolled back: nothing of it is stored
    return {};
}

bool LauncherStore::insertItems(Database& db, qint64 windowUid, const ItemSource& items,
                                const Numbering& numbers, Outcome& outcome) {
    size_t offered = 0, stored = 0;
    while (std::optional<LauncherListRow> row = items()) {
        const ItemNumbers n = numbers(offered++, stored);
        row->LauncherWinUID = windowUid;
        row->AppUID = n.uid;
        row->AppSEQ = n.seq;
        DatabaseResult r = db.InsertRecord(LauncherListColumn::Table, row->Record());
        // A full disk or a lost lock refuses the whole change: nothing of it may stay.
        if (r.Busy() || r.FileFailed()) {
            outcome.failed = Step::AddItems;
            outcome.result = std::move(r);
            return false;
        }
        if (r.Error()) {
            outcome.refused << row->AppName;
            outcome.items.emplace_back();
            continue;
        }
        ++stored;
        outcome.items.emplace_back(n);
    }
    return true;
}

Outcome LauncherStore::InsertItems(const ItemSource& items) {
    DatabaseResult why;
    const qint64 uid = nextFree(m_db, kMaxItem, why);
    if (uid == -1)
        return stopped(Step::Number, why);
    const qint64 seq = nextFree(m_db, kMaxItemSequence, why);
    if (seq == -1)
        return stopped(Step::Number, why);
    if (DatabaseResult r = m_db.BeginTransaction(); !r)
        return stopped(Step::Begin, std::move(r));
    Outcome outcome;
    // Only a stored row takes a number: an item without its row would share its number with
    // the next one added.
    const auto numbers = [uid, seq](size_t, size_t stored) {
        return ItemNumbers{uid + qint64(stored), seq + qint64(stored)};
    };
    if (!insertItems(m_db, m_uid, items, numbers, outcome))
        return undone(m_db, std::move(outcome));
    if (DatabaseResult r = m_db.Commit(); !r) {
        outcome.failed = Step::Commit; // rolled back: nothing of it is stored
        outcome.result = std::move(r);
    }
    return outcome;
}

Outcome LauncherStore::SaveWindow(Database& db, LauncherWinRow& row, bool isNew,
                                  const ItemSource& items) {
    // The window row, the removal of its old items and the new items are one change: a
    // crash or a failure midway leaves the old window or the new one, never a part.
    if (DatabaseResult r = db.BeginTransaction(); !r)
        return stopped(Step::Begin, std::move(r));
    if (isNew) {
        DatabaseResult why;
        row.LauncherWinUID = nextFree(db, kMaxWindow, why);
        if (row.LauncherWinUID == -1)
            return undone(db, Step::Number, std::move(why));
        if (DatabaseResult r = db.InsertRecord(LauncherWinColumn::Table, row.Record()); !r)
            return undone(db, Step::WindowRow, std::move(r));
    } else {
        auto rs = db.SQLSelect(kWindowRow, {row.LauncherWinUID});
        // A row deleted meanwhile cannot be edited: its items must not be written either.
        if (!rs)
            return undone(db, Step::FindWindow, rs.Result());
        if (rs->Eof())
            return undone(db, Step::FindWindow,
                          DatabaseResult(1, QStringLiteral("no such window")));
        rs->Edit();
        row.WriteEditorColumns(*rs);
        if (DatabaseResult r = rs->Update(); !r)
            return undone(db, Step::WindowRow, std::move(r));
    }
    if (DatabaseResult r =
            db.SQLExecute(QStringLiteral("Delete from LauncherList where LauncherWinUID=?"),
                          {row.LauncherWinUID});
        !r)
        return undone(db, Step::RemoveItems, std::move(r));
    Outcome outcome;
    // Numbered by place in the list, refused rows too.
    const auto numbers = [](size_t offered, size_t) {
        return ItemNumbers{qint64(offered), qint64(offered) + 1};
    };
    if (!insertItems(db, row.LauncherWinUID, items, numbers, outcome))
        return undone(db, std::move(outcome));
    if (DatabaseResult r = db.Commit(); !r) {
        outcome.failed = Step::Commit; // rolled back: nothing of it is stored
        outcome.result = std::move(r);
    }
    return outcome;
}

LauncherStore::WindowRows LauncherStore::ReadWindows(Database& db) {
    WindowRows out;
    auto rs = db.SQLSelect(QStringLiteral("Select * from LauncherWinList"));
    out.result = rs.Result();
    for (; rs && !rs->Eof(); rs->MoveNext())
        out.rows.push_back(LauncherWinRow::Read(*rs));
    return out;
}

qint64 LauncherStore::NextWindowNumber(Database& db) {
    return nextFree(db, kMaxWindow);
}

qint64 LauncherStore::NextItemNumber(Database& db) {
    return nextFree(db, kMaxItem);
}

qint64 LauncherStore::NextItemSequence(Database& db) {
    return nextFree(db, kMaxItemSequence);
}

bool LauncherStore::ReadItemOrder(RowReader& reader, qint64 windowUid,
                                  std::vector<qint64>& rowids) {
    return reader.Select("Select rowid from LauncherList where LauncherWinUID=? order by AppSEQ",
                         {windowUid},
                         [&](const RowReader::Row& r) { rowids.push_back(r.integer(0)); });
}

bool LauncherStore::ReadItems(RowReader& reader, qint64 windowUid, qint64 from, qint64 to,
                              const std::function<void(qint64, ItemRow&&)>& each) {
    return reader.Select(
        "Select rowid, AppUID, AppSEQ, AppName, AppPath, Icon, IconMask from LauncherList "
        "where LauncherWinUID=? and rowid>=? and rowid<?",
        {windowUid, from, to}, [&](const RowReader::Row& row) {
            auto item = std::make_shared<AppListClass>();
            item->AppUID = row.integer(1);
            item->AppSEQ = row.integer(2);
            item->AppName = BoundedName(row.text(3));
            item->AppPath = row.text(4);
            item->f = FolderItem(item->AppPath);
            // Decoded straight from the engine's pages: the long texts are never copied.
            each(row.integer(0),
                 {std::move(item), DecodeBase64(row.bytes(5)), DecodeBase64(row.bytes(6))});
        });
}
