/*
 * Checks the first run that builds the launcher database: the exact schema and version row, the
 * default window row, which desktop entries become item rows and how they are numbered, how icons,
 * names and paths are stored, and what each failure reports and leaves on disk. Each test writes
 * entries into scratch applications folders, makes the database through `makeDatabase` or
 * `GlobalModule::MakeDBMethod`, then reads it back through `items()` and `scalar()`. The context's
 * database-failure hook sees every SQL text before it runs; returning true makes that statement
 * fail. Tests use it both to record statements and to fail one on purpose, and clear it
 * afterwards.
 */
#include "TestSupport.h"

#include "launcher/LauncherWinArr.h"
#include "platform/Applications.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "platform/FolderItem.h"
#include "platform/Framework.h"
#include "platform/IconTheme.h"
#include "platform/ItemIcons.h"
#include "platform/PictureCodecs.h"
#include "shared/GlobalModule.h"
#include "store/IconHelpers.h"
#include "store/LauncherDatabase.h"
#include "store/LauncherRows.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// These texts must equal, character for character, what the engine is given, and, with the leading
// keywords upper-cased, what `sqlite_master` keeps; any change in spacing or case breaks both
// checks.
const QString kVersionTable =
    QStringLiteral("Create Table VersionList(Version varchar not null, Primary key(Version))");
const QString kWindowTable = QStringLiteral(
    "Create Table LauncherWinList(LauncherWinUID Integer not null, LauncherWinName varchar not "
    "null, Width Integer, Left Integer, Top Integer, IconSize Integer, ViewName Boolean, "
    "ViewTitleMenu Boolean, ViewBackPanel Boolean, TitleTextSize Integer, TransparentValue "
    "Integer, WinColor Integer not null, Primary Key(LauncherWinUID))");
const QString kItemTable = QStringLiteral(
    "Create Table LauncherList(LauncherWinUID Varchar not null, AppUID integer not null, AppSEQ "
    "integer not null, AppName Varchar, AppPath String, Icon Text, IconMask Text, Primary "
    "Key(LauncherWinUID, AppUID))");

// One `LauncherList` row. `items()` fills the members by aggregate initialisation, so their order
// must match the order of the fields it reads.
struct Item {
    qint64 uid;
    qint64 seq;
    QString name;
    QString path;
    QString icon;
    QString mask;
};

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // Both whether the variable was set and its old value are kept, because `qgetenv` returns an
    // empty array for an unset variable and for one set to empty alike.
    explicit EnvGuard(const char* name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
        m_old = qgetenv(name);
    }
    // An unset variable is unset again rather than set to empty, so a later `FromProcess` sees the
    // same state as before the test.
    ~EnvGuard() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Fixture for the database tests. Its helpers read window 0's items back, list the applications
// folder and build minimal desktop entries.
class LauncherDatabaseTest : public AppTest {
protected:
    // Only items of window 0 are read, in `AppSEQ` order, which is the order the first run numbers
    // them.
    std::vector<Item> items() {
        std::vector<Item> out;
        Database* db = GlobalModule::DBConnectMethod(*context);
        // No connection, a failed select and an empty table all give an empty list, so a test
        // expecting no items cannot tell these apart.
        if (!db)
            return out;
        auto rs = db->SQLSelect(
            QStringLiteral("Select * from LauncherList where LauncherWinUID=0 order by AppSEQ"));
        if (!rs)
            return out;
        // Walks the result set until `Eof`; each row becomes one `Item` with the six columns in
        // declaration order.
        for (; !rs->Eof(); rs->MoveNext())
            out.push_back({rs->Field(QStringLiteral("AppUID")).IntegerValue(),
                           rs->Field(QStringLiteral("AppSEQ")).IntegerValue(),
                           rs->Field(QStringLiteral("AppName")).StringValue(),
                           rs->Field(QStringLiteral("AppPath")).StringValue(),
                           rs->Field(QStringLiteral("Icon")).StringValue(),
                           rs->Field(QStringLiteral("IconMask")).StringValue()});
        return out;
    }

    // The folder listing in the order `FolderItem` gives it; tests assert this order first, since
    // item numbers are positions in it.
    QStringList entryNames() {
        QStringList names;
        for (const FolderItem& f : FolderItem(applicationsDir()).Entries())
            names << f.Name();
        return names;
    }

    // The `extra` text goes after the Exec line and must end in its own newline, as in
    // "NoDisplay=true\n".
    static QString plainEntry(const QString& name, const QString& extra = {}) {
        return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=/bin/true\n%2")
            .arg(name, extra);
    }

    // Every SQL text the engine is asked to run, in order.
    void recordStatements() {
        // The list is shared between the fixture and the hook stored in the context, so it stays
        // valid however long the hook is kept.
        auto seen = std::make_shared<QStringList>();
        m_statements = seen;
        // Returning false lets every statement run normally: the hook only records.
        context->setDatabaseFailures([seen](const QString& sql) {
            *seen << sql;
            return false;
        });
    }
    // Null until `recordStatements` runs.
    std::shared_ptr<QStringList> m_statements;
};

// The file is created and the engine receives the three table statements in order, plus the
// version insert.
TEST_F(LauncherDatabaseTest, CreatesTheExactSchemaAndVersionRow) {
    recordStatements();
    makeDatabase();
    // The hook is cleared right after creation, before the test's own queries.
    context->setDatabaseFailures({});
    EXPECT_TRUE(desktop->messages.isEmpty()) << desktop->messages.join('|').toStdString();
    EXPECT_TRUE(QFile::exists(launcherDir() + QStringLiteral("/VondrelaskitDB.rdb")));

    // The engine was given these statements exactly, in this order.
    QStringList creates;
    // Other texts the hook sees, such as the file creation, the connect, the inserts and the
    // commit, are filtered out here.
    for (const QString& s : *m_statements)
        if (s.startsWith(QLatin1String("Create Table")))
            creates << s;
    EXPECT_EQ(creates, (QStringList{kVersionTable, kWindowTable, kItemTable}));
    EXPECT_TRUE(
        m_statements->contains(QStringLiteral("Insert Into VersionList(Version) Values ('1.0')")));

    // SQLite keeps the text as given, only upper-casing its two leading keywords.
    const auto stored = [](const QString& statement) {
        // "Create Table" is 12 characters, so "Create Table VersionList(...)" becomes "CREATE
        // TABLE VersionList(...)" with the rest unchanged.
        return QStringLiteral("CREATE TABLE") + statement.mid(int(qstrlen("Create Table")));
    };
    for (const auto& [table, statement] :
         {std::pair{"VersionList", kVersionTable}, std::pair{"LauncherWinList", kWindowTable},
          std::pair{"LauncherList", kItemTable}}) {
        EXPECT_EQ(scalar(QStringLiteral("Select sql from sqlite_master where name='%1'")
                             .arg(QLatin1String(table)))
                      .toString(),
                  stored(statement));
    }
    // Exactly three tables: no index or helper table is made beside them.
    EXPECT_EQ(
        scalar(QStringLiteral("Select count(*) from sqlite_master where type='table'")).toInt(), 3);
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from VersionList")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("Select Version from VersionList")).toString(),
              QStringLiteral("1.0"));
}

// The first run writes one default window row with UID 0; each column is checked against its
// expected value.
TEST_F(LauncherDatabaseTest, DefaultWindowRow) {
    makeDatabase();
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from LauncherWinList")).toInt(), 1);
    auto rs = GlobalModule::DBConnectMethod(*context)->SQLSelect(
        QStringLiteral("Select * from LauncherWinList where LauncherWinUID=0"));
    ASSERT_NE(rs, nullptr);
    ASSERT_FALSE(rs->Eof());
    // Reads one integer column of the current row by name.
    const auto integer = [&](const char* c) { return rs->Field(QLatin1String(c)).IntegerValue(); };
    EXPECT_EQ(rs->Field(QStringLiteral("LauncherWinName")).StringValue(), QStringLiteral("apple"));
    EXPECT_EQ(integer("Width"), 640);
    EXPECT_EQ(integer("Left"), 10);
    EXPECT_EQ(integer("Top"), 40);
    EXPECT_EQ(integer("IconSize"), 48);
    EXPECT_TRUE(rs->Field(QStringLiteral("ViewName")).BooleanValue());
    EXPECT_TRUE(rs->Field(QStringLiteral("ViewTitleMenu")).BooleanValue());
    EXPECT_TRUE(rs->Field(QStringLiteral("ViewBackPanel")).BooleanValue());
    EXPECT_EQ(integer("TitleTextSize"), 12);
    // `IntegerValue` reads 0 here although the column holds NULL, as the `typeof` check below
    // shows; only `LauncherWinRow::Read` tells the two apart.
    EXPECT_EQ(integer("TransparentValue"), 0);
    EXPECT_EQ(integer("WinColor"), 0);
    EXPECT_EQ(scalar(QStringLiteral("Select typeof(TransparentValue) from LauncherWinList")),
              QVariant(QStringLiteral("null")));
    // As a row the NULL is no transparency at all, unlike a stored 0.
    EXPECT_EQ(LauncherWinRow::Read(*rs).TransparentValue, std::nullopt);
    // The first result set is closed and a fresh one selected after the update, so `Read` sees the
    // stored 0.
    rs->Close();
    exec(QStringLiteral("Update LauncherWinList set TransparentValue=0"));
    rs = GlobalModule::DBConnectMethod(*context)->SQLSelect(
        QStringLiteral("Select * from LauncherWinList"));
    ASSERT_NE(rs, nullptr);
    EXPECT_EQ(LauncherWinRow::Read(*rs).TransparentValue, std::optional<qint64>(0));
    // No applications folder was written, so the first run stores no items.
    EXPECT_TRUE(items().empty()); // no Applications folder
}

// Four entries in ID order: "-Mail", ".Hidden", "Utilities-calc", "notes". The one at position 1
// is left out yet keeps its number, so the kept items get UIDs 0, 2 and 3, and each sequence
// equals its UID.
TEST_F(LauncherDatabaseTest, FirstRunTakesApplicationEntriesNumberedByPosition) {
    writeApp(QStringLiteral("-Mail.desktop"), QStringLiteral("Mail"), Qt::red);
    writeDesktopEntry(QStringLiteral(".Hidden.desktop"), plainEntry(QStringLiteral("Hidden")));
    // A subfolder's entries take its name into their ID: Utilities-calc.desktop.
    const QString calc = writeDesktopEntry(QStringLiteral("Utilities/calc.desktop"),
                                           plainEntry(QStringLiteral("Calculator")));
    const QString notes =
        writeDesktopEntry(QStringLiteral("notes.desktop"),
                          plainEntry(QStringLiteral("Notes"), QStringLiteral("Name[ko]=메모\n")));

    // ID order compares characters: '-' < '.' < 'U' < 'n'.
    makeDatabase();
    EXPECT_TRUE(desktop->messages.isEmpty()) << desktop->messages.join('|').toStdString();
    const auto got = items();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].uid, 0);
    EXPECT_EQ(got[0].seq, 0);
    EXPECT_EQ(got[0].name, QStringLiteral("Mail"));
    EXPECT_EQ(got[0].path, applicationsDir() + QStringLiteral("/-Mail.desktop"));
    EXPECT_EQ(got[1].uid, 2);
    EXPECT_EQ(got[1].seq, 2);
    EXPECT_EQ(got[1].path, calc);
    EXPECT_EQ(got[2].uid, 3);
    EXPECT_EQ(got[2].seq, 3);
    EXPECT_EQ(got[2].name, QStringLiteral("Notes"));
    EXPECT_EQ(got[2].path, notes);
}

// Positions 0 to 6 are ".desktop", "BIG.DESKTOP", "Hidden.desktop", "Link.desktop",
// "NoDisplay.desktop", "readme.txt", "zeta.desktop".
TEST_F(LauncherDatabaseTest, SkippedEntriesStillCountInTheNumbering) {
    writeDesktopEntry(QStringLiteral(".desktop"), plainEntry(QStringLiteral("Dot")));
    writeDesktopEntry(QStringLiteral("BIG.DESKTOP"), plainEntry(QStringLiteral("Big")));
    writeDesktopEntry(QStringLiteral("Hidden.desktop"),
                      plainEntry(QStringLiteral("Hidden"), QStringLiteral("Hidden=true\n")));
    writeDesktopEntry(QStringLiteral("Link.desktop"),
                      QStringLiteral("[Desktop Entry]\nType=Link\nName=Link\n"
                                     "URL=https://example.org/\n"));
    writeDesktopEntry(QStringLiteral("NoDisplay.desktop"),
                      plainEntry(QStringLiteral("NoDisplay"), QStringLiteral("NoDisplay=true\n")));
    writeFile(applicationsDir() + QStringLiteral("/readme.txt"), "not an entry\n");
    writeDesktopEntry(QStringLiteral("zeta.desktop"), plainEntry(QStringLiteral("Zeta")));
    // Asserting the listing first fixes the positions the numbers below rely on.
    ASSERT_EQ(entryNames(),
              (QStringList{QStringLiteral(".desktop"), QStringLiteral("BIG.DESKTOP"),
                           QStringLiteral("Hidden.desktop"), QStringLiteral("Link.desktop"),
                           QStringLiteral("NoDisplay.desktop"), QStringLiteral("readme.txt"),
                           QStringLiteral("zeta.desktop")}));

    // Only "Big" (position 1, accepted with an upper-case extension) and "Zeta" (position 6) are
    // kept; every other entry, the text file included, still uses up its position.
    makeDatabase();
    const auto got = items();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].uid, 1);
    EXPECT_EQ(got[0].name, QStringLiteral("Big"));
    EXPECT_EQ(got[1].uid, 6);
    EXPECT_EQ(got[1].seq, 6);
    EXPECT_EQ(got[1].name, QStringLiteral("Zeta"));
}

// The asynchronous first run must write the same rows, icon texts included, as the synchronous one
// below.
TEST_F(LauncherDatabaseTest, AFirstRunInStepsWritesWhatOneAtOnceDoes) {
    // Many entries, some skipped, some with icons of their own, one whose icon no theme has.
    for (int i = 0; i < 150; ++i) {
        const QString name = QStringLiteral("app%1.desktop").arg(i, 3, 10, QChar('0'));
        // i % 7 == 3 holds for i = 3, 10, ..., 143: 21 hidden entries, hence 150 - 21 rows. Odd i
        // get their own icon; even i name an icon no theme has.
        if (i % 7 == 3)
            writeDesktopEntry(name, plainEntry(name, QStringLiteral("NoDisplay=true\n")));
        else if (i % 2)
            writeApp(name, QStringLiteral("App %1").arg(i), QColor::fromHsv(i * 2, 200, 200));
        else
            writeDesktopEntry(name, plainEntry(name, QStringLiteral("Icon=no-such-icon\n")));
    }
    const auto rows = [this] {
        QStringList out;
        for (const Item& item : items())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(item.uid)
                       .arg(item.seq)
                       .arg(item.name, item.path, item.icon, item.mask);
        return out;
    };
    int done = 0;
    std::pair<int, int> progress;
    // Runs in steps: `done` fires once at the end and `progress` last reports (written, total).
    GlobalModule::MakeDBMethod(
        *context, [&done] { ++done; },
        [&progress](int written, int total) {
            progress = {written, total};
        });
    ASSERT_TRUE(waitUntil([this] { return !GlobalModule::DatabaseBeingMade(*context); }));
    EXPECT_EQ(done, 1);
    // Total and written count all 150 entries, hidden ones too, not just the 129 rows stored.
    EXPECT_EQ(progress, std::make_pair(150, 150));
    EXPECT_TRUE(desktop->messages.isEmpty());
    const QStringList inSteps = rows();
    ASSERT_EQ(inSteps.size(), 150 - 21);

    // The shared connection is released before the file is removed, so the second, one-at-once run
    // starts from no file at all.
    GlobalModule::ReleaseGlobals(*context);
    ASSERT_TRUE(QFile::remove(GlobalModule::DatabaseFilePath(context->environment())));
    makeDatabase();
    EXPECT_EQ(rows(), inSteps);
    // With the file there, nothing is made and `done` runs at once.
    GlobalModule::MakeDBMethod(*context, [&done] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(GlobalModule::DatabaseBeingMade(*context));
}

TEST_F(LauncherDatabaseTest, AFirstRunKeepsNoneOfTheIconsItDecoded) {
    // Every application has an icon of its own, decoded once while the first run looks at
    // them; none is kept after it: looked up again, an icon is decoded again.
    QStringList entries;
    for (int i = 0; i < 3; ++i)
        entries << writeApp(QStringLiteral("app%1.desktop").arg(i), QStringLiteral("App %1").arg(i),
                            QColor::fromHsv(i * 100, 200, 200));
    // Counts decodes from here on, so only those of this first run and the lookups below are
    // measured.
    const qint64 before = context->icons().itemIcons().theme().LookupCounts().decodes;
    GlobalModule::MakeDBMethod(*context, [] {}, {});
    ASSERT_TRUE(waitUntil([this] { return !GlobalModule::DatabaseBeingMade(*context); }));
    ASSERT_EQ(items().size(), 3u);
    // One decode per application during the first run.
    EXPECT_EQ(context->icons().itemIcons().theme().LookupCounts().decodes - before, 3);
    for (const QString& entry : entries)
        EXPECT_FALSE(
            context->icons().itemIcons().IconAndMaskMBS(FolderItem(entry), 128).icon.isNull());
    // 3 + 3 = 6: each lookup decodes again, none reuses a first-run icon.
    EXPECT_EQ(context->icons().itemIcons().theme().LookupCounts().decodes - before, 6);
}

// Each case is a desktop list and the names expected. With none, OnlyShowIn entries are hidden and
// NotShowIn ones shown. "ubuntu:GNOME" shows "Both" because ubuntu is named first and is in its
// OnlyShowIn; "GNOME:ubuntu" hides it because GNOME comes first and is in its NotShowIn.
TEST_F(LauncherDatabaseTest, FirstRunTakesOnlyTheEntriesTheMenusShowOnThisDesktop) {
    writeDesktopEntry(QStringLiteral("a-plain.desktop"), plainEntry(QStringLiteral("Plain")));
    writeDesktopEntry(
        QStringLiteral("b-gnome.desktop"),
        plainEntry(QStringLiteral("OnlyGnome"), QStringLiteral("OnlyShowIn=GNOME;\n")));
    writeDesktopEntry(QStringLiteral("c-notgnome.desktop"),
                      plainEntry(QStringLiteral("NotGnome"), QStringLiteral("NotShowIn=GNOME;\n")));
    writeDesktopEntry(
        QStringLiteral("d-xfce-lxde.desktop"),
        plainEntry(QStringLiteral("XfceLxde"), QStringLiteral("OnlyShowIn=XFCE;LXDE;\n")));
    // Named in both lists for different desktops: the first current desktop named decides.
    writeDesktopEntry(QStringLiteral("e-both.desktop"),
                      plainEntry(QStringLiteral("Both"),
                                 QStringLiteral("OnlyShowIn=ubuntu;\nNotShowIn=GNOME;\n")));
    struct Case {
        QStringList desktops; // XDG_CURRENT_DESKTOP, split at ':'
        QStringList names;
    };
    const Case cases[] = {
        {{}, {"Plain", "NotGnome"}},
        {{"GNOME"}, {"Plain", "OnlyGnome"}},
        {{"ubuntu", "GNOME"}, {"Plain", "OnlyGnome", "Both"}},
        {{"GNOME", "ubuntu"}, {"Plain", "OnlyGnome"}},
        {{"LXDE"}, {"Plain", "NotGnome", "XfceLxde"}},
        {{"KDE"}, {"Plain", "NotGnome"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desktops.join(':').toStdString());
        // Each case removes the file, so a full first run happens again under the new desktops.
        GlobalModule::ReleaseGlobals(*context);
        QFile::remove(GlobalModule::DatabaseFilePath(context->environment()));
        Environment env = context->environment();
        env.CurrentDesktops = c.desktops;
        context->setEnvironment(env);
        makeDatabase();
        QStringList names;
        for (const Item& item : items())
            names << item.name;
        EXPECT_EQ(names, c.names);
    }
}

// "ubuntu:GNOME" splits at ':' into two names; an unset variable gives an empty list.
TEST(EnvironmentDesktopsTest, CurrentDesktopsComeFromXdgCurrentDesktop) {
    EnvGuard current("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    EXPECT_EQ(Environment::FromProcess().CurrentDesktops, (QStringList{"ubuntu", "GNOME"}));
    qunsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_TRUE(Environment::FromProcess().CurrentDesktops.isEmpty());
}

// With LANGUAGE=ko the `Name[ko]` value is stored as the name, and the path keeps the Hangul and
// "ü" of the file name unchanged.
TEST_F(LauncherDatabaseTest, NameIsLocalisedAndPathUnchanged) {
    EnvGuard language("LANGUAGE");
    qputenv("LANGUAGE", "ko");
    // A path that a legacy encoding would have changed.
    const QString path =
        writeDesktopEntry(QStringLiteral("메모 ü.desktop"),
                          plainEntry(QStringLiteral("Notes"), QStringLiteral("Name[ko]=메모장\n")));

    makeDatabase();
    const auto got = items();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, QStringLiteral("메모장"));
    EXPECT_EQ(got[0].path, path);
    EXPECT_TRUE(QFile::exists(got[0].path));
}

// Both texts are base64 in lines of 76 characters, all but the last full, decoding to 128 × 128
// JPEG pictures.
TEST_F(LauncherDatabaseTest, StoredIconTextIsBase64JpegOf128Pixels) {
    writeApp(QStringLiteral("Mail.desktop"), QStringLiteral("Mail"), QColor(0, 0, 255));
    makeDatabase();
    const auto got = items();
    ASSERT_EQ(got.size(), 1u);
    for (const QString& text : {got[0].icon, got[0].mask}) {
        ASSERT_FALSE(text.isEmpty());
        const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")));
        ASSERT_GT(lines.size(), 1);
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), 76);
            if (i + 1 < lines.size()) {
                EXPECT_EQ(lines[i].size(), 76);
            }
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^[A-Za-z0-9+/=]*$")).match(lines[i]).hasMatch());
        }
    }
    const QImage icon = StringtoPictureMBS(DecodeBase64(got[0].icon), QStringLiteral("temp"),
                                           QStringLiteral("jpeg"));
    const QImage mask = StringtoPictureMBS(DecodeBase64(got[0].mask), QStringLiteral("temp"),
                                           QStringLiteral("jpeg"));
    ASSERT_EQ(icon.size(), QSize(128, 128));
    ASSERT_EQ(mask.size(), QSize(128, 128));
    // The solid blue icon, opaque all over (JPEG is lossy: near, not equal).
    const QRgb c = pixelAt(icon, 64, 64);
    EXPECT_LT(qRed(c), 40);
    EXPECT_LT(qGreen(c), 40);
    EXPECT_GT(qBlue(c), 215);
    EXPECT_LT(qGray(pixelAt(mask, 64, 64)), 40);
}

// Whatever the file holds, its presence alone stops the first run: no statement is run, the bytes
// stay as written and no shared connection is opened.
TEST_F(LauncherDatabaseTest, ExistingFileIsNeverTouched) {
    // A file that is not even a database: no tables, nothing to read.
    const QByteArray bytes = "not a database\n";
    writeFile(launcherDir() + QStringLiteral("/VondrelaskitDB.rdb"), bytes);
    writeApp(QStringLiteral("Mail.desktop"), QStringLiteral("Mail"));
    recordStatements();
    GlobalModule::MakeDBMethod(*context);
    EXPECT_TRUE(desktop->messages.isEmpty());
    EXPECT_TRUE(m_statements->isEmpty()) << m_statements->join('|').toStdString();
    QFile f(launcherDir() + QStringLiteral("/VondrelaskitDB.rdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    EXPECT_EQ(context->GlobalDB, nullptr);
}

// Items were deleted and a new entry added, yet the second start neither rescans entries nor
// rewrites any row.
TEST_F(LauncherDatabaseTest, SecondStartChangesNothing) {
    writeApp(QStringLiteral("Mail.desktop"), QStringLiteral("Mail"));
    makeDatabase();
    exec(QStringLiteral("Delete from LauncherList"));
    writeApp(QStringLiteral("Notes.desktop"), QStringLiteral("Notes"));
    GlobalModule::ReleaseGlobals(*context);

    GlobalModule::MakeDBMethod(*context);
    EXPECT_TRUE(desktop->messages.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from LauncherList")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from LauncherWinList")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from VersionList")).toInt(), 1);
}

// Each case fails the statement whose text starts with `failing` and expects these messages
// verbatim, spacing included.
TEST_F(LauncherDatabaseTest, FailuresAreReportedExactly) {
    // A creation that fails leaves no file at all (the next start creates it again); only
    // a failed version row lets the creation go on to a complete file.
    struct Case {
        const char* failing; // start of the statement made to fail
        QStringList messages;
        bool fileLeft;
    };
    const Case cases[] = {
        {"CREATE DATABASE FILE", {QStringLiteral("create error!")}, false},
        {"CONNECT", {QStringLiteral("connect error!")}, false},
        {"Create Table VersionList",
         {QStringLiteral("Version Table Create Error~!  1  injected failure")},
         false},
        {"Insert Into VersionList",
         {QStringLiteral("Error Occurred when Version was Inserted~!1  injected failure")},
         true},
        {"Create Table LauncherWinList",
         {QStringLiteral("LauncherWinList Table Create Error~!  1  injected failure")},
         false},
        {"Create Table LauncherList",
         {QStringLiteral("LancherList Table Create Error~!  1  injected failure")},
         false},
        {"INSERT INTO \"LauncherWinList\"",
         {QStringLiteral("init Apple App Database Error~!")},
         false},
        {"COMMIT", {QStringLiteral("create error!")}, false},
    };
    // Each case starts with no launcher folder, no messages and one application entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        GlobalModule::ReleaseGlobals(*context);
        QDir(launcherDir()).removeRecursively();
        desktop->messages.clear();
        writeApp(QStringLiteral("Mail.desktop"), QStringLiteral("Mail"));

        const QString failing = QString::fromLatin1(c.failing);
        // The failure is matched by prefix; the quoted `INSERT INTO "LauncherWinList"` is the text
        // the engine itself receives for the window row.
        context->setDatabaseFailures(
            [failing](const QString& sql) { return sql.startsWith(failing); });
        GlobalModule::MakeDBMethod(*context);
        context->setDatabaseFailures({});
        EXPECT_EQ(desktop->messages, c.messages);
        // Nothing of the file being built is left beside it.
        EXPECT_EQ(QDir(launcherDir()).entryList(QDir::Files),
                  c.fileLeft ? QStringList{QStringLiteral("VondrelaskitDB.rdb")} : QStringList{});
        if (!c.fileLeft) {
            // The next start creates the whole database.
            desktop->messages.clear();
            GlobalModule::MakeDBMethod(*context);
            EXPECT_TRUE(desktop->messages.isEmpty());
        }
        GlobalModule::ReleaseGlobals(*context);
        // A separate connection, opened after the shared one is released, checks what the file
        // really holds.
        Database db;
        db.DatabaseFile = GlobalModule::DatabaseFilePath(context->environment());
        ASSERT_TRUE(db.Connect());
        const auto count = [&](const char* table) {
            auto rs =
                db.SQLSelect(QStringLiteral("Select count(*) from %1").arg(QLatin1String(table)));
            // `IdxField(1)` is the count's column; -1 marks a select that failed, for instance on
            // a missing table.
            return rs ? int(rs->IdxField(1).IntegerValue()) : -1;
        };
        // Only the case whose version insert failed keeps a file with an empty `VersionList`;
        // every other case was built again in full, with Mail's single row.
        EXPECT_EQ(count("VersionList"), c.fileLeft ? 0 : 1);
        EXPECT_EQ(count("LauncherWinList"), 1);
        EXPECT_EQ(count("LauncherList"), 1);
    }
}

// A plain file where the launcher folder should be makes creation fail with "create error!" and
// leaves no connection.
TEST_F(LauncherDatabaseTest, UncreatableFileReportsCreateError) {
    // A plain file stands where the folder should be.
    writeFile(launcherDir(), "in the way");
    GlobalModule::MakeDBMethod(*context);
    EXPECT_EQ(desktop->messages, QStringList{QStringLiteral("create error!")});
    EXPECT_EQ(GlobalModule::DBConnectMethod(*context), nullptr);
}

// The counter makes only the first item insert fail: Mail's. The loop reports it by file name and
// goes on.
TEST_F(LauncherDatabaseTest, FailedItemInsertIsReportedAndTheLoopGoesOn) {
    writeApp(QStringLiteral("Mail.desktop"), QStringLiteral("Mail"));
    writeApp(QStringLiteral("Notes.desktop"), QStringLiteral("Notes"));
    auto inserts = std::make_shared<int>(0);
    context->setDatabaseFailures([inserts](const QString& sql) {
        return sql.startsWith(QLatin1String("INSERT INTO \"LauncherList\"")) && ++*inserts == 1;
    });
    GlobalModule::MakeDBMethod(*context);
    context->setDatabaseFailures({});
    EXPECT_EQ(desktop->messages, QStringList{QStringLiteral("Mail.desktop add error~!")});
    const auto got = items();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, QStringLiteral("Notes"));
    // Notes keeps UID 1, the number of its position, although the row before it was never written.
    EXPECT_EQ(got[0].uid, 1);
}

// `DBConnectMethod` opens no file that is missing, leaves `GlobalDB` null after a failed connect
// so the next call tries again, and once connected returns the same object each time.
TEST_F(LauncherDatabaseTest, SharedConnectionIsKeptAndRetriedAfterAFailure) {
    const QString file = GlobalModule::DatabaseFilePath(context->environment());
    // No file: no connection, and none is created by trying.
    EXPECT_EQ(GlobalModule::DBConnectMethod(*context), nullptr);
    EXPECT_FALSE(QFile::exists(file));

    GlobalModule::MakeDBMethod(*context);
    GlobalModule::ReleaseGlobals(*context);

    // Only the connect fails; the file made above is still there.
    context->setDatabaseFailures(
        [](const QString& sql) { return sql == QLatin1String("CONNECT"); });
    EXPECT_EQ(GlobalModule::DBConnectMethod(*context), nullptr);
    EXPECT_EQ(context->GlobalDB, nullptr);
    context->setDatabaseFailures({});

    Database* first = GlobalModule::DBConnectMethod(*context);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->AutoCommit);
    EXPECT_EQ(GlobalModule::DBConnectMethod(*context), first);
    EXPECT_EQ(context->GlobalDB.get(), first);
    EXPECT_TRUE(desktop->messages.isEmpty());
}

// Entries are merged from the user folder and each `DataDirs` folder, one per desktop-file ID. The
// first folder holding an ID wins: sys1's "dup" over sys2's, the user's "over" over sys2's. A
// subfolder joins the ID with '-', so kde/tool and kde-tool collide.
TEST_F(LauncherDatabaseTest, FirstRunMergesEveryApplicationsFolderOnePerId) {
    const QString user = scratch(QStringLiteral("home-data/applications"));
    const QString sys1 = scratch(QStringLiteral("sys1/applications"));
    const QString sys2 = scratch(QStringLiteral("sys2/applications"));
    Environment env = context->environment();
    env.DataDirs = QStringList{scratch(QStringLiteral("sys1")), scratch(QStringLiteral("sys2"))};
    context->setEnvironment(env);
    const auto entry = [](const QString& path, const QString& name) {
        writeFile(path, plainEntry(name).toUtf8());
        return path;
    };
    const QString dup = entry(sys1 + QStringLiteral("/dup.desktop"), QStringLiteral("First"));
    entry(sys2 + QStringLiteral("/dup.desktop"), QStringLiteral("Second"));
    // kde/tool.desktop and kde-tool.desktop are the same ID.
    const QString tool = entry(sys1 + QStringLiteral("/kde/tool.desktop"), QStringLiteral("Tool"));
    entry(sys2 + QStringLiteral("/kde-tool.desktop"), QStringLiteral("Other Tool"));
    const QString mine = entry(user + QStringLiteral("/over.desktop"), QStringLiteral("Mine"));
    entry(sys2 + QStringLiteral("/over.desktop"), QStringLiteral("System"));
    const QString only = entry(sys2 + QStringLiteral("/zz.desktop"), QStringLiteral("Last"));

    makeDatabase();
    EXPECT_TRUE(desktop->messages.isEmpty()) << desktop->messages.join('|').toStdString();
    const auto got = items();
    // Items come in ID order (dup, kde-tool, over, zz), numbered 0 to 3: a duplicate takes no
    // number, unlike a left-out entry.
    ASSERT_EQ(got.size(), 4u);
    const struct {
        qint64 uid;
        QString name, path;
    } expected[] = {{0, QStringLiteral("First"), dup},
                    {1, QStringLiteral("Tool"), tool},
                    {2, QStringLiteral("Mine"), mine},
                    {3, QStringLiteral("Last"), only}};
    for (size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(got[k].uid, expected[k].uid);
        EXPECT_EQ(got[k].seq, expected[k].uid);
        EXPECT_EQ(got[k].name, expected[k].name);
        EXPECT_EQ(got[k].path, expected[k].path);
    }

    // The open-file dialog starts in the first of these folders that exists.
    EXPECT_EQ(ApplicationsFolderMBS(context->environment(), 0).AbsolutePath(), user);
    // With the user folder gone, the first existing one is sys1.
    QDir(user).removeRecursively();
    EXPECT_EQ(ApplicationsFolderMBS(context->environment(), 0).AbsolutePath(), sys1);
}

// A FIFO at position 1 is passed over without being opened; a file whose name bytes are not UTF-8
// is still read and stored.
TEST_F(LauncherDatabaseTest, FirstRunSkipsAFifoAndKeepsANameThatIsNotUtf8) {
    writeDesktopEntry(QStringLiteral("a.desktop"), plainEntry(QStringLiteral("A")));
    const QByteArray dir = QFile::encodeName(applicationsDir());
    ASSERT_EQ(::mkfifo((dir + "/b-fifo.desktop").constData(), 0600), 0);
    // "café" in Latin-1: the byte 0xE9 alone is not UTF-8.
    const QByteArray latin1 = dir + "/caf\xe9.desktop";
    {
        const QByteArray text = plainEntry(QStringLiteral("Café")).toUtf8();
        // The file is made with `open` on raw bytes so its name is exactly those bytes.
        const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, text.constData(), size_t(text.size())), text.size());
        ::close(fd);
    }

    makeDatabase(); // returns: nothing waits on the FIFO
    EXPECT_TRUE(desktop->messages.isEmpty()) << desktop->messages.join('|').toStdString();
    const auto got = items();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].name, QStringLiteral("A"));
    // UID 2: the FIFO used up position 1.
    EXPECT_EQ(got[1].uid, 2); // the FIFO keeps its place in the numbering
    EXPECT_EQ(got[1].name, QStringLiteral("Café"));
    // The stored path names the very file, byte for byte.
    EXPECT_EQ(NativePath(got[1].path), latin1);
    EXPECT_TRUE(FolderItem(got[1].path).Exists());
    EXPECT_EQ(FolderItem(got[1].path).DisplayName(), QStringLiteral("Café"));
}

// A name of a megabyte is cut to `MaxNameLength`; an entry whose Exec is not UTF-8 is left out but
// keeps its position, while a D-Bus-activatable entry without Exec is kept.
TEST_F(LauncherDatabaseTest, FirstRunBoundsNamesAndLeavesOutWhatGioCannotLaunch) {
    // A name of a megabyte: stored cut to a name's length, never whole.
    const QString huge = QStringLiteral("Huge ") + QString(1 << 20, QLatin1Char('x'));
    writeDesktopEntry(QStringLiteral("a-huge.desktop"), plainEntry(huge));
    // An Exec that is not UTF-8: GIO reads no Exec at all, so the entry could never start.
    {
        const QByteArray text = "[Desktop Entry]\nType=Application\nName=Bad\nExec=/bin/tr\xffue\n";
        writeFile(applicationsDir() + QStringLiteral("/b-bad-exec.desktop"), text);
    }
    writeDesktopEntry(QStringLiteral("c-dbus.desktop"),
                      QStringLiteral("[Desktop Entry]\nType=Application\nName=Bus\n"
                                     "DBusActivatable=true\n"));
    writeDesktopEntry(QStringLiteral("d-plain.desktop"), plainEntry(QStringLiteral("Plain")));

    makeDatabase();
    EXPECT_TRUE(desktop->messages.isEmpty()) << desktop->messages.join('|').toStdString();
    const auto got = items();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].name.size(), MaxNameLength);
    EXPECT_TRUE(huge.startsWith(got[0].name));
    EXPECT_EQ(got[1].name, QStringLiteral("Bus"));
    EXPECT_EQ(got[2].name, QStringLiteral("Plain"));
    // Positions are 0 huge, 1 bad Exec, 2 bus, 3 plain.
    EXPECT_EQ(got[2].uid, 3); // the left-out entry keeps its place in the numbering
    // Half a character is never kept.
    QString pairs;
    // 200 such characters are 400 UTF-16 units; a cut that would fall between the two units of a
    // pair drops the lone high one, so the result is one unit short.
    for (int i = 0; i < 200; ++i)
        pairs += QStringLiteral("\U0001F600"); // each one a pair of UTF-16 units
    EXPECT_EQ(BoundedName(pairs).size(), MaxNameLength - 1);
    EXPECT_FALSE(BoundedName(pairs).back().isHighSurrogate());
    EXPECT_EQ(BoundedName(QStringLiteral("Short")), QStringLiteral("Short"));
}

// Valid and invalid UTF-8 byte sequences alike must come back byte for byte through
// `PathFromNative` then `NativePath`; valid UTF-8 also decodes to its ordinary characters, as the
// last check shows.
TEST_F(LauncherDatabaseTest, NativePathsRoundTrip) {
    for (const QByteArray& bytes :
         {QByteArray("/plain/ascii"), QByteArray("/utf8/caf\xc3\xa9/\xf0\x9f\x98\x80"),
          QByteArray("/latin1/caf\xe9"), QByteArray("/broken/\xc3"),
          QByteArray("/cesu/\xed\xa0\x80"), QByteArray("/escape-range/\xef\x9e\x80\xef\x9f\xbf"),
          QByteArray("/overlong/\xc0\xaf"), QByteArray("/mixed/\xff\xc3\xa9\xfe")}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(NativePath(PathFromNative(bytes)), bytes);
    }
    EXPECT_EQ(PathFromNative("/caf\xc3\xa9"), QStringLiteral("/café"));
}

} // namespace
