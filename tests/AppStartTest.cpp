/*
 * Drives the application start through App on the fixture's context and checks what it leaves
 * behind. This covers stored preferences picked up, the database made on a first start, the
 * language dialog, failure messages for an unusable config folder, the tray icon, single-instance
 * dialogs and message boxes. InstanceLockTest checks where the one-copy lock file goes and when a
 * lock counts as held. SignalEndTest runs a helper program whose GUI thread is stuck and checks
 * that a signal still ends it with status 0.
 */
#include "TestSupport.h"

#include "app/App.h"
#include "app/InstanceLock.h"
#include "app/MenuBar1.h"
#include "editor/CloseLauncherAlertWin.h"
#include "editor/NewLauncherWin.h"
#include "launcher/CheckVisibleTimerWin.h"
#include "launcher/LauncherWin.h"
#include "launcher/LauncherWinArr.h"
#include "platform/Environment.h"
#include "settings/AboutWin.h"
#include "settings/PrefWin.h"
#include "settings/SelectYourLanguageWin.h"
#include "shared/GlobalModule.h"
#include "store/LauncherDatabase.h"
#include "store/PrefClass.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSysInfo>
#include <QSystemTrayIcon>
#include <optional>

#include "platform/Desktop.h"

#include <csignal>
#include <unistd.h>

class AppStartTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // With the fixture's preferences dropped, only start-up can read or make them.
        context->MyPref.reset(); // start-up makes it
        // The App is built only after AppTest::SetUp, since it is made on the fixture's context.
        app.emplace(*context);
        writeApp(QStringLiteral("editor.desktop"), QStringLiteral("Editor"));
    }
    void writePrefs(const char* language) {
        // The bytes follow the layout PrefClass::fromBytes reads: four key flags and a two-byte
        // transparency, then a length byte and the language name, so a language must fit in one
        // byte's length.
        QByteArray bytes("\x01\x01\x00\x00\x00\x14", 6);
        bytes.append(char(strlen(language)));
        bytes.append(language);
        // Written under the file name PrefClass uses, in the launcher folder.
        writeFile(launcherDir() + QStringLiteral("/VondrelaskitPref"), bytes);
    }
    // The start, until a first start has made the database and gone on.
    void open() {
        app->Event_Open();
        // Waits until DatabaseBeingMade reports false, so the checks see the start after a first
        // start has made the database.
        ASSERT_TRUE(waitUntil([this] { return !GlobalModule::DatabaseBeingMade(*context); }));
    }
    // Looks through every top-level widget for a visible SelectYourLanguageWin; a hidden one does
    // not count.
    bool languageDialogShown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<SelectYourLanguageWin*>(w) && w->isVisible())
                return true;
        return false;
    }
    void TearDown() override {
        // The App goes before AppTest::TearDown runs, as it was built on the fixture's context.
        app.reset();
        AppTest::TearDown();
    }
    // An optional, so the App is built in SetUp after the context is ready and destroyed at a
    // chosen point.
    std::optional<App> app;
};

TEST_F(AppStartTest, ChosenLanguageLoadsTheStoredWindowsAtOnce) {
    writePrefs("english");
    open();
    // No key is held: the watcher is on, its tick resting until a key comes.
    EXPECT_TRUE(context->watcher().Resting());
    // The tick's period is 100 ms.
    EXPECT_EQ(context->watcher().EventCheckTimer.interval(), 100);
    ASSERT_TRUE(context->MyPref);
    EXPECT_EQ(context->MyPref->Language, QStringLiteral("english"));
    EXPECT_TRUE(QFile::exists(GlobalModule::DatabaseFilePath(context->environment())));
    // The database made on this start holds one window, apple, with one item, and it is loaded
    // without asking for a language.
    ASSERT_EQ(context->LauncherWinArr.size(), 1u);
    EXPECT_EQ(context->LauncherWinArr[0]->LauncherWinName(), QStringLiteral("apple"));
    EXPECT_EQ(context->LauncherWinArr[0]->LauncherItemArr->size(), 1u);
    EXPECT_FALSE(languageDialogShown());
    EXPECT_TRUE(desktop->messages.isEmpty());
}

TEST_F(AppStartTest, WithTheKeyHeldTheWindowsShowAsSoonAsTheyAreLoaded) {
    writePrefs("english");
    desktop->held = {true, true, false, false}; // the default activation key
    GlobalModule::MakeDBMethod(*context);       // loaded at once, with no tick between
    app->Event_Open();
    ASSERT_EQ(context->LauncherWinArr.size(), 1u);
    // No tick has run yet: the watcher decided right after the loading.
    EXPECT_TRUE(context->LauncherWinArr[0]->isVisible());
    // With a key held, the watcher's timer runs instead of resting.
    EXPECT_TRUE(context->watcher().EventCheckTimer.isActive());
}

TEST_F(AppStartTest, FirstStartCreatesTheDatabaseThenAsksForTheLanguage) {
    open();
    EXPECT_TRUE(QFile::exists(GlobalModule::DatabaseFilePath(context->environment())));
    // With no preferences file the defaults stay, and the language none makes the start ask for
    // one.
    EXPECT_EQ(context->MyPref->Language, QStringLiteral("none"));
    EXPECT_TRUE(languageDialogShown());
    EXPECT_TRUE(context->LauncherWinArr.empty());
    // The start alone does not write the preferences file.
    EXPECT_FALSE(QFile::exists(launcherDir() + QStringLiteral("/VondrelaskitPref")));
}

TEST_F(AppStartTest, AConfigFolderThatCannotHoldTheDatabaseIsNamedWithWhyThenTheStartEnds) {
    // A plain file where a folder is needed, used by the first two cases.
    writeFile(scratch(QStringLiteral("a-file")), "not a folder");
    const struct {
        const char* name;
        QString configHome;
        QString named; // the path the message names
    } cases[] = {
        {"a file", scratch(QStringLiteral("a-file")),
         scratch(QStringLiteral("a-file")) + QStringLiteral("/Vondrelaskit")},
        {"a folder inside a file", scratch(QStringLiteral("a-file/config")),
         scratch(QStringLiteral("a-file/config"))},
        {"a folder that cannot be written", QStringLiteral("/sys"),
         QStringLiteral("/sys/Vondrelaskit")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from released globals and no messages, so nothing left from one case
        // meets the next.
        GlobalModule::ReleaseGlobals(*context);
        desktop->messages.clear();
        Environment env = context->environment();
        env.ConfigHome = c.configHome;
        context->setEnvironment(env);
        std::optional<int> ended;
        // quitRequested's status is caught through a connection kept only for this Event_Open and
        // then dropped, so it never outlives ended.
        const auto quit = QObject::connect(context.get(), &AppContext::quitRequested,
                                           [&ended](int status) { ended = status; });
        app->Event_Open();
        QObject::disconnect(quit);
        ASSERT_EQ(desktop->messages.size(), 1);
        const QString message = desktop->messages[0];
        EXPECT_TRUE(message.startsWith(QLatin1String("create error!\n"))) << message.toStdString();
        // The named path is followed by a colon and then the system's reason.
        EXPECT_TRUE(message.contains(c.named + QLatin1Char(':'))) << message.toStdString();
        // The system's own words for why.
        EXPECT_GT(message.size(), QStringLiteral("create error!\n").size() + c.named.size() + 4);
        EXPECT_EQ(ended, 1); // once the message is dismissed
        EXPECT_TRUE(context->LauncherWinArr.empty());
        EXPECT_FALSE(languageDialogShown());
    }
}

TEST_F(AppStartTest, WithoutHomeTheUsersHomeFolderIsUsed) {
    const QByteArray home = qgetenv("HOME");
    // HOME is unset only while FromProcess reads the environment and is put back at once, so the
    // rest of the process keeps it.
    qunsetenv("HOME");
    const Environment env = Environment::FromProcess();
    qputenv("HOME", home);
    // The fallback must be a real, existing folder, not the root.
    EXPECT_NE(env.Home, QStringLiteral("/"));
    EXPECT_TRUE(QDir(env.Home).exists()) << env.Home.toStdString();
    EXPECT_EQ(env.ConfigHome.isEmpty(), false);
}

TEST_F(AppStartTest, EmptyWindowTableOpensNothingSilently) {
    writePrefs("korean");
    GlobalModule::MakeDBMethod(*context);
    // The database is made, then its window table emptied, so the start finds stored preferences
    // and a database with no windows.
    exec(QStringLiteral("Delete From LauncherWinList"));
    app->Event_Open();
    EXPECT_TRUE(context->LauncherWinArr.empty());
    // No window and no message: an empty table is not treated as an error.
    EXPECT_TRUE(desktop->messages.isEmpty());
}

TEST_F(AppStartTest, MenuCommandsShowOneInstanceEach) {
    writePrefs("english");
    open();
    // Each menu action returns true on its first call; the repeated calls below must bring back
    // the same widgets, not new ones.
    EXPECT_TRUE(app->_NewMenu_Action());
    EXPECT_TRUE(app->_AboutMenu_Action());
    EXPECT_TRUE(app->_PrefMenu_Action());
    NewLauncherWin* editor = NewLauncherWin::instance(*context);
    AboutWin* about = AboutWin::instance(*context);
    PrefWin* prefs = PrefWin::instance(*context);
    app->_NewMenu_Action();
    app->_AboutMenu_Action();
    app->_PrefMenu_Action();
    EXPECT_EQ(NewLauncherWin::instance(*context), editor);
    EXPECT_EQ(AboutWin::instance(*context), about);
    EXPECT_EQ(PrefWin::instance(*context), prefs);
    // All three are still shown after the repeated requests.
    EXPECT_TRUE(editor->isVisible() && about->isVisible() && prefs->isVisible());
}

TEST_F(AppStartTest, AMinimisedDialogAskedForAgainComesBack) {
    writePrefs("english");
    open();
    ASSERT_FALSE(context->LauncherWinArr.empty());
    // The first loaded window makes the edit and delete requests.
    LauncherWin* lw = context->LauncherWinArr.front().get();
    struct Case {
        const char* name;
        std::function<QWidget*()> ask; // asks as the menu, the tray or a launcher window does
    } cases[] = {
        {"editor",
         [&] {
             app->_NewMenu_Action();
             return NewLauncherWin::openInstance(*context);
         }},
        {"edit",
         [&] {
             lw->EditLauncherWinMethod();
             return NewLauncherWin::openInstance(*context);
         }},
        {"delete",
         [&] {
             lw->CloseMethod();
             return CloseLauncherAlertWin::openInstance(*context);
         }},
        {"preferences",
         [&] {
             app->_PrefMenu_Action();
             return PrefWin::instance(*context);
         }},
        {"about",
         [&] {
             app->_AboutMenu_Action();
             return AboutWin::instance(*context);
         }},
        {"language",
         [&] {
             SelectYourLanguageWin::instance(*context)->Show();
             return SelectYourLanguageWin::instance(*context);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* first = c.ask();
        ASSERT_NE(first, nullptr);
        // Minimised through the window state; asking again must give back the same widget,
        // restored and visible.
        first->setWindowState(first->windowState() | Qt::WindowMinimized);
        ASSERT_TRUE(first->isMinimized());
        QWidget* again = c.ask();
        EXPECT_EQ(again, first);
        EXPECT_FALSE(first->isMinimized());
        EXPECT_TRUE(first->isVisible());
        first->close();
        // Deferred deletions are delivered at once, so whatever the close scheduled is done before
        // the next case asks.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AppStartTest, TrayIconIsMadeWithoutATrayAtStart) {
    // The offscreen test platform has no system tray, as a session whose panel starts later.
    writePrefs("english");
    open();
    ASSERT_NE(app->TrayIcon(), nullptr);
    EXPECT_TRUE(app->TrayIcon()->isVisible());
    // The icon is made and shown though no tray exists, and its menu is the menu bar's own.
    EXPECT_EQ(app->TrayIcon()->contextMenu(), app->menuBar().menu());
}

TEST_F(AppStartTest, MessagesShowTextFromDataAsPlainTextAboveTheLauncherWindows) {
    // One name carries an image tag that points at a device file, the other a bold tag; as plain
    // text both must appear exactly as given.
    for (const QString& name :
         {QStringLiteral("<img src=\"/dev/zero\">x"), QStringLiteral("<b>bold</b>")}) {
        const auto box = MakeMessageBox(QStringLiteral("\"%1\" could not be opened.").arg(name));
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        // The stays-on-top flag keeps the box above the launcher windows.
        EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(box->text(), QStringLiteral("\"%1\" could not be opened.").arg(name));
    }
}

// One running copy: where the lock lives and what a lock that cannot be taken means.
class InstanceLockTest : public AppTest {
protected:
    void setRuntimeDir(const QString& dir) {
        Environment env = context->environment();
        env.RuntimeDir = dir;
        context->setEnvironment(env);
    }
    // The lock's name carries the user id, so each user has a separate lock.
    QString lockName() const { return QStringLiteral("/vondrelaskit-%1.lock").arg(::getuid()); }
};

TEST_F(InstanceLockTest, LockFolderFollowsTheRuntimeFolder) {
    const QString runtime = scratch(QStringLiteral("run"));
    QDir().mkpath(runtime);
    const QString notAFolder = scratch(QStringLiteral("file"));
    writeFile(notAFolder, "x");
    const QString config = launcherDir();
    struct Case {
        const char* what;
        QString runtimeDir;
        QString expected;
    } cases[] = {
        {"our runtime folder", runtime, runtime},
        {"unset", QString(), config},
        {"missing", scratch(QStringLiteral("gone")), config},
        {"relative", QStringLiteral("run"), config},
        {"a file", notAFolder, config},
    };
    for (const Case& c : cases) {
        setRuntimeDir(c.runtimeDir);
        // Only a usable runtime folder holds the lock; unset, missing, relative or a plain file
        // falls back to the launcher folder.
        EXPECT_EQ(InstanceLock::FolderForLock(context->environment()), c.expected) << c.what;
        // A lock is taken in the chosen folder as well; it is released when lock goes at the end
        // of the loop pass, so the next case can take one again.
        const InstanceLock lock = InstanceLock::Take(context->environment());
        EXPECT_EQ(lock.outcome, InstanceLock::Outcome::Taken) << c.what;
        EXPECT_EQ(lock.path, c.expected + lockName()) << c.what;
    }
}

TEST_F(InstanceLockTest, AnotherUsersRuntimeFolderIsNotOurs) {
    if (::getuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    const QString theirs = scratch(QStringLiteral("theirs"));
    QDir().mkpath(theirs);
    // The folder is given to another user and group, so its owner differs from the test's.
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    setRuntimeDir(theirs);
    const InstanceLock lock = InstanceLock::Take(context->environment());
    EXPECT_EQ(lock.outcome, InstanceLock::Outcome::Taken);
    // Such a folder is passed over, and the lock goes to the launcher folder.
    EXPECT_EQ(lock.path, launcherDir() + lockName());
}

TEST_F(InstanceLockTest, OnlyALockOfARunningCopyMeansAnotherCopyRuns) {
    // A missing runtime folder puts the lock in the launcher folder, where the test writes its own
    // lock files below.
    setRuntimeDir(scratch(QStringLiteral("gone")));
    const InstanceLock first = InstanceLock::Take(context->environment());
    ASSERT_EQ(first.outcome, InstanceLock::Outcome::Taken);
    const InstanceLock second = InstanceLock::Take(context->environment());
    // A second take while the first still holds is refused as a running copy.
    EXPECT_EQ(second.outcome, InstanceLock::Outcome::HeldByRunningCopy);

    // A dead copy's lock is taken over.
    const QString stale = launcherDir() + lockName();
    // The first lock's member is reset through const_cast, freeing the file while first itself
    // still exists.
    const_cast<InstanceLock&>(first).lock.reset();
    writeFile(stale, "999999\nvondrelaskit\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_EQ(InstanceLock::Take(context->environment()).outcome, InstanceLock::Outcome::Taken);
    // Also when the dead copy's number now belongs to a running program of the same name (a
    // number used again, on a machine that starts many processes): only a holder counts.
    writeFile(stale, QByteArray::number(qint64(::getpid())) + "\n" +
                         QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() +
                         "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_EQ(InstanceLock::Take(context->environment()).outcome, InstanceLock::Outcome::Taken);
    // A copy started while one runs leaves; once that one is gone the next takes over.
    {
        const InstanceLock running = InstanceLock::Take(context->environment());
        ASSERT_EQ(running.outcome, InstanceLock::Outcome::Taken);
        EXPECT_EQ(InstanceLock::Take(context->environment()).outcome,
                  InstanceLock::Outcome::HeldByRunningCopy);
    }
    // Once running is destroyed at the end of the block, the lock is free again.
    EXPECT_EQ(InstanceLock::Take(context->environment()).outcome, InstanceLock::Outcome::Taken);
}

TEST_F(InstanceLockTest, ALockThatCannotBeMadeIsAFailureNotARunningCopy) {
    setRuntimeDir(QString());
    // The config folder's place is taken by a file: no folder, no lock.
    QDir(launcherDir()).removeRecursively();
    writeFile(launcherDir(), "not a folder");
    const InstanceLock lock = InstanceLock::Take(context->environment());
    EXPECT_EQ(lock.outcome, InstanceLock::Outcome::Failed);
    // The outcome is Failed rather than HeldByRunningCopy, and it carries a non-empty error text.
    EXPECT_FALSE(lock.error.isEmpty());
}

// A signal ends the launcher even when its GUI thread is stuck and never returns to the
// event loop: the backstop the first signal sets off ends the process, with status 0.
TEST(SignalEndTest, ASignalEndsAProcessWhoseGuiThreadIsStuck) {
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    // One helper per signal, all started before any of them is signalled.
    std::vector<std::unique_ptr<QProcess>> stuck;
    for (int sig : signals) {
        auto& p = stuck.emplace_back(std::make_unique<QProcess>());
        p->start(QStringLiteral(VONDRELASKIT_STUCK_ON_SIGNAL), {});
        ASSERT_TRUE(p->waitForStarted(30000)) << sig;
    }
    for (size_t i = 0; i < stuck.size(); ++i) {
        QProcess& p = *stuck[i];
        // The signal is sent only after the helper has printed ready.
        ASSERT_TRUE(p.canReadLine() || p.waitForReadyRead(30000)) << signals[i];
        EXPECT_EQ(p.readLine(), QByteArray("ready\n"));
        ASSERT_EQ(::kill(pid_t(p.processId()), signals[i]), 0);
    }
    // A bound for a process that never ends, not a time it must keep.
    const QDeadlineTimer bound(30000);
    for (size_t i = 0; i < stuck.size(); ++i) {
        QProcess& p = *stuck[i];
        // A process that has already ended is not waited for; the rest share what is left of the
        // one 30-second bound, never less than 1 ms per wait.
        const bool ended = p.state() == QProcess::NotRunning ||
                           p.waitForFinished(int(qMax<qint64>(1, bound.remainingTime())));
        EXPECT_TRUE(ended) << "still running after signal " << signals[i];
        if (!ended) {
            // A helper still running is killed and reaped so it does not outlive the test; its
            // status is not checked.
            p.kill();
            p.waitForFinished();
            continue;
        }
        // The helper must have ended by its own exit with status 0, not been killed by the signal.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << signals[i];
        EXPECT_EQ(p.exitCode(), 0) << signals[i];
    }
}
