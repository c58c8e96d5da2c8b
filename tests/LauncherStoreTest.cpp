/*
 * Runs each of the store's four changes once with a hook recording every statement it sends. It
 * then reruns the change once per recorded statement, with the hook failing only that statement
 * with SQLITE_FULL. Each failed run must report failure and name the step that stepOf gives for
 * the failed statement. It must also leave no transaction open and leave both tables equal to the
 * snapshot taken before. storeWindow resets the rows before every run, so each run sees the same
 * data and sends its statements in the same order.
 */
#include "TestSupport.h"

#include "platform/Database.h"
#include "store/LauncherDatabase.h"
#include "store/LauncherRows.h"
#include "store/LauncherStore.h"

#include <functional>
#include <memory>

// Each change the store makes is one transaction: failed at any one of its statements (a
// full disk), it leaves both tables exactly as they were and names the step it stopped at,
// which the windows and dialogs turn into their messages.

namespace {

using Step = LauncherStore::Step;

// The step a failure of the statement stops a change at.
Step stepOf(const QString& statement) {
    // Statements are matched by prefix in table order, case included, so "Select MAX" and "Select
    // * from LauncherWinList" stay distinct. An insert, update or delete of a window row all map
    // to the window-row step.
    const struct {
        const char* start;
        Step step;
    } steps[] = {
        {"BEGIN", Step::Begin},
        {"Select MAX", Step::Number},
        {"Select * from LauncherWinList", Step::FindWindow},
        {"INSERT INTO \"LauncherWinList\"", Step::WindowRow},
        {"UPDATE \"LauncherWinList\"", Step::WindowRow},
        {"Delete from LauncherWinList", Step::WindowRow},
        {"Delete from LauncherList", Step::RemoveItems},
        {"INSERT INTO \"LauncherList\"", Step::AddItems},
        {"COMMIT", Step::Commit},
    };
    for (const auto& s : steps)
        if (statement.startsWith(QLatin1String(s.start)))
            return s.step;
    // A statement matching no prefix fails the test instead of being filed under some step.
    ADD_FAILURE() << "a statement of no known step: " << statement.toStdString();
    return Step::None;
}

// Two new items, "new 0" and "new 1", made as they are asked for.
LauncherStore::ItemSource twoNewItems() {
    // The counter is shared by pointer, so every copy of the returned function draws from one
    // sequence. Successive calls give "new 0" at "/new/0", then "new 1" at "/new/1", then nullopt,
    // which ends the source.
    auto next = std::make_shared<int>(0);
    return [next]() -> std::optional<LauncherListRow> {
        if (*next == 2)
            return std::nullopt;
        const QString n = QString::number((*next)++);
        LauncherListRow row;
        row.AppName = QStringLiteral("new ") + n;
        row.AppPath = QStringLiteral("/new/") + n;
        return row;
    };
}

// The changes pass uid 0 with the new-window flag set, and uid 3, the window storeWindow makes,
// with it cleared; fields not set here keep their defaults.
LauncherWinRow formRow(qint64 uid, const char* name) {
    LauncherWinRow row;
    row.LauncherWinUID = uid;
    row.LauncherWinName = QString::fromLatin1(name);
    row.Width = 400;
    row.IconSize = 64;
    row.TitleTextSize = 14;
    row.TransparentValue = 20;
    row.WinColor = 0x123456;
    return row;
}

class LauncherStoreTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        makeDatabase();
    }

    // Window 3 "Old" with three items, beside the first run's window 0.
    void storeWindow() {
        // Window 0 is kept and every other window and every item is removed, so each run starts
        // from the same rows whatever the previous run left.
        exec(QStringLiteral("Delete from LauncherWinList where LauncherWinUID<>0"));
        exec(QStringLiteral("Delete from LauncherList"));
        exec(QStringLiteral("Insert Into LauncherWinList(LauncherWinUID, LauncherWinName, Width, "
                            "Left, Top, IconSize, ViewName, ViewTitleMenu, ViewBackPanel, "
                            "TitleTextSize, TransparentValue, WinColor) "
                            "Values (3, 'Old', 500, 30, 40, 48, 1, 1, 1, 12, 50, 0)"));
        // The argument is appended as a digit, so item 0 gets AppUID 10 and AppSEQ 20, and item 2
        // gets 12 and 22.
        for (int i = 0; i < 3; ++i)
            exec(QStringLiteral("Insert Into LauncherList(LauncherWinUID, AppUID, AppSEQ, AppName, "
                                "AppPath) Values (3, 1%1, 2%1, 'old %1', '/old/%1')")
                     .arg(i));
    }

    // Every row of both tables, every column.
    QStringList tables() {
        QStringList out;
        // Both queries are ordered, so two snapshots of the same rows compare equal. Fields are
        // read from index 1 and joined with '|' into one string per row.
        for (const char* query : {"Select * from LauncherWinList order by LauncherWinUID",
                                  "Select * from LauncherList order by LauncherWinUID, AppUID"}) {
            auto rs =
                GlobalModule::DBConnectMethod(*context)->SQLSelect(QString::fromLatin1(query));
            EXPECT_NE(rs, nullptr);
            for (; rs && !rs->Eof(); rs->MoveNext()) {
                QStringList row;
                for (int i = 1; i <= rs->FieldCount(); ++i)
                    row << rs->IdxField(i).StringValue();
                out << row.join(QLatin1Char('|'));
            }
        }
        return out;
    }
};

TEST_F(LauncherStoreTest, AChangeFailedAtAnyStatementLeavesBothTablesAsTheyWere) {
    const struct {
        const char* name;
        std::function<LauncherStore::Outcome(Database&)> change;
    } changes[] = {
        {"delete a window", [](Database& db) { return LauncherStore(db, 3).DeleteWindow(); }},
        {"save a new window",
         [](Database& db) {
             LauncherWinRow row = formRow(0, "Fresh");
             return LauncherStore::SaveWindow(db, row, true, twoNewItems());
         }},
        {"save an edited window",
         [](Database& db) {
             LauncherWinRow row = formRow(3, "Renamed");
             return LauncherStore::SaveWindow(db, row, false, twoNewItems());
         }},
        {"add items", [](Database& db) { return LauncherStore(db, 3).InsertItems(twoNewItems()); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        Database& db = *GlobalModule::DBConnectMethod(*context);
        // The statements of the change, as it runs whole.
        storeWindow();
        const QStringList before = tables();
        QStringList statements;
        // Returning 0 lets every statement run; the hook only records each text in the order it is
        // sent.
        context->setDatabaseFailures([&statements](const QString& sql) {
            statements << sql;
            return 0;
        });
        const LauncherStore::Outcome whole = c.change(db);
        context->setDatabaseFailures({});
        EXPECT_TRUE(whole);
        EXPECT_TRUE(whole.refused.isEmpty());
        // The whole change must alter the tables, so that matching the snapshot after a failed run
        // shows the change was undone.
        EXPECT_NE(tables(), before);
        ASSERT_GE(statements.size(), 4);

        // Run k counts statements from zero and fails only the k-th, so every statement before it
        // succeeds. With k at 0 the first statement fails; if that is BEGIN, the change must
        // report Step::Begin.
        for (int k = 0; k < statements.size(); ++k) {
            SCOPED_TRACE(statements[k].toStdString());
            storeWindow();
            int seen = 0;
            context->setDatabaseFailures(
                [&seen, k](const QString&) { return seen++ == k ? 13 /* SQLITE_FULL */ : 0; });
            const LauncherStore::Outcome failed = c.change(db);
            context->setDatabaseFailures({});
            EXPECT_FALSE(failed);
            EXPECT_EQ(failed.failed, stepOf(statements[k]));
            EXPECT_EQ(failed.result.ErrorCode(), 13);
            // After the failure the store must have closed its transaction, and the statements
            // that ran before it must leave no trace in either table.
            EXPECT_FALSE(db.InTransaction());
            EXPECT_EQ(tables(), before);
        }
    }
}

} // namespace
