/*
 * Runs launcher writes while the test context refuses every database change as busy, then checks
 * that the window, the database file and the drawing still agree. refuseChanges is installed
 * through setDatabaseFailures just around each write. stored() reads window 0 and its items from
 * the database, and held() renders the live window in the same string form, so both compare
 * directly with one snapshot taken before any case. A second test refuses first-run database
 * creation and preferences saves, and checks that a message is shown and that no partial database
 * or preferences file is left.
 */
#include "TestSupport.h"

#include "app/LauncherLoader.h"
#include "editor/NewLauncherWin.h"
#include "launcher/LauncherWin.h"
#include "launcher/LauncherWinArr.h"
#include "platform/Database.h"
#include "settings/PrefWin.h"
#include "settings/SelectYourLanguageWin.h"
#include "shared/GlobalModule.h"
#include "store/LauncherDatabase.h"
#include "store/PrefClass.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <functional>

// Every write the launcher makes, refused as when another program holds the database's
// write lock: what the window holds, draws and launches still matches the file.

namespace {

// Every change to the database refused as busy; reads go on.
int refuseChanges(const QString& sql) {
    // Matching is by statement prefix, ignoring case; returning 0 lets the statement run, so
    // selects and everything else go through.
    for (const char* change : {"INSERT", "UPDATE", "DELETE", "BEGIN", "COMMIT"})
        if (sql.startsWith(QLatin1String(change), Qt::CaseInsensitive))
            return 5; // SQLITE_BUSY
    return 0;
}

class RefusedWritesTest : public AppTest {
protected:
    // Window 0 as the file has it: its name and view flags, then its items in order.
    QStringList stored() {
        QStringList out;
        auto rs = GlobalModule::DBConnectMethod(*context)->SQLSelect(
            QStringLiteral("Select * from LauncherWinList where LauncherWinUID=0"));
        // A missing row gives a one-element list that can never equal a real snapshot, so the
        // comparison fails with a readable value.
        if (!rs || rs->Eof())
            return {QStringLiteral("no window row")};
        out << QStringLiteral("%1 names %2 band %3 panel %4")
                   .arg(rs->Field(QStringLiteral("LauncherWinName")).StringValue())
                   .arg(rs->Field(QStringLiteral("ViewName")).BooleanValue())
                   .arg(rs->Field(QStringLiteral("ViewTitleMenu")).BooleanValue())
                   .arg(rs->Field(QStringLiteral("ViewBackPanel")).BooleanValue());
        // Ordered by AppSEQ so the rows follow the window's own order, which held() walks through
        // LauncherItemArr.
        rs = GlobalModule::DBConnectMethod(*context)->SQLSelect(
            QStringLiteral("Select * from LauncherList where LauncherWinUID=0 order by AppSEQ"));
        while (rs && !rs->Eof()) {
            out << QStringLiteral("%1 %2 %3")
                       .arg(rs->Field(QStringLiteral("AppUID")).IntegerValue())
                       .arg(rs->Field(QStringLiteral("AppName")).StringValue(),
                            rs->Field(QStringLiteral("AppPath")).StringValue());
            rs->MoveNext();
        }
        return out;
    }

    // The same, as the window holds it.
    static QStringList held(const LauncherWin& w) {
        QStringList out;
        out << QStringLiteral("%1 names %2 band %3 panel %4")
                   .arg(w.LauncherWinName())
                   .arg(w.ViewName())
                   .arg(w.ViewTitleMenu())
                   .arg(w.ViewBackPanel());
        for (const auto& item : *w.LauncherItemArr)
            out << QStringLiteral("%1 %2 %3").arg(item->AppUID).arg(item->AppName, item->AppPath);
        return out;
    }
};

TEST_F(RefusedWritesTest, EveryWindowWriteRefusedLeavesWindowAndFileInAgreement) {
    ASSERT_NE(loadWindowWithFiles({"one", "two", "three"}), nullptr);
    writeFile(scratch(QStringLiteral("four")), "x");
    // Every case is refused, so the database never changes and this one snapshot, a name line plus
    // three items, serves all cases.
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 4);

    const struct {
        const char* name;
        std::function<void(LauncherWin&)> write;
        QString told;         // the message, or none
        bool sameSize = true; // the window keeps its size (not so for wider and narrower,
                              // whose width is stored once the lock is gone)
    } cases[] = {
        {"add item",
         [this](LauncherWin& w) {
             desktop->chosenItems = {scratch(QStringLiteral("four"))};
             w.AddItemMethod();
         },
         QStringLiteral("four add error~!")},
        {"drop", [this](LauncherWin& w) { w.DropAppMethod(FolderItem(scratch("four"))); },
         QStringLiteral("four add error~!")},
        {"remove",
         [](LauncherWin& w) {
             // Pressing cell 1 first gives RemoveItemMethod a selected item to remove.
             pressOnCell(w, 1);
             w.RemoveItemMethod();
         },
         QStringLiteral("Remove Item DB Error~!")},
        {"move",
         [](LauncherWin& w) {
             w.move(w.pos() + QPoint(40, 30));
             w.ResizeWinSizeWriteMethod(); // waits for the lock, told nothing
         },
         QString()},
        {"names", [](LauncherWin& w) { w.UPdateViewInfoMethod(QStringLiteral("ViewName"), false); },
         QStringLiteral("Changes cannot be stored")},
        {"title band",
         [](LauncherWin& w) { w.UPdateViewInfoMethod(QStringLiteral("ViewTitleMenu"), false); },
         QStringLiteral("Changes cannot be stored")},
        {"backpanel",
         [](LauncherWin& w) { w.UPdateViewInfoMethod(QStringLiteral("ViewBackPanel"), false); },
         QStringLiteral("Changes cannot be stored")},
        {"wider", [](LauncherWin& w) { w.ResizePlusMinusWinMethod(ResizeDirection::Plus); },
         QString(), false},
        {"narrower", [](LauncherWin& w) { w.ResizePlusMinusWinMethod(ResizeDirection::Minus); },
         QString(), false},
        {"editor's save",
         [](LauncherWin& w) {
             w.EditLauncherWinMethod();
             // The editor opened by EditLauncherWinMethod is reached through openInstance, so its
             // name field can be changed and saved under the refusal.
             NewLauncherWin* editor = NewLauncherWin::openInstance(w.context());
             editor->NameField->setText(QStringLiteral("Renamed"));
             editor->MarkChangedMethod();
             editor->NewMethod();
             // Nothing claimed as saved: the editor stays open with the change.
             EXPECT_TRUE(editor->isVisible());
             editor->close();
         },
         QStringLiteral("Edit Launcher Win Info Error~!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Releasing the database and reloading window 0 makes each case start from the file rather
        // than from whatever an earlier case left in memory.
        GlobalModule::ReleaseDatabase(*context); // each case a run of its own
        LauncherWin* w = loadWindow(0);
        ASSERT_NE(w, nullptr);
        w->show();
        // Taken before the refusal, so any redraw the write triggers is compared with the state
        // the file still holds.
        const QImage drawn = w->pic();
        desktop->messages.clear();
        context->setDatabaseFailures(refuseChanges);
        c.write(*w);
        // Cleared right after the write so the checks below read the database normally.
        context->setDatabaseFailures({});
        if (c.told.isEmpty()) {
            EXPECT_TRUE(desktop->messages.isEmpty()) << desktop->messages.join('|').toStdString();
        } else {
            // Exactly one message per told case; startsWith allows further text after the expected
            // wording.
            ASSERT_EQ(desktop->messages.size(), 1);
            EXPECT_TRUE(desktop->messages[0].startsWith(c.told))
                << desktop->messages[0].toStdString();
        }
        // A refused write may neither land in the file nor stay in the window as if it had.
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(held(*w), before);
        // Drawn as the file has it (a refused widening still shows the new width until the
        // lock is gone and it is stored).
        if (c.sameSize) {
            EXPECT_EQ(w->pic(), drawn);
        }
        w->hide();
    }
}

TEST_F(RefusedWritesTest, ARefusedFirstRunOrPreferencesSaveIsToldAndLeavesNothingHalfDone) {
    // One application entry, so a database made on first run holds one window with exactly one
    // item, which the final checks count.
    writeApp(QStringLiteral("editor.desktop"), QStringLiteral("Editor"));
    const QString prefs = launcherDir() + QStringLiteral("/VondrelaskitPref");
    const struct {
        const char* name;
        std::function<void()> refuse;
        std::function<void()> write;
        QString told;
    } cases[] = {
        {"first run: the file cannot be made",
         [this] {
             context->setDatabaseFailures([](const QString& sql) {
                 // Only the pseudo-statement for creating the file fails: int(true) is 1, a
                 // non-zero code, and every other statement returns 0.
                 return int(sql == QLatin1String("CREATE DATABASE FILE"));
             });
         },
         [this] { GlobalModule::MakeDBMethod(*context); }, QStringLiteral("create error!")},
        {"first run: the items cannot be written",
         [this] { context->setDatabaseFailures(refuseChanges); },
         [this] { GlobalModule::MakeDBMethod(*context); }, QStringLiteral("create error!")},
        {"preferences dialog", [prefs] { QDir().mkpath(prefs); }, // a folder where the file must go
         [this] {
             PrefWin* p = PrefWin::instance(*context);
             p->Show();
             p->ShiftCheckbox->setChecked(true);
             p->OKButton_Action();
         },
         QStringLiteral("The preferences could not be saved.")},
        {"language dialog", [prefs] { QDir().mkpath(prefs); },
         [this] {
             SelectYourLanguageWin* l = SelectYourLanguageWin::instance(*context);
             l->Show();
             l->KoreanRadioButton->setChecked(true);
             l->OKButton_Action();
         },
         QStringLiteral("환경설정을 저장하지 못했습니다.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalModule::ReleaseGlobals(*context);
        // The folder is wiped and remade before refuse runs, so a directory made at the
        // preferences path survives into the write.
        QDir(launcherDir()).removeRecursively();
        QDir().mkpath(launcherDir());
        // A fresh PrefClass set to English fixes the language of the messages; the language dialog
        // case switches to Korean itself, hence its Korean text.
        context->MyPref = std::make_unique<PrefClass>();
        context->MyPref->Language = QStringLiteral("english");
        desktop->messages.clear();
        c.refuse();
        c.write();
        context->setDatabaseFailures({});
        ASSERT_FALSE(desktop->messages.isEmpty());
        // any_of instead of an exact list, because the language dialog shows its thanks before the
        // failure report.
        EXPECT_TRUE(std::any_of(desktop->messages.begin(), desktop->messages.end(),
                                [&c](const QString& m) { return m.startsWith(c.told); }))
            << desktop->messages.join('|').toStdString();
        // No half-made database: none at all, or one whole with its window.
        const bool made = QFile::exists(GlobalModule::DatabaseFilePath(context->environment()));
        // Loading the windows tells a whole database from a partial one: no file must give no
        // window, a file must give one window with its one item.
        GlobalModule::LoadLauncherWinMethod(*context);
        EXPECT_EQ(context->LauncherWinArr.size(), made ? 1u : 0u);
        for (const auto& w : context->LauncherWinArr)
            EXPECT_EQ(w->LauncherItemArr->size(), 1u);
        // Nothing but a folder where the preferences were to go.
        EXPECT_FALSE(QFileInfo(prefs).isFile());
    }
}

} // namespace
