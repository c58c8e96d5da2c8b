#include "TestSupport.h"

#include "launcher/LauncherWin.h"
#include "launcher/LauncherWinArr.h"
#include "platform/Database.h"
#include "platform/FolderItem.h"
#include "shared/GlobalModule.h"
#include "store/LauncherDatabase.h"

#include <QCoreApplication>
#include <QDir>

// Dropped files and the first run's applications are made ready on the pool and stored by
// the GUI thread in their order: nothing the pool is still preparing is stored, nor anything
// after it, until it is ready.

namespace {

class PooledPreparationTest : public AppTest {
protected:
    // The names of window 0's items as the file has them, in order.
    QStringList storedNames() {
        QStringList names;
        Database* db = GlobalModule::DBConnectMethod(*context);
        auto rs =
            db ? db->SQLSelect(QStringLiteral(
                     "Select AppName from LauncherList where LauncherWinUID=0 order by AppSEQ"))
               : nullptr;
        for (; rs && !rs->Eof(); rs->MoveNext())
            names << rs->IdxField(1).StringValue();
        return names;
    }
};

TEST_F(PooledPreparationTest, NothingPastWhatThePoolHasPreparedIsStored) {
    constexpr int kCount = 12;
    constexpr int kHeld = 5;
    QStringList names;
    for (int i = 0; i < kCount; ++i)
        names << QStringLiteral("entry %1").arg(i, 2, 10, QChar('0'));

    LauncherWin* win = nullptr;
    int made = 0; // first runs ended
    int written = 0;
    const struct {
        const char* name;
        std::function<void()> start;
        std::function<int()> stored; // how many are stored so far
        std::function<bool()> done;
    } cases[] = {
        {"a drop",
         [&] {
             win = loadWindowWithFiles({});
             ASSERT_NE(win, nullptr);
             std::vector<FolderItem> files;
             for (const QString& name : names) {
                 writeFile(scratch(QStringLiteral("dropped/") + name), "x");
                 files.emplace_back(scratch(QStringLiteral("dropped/") + name));
             }
             win->DropAppsMethod(std::move(files));
         },
         [&] {
             // The window holds what the file holds.
             QStringList held;
             for (const auto& item : *win->LauncherItemArr)
                 held << item->AppName;
             EXPECT_EQ(held, storedNames());
             return int(held.size());
         },
         [&] { return !win->DropsPending(); }},
        {"a first run",
         [&] {
             for (const QString& name : names)
                 writeApp(name + QStringLiteral(".desktop"), name);
             GlobalModule::MakeDBMethod(
                 *context, [&made] { ++made; }, [&written](int w, int) { written = w; });
         },
         [&] { return written; }, [&] { return made > 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalModule::ReleaseGlobals(*context);
        QDir(launcherDir()).removeRecursively();
        QDir(applicationsDir()).removeRecursively();
        HeldPreparation held(kHeld);
        context->setPreparationHold(held.hold());
        c.start();
        context->setPreparationHold({});
        ASSERT_TRUE(waitUntil([&] { return c.stored() >= kHeld; }));
        QCoreApplication::processEvents(); // a step still to come
        EXPECT_EQ(c.stored(), kHeld);
        EXPECT_FALSE(c.done());
        held.release();
        ASSERT_TRUE(waitUntil(c.done));
        EXPECT_EQ(c.stored(), kCount);
        EXPECT_EQ(storedNames(), names);
        EXPECT_TRUE(desktop->messages.isEmpty()) << desktop->messages.join('|').toStdString();
    }
}

} // namespace
