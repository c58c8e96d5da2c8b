/*
 * Tests the launcher editor's item list: how rows are drawn from the editor's item array, how
 * dropped files and dragged rows add or move items, how the context menu and the delete keys work,
 * and how Cancel and OK leave a launcher window. Each test takes the editor from the fixture and
 * fills it, either through DropAppMethod or through editorWith. It then checks the array, the
 * AppListBox model, CountText and EditValue together, and uses ExpectRowsMatchArray to confirm the
 * rows follow the array. The fixture's desktop object holds the chooser requests, launches and
 * messages the editor produced, and the tests inspect them there.
 */
#include "EditorTestSupport.h"
#include "TestSupport.h"

#include "app/StartUpWiring.h"
#include "editor/EditorControls.h"
#include "editor/ItemListBox.h"
#include "editor/NewLauncherWin.h"
#include "launcher/LauncherWin.h"
#include "platform/Applications.h"
#include "platform/Database.h"
#include "platform/FolderItem.h"
#include "shared/GlobalModule.h"
#include "store/IconHelpers.h"
#include "store/LauncherDatabase.h"
#include "store/PrefClass.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <functional>

class EditorListTest : public AppTest {
protected:
    // Shows the editor that NewLauncherWin::instance gives for the test's context and returns it.
    // The tests expect its list to be empty until something is added.
    NewLauncherWin* editor() {
        NewLauncherWin* w = NewLauncherWin::instance(*context);
        w->Show();
        return w;
    }

    // An editor whose list holds items named by the letters, not marked changed.
    NewLauncherWin* editorWith(const QStringList& names) {
        NewLauncherWin* w = editor();
        AppListArray arr;
        for (const QString& n : names) {
            auto item = std::make_shared<AppListClass>();
            item->AppName = n;
            // scratch gives a path for the name without writing a file, and no Icon is set, so
            // these items have no picture.
            item->AppPath = scratch(n);
            arr.push_back(item);
        }
        // SetLauncherItemArr replaces the whole list at once, so the rows start in the order of
        // names.
        w->SetLauncherItemArr(arr);
        return w;
    }

    // Reads the names from the editor's array rather than from the list model, so checks on order
    // test the data itself.
    static QStringList arrayNames(NewLauncherWin* w) {
        QStringList names;
        for (const auto& item : *w->LauncherItemArr())
            names << item->AppName;
        return names;
    }

    // Clears the selection first, so the given rows become the whole selection. An empty list
    // leaves nothing selected.
    static void select(NewLauncherWin* w, std::initializer_list<int> rows) {
        w->AppListBox->clearSelection();
        for (int r : rows)
            w->AppListBox->setSelected(r, true);
    }

    // A drop of files on the list, as the window system delivers it.
    static void dropOn(NewLauncherWin* w, const QList<QUrl>& urls, const QString& format = {},
                       const QByteArray& data = {}, QPoint at = QPoint(20, 5)) {
        // The URLs and the custom format are both optional, so one helper can send either a drop
        // of files or a drag of the list's own rows.
        QMimeData mime;
        if (!urls.isEmpty())
            mime.setUrls(urls);
        if (!format.isEmpty())
            mime.setData(format, data);
        // Item views take drag events on their viewport, so both events go there and not to the
        // list widget.
        QWidget* target = w->AppListBox->viewport();
        // The enter event comes first because a drop only acts on a drag the list accepted at
        // enter. The default point, 5 pixels down, falls in the upper half of row 0.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
};

TEST_F(EditorListTest, RowsShowNumberIconNameAndMarker) {
    NewLauncherWin* w = editor();
    w->DropAppMethod(FolderItem(writeApp("a.desktop", "Alpha", Qt::red)));
    w->DropAppMethod(FolderItem(writeApp("b.desktop", "Beta", Qt::blue)));
    w->DropAppMethod(FolderItem(writeApp("c.desktop", "Gamma", Qt::green)));
    ItemListModel* m = w->AppListBox->listModel();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->columnCount(), 4);
    // Column 0 shows the position counted from 1, so row 1 reads 2.
    EXPECT_EQ(m->index(1, 0).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("Beta"));
    // An item added by a drop is marked new in the last column.
    EXPECT_EQ(m->index(1, 3).data().toString(), QStringLiteral("new"));
    EXPECT_TRUE(m->index(1, 1).data().toString().isEmpty());
    // The icon is drawn at 32 by 32, and its centre pixel must be Beta's solid blue rather than
    // some other picture.
    const QPixmap icon =
        m->index(1, 1).data(Qt::DecorationRole).value<QIcon>().pixmap(QSize(32, 32));
    ASSERT_EQ(icon.size(), QSize(32, 32));
    const QRgb centre = icon.toImage().pixel(16, 16);
    EXPECT_EQ(qAlpha(centre), 255);
    EXPECT_GT(qBlue(centre), 200);
    EXPECT_LT(qRed(centre), 50);
    // Striped even rows; odd rows keep the list's own background.
    for (int r = 0; r < 3; ++r) {
        const QVariant bg = m->index(r, 2).data(Qt::BackgroundRole);
        if (r % 2 == 0)
            EXPECT_EQ(bg.value<QBrush>().color(), QColor(225, 225, 255)) << r;
        else
            EXPECT_FALSE(bg.isValid()) << r;
    }
    EXPECT_EQ(w->AppListBox->verticalHeader()->defaultSectionSize(), 34);
    EXPECT_EQ(w->AppListBox->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The record the editor made.
    const AppListClass& item = *(*w->LauncherItemArr())[2];
    // An item that was never saved has AppUID -1, and AppSEQ counts from 1, so the third item gets
    // 3.
    EXPECT_EQ(item.AppUID, -1);
    EXPECT_EQ(item.AppSEQ, 3);
    // The stored picture is 128 by 128, which is larger than the 32 by 32 the row draws.
    EXPECT_EQ(item.Icon.size(), QSize(128, 128));
    EXPECT_EQ(item.f.AbsolutePath(), item.AppPath);
}

TEST_F(EditorListTest, ARowsIconIsDecodedOnceAndFollowsAChangedPicture) {
    NewLauncherWin* w = editor();
    w->DropAppMethod(FolderItem(writeApp("a.desktop", "Alpha", Qt::red)));
    ItemListModel* m = w->AppListBox->listModel();
    const auto shown = [m] { return m->index(0, 1).data(Qt::DecorationRole).value<QIcon>(); };
    const auto centre = [](const QIcon& icon) {
        return icon.pixmap(QSize(32, 32)).toImage().pixel(16, 16);
    };
    const QIcon first = shown();
    // Two reads give the same cache key, so the model hands back one QIcon and does not decode the
    // picture on each data call.
    EXPECT_EQ(shown().cacheKey(), first.cacheKey());
    EXPECT_GT(qRed(centre(first)), 200);
    // Another picture for the item, told by its model: the row shows it.
    QSignalSpy changed(m, &QAbstractItemModel::dataChanged);
    const MaskedPicture blue = context->icons().GetIconAndMaskMethod(
        FolderItem(writeApp("b.desktop", "Beta", Qt::blue)), 128);
    // updateItem changes the item through the array, and the array tells the model. There is
    // exactly one dataChanged signal, and the next read shows the blue picture, so the cached icon
    // was replaced.
    w->LauncherItemArr()->updateItem(0, [&blue](AppListClass& item) {
        item.Icon = blue.image;
        item.IconMask = blue.mask;
    });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GT(qBlue(centre(shown())), 200);
    EXPECT_LT(qRed(centre(shown())), 50);
}

TEST_F(EditorListTest, AnItemWithoutAPictureStillShowsItsTexts) {
    NewLauncherWin* w = editorWith({"Lost"});
    ItemListModel* m = w->AppListBox->listModel();
    // With no picture the icon cell has no decoration value, but the name cell is still filled.
    EXPECT_FALSE(m->index(0, 1).data(Qt::DecorationRole).isValid());
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("Lost"));
}

TEST_F(EditorListTest, CountTextSuffix) {
    context->MyPref->Language = QStringLiteral("korean");
    makeDatabase();
    auto lw = std::make_unique<LauncherWin>(*context);
    // One empty item makes the count 1 when the editor opens.
    lw->LauncherItemArr->push_back(std::make_shared<AppListClass>());
    // Wires the window's requests so that EditLauncherWinMethod opens the editor, which
    // openInstance then returns.
    ConnectLauncherWinRequests(*lw);
    lw->EditLauncherWinMethod();
    NewLauncherWin* w = NewLauncherWin::openInstance(*context);
    // When the editor is opened from the window in Korean, the count carries the Korean suffix.
    EXPECT_EQ(w->CountText->text(), QStringLiteral("1 아이템"));
    w->DropAppMethod(FolderItem(writeApp("a.desktop", "Alpha")));
    // The count set after a drop uses the English suffix, even though the language is still
    // Korean.
    EXPECT_EQ(w->CountText->text(), QStringLiteral("2 items"));
    w->close();
    // An empty window.
    auto empty = std::make_unique<LauncherWin>(*context);
    // The language is switched before this editor opens, so the count of an empty window reads 0
    // items.
    context->MyPref->Language = QStringLiteral("english");
    ConnectLauncherWinRequests(*empty);
    empty->EditLauncherWinMethod();
    EXPECT_EQ(NewLauncherWin::openInstance(*context)->CountText->text(), QStringLiteral("0 items"));
}

TEST_F(EditorListTest, DroppedFilesAreAppendedInOrder) {
    NewLauncherWin* w = editor();
    const QString a = writeApp("a.desktop", "Alpha");
    const QString folder = scratch(QStringLiteral("Some Folder"));
    QDir().mkpath(folder);
    const QString b = writeApp("b.desktop", "Beta");
    // The web URL is not a local file and adds no row. The folder becomes an item under its own
    // folder name, between the two files, so rows follow the order of the drop.
    dropOn(w, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(folder), QUrl::fromLocalFile(b),
               QUrl(QStringLiteral("https://example.org/x"))});
    EXPECT_EQ(arrayNames(w), QStringList({"Alpha", "Some Folder", "Beta"}));
    for (const auto& item : *w->LauncherItemArr())
        EXPECT_EQ(item->NewOldValue, ItemOrigin::Added);
    EXPECT_EQ(w->CountText->text(), QStringLiteral("3 items"));
    EXPECT_TRUE(w->EditValue);
    EXPECT_TRUE(w->EditCanvas->isVisible());
    // The same file again is a second row.
    dropOn(w, {QUrl::fromLocalFile(a)});
    EXPECT_EQ(arrayNames(w), QStringList({"Alpha", "Some Folder", "Beta", "Alpha"}));
    ExpectRowsMatchArray(w);
}

TEST_F(EditorListTest, AMissingFileAddsNothingButMarksTheForm) {
    NewLauncherWin* w = editor();
    // The dropped path is made by scratch and never written, so no file exists there.
    dropOn(w, {QUrl::fromLocalFile(scratch(QStringLiteral("gone.txt")))});
    EXPECT_EQ(w->AppListBox->ListCount(), 0);
    EXPECT_EQ(w->CountText->text(), QStringLiteral("0 items"));
    // The form counts as changed even though nothing was added.
    EXPECT_TRUE(w->EditValue);
}

TEST_F(EditorListTest, DataOtherThanFilesIsRefused) {
    NewLauncherWin* w = editor();
    QMimeData mime;
    mime.setText(QStringLiteral("hello"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->AppListBox->viewport(), &enter);
    // A drag carrying only text is refused at enter.
    EXPECT_FALSE(enter.isAccepted());
    // Refused, the list is no drag's target: a drop reaches it only as the target of none.
    QDragLeaveEvent leave;
    QApplication::sendEvent(w->AppListBox->viewport(), &leave);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w->AppListBox->viewport(), &drop);
    EXPECT_EQ(w->AppListBox->ListCount(), 0);
    // Because the drag was refused, the drop neither adds a row nor marks the form.
    EXPECT_FALSE(w->EditValue);
}

TEST_F(EditorListTest, FileDropsAreCopiesNeverMoves) {
    NewLauncherWin* w = editor();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(writeApp("a.desktop", "Alpha"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(w->AppListBox->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // The drag offered both copy and move, and the list chose copy.
    EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    // The drag leaves again, as a person's does, so nothing keeps the list as its target.
    QDragLeaveEvent leave;
    QApplication::sendEvent(w->AppListBox->viewport(), &leave);
}

TEST_F(EditorListTest, Reordering) {
    // position counts among the rows that are not selected. With b and d selected, a, c and e
    // remain, and position 2 puts b and d before e, giving acbde. A position past the last of
    // them, such as 9, puts the rows at the end.
    const struct {
        const char* name;
        std::initializer_list<int> selected;
        int position;
        const char* order;
        std::vector<int> selectedAfter;
    } cases[] = {
        {"two rows", {1, 3}, 2, "acbde", {2, 3}},   {"one row to the top", {3}, 0, "dabce", {0}},
        {"to the end", {0, 2}, 3, "bdeac", {3, 4}}, {"past the end", {0, 1}, 9, "cdeab", {3, 4}},
        {"nothing selected", {}, 2, "abcde", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewLauncherWin* w = editorWith({"a", "b", "c", "d", "e"});
        select(w, c.selected);
        // The call returns true even when no row is selected.
        EXPECT_TRUE(w->AppListBox_DragReorderRows(c.position, -1));
        EXPECT_EQ(arrayNames(w).join(QString()), QString::fromLatin1(c.order));
        std::vector<int> after;
        for (int r : w->AppListBox->selectedRowList())
            after.push_back(r);
        // The moved rows stay selected at their new places, for example rows 3 and 4 after a move
        // to the end.
        EXPECT_EQ(after, c.selectedAfter);
        EXPECT_TRUE(w->TempAppArr.empty());
        // Every case marks the form, including the one with nothing selected.
        EXPECT_TRUE(w->EditValue);
        ExpectRowsMatchArray(w);
        w->close();
    }
}

TEST_F(EditorListTest, DraggedRowsGoWhereThePointerIs) {
    ItemListBox* list = nullptr;
    // Reads list when called, so each case measures the rows of the editor made in that turn of
    // the loop.
    const auto rowRect = [&list](int row) {
        return list->visualRect(list->listModel()->index(row, 0));
    };
    // b and d (rows 1 and 3) are dragged; the pointer on the upper half of a row puts them
    // before it, on the lower half after it, also on a row that is itself dragged.
    const struct {
        const char* where;
        std::function<int()> y;
        int position; // among a, c and e
        const char* order;
    } cases[] = {
        {"upper half of c", [&] { return rowRect(2).top() + 3; }, 1, "abdce"},
        {"lower half of e", [&] { return rowRect(4).bottom() - 3; }, 3, "acebd"},
        {"below all rows", [&] { return list->viewport()->height() - 2; }, 3, "acebd"},
        {"upper half of e", [&] { return rowRect(4).top() + 3; }, 2, "acbde"},
        {"upper half of b, dragged", [&] { return rowRect(1).top() + 3; }, 1, "abdce"},
        {"upper half of d, dragged", [&] { return rowRect(3).top() + 3; }, 2, "acbde"},
        {"lower half of b, dragged", [&] { return rowRect(1).bottom() - 3; }, 1, "abdce"},
        {"lower half of d, dragged", [&] { return rowRect(3).bottom() - 3; }, 2, "acbde"},
    };
    // For a dragged row, either half gives the number of undragged rows above it. Above b there is
    // only a, giving 1; above d there are a and c, giving 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        NewLauncherWin* w = editorWith({"a", "b", "c", "d", "e"});
        list = w->AppListBox;
        select(w, {1, 3});
        const QPoint at(5, c.y());
        EXPECT_EQ(list->dropPositionAt(at), c.position);
        // A drop of the list's own rows there moves b and d.
        dropOn(w, {}, QLatin1String(ItemListBox::RowsMimeType), QByteArray::number(quintptr(list)),
               at);
        EXPECT_EQ(arrayNames(w).join(QString()), QString::fromLatin1(c.order));
        w->close();
    }
    // Rows dragged from another list are not ours to move.
    NewLauncherWin* w = editorWith({"a", "b", "c", "d", "e"});
    list = w->AppListBox;
    select(w, {0});
    dropOn(w, {}, QLatin1String(ItemListBox::RowsMimeType), QByteArrayLiteral("1"),
           QPoint(5, rowRect(4).top() + 3));
    // The pointer is on the upper half of e, which would otherwise place a before e, yet the order
    // stays abcde.
    EXPECT_EQ(arrayNames(w).join(QString()), QStringLiteral("abcde"));
}

TEST_F(EditorListTest, ContextMenuEntriesInBothLanguages) {
    for (const char* language : {"english", "korean"}) {
        SCOPED_TRACE(language);
        context->MyPref->Language = QString::fromLatin1(language);
        NewLauncherWin* w = editorWith({"a"});
        QMenu menu;
        // The menu has the Add, Reveal and Remove entries with a separator between each pair, in
        // the language chosen at opening.
        EXPECT_TRUE(w->AppListBox_ConstructContextualMenu(&menu));
        QStringList texts;
        for (QAction* a : menu.actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        if (GlobalModule::IsKorean(*context))
            EXPECT_EQ(texts,
                      QStringList({"아이템 추가", "-", "파인더에서 보기", "-", "아이템 삭제"}));
        else
            EXPECT_EQ(texts,
                      QStringList({"Add New Item", "-", "Reveal in Finder", "-", "Remove Item"}));
        w->close();
    }
}

TEST_F(EditorListTest, WithNoRowSelectedNoEntryDoesAnything) {
    NewLauncherWin* w = editorWith({"a", "b"});
    // Captions are matched in either language, so the Korean remove caption is tried too. With no
    // selection each entry returns false, and nothing reaches the desktop or the form.
    for (const char* entry : {"Add New Item", "Reveal in Finder", "Remove Item", "아이템 삭제"}) {
        SCOPED_TRACE(entry);
        EXPECT_FALSE(w->AppListBox_ContextualMenuAction(QString::fromUtf8(entry)));
    }
    EXPECT_TRUE(desktop->chooserRequests.empty());
    EXPECT_TRUE(desktop->launches.isEmpty());
    EXPECT_EQ(w->AppListBox->ListCount(), 2);
    EXPECT_FALSE(w->EditValue);
}

TEST_F(EditorListTest, AddEntryOpensTheFileDialog) {
    // This extra app is written but never chosen; only the path held in chosen is offered to the
    // editor.
    writeApp("zz.desktop", "Zed");
    const QString chosen = writeApp("b.desktop", "Beta");
    NewLauncherWin* w = editorWith({"a"});
    select(w, {0});
    // Cancelled: nothing added, nothing marked.
    EXPECT_TRUE(w->AppListBox_ContextualMenuAction(QStringLiteral("Add New Item")));
    ASSERT_EQ(desktop->chooserRequests.size(), 1u);
    // A request pairs the dialog title with the folder the dialog opens on, here the environment's
    // applications folder.
    EXPECT_EQ(desktop->chooserRequests[0].first, QStringLiteral("Select Any Item"));
    EXPECT_EQ(desktop->chooserRequests[0].second,
              ApplicationsFolderMBS(context->environment(), 0).AbsolutePath());
    EXPECT_EQ(w->AppListBox->ListCount(), 1);
    EXPECT_FALSE(w->EditValue);
    // Chosen, through the Korean caption while the language is English.
    desktop->chosenItems << chosen;
    // The Korean caption runs the same entry while the language is English, and the chosen item
    // goes to the end of the list.
    EXPECT_TRUE(w->AppListBox_ContextualMenuAction(QStringLiteral("아이템 추가")));
    EXPECT_EQ(arrayNames(w), QStringList({"a", "Beta"}));
    EXPECT_TRUE(w->EditValue);
    // In Korean the dialog's title is Korean.
    context->MyPref->Language = QStringLiteral("korean");
    // Called directly, AddItemMethod takes the dialog title from the language at the time of the
    // call.
    w->AddItemMethod();
    EXPECT_EQ(desktop->chooserRequests.back().first, QStringLiteral("추가 아이템 선택"));
}

TEST_F(EditorListTest, RemoveEntryRemovesTheSelectedRows) {
    NewLauncherWin* w = editorWith({"a", "b", "c", "d"});
    const auto keptB = (*w->LauncherItemArr())[1];
    select(w, {0, 2});
    EXPECT_TRUE(w->AppListBox_ContextualMenuAction(QStringLiteral("Remove Item")));
    EXPECT_EQ(arrayNames(w), QStringList({"b", "d"}));
    // The kept item is the same shared object as before, so removal takes rows out of the array
    // instead of rebuilding the items.
    EXPECT_EQ((*w->LauncherItemArr())[0], keptB);
    EXPECT_EQ(w->CountText->text(), QStringLiteral("2 items"));
    EXPECT_TRUE(w->EditValue);
    ExpectRowsMatchArray(w);
}

TEST_F(EditorListTest, RevealOpensTheFoldersThatHoldTheItems) {
    const QString folderA = scratch(QStringLiteral("A"));
    const QString folderB = scratch(QStringLiteral("B"));
    writeFile(folderA + QStringLiteral("/one.txt"), "1");
    writeFile(folderB + QStringLiteral("/two.txt"), "2");
    NewLauncherWin* w = editor();
    w->DropAppMethod(FolderItem(folderA + QStringLiteral("/one.txt")));
    w->DropAppMethod(FolderItem(folderB + QStringLiteral("/two.txt")));
    // two.txt is added twice so the list has three rows. Its file is then deleted, so row 1 points
    // at a missing file.
    w->DropAppMethod(FolderItem(folderB + QStringLiteral("/two.txt")));
    QFile::remove(folderB + QStringLiteral("/two.txt"));
    select(w, {0, 1});
    EXPECT_TRUE(w->AppListBox_ContextualMenuAction(QStringLiteral("파인더에서 보기")));
    // The missing file is skipped; the list is left as it was.
    EXPECT_EQ(desktop->launches, QStringList{QDir::cleanPath(folderA)});
    EXPECT_EQ(w->AppListBox->ListCount(), 3);
    // A folder the desktop cannot open is reported.
    desktop->launchResult = {false, QStringLiteral("no file manager")};
    EXPECT_TRUE(w->AppListBox_ContextualMenuAction(QStringLiteral("Reveal in Finder")));
    ASSERT_EQ(desktop->messages.size(), 1);
    EXPECT_TRUE(desktop->messages[0].contains(QStringLiteral("no file manager")));
}

TEST_F(EditorListTest, ContextClickPopsUpTheMenuAndRunsTheChosenEntry) {
    NewLauncherWin* w = editorWith({"a", "b", "c"});
    ItemListBox* list = w->AppListBox;
    const QPoint at = list->visualRect(list->listModel()->index(1, 2)).center();
    select(w, {1});
    // A mouse context event at the centre of row 1's name cell, with the global position taken
    // from the viewport.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &event);
    // The list shows the menu itself, so the test finds it as the application's active popup.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* remove = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Remove Item"))
            remove = a;
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
    // The entry runs from the event loop, once the menu has finished with the click.
    EXPECT_EQ(arrayNames(w), QStringList({"a", "b", "c"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(arrayNames(w), QStringList({"a", "c"}));
}

TEST_F(EditorListTest, DeleteKey) {
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        NewLauncherWin* w = editorWith({"a", "b", "c", "d"});
        select(w, {1, 3});
        // Both Backspace and Delete remove the selected rows.
        QTest::keyClick(w->AppListBox, key);
        EXPECT_EQ(arrayNames(w), QStringList({"a", "c"})) << key;
        EXPECT_EQ(w->CountText->text(), QStringLiteral("2 items"));
        EXPECT_TRUE(w->EditValue);
        ExpectRowsMatchArray(w);
        // Deleting rows does not close the editor.
        EXPECT_TRUE(w->isVisible());
        w->close();
    }
}

TEST_F(EditorListTest, DeleteKeyWithoutSelectionAndOtherKeys) {
    NewLauncherWin* w = editorWith({"a", "b"});
    // The count text is blanked first, so the X key can be seen to set it again.
    w->CountText->setText(QString());
    // Any other key only sets the count text again.
    QTest::keyClick(w->AppListBox, Qt::Key_X);
    EXPECT_EQ(w->CountText->text(), QStringLiteral("2 items"));
    EXPECT_FALSE(w->EditValue);
    // Delete with rows but none selected marks the form and removes nothing.
    w->AppListBox->clearSelection();
    QTest::keyClick(w->AppListBox, Qt::Key_Backspace);
    EXPECT_EQ(w->AppListBox->ListCount(), 2);
    // Deleting with no row selected still marks the form, but only when the list has rows.
    EXPECT_TRUE(w->EditValue);
    w->close();
    // On an empty list it marks nothing.
    NewLauncherWin* empty = editor();
    QTest::keyClick(empty->AppListBox, Qt::Key_Backspace);
    EXPECT_FALSE(empty->EditValue);
}

TEST_F(EditorListTest, CancelLeavesTheWindowAsStoredAndOkSavesAndReloads) {
    makeDatabase();
    exec(QStringLiteral(
        "Insert Into LauncherWinList(LauncherWinUID, LauncherWinName, Width, Left, "
        "Top, IconSize, ViewName, ViewTitleMenu, ViewBackPanel, TitleTextSize, "
        "TransparentValue, WinColor) Values (1, 'w', 400, 0, 0, 48, 1, 1, 1, 12, 0, 0)"));
    // Each stored item of window 1 gets AppUID and AppSEQ equal to its index.
    for (int i = 0; i < 3; ++i) {
        const FolderItem f(
            writeApp(QStringLiteral("app%1.desktop").arg(i), QStringLiteral("App %1").arg(i)));
        DatabaseRecord rec;
        rec.IntegerColumn(QStringLiteral("LauncherWinUID"), 1);
        rec.IntegerColumn(QStringLiteral("AppUID"), i);
        rec.IntegerColumn(QStringLiteral("AppSEQ"), i);
        rec.Column(QStringLiteral("AppName"), f.DisplayName());
        rec.Column(QStringLiteral("AppPath"), f.AbsolutePath());
        ASSERT_TRUE(Succeeded(GlobalModule::DBConnectMethod(*context)->InsertRecord(
            QStringLiteral("LauncherList"), rec)));
    }
    LauncherWin* lw = loadWindow(1);
    ASSERT_EQ(lw->LauncherItemArr->size(), 3u);
    const AppListArray stored = lw->LauncherItemArr->items();
    const auto names = [lw] {
        QStringList out;
        for (const auto& item : *lw->LauncherItemArr)
            out << item->AppName;
        return out;
    };
    const auto count = [this] {
        return scalar(QStringLiteral("Select count(*) from LauncherList where LauncherWinUID=1"))
            .toInt();
    };
    // Removed, moved and added in the list, then Cancel: the window holds what it stores.
    lw->EditLauncherWinMethod();
    NewLauncherWin* w = NewLauncherWin::openInstance(*context);
    // The editor works on its own array, not on the window's, which is what lets Cancel leave the
    // window as it was.
    EXPECT_NE(w->LauncherItemArr(), lw->LauncherItemArr);
    select(w, {1});
    QTest::keyClick(w->AppListBox, Qt::Key_Backspace);
    select(w, {1});
    // Moves the selected App 2 to position 0, giving App 2 and App 0 before X is added.
    w->ReorderLauncherItemMethod(0);
    w->DropAppMethod(FolderItem(writeApp(QStringLiteral("x.desktop"), QStringLiteral("X"))));
    ASSERT_EQ(arrayNames(w), QStringList({"App 2", "App 0", "X"}));
    QTest::mouseClick(w->CancelButton, Qt::LeftButton);
    // The arrays compare item pointers, so after Cancel the window holds the very same item
    // objects it had before the edit.
    EXPECT_EQ(lw->LauncherItemArr->items(), stored);
    EXPECT_EQ(names(), QStringList({"App 0", "App 1", "App 2"}));
    EXPECT_EQ(count(), 3);
    // A click on the first icon opens the first item.
    const AppListClass& first = *stored[0];
    // GetIndexMethod maps a point inside the first item's cell back to its index, so the window's
    // layout still works after the cancelled edit.
    lw->LaunchItemMethod(lw->GetIndexMethod(first.Left() + 5, first.Top() + 5));
    EXPECT_EQ(desktop->launches, QStringList{first.AppPath});

    // OK saves the list and the window reloads it.
    lw->EditLauncherWinMethod();
    w = NewLauncherWin::openInstance(*context);
    select(w, {0});
    QTest::keyClick(w->AppListBox, Qt::Key_Backspace);
    QTest::mouseClick(w->OKButton, Qt::LeftButton);
    // After OK, the window shows the saved list it reloaded, and App 0 is gone from both the
    // window and the table.
    EXPECT_EQ(names(), QStringList({"App 1", "App 2"}));
    EXPECT_EQ(count(), 2);
}

TEST_F(EditorListTest, KeysLeaveTheListAndEscapeCancels) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{Qt::Key_Tab, {}}, {Qt::Key_Backtab, Qt::ShiftModifier}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        NewLauncherWin* w = editorWith({"a", "b", "c"});
        w->activateWindow();
        w->AppListBox->setFocus();
        // A current cell is set first, so the key is pressed from inside the list.
        w->AppListBox->setCurrentIndex(w->AppListBox->listModel()->index(0, 2));
        QTest::keyClick(w->AppListBox, c.key, c.modifiers);
        EXPECT_FALSE(w->AppListBox->hasFocus());
        EXPECT_NE(w->focusWidget(), w->AppListBox);
        w->close();
    }
    NewLauncherWin* w = editorWith({"a", "b"});
    w->AppListBox->setFocus();
    select(w, {0});
    QTest::keyClick(w->AppListBox, Qt::Key_Backspace);
    ASSERT_EQ(w->AppListBox->ListCount(), 1);
    // Escape closes the editor with the removal unsaved, as Cancel does.
    QTest::keyClick(w->AppListBox, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}
