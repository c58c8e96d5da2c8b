/*
 * Checks that each LauncherApp context keeps its own environment, desktop, watcher, database
 * connection, preferences, windows and single-instance dialogs, so contexts in one process, side
 * by side or one after another, never see each other's state. Each test builds inner contexts from
 * the fixture's environment with a RecordingDesktop and a FakeWindowSystem. After the inner
 * context is destroyed, the test compares against what the fixture's own context still holds.
 */
#include "TestSupport.h"

#include "app/StartUpWiring.h"
#include "editor/CloseLauncherAlertWin.h"
#include "editor/NewLauncherWin.h"
#include "launcher/CheckVisibleTimerWin.h"
#include "launcher/LauncherWin.h"
#include "launcher/LauncherWinArr.h"
#include "platform/Database.h"
#include "shared/DialogSupport.h"
#include "shared/GlobalModule.h"
#include "store/Globals.h"
#include "store/IconHelpers.h"
#include "store/LauncherDatabase.h"
#include "store/PrefClass.h"

#include <QDir>
#include <QPointer>

// Adds nothing to AppTest; it only gives these tests their own suite name.
class AppContextTest : public AppTest {};

// A context made beside another has its own folders, desktop and watcher, and at its end
// takes its connection, preferences and windows with it, leaving the other's own as they were.
TEST_F(AppContextTest, AContextBesideAnotherHasItsOwnAndTakesItAway) {
    // Taken before the inner context exists, so that after its scope ends the outer folder and
    // watcher can be compared with them.
    const QString outerConfig = context->environment().ConfigHome;
    CheckVisibleTimerWin* outerWatcher = (&context->watcher());
    {
        Environment env = context->environment();
        // A separate config folder, so the inner database file can be told from the outer one by
        // its path prefix.
        env.ConfigHome = scratch(QStringLiteral("inner"));
        auto recording = std::make_unique<RecordingDesktop>();
        // The raw pointer is kept before the unique_ptr is moved into the context, so the test can
        // still read the inner desktop's messages.
        RecordingDesktop* innerDesktop = recording.get();
        LauncherApp inner(env, std::move(recording), std::make_unique<FakeWindowSystem>());
        EXPECT_EQ(inner.environment().ConfigHome, scratch(QStringLiteral("inner")));
        EXPECT_EQ(context->environment().ConfigHome, outerConfig);
        EXPECT_EQ(&inner.desktop(), innerDesktop);
        // Starts only the inner watcher; the check after the scope that the outer timer is not
        // active shows the start never reached the outer watcher.
        inner.watcher().Show();
        EXPECT_NE(&inner.watcher(), outerWatcher);
        // The message must land on the inner desktop alone; the outer desktop's messages are
        // checked empty after the scope.
        GlobalModule::MsgBox(inner, QStringLiteral("inner"));
        EXPECT_EQ(innerDesktop->messages, QStringList{QStringLiteral("inner")});
        QDir().mkpath(env.ConfigHome);
        // The database is made only after its config folder exists.
        GlobalModule::MakeDBMethod(inner);
        ASSERT_NE(GlobalModule::DBConnectMethod(inner), nullptr);
        EXPECT_TRUE(GlobalModule::DBConnectMethod(inner)->DatabaseFile.startsWith(env.ConfigHome));
        // Added through the inner context; the outer LauncherWinArr stays empty, as checked below.
        GlobalModule::AddLauncherWin(std::make_unique<LauncherWin>(inner));
    }
    EXPECT_EQ(context->environment().ConfigHome, outerConfig);
    EXPECT_EQ((&context->watcher()), outerWatcher);
    EXPECT_FALSE(outerWatcher->EventCheckTimer.isActive());
    EXPECT_TRUE(desktop->messages.isEmpty());
    // The inner connection did not pass to the outer context.
    EXPECT_EQ(context->GlobalDB, nullptr);
    EXPECT_NE(context->MyPref, nullptr); // the other's own, as they were
    EXPECT_TRUE(context->LauncherWinArr.empty());
}

// A window asks for the editor and the delete dialog; what answers is what start-up wired
// to the context the window joined, and nothing when it wired none.
TEST_F(AppContextTest, AWindowsRequestsReachWhatStartUpWired) {
    // Runs once without and once with WireStartUp, so the same requests are seen both unanswered
    // and answered.
    for (const bool wired : {false, true}) {
        SCOPED_TRACE(wired ? "wired" : "not wired");
        LauncherApp inner(context->environment(), std::make_unique<RecordingDesktop>(),
                          std::make_unique<FakeWindowSystem>());
        if (wired)
            WireStartUp(inner);
        // Each inner context gets fresh default preferences before the window joins it.
        inner.MyPref = std::make_unique<PrefClass>();
        LauncherWin* w = GlobalModule::AddLauncherWin(std::make_unique<LauncherWin>(inner));
        w->setLauncherWinName(QStringLiteral("asked"));
        // CloseMethod asks for the delete dialog; without wiring no CloseLauncherAlertWin is
        // opened for this context.
        w->CloseMethod();
        ASSERT_EQ(CloseLauncherAlertWin::openInstance(inner) != nullptr, wired);
        if (wired) {
            // The dialog's SelfWin must be the very window that asked.
            EXPECT_EQ(CloseLauncherAlertWin::openInstance(inner)->SelfWin, w);
        }
        // Asks for the editor, which opens for this context only when start-up was wired.
        w->EditLauncherWinMethod();
        EXPECT_EQ(NewLauncherWin::openInstance(inner) != nullptr, wired);
    }
}

// Two contexts made one after another in one process share nothing: what the first kept
// went with it, and the second starts afresh without anything reset in between.
TEST_F(AppContextTest, ContextsMadeOneAfterAnotherShareNothing) {
    // Each case uses some per-context state in the first context and, in a second context made
    // after it, expects that state fresh; both lambdas get the context and its recording desktop.
    struct Case {
        const char* name;
        std::function<void(LauncherApp&, RecordingDesktop&)> useFirst;
        std::function<void(LauncherApp&, RecordingDesktop&)> expectFresh;
    };
    // A QPointer turns null when its widget is destroyed, which is how the second context can see
    // that the first one's editor went with it.
    QPointer<QWidget> editor;
    const Case cases[] = {
        {"a single-instance dialog",
         [&](LauncherApp& first, RecordingDesktop&) {
             // instance makes the editor, and openInstance must then give back that same widget.
             editor = NewLauncherWin::instance(first);
             ASSERT_EQ(NewLauncherWin::openInstance(first), editor);
         },
         [&](LauncherApp& second, RecordingDesktop&) {
             EXPECT_TRUE(editor.isNull()); // gone with the first
             EXPECT_EQ(NewLauncherWin::openInstance(second), nullptr);
         }},
        {"a report told once",
         [](LauncherApp& first, RecordingDesktop& desktop) {
             GlobalModule::ReportUnsavedChange(first, QStringLiteral("disk full"));
             // The same report twice gives one message, so the first context remembers it was
             // told.
             GlobalModule::ReportUnsavedChange(first, QStringLiteral("disk full"));
             EXPECT_EQ(desktop.messages.size(), 1);
         },
         [](LauncherApp& second, RecordingDesktop& desktop) {
             // The fresh context has no memory of the first one's report and tells it once again
             // on its own desktop.
             GlobalModule::ReportUnsavedChange(second, QStringLiteral("disk full"));
             EXPECT_EQ(desktop.messages.size(), 1);
         }},
        {"an icon lookup kept",
         [](LauncherApp& first, RecordingDesktop&) {
             IconTheme& theme = first.icons().itemIcons().theme();
             EXPECT_TRUE(theme.ThemedIconImage(QStringLiteral("no-such-icon"), 48).isNull());
             EXPECT_TRUE(theme.ThemedIconImage(QStringLiteral("no-such-icon"), 48).isNull());
             // An icon that is not found is searched for once; the second lookup is answered from
             // what was kept, so searches stays at 1.
             EXPECT_EQ(theme.LookupCounts().searches, 1);
         },
         [](LauncherApp& second, RecordingDesktop&) {
             IconTheme& theme = second.icons().itemIcons().theme();
             // The count starts at zero in the second context, so the kept lookup was not carried
             // over.
             EXPECT_EQ(theme.LookupCounts().searches, 0);
             EXPECT_TRUE(theme.ThemedIconImage(QStringLiteral("no-such-icon"), 48).isNull());
             EXPECT_EQ(theme.LookupCounts().searches, 1);
         }},
        {"the watcher", [](LauncherApp& first, RecordingDesktop&) { first.watcher().Show(); },
         [](LauncherApp& second, RecordingDesktop&) {
             // The first context's started watcher leaves no timer running in the second.
             EXPECT_FALSE(second.watcher().EventCheckTimer.isActive());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // first is true for the first context, then false for the second; each is destroyed at the
        // end of its loop pass, before the next is made.
        for (const bool first : {true, false}) {
            auto recording = std::make_unique<RecordingDesktop>();
            RecordingDesktop& desktop = *recording;
            // Both contexts use the same environment and so the same folders; only the state each
            // holds must differ.
            LauncherApp made(context->environment(), std::move(recording),
                             std::make_unique<FakeWindowSystem>());
            WireStartUp(made);
            made.MyPref = std::make_unique<PrefClass>();
            (first ? c.useFirst : c.expectFresh)(made, desktop);
        }
    }
}
