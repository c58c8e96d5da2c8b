#pragma once

#include "platform/Database.h"
#include "store/AppListClass.h"
#include "store/LauncherRows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RowReader;

// The rows of the launcher windows and their items: every statement that reads or writes
// LauncherWinList and LauncherList (but the first run's) is here, its values bound. Each
// change is one transaction, and tells what it came to.
class LauncherStore {
public:
    LauncherStore(Database& db, qint64 windowUid) : m_db(db), m_uid(windowUid) {}

    // Where a change stopped; unless it is None, nothing of the change is kept.
    enum class Step {
        None,
        Begin,       // the change could not begin (another program's lock, a file that fails)
        Number,      // a new number could not be read
        FindWindow,  // the window's row could not be read, or is gone
        WindowRow,   // the window's row could not be written or deleted
        RemoveItems, // item rows could not be deleted
        AddItems,    // the new item rows were refused as a whole (a full disk, a lock)
        Commit,
    };

    struct ItemNumbers {
        qint64 uid = 0;
        qint64 seq = 0;
    };

    // What a change came to. True when it was committed whole.
    struct Outcome {
        Step failed = Step::None;
        DatabaseResult result; // the engine's word where it stopped
        // The names of the items whose row alone was refused, in order: the change goes on
        // without them.
        QStringList refused;
        // Each item offered to InsertItems, in order: its numbers, or none when refused.
        std::vector<std::optional<ItemNumbers>> items;

        explicit operator bool() const { return failed == Step::None; }
    };

    // The next item to write (its name, path and icons; the store numbers it), made when it
    // is asked for; none once there are no more.
    using ItemSource = std::function<std::optional<LauncherListRow>()>;

    // Width, Left and Top of the window's row.
    Outcome WritePlace(int left, int top, int width);
    // One of the window's view columns (LauncherWinColumn::ViewTitleMenu, ViewName,
    // ViewBackPanel; any other name changes nothing). FindWindow when the row could not be
    // read, and nothing was written.
    Outcome WriteView(const QString& column, bool value);
    // Deletes the row of the window's item of that number.
    Outcome DeleteItem(qint64 appUid);
    // Deletes the window's item rows, then its own row (RemoveItems, then WindowRow).
    Outcome DeleteWindow();
    // Adds items at the end of the window, each stored one numbered one more than the largest
    // of the whole table. Stops at Number, before anything is written, when the numbers
    // cannot be read.
    Outcome InsertItems(const ItemSource& items);

    // Writes what the editor saves: a new window's row under the next free number (row's
    // LauncherWinUID is set), or the editor's columns of an existing row (FindWindow when it
    // is gone); then the window's items in place of its old ones, numbered from 0 in order
    // (AppSEQ from 1).
    static Outcome SaveWindow(Database& db, LauncherWinRow& row, bool isNew,
                              const ItemSource& items);

    // The rows of every window, in the table's order.
    struct WindowRows {
        DatabaseResult result;
        std::vector<LauncherWinRow> rows;
    };
    static WindowRows ReadWindows(Database& db);

    // The next free window number, item number and item sort key, each one more than the
    // maximum over its whole table, or -1 when the table cannot be read.
    static qint64 NextWindowNumber(Database& db);
    static qint64 NextItemNumber(Database& db);
    static qint64 NextItemSequence(Database& db);

    // An item read from its row, and its stored pictures' bytes, decoded from their text.
    struct ItemRow {
        std::shared_ptr<AppListClass> item;
        QByteArray icon, mask;
    };
    // The window's items' row numbers in display order. Any thread, on the reader's.
    static bool ReadItemOrder(RowReader& reader, qint64 windowUid, std::vector<qint64>& rowids);
    // The window's items whose row numbers lie in [from, to), each with its row number.
    static bool ReadItems(RowReader& reader, qint64 windowUid, qint64 from, qint64 to,
                          const std::function<void(qint64 rowid, ItemRow&&)>& each);

private:
    // The window's row, written back through its cursor with `write` between Edit and Update,
    // then committed.
    Outcome rewriteWindowRow(const std::function<void(RecordSet&)>& write);
    // Inserts the window's items from `items`, each numbered by `numbers` from how many were
    // offered and how many stored before it. A row refused alone is named in the outcome and
    // left out; false when the change as a whole is refused (AddItems).
    using Numbering = std::function<ItemNumbers(size_t offered, size_t stored)>;
    static bool insertItems(Database& db, qint64 windowUid, const ItemSource& items,
                            const Numbering& numbers, Outcome& outcome);

    Database& m_db;
    qint64 m_uid;
};
