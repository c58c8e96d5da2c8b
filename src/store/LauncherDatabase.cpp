#include "store/LauncherDatabase.h"

#include "platform/Applications.h"
#include "platform/Colours.h"
#include "platform/Database.h"
#include "platform/DesktopEntry.h"
#include "platform/FolderItem.h"
#include "platform/Framework.h"
#include "platform/InOrderWork.h"
#include "store/AppContext.h"
#include "store/Globals.h"
#include "store/IconHelpers.h"
#include "store/IconSizes.h"
#include "store/LauncherRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace GlobalModule {

namespace {
constexpr QLatin1String kDatabaseFileName("VondrelaskitDB.rdb");
} // namespace

QString LauncherFolderPath(const Environment& environment) {
    return PreferencesFolderPath(environment) + QStringLiteral("/Vondrelaskit");
}

QString DatabaseFilePath(const Environment& environment) {
    return LauncherFolderPath(environment) + QLatin1Char('/') + kDatabaseFileName;
}

namespace {
QString codeAndMessage(const DatabaseResult& r) {
    return QString::number(r.ErrorCode()) + QStringLiteral("  ") + r.ErrorMessage();
}

// The failures a test injects reach every connection the store opens.
void takeInjectedFailures(AppContext& context, Database& db) {
    db.SetFailureHook(context.databaseFailures());
}

class DatabaseMaking;

// What the store keeps of the database for the life of an application context: the last
// connection error, the making under way, the reports told, the watch for the damage check.
struct DatabaseState {
    explicit DatabaseState(AppContext&) {}
    ~DatabaseState() { delete damageWatch.data(); } // it watched a connection that goes too
    QString connectError;
    QPointer<DatabaseMaking> making;
    bool unreadableReported = false;
    bool unsavedReported = false;
    bool replacedReported = false;
    // Lives while a verdict is awaited; deleted, it takes its connection along.
    QPointer<QObject> damageWatch;
};

DatabaseState& stateOf(AppContext& context) {
    return context.part<DatabaseState>();
}
} // namespace

namespace {
// Removes what an interrupted or failed creation left of the file being built.
void removeBuildingFiles(const QString& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// A commit that does not take means the file cannot hold the database.
bool committed(AppContext& context, Database& db) {
    if (db.Commit())
        return true;
    MsgBox(context, QStringLiteral("create error!"));
    return false;
}

// Creates the file at db's path with its schema; false when the creation failed (its
// message already shown).
bool createSchema(AppContext& context, Database& db) {
    if (!db.CreateDatabaseFile()) {
        MsgBox(context, QStringLiteral("create error!"));
        return false;
    }
    if (!db.Connect()) {
        MsgBox(context, QStringLiteral("connect error!"));
        return false;
    }
    // One statement at a time, each committed; a table that cannot be made ends the creation.
    const auto made = [&context, &db](const QString& statement, const QString& failure) {
        if (const DatabaseResult r = db.SQLExecute(statement); !r) {
            MsgBox(context, failure + codeAndMessage(r));
            return false;
        }
        return committed(context, db);
    };
    if (!made(QStringLiteral(
                  "Create Table VersionList(Version varchar not null, Primary key(Version))"),
              QStringLiteral("Version Table Create Error~!  ")))
        return false;
    // The version row alone may fail: the creation goes on.
    if (const DatabaseResult r =
            db.SQLExecute(QStringLiteral("Insert Into VersionList(Version) Values ('1.0')"));
        !r)
        MsgBox(context,
               QStringLiteral("Error Occurred when Version was Inserted~!") + codeAndMessage(r));
    if (!committed(context, db))
        return false;
    return made(QStringLiteral("Create Table LauncherWinList(LauncherWinUID Integer not null, "
                               "LauncherWinName varchar not null, Width Integer, Left Integer, "
                               "Top Integer, IconSize Integer, ViewName Boolean, ViewTitleMenu "
                               "Boolean, ViewBackPanel Boolean, TitleTextSize Integer, "
                               "TransparentValue Integer, WinColor Integer not null, Primary "
                               "Key(LauncherWinUID))"),
                QStringLiteral("LauncherWinList Table Create Error~!  ")) &&
           made(QStringLiteral("Create Table LauncherList(LauncherWinUID Varchar not null, "
                               "AppUID integer not null, AppSEQ integer not null, AppName "
                               "Varchar, AppPath String, Icon Text, IconMask Text, Primary "
                               "Key(LauncherWinUID, AppUID))"),
                QStringLiteral("LancherList Table Create Error~!  "));
}

// The items went in as one transaction: committed, the file is complete.
bool completeDatabase(AppContext& context, Database& db) {
    if (!committed(context, db))
        return false;
    db.Close();
    return true;
}

// Builds the database with its schema and first-run content in the file at path; false
// when the creation failed (its message already shown).
bool buildDatabase(AppContext& context, const QString& path) {
    Database db;
    takeInjectedFailures(context, db);
    db.DatabaseFile = path;
    return createSchema(context, db) && InitDefaultLoadAppleAppMethod(context, db) &&
           completeDatabase(context, db);
}

// The building file takes the database's name, leaving nothing behind when it cannot.
void moveIntoPlace(AppContext& context, const QString& building, const QString& file) {
    // A log or shared memory left beside a file that is gone (removed while a run still had
    // it open) belongs to no database: played into the new one, it would bring back the old.
    for (const char* suffix : {"-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
    if (!RenameIntoPlace(building, file)) {
        removeBuildingFiles(building);
        MsgBox(context, QStringLiteral("create error!"));
    }
}
} // namespace

QString LauncherFolderProblem(AppContext& context) {
    if (FolderItem(DatabaseFilePath(context.environment())).Exists())
        return {};
    const QString folder = LauncherFolderPath(context.environment());
    QDir().mkpath(folder);
    const auto reason = [](const QString& path, int error) {
        return path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    };
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0) {
        // The first folder on the way that could not be made, and why.
        QString missing = folder;
        for (QString up = QFileInfo(missing).absolutePath();
             up != missing && !QFileInfo::exists(up); up = QFileInfo(missing).absolutePath())
            missing = up;
        const int made = ::mkdir(QFile::encodeName(missing).constData(), 0700);
        return reason(missing, made == 0 ? ENOENT : errno);
    }
    if (!S_ISDIR(st.st_mode))
        return reason(folder, ENOTDIR);
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return reason(folder, errno);
    return {};
}

void MakeDBMethod(AppContext& context) {
    const FolderItem folder(LauncherFolderPath(context.environment()));
    if (!folder.Exists())
        folder.CreateAsFolder();
    const FolderItem file = folder.Child(kDatabaseFileName);
    if (file.Exists())
        return;
    // Built beside its final name and renamed into place only when complete: a creation
    // that is killed or fails leaves no file, and the next start creates it again.
    const QString building = file.AbsolutePath() + QStringLiteral(".creating");
    removeBuildingFiles(building);
    if (!buildDatabase(context, building)) {
        removeBuildingFiles(building);
        return;
    }
    moveIntoPlace(context, building, file.AbsolutePath());
}

Database* DBConnectMethod(AppContext& context) {
    if (context.GlobalDB) {
        // Removed or replaced under us: told once, and nothing more is read or written
        // through the old file. The next start opens (or creates) the file then there.
        if (context.GlobalDB->FileReplaced()) {
            ReportReplacedDatabase(context);
            return nullptr;
        }
        return context.GlobalDB.get();
    }
    auto db = std::make_unique<Database>();
    takeInjectedFailures(context, *db);
    db->DatabaseFile = DatabaseFilePath(context.environment());
    if (const DatabaseResult r = db->Connect(); !r) {
        stateOf(context).connectError = r.ErrorMessage();
        return nullptr;
    }
    db->AutoCommit = true;
    db->Decrypt();
    context.GlobalDB = std::move(db);
    return context.GlobalDB.get();
}

QString DBConnectError(AppContext& context) {
    return stateOf(context).connectError;
}

namespace {
// The default window's row; false when it cannot be written (told).
bool insertAppleWindow(AppContext& context, Database& db) {
    LauncherWinRow apple;
    apple.LauncherWinUID = 0;
    apple.LauncherWinName = QStringLiteral("apple");
    apple.Width = 640;
    apple.Left = 10;
    apple.Top = 40;
    apple.IconSize = DefaultIconSize;
    apple.ViewName = true;
    apple.ViewTitleMenu = true;
    apple.ViewBackPanel = true;
    apple.TitleTextSize = 12;
    apple.WinColor = Color2IntegerMBS(QColor(0, 0, 0)); // its transparency stays NULL
    if (!db.InsertRecord(LauncherWinColumn::Table, apple.Record())) {
        MsgBox(context, QStringLiteral("init Apple App Database Error~!"));
        return false;
    }
    return committed(context, db);
}

// A full disk or a failing file ends the whole creation, not one entry.
void tellFillFailed(AppContext& context) {
    MsgBox(context, QStringLiteral("create error!"));
}
} // namespace

bool InitDefaultLoadAppleAppMethod(AppContext& context, Database& db) {
    if (!insertAppleWindow(context, db))
        return false;
    if (!InitLoadAppleAppMethod(context, db)) {
        tellFillFailed(context);
        return false;
    }
    return true;
}

namespace {
// An application entry of the Applications folder that the first run takes.
bool isShownApplication(const QStringList& currentDesktops, const FolderItem& entry) {
    const QString name = entry.Name();
    if (name.startsWith(QLatin1Char('.')) || !isDesktopEntryName(name))
        return false;
    if (!IsRegularFile(entry.AbsolutePath()))
        return false; // a FIFO or device would block the reader
    const DesktopEntry e = DesktopEntry::read(entry.AbsolutePath());
    return e.loaded && !e.noDisplay && !e.hidden && e.launchable && e.shownOn(currentDesktops);
}
} // namespace

namespace {
// An application entry as "apple" takes it, made ready on the pool.
struct AppleEntry {
    FolderItem entry;
    bool shown = false;
    bool made = false; // the icon texts are there
    QString name, path, icon, mask;
};

// Any thread; the icon is left to the GUI thread when only the platform's own icons serve.
void lookAt(IconHelpers& icons, const QStringList& currentDesktops, AppleEntry& e) {
    e.shown = isShownApplication(currentDesktops, e.entry);
    if (!e.shown)
        return;
    e.name = e.entry.DisplayName();
    e.path = e.entry.AbsolutePath(); // paths stay exactly as the file system gives them
    const MaskedPicture icon = icons.ThemedIconAndMask(e.entry, StoredIconSize);
    if (icon.isNull())
        return;
    e.icon = icons.StoredIconText(icon.image);
    e.mask = icons.StoredIconText(icon.mask);
    e.made = true;
}

// The applications for "apple", in ID order: looked at on the pool, written in their order.
class AppleFill {
public:
    explicit AppleFill(AppContext& context, QObject* receiver = nullptr,
                       std::function<void()> progressed = {})
        : m_context(context), m_icons(context.sharedIcons()),
          m_entries(std::make_shared<std::vector<AppleEntry>>()) {
        // Every applications folder merged, one entry per desktop-file ID, in ID order.
        for (FolderItem& entry : ApplicationEntries(context.environment()))
            m_entries->emplace_back().entry = std::move(entry);
        m_work = std::make_unique<InOrderWork>(
            m_entries->size(),
            context.Held(
                [icons = m_icons, desktops = context.environment().CurrentDesktops,
                 entries = m_entries](size_t k) { lookAt(*icons, desktops, (*entries)[k]); }),
            receiver, std::move(progressed));
    }
    // Every application has an icon of its own: what was kept while they were looked at
    // serves nothing after, and goes with the entries.
    ~AppleFill() {
        m_work.reset();
        m_entries.reset();
        m_icons->ReleaseIconWork();
    }
    AppleFill(const AppleFill&) = delete;
    AppleFill& operator=(const AppleFill&) = delete;

    size_t Count() const { return m_entries->size(); }
    size_t Written() const { return m_written; }
    bool Complete() const { return m_written == Count(); }
    void WaitForMore() { m_work->WaitForMore(m_written); }
    bool Ready() const { return m_work->Done() > m_written; }

    // Writes the entries looked at, from the next on, while more() holds (one at least).
    // False when the file as a whole failed.
    bool Write(Database& db, const std::function<bool()>& more) {
        const size_t ready = m_work->Done();
        for (bool first = true; m_written < ready && (first || more()); first = false) {
            AppleEntry& e = (*m_entries)[m_written];
            const qint64 i = qint64(++m_written); // numbers count every entry, skipped ones too
            if (!e.shown)
                continue;
            if (!e.made) {
                const MaskedPicture icon = m_icons->GetIconAndMaskMethod(e.entry, StoredIconSize);
                e.icon = m_icons->StoredIconText(icon.image);
                e.mask = m_icons->StoredIconText(icon.mask);
            }
            LauncherListRow row;
            row.LauncherWinUID = 0;
            row.AppUID = i - 1;
            row.AppSEQ = i - 1;
            row.AppName = std::move(e.name);
            row.AppPath = std::move(e.path);
            row.Icon = std::move(e.icon);
            row.IconMask = std::move(e.mask);
            const DatabaseResult r = db.InsertRecord(LauncherListColumn::Table, row.Record());
            if (r.FileFailed())
                return false;
            if (!r)
                MsgBox(m_context, e.entry.Name() + QStringLiteral(" add error~!"));
        }
        return true;
    }

private:
    AppContext& m_context;
    // Kept by the pool's work and by the fill, which may outlive the context.
    std::shared_ptr<IconHelpers> m_icons;
    std::shared_ptr<std::vector<AppleEntry>> m_entries;
    std::unique_ptr<InOrderWork> m_work;
    size_t m_written = 0;
};

// A GUI step writes the entries looked at for this long at most; what is written is
// committed this often.
constexpr qint64 kStepMs = 25;
constexpr qint64 kCommitEveryMs = 500;

// The database made without holding up the event loop, a step at a time.
class DatabaseMaking : public QObject {
public:
    DatabaseMaking(AppContext& context, std::function<void()> done,
                   std::function<void(int, int)> progress)
        : QObject(&context), m_context(context), m_done(std::move(done)),
          m_progress(std::move(progress)) {}

    // False when there is nothing to make or its making has failed already.
    bool begin() {
        const FolderItem folder(LauncherFolderPath(m_context.environment()));
        if (!folder.Exists())
            folder.CreateAsFolder();
        m_file = folder.Child(kDatabaseFileName).AbsolutePath();
        if (FolderItem(m_file).Exists())
            return false;
        m_building = m_file + QStringLiteral(".creating");
        removeBuildingFiles(m_building);
        takeInjectedFailures(m_context, m_db);
        m_db.DatabaseFile = m_building;
        if (!createSchema(m_context, m_db) || !insertAppleWindow(m_context, m_db)) {
            removeBuildingFiles(m_building);
            return false;
        }
        m_sinceCommit.start();
        m_fill = std::make_unique<AppleFill>(m_context, this, [this] { step(); });
        QTimer::singleShot(0, this, [this] { step(); }); // also when there is nothing to look at
        return true;
    }

    // Done, but not yet deleted (its deletion waits for the event loop).
    bool ended() const { return m_ended; }

private:
    void step() {
        if (m_stepping || !m_fill)
            return;
        m_stepping = true;
        QElapsedTimer clock;
        clock.start();
        const bool written = m_fill->Write(m_db, [&clock] { return clock.elapsed() < kStepMs; });
        if (m_progress)
            m_progress(int(m_fill->Written()), int(m_fill->Count()));
        m_stepping = false;
        if (!written) {
            tellFillFailed(m_context);
            end(false);
            return;
        }
        if (m_fill->Complete()) {
            end(completeDatabase(m_context, m_db));
            return;
        }
        // The file is not in place before it is complete: committed in parts, the written
        // rows go to the disk as they come instead of all in one long step at the end.
        if (m_sinceCommit.elapsed() >= kCommitEveryMs) {
            if (!committed(m_context, m_db)) {
                end(false);
                return;
            }
            m_sinceCommit.restart();
        }
        if (m_fill->Ready())
            QTimer::singleShot(0, this, [this] { step(); });
    }

    void end(bool built) {
        m_ended = true;
        m_fill.reset();
        if (built)
            moveIntoPlace(m_context, m_building, m_file);
        else
            removeBuildingFiles(m_building);
        const auto done = std::move(m_done);
        deleteLater();
        if (done)
            done();
    }

    AppContext& m_context;
    std::function<void()> m_done;
    std::function<void(int, int)> m_progress;
    QString m_file, m_building;
    Database m_db;
    std::unique_ptr<AppleFill> m_fill;
    bool m_stepping = false;
    bool m_ended = false;
    QElapsedTimer m_sinceCommit;
};

} // namespace

void MakeDBMethod(AppContext& context, std::function<void()> done,
                  std::function<void(int, int)> progress) {
    auto* m = new DatabaseMaking(context, done, std::move(progress));
    if (m->begin()) {
        stateOf(context).making = m;
        return;
    }
    delete m;
    if (done)
        done();
}

bool DatabaseBeingMade(AppContext& context) {
    const QPointer<DatabaseMaking>& making = stateOf(context).making;
    return making && !making->ended();
}

bool InitLoadAppleAppMethod(AppContext& context, Database& db) {
    AppleFill fill(context);
    while (!fill.Complete()) {
        fill.WaitForMore();
        if (!fill.Write(db, [] { return true; }))
            return false;
    }
    return true;
}

namespace {
// The first report of its kind: what went wrong, the file, the engine's words.
void reportOnce(AppContext& context, bool& reported, const QString& korean, const QString& english,
                const QString& engineMessage) {
    if (reported)
        return;
    reported = true;
    MsgBox(context, (IsKorean(context) ? korean : english) + QLatin1Char('\n') +
                        DatabaseFilePath(context.environment()) + QLatin1Char('\n') +
                        engineMessage);
}
} // namespace

void ReportUnreadableDatabase(AppContext& context, const QString& engineMessage) {
    reportOnce(context, stateOf(context).unreadableReported,
               QStringLiteral("런쳐 데이타베이스를 읽을 수 없습니다:"),
               QStringLiteral("The launcher database cannot be read:"), engineMessage);
}

void ReportUnsavedChange(AppContext& context, const QString& engineMessage) {
    DatabaseState& state = stateOf(context);
    // A damaged file whose rows could not be read was told as such already.
    if (state.unreadableReported && context.GlobalDB && context.GlobalDB->DamageCheckDone() &&
        !context.GlobalDB->Damage().isEmpty())
        return;
    reportOnce(context, state.unsavedReported,
               QStringLiteral("런쳐 데이타베이스에 바뀐 내용을 저장할 수 없습니다:"),
               QStringLiteral("Changes cannot be stored in the launcher database:"), engineMessage);
}

void ReportReplacedDatabase(AppContext& context) {
    reportOnce(context, stateOf(context).replacedReported,
               QStringLiteral("런쳐가 실행되는 중에 런쳐 데이타베이스가 지워지거나 바뀌었습니다. "
                              "다시 시작할 때까지 아무것도 저장되지 않습니다:"),
               QStringLiteral("The launcher database was removed or replaced while the launcher "
                              "ran; nothing is stored until the launcher starts again:"),
               QStringLiteral("the file is no longer the one the launcher opened"));
}

void ReleaseDatabase(AppContext& context) {
    context.GlobalDB.reset();
    context.releasePart<DatabaseState>();
}

bool DatabaseDamageWatchPending(AppContext& context) {
    return !stateOf(context).damageWatch.isNull();
}

void WatchDatabaseDamage(AppContext& context) {
    QPointer<QObject>& damageWatch = stateOf(context).damageWatch;
    delete damageWatch.data();
    if (!context.GlobalDB)
        return;
    damageWatch = new QObject(&context);
    const auto told = [&context, watch = damageWatch.data()] {
        watch->deleteLater();
        stateOf(context).damageWatch = nullptr;
        if (context.GlobalDB)
            if (const QString damage = context.GlobalDB->Damage(); !damage.isEmpty())
                ReportUnsavedChange(context, damage);
    };
    // Told from the event loop in either case: never inside the caller, nor inside a write.
    if (context.GlobalDB->DamageCheckDone())
        QMetaObject::invokeMethod(damageWatch, told, Qt::QueuedConnection);
    else
        QObject::connect(&context.GlobalDB->Notices(), &DatabaseNotices::DamageCheckDone,
                         damageWatch, told);
}

} // namespace GlobalModule
