/*
 * Tests the Database wrapper around an SQLite file. Each test gets a fresh scratch file from
 * openScratch, which creates both launcher tables and commits them. Rows go in through
 * DatabaseRecord and InsertRecord. They are read back through SQLSelect cursors (Eof, MoveNext,
 * Field, IdxField), or through a second Database opened on the same file to see what reached disk.
 * The cases cover text round-trips, NULLs, the Varchar key's type affinity, cursor edits, writes
 * and commits during a read, closing with cursors open, error reporting and field numbering.
 */
#include "TestSupport.h"

#include "platform/Database.h"

#include <QFile>
#include <functional>

namespace {

// The item table as the launcher declares it: its window number is Varchar.
const char* const kItemTable =
    "Create Table LauncherList(LauncherWinUID Varchar not null, AppUID integer not null, "
    "AppSEQ integer not null, AppName Varchar, AppPath String, Icon Text, IconMask Text, "
    "Primary Key(LauncherWinUID, AppUID))";
// The window table keys on an Integer, unlike the item table. WinColor is not null, so every
// insert into it must set that column.
const char* const kWindowTable =
    "Create Table LauncherWinList(LauncherWinUID Integer not null, LauncherWinName varchar "
    "not null, Width Integer, Left Integer, Top Integer, IconSize Integer, ViewName Boolean, "
    "ViewTitleMenu Boolean, ViewBackPanel Boolean, TitleTextSize Integer, TransparentValue "
    "Integer, WinColor Integer not null, Primary Key(LauncherWinUID))";

// Fixture whose helpers build the two-table scratch file and fill the item table.
class DatabaseTest : public AppTest {
protected:
    // A new file with both tables, on a connection of its own.
    std::unique_ptr<Database> openScratch(bool autoCommit = true) {
        auto db = std::make_unique<Database>();
        db->DatabaseFile = scratch(QStringLiteral("scratch.rdb"));
        // The file is created before Connect; a later test shows that Connect alone does not
        // create a missing file.
        EXPECT_TRUE(db->CreateDatabaseFile());
        EXPECT_TRUE(db->Connect());
        // AutoCommit is set before the creates, so in manual mode the tables exist only once the
        // Commit below runs. Later tests open a second connection and rely on the tables being on
        // disk.
        db->AutoCommit = autoCommit;
        for (const char* sql : {kItemTable, kWindowTable})
            EXPECT_TRUE(Succeeded(db->SQLExecute(QString::fromLatin1(sql))));
        EXPECT_TRUE(Succeeded(db->Commit()));
        return db;
    }

    // AppSEQ is given the same value as AppUID, so ordering by AppSEQ or by AppUID gives the same
    // order. The ASSERT_TRUE here leaves only this helper on failure, not the calling test.
    static void insertItem(Database& db, qint64 window, qint64 uid, const QString& name) {
        DatabaseRecord rec;
        rec.IntegerColumn(QStringLiteral("LauncherWinUID"), window);
        rec.IntegerColumn(QStringLiteral("AppUID"), uid);
        rec.IntegerColumn(QStringLiteral("AppSEQ"), uid);
        rec.Column(QStringLiteral("AppName"), name);
        ASSERT_TRUE(Succeeded(db.InsertRecord(QStringLiteral("LauncherList"), rec)));
    }
    // Items 0 .. n-1 named "item <n>".
    static void insertItems(Database& db, qint64 window, int n) {
        for (int uid = 0; uid < n; ++uid)
            insertItem(db, window, uid, QStringLiteral("item %1").arg(uid));
    }
};

// Each name would change meaning if it were spliced into SQL text: quotes, backslashes, LIKE
// wildcards, a statement terminator with a comment, Hangul and an embedded newline. All of them
// must come back unchanged.
TEST_F(DatabaseTest, TextValuesRoundTripUnchanged) {
    auto db = openScratch();
    const QStringList names = {
        QStringLiteral("it's \"quoted\""),
        QStringLiteral("back\\slash\\\\ and %_ wildcards"),
        QStringLiteral("x'); drop table LauncherList;--"),
        QStringLiteral("메모장 한글"),
        QStringLiteral("line one\nline two"),
    };
    // The list index becomes AppUID, so "order by AppUID" returns the names in list order.
    for (int i = 0; i < names.size(); ++i)
        insertItem(*db, 0, i, names[i]);

    auto rs = db->SQLSelect(QStringLiteral("Select * from LauncherList order by AppUID"));
    ASSERT_NE(rs, nullptr);
    QStringList read;
    for (; !rs->Eof(); rs->MoveNext())
        read << rs->Field(QStringLiteral("AppName")).StringValue();
    EXPECT_EQ(read, names);
}

// Only six of the twelve columns are set. The other six must be stored as SQL NULL, not as 0,
// false or empty text.
TEST_F(DatabaseTest, OnlyTheColumnsSetAreWritten) {
    auto db = openScratch();
    DatabaseRecord rec;
    rec.IntegerColumn(QStringLiteral("LauncherWinUID"), 7);
    rec.Column(QStringLiteral("LauncherWinName"), QStringLiteral("w"));
    rec.IntegerColumn(QStringLiteral("Width"), 300);
    rec.BooleanColumn(QStringLiteral("ViewName"), true);
    rec.BooleanColumn(QStringLiteral("ViewBackPanel"), false);
    rec.IntegerColumn(QStringLiteral("WinColor"), 0xFF8000);
    ASSERT_TRUE(Succeeded(db->InsertRecord(QStringLiteral("LauncherWinList"), rec)));

    // SQLite's typeof() names the storage class in lower case. Width was set, so its "integer"
    // acts as a control that typeof really sees stored values.
    auto rs = db->SQLSelect(QStringLiteral(
        "Select typeof(Left), typeof(Top), typeof(IconSize), typeof(ViewTitleMenu), "
        "typeof(TitleTextSize), typeof(TransparentValue), typeof(Width) from LauncherWinList"));
    ASSERT_NE(rs, nullptr);
    ASSERT_FALSE(rs->Eof());
    // Indexes 1 to 6 follow the select list, Left through TransparentValue, none of which were
    // set.
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(rs->IdxField(i).StringValue(), QStringLiteral("null")) << "column " << i;
    EXPECT_EQ(rs->IdxField(7).StringValue(), QStringLiteral("integer"));

    rs = db->SQLSelect(QStringLiteral("Select * from LauncherWinList"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->Field(QStringLiteral("Width")).IntegerValue(), 300);
    EXPECT_EQ(rs->Field(QStringLiteral("WinColor")).IntegerValue(), 0xFF8000);
    EXPECT_TRUE(rs->Field(QStringLiteral("ViewName")).BooleanValue());
    EXPECT_FALSE(rs->Field(QStringLiteral("ViewBackPanel")).BooleanValue());
    // NULL reads as 0 / false / empty text.
    EXPECT_EQ(rs->Field(QStringLiteral("TransparentValue")).IntegerValue(), 0);
    EXPECT_FALSE(rs->Field(QStringLiteral("ViewTitleMenu")).BooleanValue());
    EXPECT_TRUE(rs->Field(QStringLiteral("Left")).StringValue().isEmpty());
}

TEST_F(DatabaseTest, NullAggregateReadsZero) {
    auto db = openScratch();
    // The next free number over an empty table.
    auto rs = db->SQLSelect(QStringLiteral("Select max(AppUID) from LauncherList"));
    ASSERT_NE(rs, nullptr);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->IdxField(1).IntegerValue(), 0);
}

// LauncherWinUID is declared Varchar, so SQLite stores the integers as text ('12'). In the
// comparison, TEXT affinity converts the bare literal 12 to '12', which is why the where clause
// matches.
TEST_F(DatabaseTest, VarcharWindowNumberMatchesBareDecimal) {
    auto db = openScratch();
    insertItem(*db, 0, 0, QStringLiteral("a"));
    insertItem(*db, 12, 1, QStringLiteral("b"));
    insertItem(*db, 12, 2, QStringLiteral("c"));

    auto rs = db->SQLSelect(QStringLiteral("Select * from LauncherList where LauncherWinUID=12 "
                                           "order by AppSEQ"));
    ASSERT_NE(rs, nullptr);
    QStringList names;
    for (; !rs->Eof(); rs->MoveNext())
        names << rs->Field(QStringLiteral("AppName")).StringValue();
    EXPECT_EQ(names, (QStringList{QStringLiteral("b"), QStringLiteral("c")}));

    // The bare 0 must also match the row stored as '0'. That leaves 3 - 1 = 2 rows.
    ASSERT_TRUE(Succeeded(
        db->SQLExecute(QStringLiteral("Delete from LauncherList where LauncherWinUID=0"))));
    rs = db->SQLSelect(QStringLiteral("Select count(*) from LauncherList"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->IdxField(1).IntegerValue(), 2);
}

// Edit, then setters, then Update writes back only the row under the cursor. The quote and comment
// marks in the new name check that the value reaches the file intact.
TEST_F(DatabaseTest, CursorEditUpdateWritesTheCurrentRow) {
    auto db = openScratch();
    insertItem(*db, 3, 0, QStringLiteral("first"));
    insertItem(*db, 3, 1, QStringLiteral("second"));

    auto rs = db->SQLSelect(QStringLiteral("Select * from LauncherList where LauncherWinUID=3 "
                                           "order by AppSEQ"));
    ASSERT_NE(rs, nullptr);
    // With order by AppSEQ (0, 1), one MoveNext lands on uid 1.
    rs->MoveNext(); // on "second"
    rs->Edit();
    rs->Field(QStringLiteral("AppName")).setStringValue(QStringLiteral("renamed'; --"));
    rs->Field(QStringLiteral("AppSEQ")).setIntegerValue(9);
    ASSERT_TRUE(Succeeded(rs->Update()));
    rs->Close();

    // Seen by another connection on the same file.
    Database other;
    other.DatabaseFile = scratch(QStringLiteral("scratch.rdb"));
    ASSERT_TRUE(other.Connect());
    auto check = other.SQLSelect(QStringLiteral("Select AppName, AppSEQ from LauncherList "
                                                "order by AppUID"));
    ASSERT_NE(check, nullptr);
    // The first row keeps its name and AppSEQ 0; only the current row was changed.
    EXPECT_EQ(check->IdxField(1).StringValue(), QStringLiteral("first"));
    EXPECT_EQ(check->IdxField(2).IntegerValue(), 0);
    check->MoveNext();
    EXPECT_EQ(check->IdxField(1).StringValue(), QStringLiteral("renamed'; --"));
    EXPECT_EQ(check->IdxField(2).IntegerValue(), 9);
}

// The cursor reads as it moves: rows written back on the way are each met once, in order,
// and the rows after them still read.
TEST_F(DatabaseTest, EveryRowEditedWhileTheCursorMoves) {
    // The query has no order by; the test expects rows in insertion order, item 0 first.
    auto db = openScratch();
    insertItems(*db, 3, 5);

    auto rs = db->SQLSelect(QStringLiteral("Select * from LauncherList where LauncherWinUID=3"));
    ASSERT_NE(rs, nullptr);
    QStringList seen;
    while (!rs->Eof()) {
        // The name is read before Edit, so seen collects the values as they were before the edit.
        seen << rs->Field(QStringLiteral("AppName")).StringValue();
        rs->Edit();
        rs->Field(QStringLiteral("AppName")).setStringValue(QStringLiteral("renamed"));
        // AppSEQ is not part of the key (LauncherWinUID, AppUID), so rewriting it cannot move a
        // row in the key order. For example, uid 3 gets AppSEQ 13.
        rs->Field(QStringLiteral("AppSEQ"))
            .setIntegerValue(rs->Field(QStringLiteral("AppUID")).IntegerValue() + 10);
        ASSERT_TRUE(Succeeded(rs->Update()));
        rs->MoveNext();
    }
    EXPECT_EQ(seen, QStringList({"item 0", "item 1", "item 2", "item 3", "item 4"}));

    auto check = db->SQLSelect(QStringLiteral("Select AppName, AppSEQ from LauncherList "
                                              "order by AppUID"));
    ASSERT_NE(check, nullptr);
    // check advances on each pass. After exactly five rows it must be at Eof, so no row was
    // repeated or added by the updates.
    for (int uid = 0; uid < 5; ++uid, check->MoveNext()) {
        ASSERT_FALSE(check->Eof());
        EXPECT_EQ(check->IdxField(1).StringValue(), QStringLiteral("renamed"));
        EXPECT_EQ(check->IdxField(2).IntegerValue(), uid + 10);
    }
    EXPECT_TRUE(check->Eof());
}

// Other statements on the same connection, and their commit, while a query is being read.
TEST_F(DatabaseTest, WritesAndCommitWhileAQueryIsRead) {
    // With AutoCommit off, each Commit in the loop runs while rs is still open and partly read.
    auto db = openScratch(/*autoCommit=*/false);
    insertItems(*db, 1, 4);
    ASSERT_TRUE(Succeeded(db->Commit()));

    auto rs = db->SQLSelect(QStringLiteral("Select AppUID from LauncherList where "
                                           "LauncherWinUID=1 order by AppUID"));
    ASSERT_NE(rs, nullptr);
    std::vector<qint64> seen;
    while (!rs->Eof()) {
        const qint64 uid = rs->IdxField(1).IntegerValue();
        seen.push_back(uid);
        // The copies go to window 2, which rs's where clause excludes, so they never join the
        // read. Reusing uid keeps the key (2, uid) unique.
        insertItem(*db, 2, uid, QStringLiteral("copy"));
        // The ? placeholder is bound from the list {uid}.
        ASSERT_TRUE(
            Succeeded(db->SQLExecute(QStringLiteral("Update LauncherList set AppName='read' where "
                                                    "LauncherWinUID=1 and AppUID=?"),
                                     {uid})));
        ASSERT_TRUE(Succeeded(db->Commit()));
        rs->MoveNext();
    }
    EXPECT_EQ(seen, std::vector<qint64>({0, 1, 2, 3}));

    // A fresh connection counts 4 copies and 4 rows named 'read', so every commit made during the
    // read landed.
    Database other;
    other.DatabaseFile = scratch(QStringLiteral("scratch.rdb"));
    ASSERT_TRUE(other.Connect());
    auto check = other.SQLSelect(
        QStringLiteral("Select (Select count(*) from LauncherList where LauncherWinUID=2), "
                       "(Select count(*) from LauncherList where AppName='read')"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->IdxField(1).IntegerValue(), 4);
    EXPECT_EQ(check->IdxField(2).IntegerValue(), 4);
}

// A cursor still held when its connection closes is ended with it: the close finishes its
// work on the file (the write-ahead log folded back) and the cursor reads nothing more.
TEST_F(DatabaseTest, ClosingTheConnectionEndsItsOpenCursors) {
    auto db = openScratch();
    insertItems(*db, 3, 5);

    auto rs = db->SQLSelect(QStringLiteral("Select * from LauncherList"));
    ASSERT_NE(rs, nullptr);
    rs->MoveNext();
    ASSERT_FALSE(rs->Eof());
    // The connection closes while rs still sits on a row. Afterwards the cursor must report Eof
    // and read empty text, and MoveNext and Close on it must not fail.
    db->Close();
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->Field(QStringLiteral("AppName")).StringValue().isEmpty());
    rs->MoveNext();
    rs->Close();
    db.reset();

    // No leftover -wal file may remain, and a new connection must find the file in SQLite's
    // rollback "delete" journal mode.
    EXPECT_FALSE(QFile::exists(scratch(QStringLiteral("scratch.rdb-wal"))));
    Database other;
    other.DatabaseFile = scratch(QStringLiteral("scratch.rdb"));
    ASSERT_TRUE(other.Connect());
    auto mode = other.SQLSelect(QStringLiteral("PRAGMA journal_mode"));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->IdxField(1).StringValue(), QStringLiteral("delete"));
}

// In manual mode, the insert reaches another connection through Commit.
TEST_F(DatabaseTest, ChangesWithoutAutoCommitBecomeVisibleOnCommit) {
    auto db = openScratch(/*autoCommit=*/false);
    insertItem(*db, 0, 0, QStringLiteral("pending"));
    ASSERT_TRUE(Succeeded(db->Commit()));

    Database other;
    other.DatabaseFile = scratch(QStringLiteral("scratch.rdb"));
    ASSERT_TRUE(other.Connect());
    auto rs = other.SQLSelect(QStringLiteral("Select AppName from LauncherList"));
    ASSERT_NE(rs, nullptr);
    ASSERT_FALSE(rs->Eof());
    EXPECT_EQ(rs->IdxField(1).StringValue(), QStringLiteral("pending"));
}

// Each failing call must give a nonzero engine code and the engine's message text. None of them
// may be flagged as Busy or as a file failure.
TEST_F(DatabaseTest, AFailedCallTellsTheEnginesCodeAndMessage) {
    auto db = openScratch();
    insertItem(*db, 0, 0, QStringLiteral("a"));
    DatabaseRecord duplicate; // same key
    duplicate.IntegerColumn(QStringLiteral("LauncherWinUID"), 0);
    duplicate.IntegerColumn(QStringLiteral("AppUID"), 0);
    duplicate.IntegerColumn(QStringLiteral("AppSEQ"), 5);
    // A failed select compares equal to nullptr yet still carries its DatabaseResult, which is
    // returned for the checks.
    const auto select = [&db](const char* query) {
        const DatabaseSelection rows = db->SQLSelect(QString::fromLatin1(query));
        EXPECT_EQ(rows, nullptr);
        return rows.Result();
    };
    const struct {
        const char* name;
        std::function<DatabaseResult()> call;
        const char* messagePart;
    } cases[] = {
        {"no table", [&] { return select("Select * from NoSuchTable"); }, "no such table"},
        {"no column", [&] { return select("Select NoSuchColumn from LauncherList"); },
         "no such column"},
        {"syntax", [&] { return select("Selec AppName frm LauncherList"); }, "syntax error"},
        {"duplicate key",
         [&] { return db->InsertRecord(QStringLiteral("LauncherList"), duplicate); }, "UNIQUE"},
        {"table exists", [&] { return db->SQLExecute(QString::fromLatin1(kItemTable)); },
         "already exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DatabaseResult r = c.call();
        EXPECT_FALSE(r);
        EXPECT_NE(r.ErrorCode(), 0);
        EXPECT_FALSE(r.Busy());
        EXPECT_FALSE(r.FileFailed());
        EXPECT_TRUE(r.ErrorMessage().contains(QLatin1String(c.messagePart)))
            << r.ErrorMessage().toStdString();
        // The connection keeps the last outcome too, until the next call.
        EXPECT_EQ(db->ErrorCode(), r.ErrorCode());
        // A successful call replaces the stored outcome, so db->Error() is false again before the
        // next case.
        const DatabaseSelection good = db->SQLSelect(QStringLiteral("Select 1"));
        EXPECT_NE(good, nullptr);
        EXPECT_TRUE(Succeeded(good.Result()));
        EXPECT_FALSE(db->Error());
    }
}

// Connect on a path with no file must fail and leave no file behind. Creating a file is
// CreateDatabaseFile's job.
TEST_F(DatabaseTest, ConnectToAMissingFileFailsWithoutCreatingIt) {
    const QString path = scratch(QStringLiteral("missing.rdb"));
    Database db;
    db.DatabaseFile = path;
    EXPECT_FALSE(db.Connect());
    EXPECT_TRUE(db.Error());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DatabaseTest, EmptyResultIsAtEofAtOnce) {
    auto db = openScratch();
    auto rs = db->SQLSelect(QStringLiteral("Select * from LauncherList where LauncherWinUID=4"));
    ASSERT_NE(rs, nullptr);
    EXPECT_TRUE(rs->Eof());
    // Reading a field on an empty cursor gives 0 rather than failing.
    EXPECT_EQ(rs->Field(QStringLiteral("AppName")).IntegerValue(), 0);
}

TEST_F(DatabaseTest, IdxFieldCountsFromOne) {
    auto db = openScratch();
    auto rs = db->SQLSelect(QStringLiteral("Select 'first', 2, 'third'"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(rs->FieldCount(), 3);
    EXPECT_EQ(rs->IdxField(1).StringValue(), QStringLiteral("first"));
    EXPECT_EQ(rs->IdxField(2).IntegerValue(), 2);
    EXPECT_EQ(rs->IdxField(3).StringValue(), QStringLiteral("third"));
    // Numbering starts at 1, so 0 and FieldCount()+1 are both out of range and invalid.
    EXPECT_FALSE(rs->IdxField(0).isValid());
    EXPECT_FALSE(rs->IdxField(4).isValid());

    // A "Select *" cursor hides its row-id column: field 1 is the table's first column.
    insertItem(*db, 5, 0, QStringLiteral("x"));
    rs = db->SQLSelect(QStringLiteral("Select * from LauncherList"));
    ASSERT_NE(rs, nullptr);
    // 7 is LauncherList's declared column count; the hidden row-id is not counted. Field 1 reads
    // LauncherWinUID as the integer 5 even though the column is Varchar, and field 4 is AppName.
    EXPECT_EQ(rs->FieldCount(), 7);
    EXPECT_EQ(rs->IdxField(1).IntegerValue(), 5);
    EXPECT_EQ(rs->IdxField(4).StringValue(), QStringLiteral("x"));
}

} // namespace
