/*
 * Builds an App over the test context and checks its menu bar entry by entry, then checks the
 * Close Window command. Close Window closes only the frontmost window registered through
 * AddCloseMenuHandler and leaves unregistered or already closed windows alone. Its enabled state
 * follows whether such a window is open, not which menu was shown last. The fixture owns the
 * registered windows and drops them before the App.
 */
#include "TestSupport.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "launcher/LauncherApp.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

namespace {

class MenuBarTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        m_app = std::make_unique<App>(*context);
    }
    void TearDown() override {
        // The handler windows go first, while the App they were registered with still exists.
        m_windows.clear();
        m_app.reset();
        AppTest::TearDown();
    }

    // A plain window that answers Close Window, shown and made active.
    QWidget* handlerWindow(const QString& title) {
        // The fixture owns each window; the raw pointer handed out stays valid as the vector
        // grows, because only the unique_ptr moves.
        m_windows.push_back(std::make_unique<QWidget>());
        QWidget* w = m_windows.back().get();
        w->setWindowTitle(title);
        w->resize(200, 100);
        // Registration alone neither shows nor activates the window; the tests call activate for
        // that.
        m_app->AddCloseMenuHandler(w);
        return w;
    }

    static void activate(QWidget* w) {
        w->show();
        w->activateWindow();
        // Activation is awaited because the later steps depend on which window is in front.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << w->windowTitle().toStdString();
    }

    std::unique_ptr<App> m_app;
    std::vector<std::unique_ptr<QWidget>> m_windows;
};

struct Entry {
    QString name, caption, shortcut; // caption "-": a separator
};

std::vector<Entry> entriesOf(QMenu* menu) {
    std::vector<Entry> out;
    for (QAction* a : menu->actions())
        out.push_back({a->objectName(), a->isSeparator() ? QStringLiteral("-") : a->text(),
                       a->shortcut().toString(QKeySequence::PortableText)});
    return out;
}

// Equality and PrintTo let gtest compare whole vectors of entries and print any entries that
// differ.
bool operator==(const Entry& a, const Entry& b) {
    return a.name == b.name && a.caption == b.caption && a.shortcut == b.shortcut;
}

void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.name.toStdString() << " \"" << e.caption.toStdString() << "\" "
        << e.shortcut.toStdString();
}

TEST_F(MenuBarTest, EveryItemInOrder) {
    QMenu* bar = m_app->menuBar().menu();
    ASSERT_EQ(bar->actions().size(), 2);
    QMenu* file = bar->actions()[0]->menu();
    QMenu* edit = bar->actions()[1]->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(entriesOf(bar),
              (std::vector<Entry>{{"FileMenu", "&File", ""}, {"EditMenu", "&Edit", ""}}));
    // This order fixes the indices used below: New at 0, Close Window at 2, About at 5 and
    // Preferences at 6.
    EXPECT_EQ(entriesOf(file), (std::vector<Entry>{
                                   {"NewMenu", "New LauncherWindow", "Ctrl+N"},
                                   {"UntitledItem1", "-", ""},
                                   {"CloseMenu", "Close Window", "Ctrl+W"},
                                   {"UntitledSeparator", "-", ""},
                                   {"FileQuit", "&Quit", "Ctrl+Q"},
                                   {"AboutMenu", "About Vondrelaskit...", ""},
                                   {"PrefMenu", "Preferences...", ""},
                               }));
    EXPECT_EQ(entriesOf(edit), (std::vector<Entry>{
                                   {"EditUndo", "&Undo", "Ctrl+Z"},
                                   {"UntitledMenu1", "-", ""},
                                   {"EditCut", "Cu&t", "Ctrl+X"},
                                   {"EditCopy", "&Copy", "Ctrl+C"},
                                   {"EditPaste", "&Paste", "Ctrl+V"},
                                   {"EditClear", "&Delete", ""},
                                   {"UntitledMenu0", "-", ""},
                                   {"EditSelectAll", "Select &All", "Ctrl+A"},
                               }));
    // Found by name.
    EXPECT_EQ(MenuItems::CloseMenu(m_app->menuBar()), file->actions()[2]);
    EXPECT_EQ(MenuItems::NewMenu(m_app->menuBar()), file->actions()[0]);
    EXPECT_EQ(MenuItems::AboutMenu(m_app->menuBar()), file->actions()[5]);
    EXPECT_EQ(MenuItems::PrefMenu(m_app->menuBar()), file->actions()[6]);
}

TEST_F(MenuBarTest, CloseWindowWithoutHandlerWindowsDoesNothing) {
    QWidget plain; // not one of the dialogs that answer Close Window
    plain.resize(100, 100);
    activate(&plain);
    // With no registered window open, CloseFrontWindow reports false, and triggering the menu item
    // leaves the active plain window visible.
    EXPECT_FALSE(m_app->CloseFrontWindow());
    MenuItems::CloseMenu(m_app->menuBar())->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(plain.isVisible());

    // A handler window that was closed already is not closed again, nor anything else.
    QWidget* gone = handlerWindow(QStringLiteral("gone"));
    activate(gone);
    gone->close();
    // The registered window is already closed, so there is nothing to close and the unregistered
    // window still stays open.
    EXPECT_FALSE(m_app->CloseFrontWindow());
    EXPECT_TRUE(plain.isVisible());
}

TEST_F(MenuBarTest, CloseWindowClosesTheFrontmostOnly) {
    QWidget* first = handlerWindow(QStringLiteral("first"));
    QWidget* second = handlerWindow(QStringLiteral("second"));
    activate(second);
    activate(first); // registered first, but now in front

    // Registration order does not count. The first trigger closes the window in front, and the
    // second closes the other, which is then frontmost.
    MenuItems::CloseMenu(m_app->menuBar())->trigger();
    // Lets any work queued by the trigger run before visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());

    MenuItems::CloseMenu(m_app->menuBar())->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(second->isVisible());
}

TEST_F(MenuBarTest, CtrlWInAHandlerWindowClosesIt) {
    QWidget* first = handlerWindow(QStringLiteral("first"));
    QWidget* second = handlerWindow(QStringLiteral("second"));
    activate(first);
    activate(second);
    // The key click goes to the active window, and only that window closes.
    QTest::keyClick(second, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(first->isVisible());
}

TEST_F(MenuBarTest, CloseWindowFollowsTheDialogsNotTheLastShownMenu) {
    // The tray menu is shown while no dialog is open: Close Window is disabled there.
    QMenu* file = m_app->menuBar().menu()->findChild<QMenu*>(QStringLiteral("FileMenu"));
    ASSERT_NE(file, nullptr);
    // Each menu is popped up, waited on until exposed, then closed, so it has really been shown.
    const auto showAndClose = [](QMenu* menu) {
        menu->popup(QPoint(10, 10));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        menu->close();
    };
    showAndClose(m_app->menuBar().menu());
    showAndClose(file);
    // Both menus were shown while no registered window was open, so Close Window stays disabled.
    EXPECT_FALSE(MenuItems::CloseMenu(m_app->menuBar())->isEnabled());

    // A dialog opens afterwards, without any menu shown: Ctrl+W in it closes it.
    QWidget* dialog = handlerWindow(QStringLiteral("dialog"));
    activate(dialog);
    EXPECT_TRUE(MenuItems::CloseMenu(m_app->menuBar())->isEnabled());
    QTest::keyClick(dialog, Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());
    // Closing the only registered window disables the item again without any menu being shown.
    EXPECT_FALSE(MenuItems::CloseMenu(m_app->menuBar())->isEnabled());

    // Shown again, the menu offers Close Window while a dialog is open.
    activate(dialog);
    showAndClose(file);
    EXPECT_TRUE(MenuItems::CloseMenu(m_app->menuBar())->isEnabled());
}

} // namespace
