/*
 * Tests how launcher items and windows are loaded, composed and added, using the fixture's
 * database with window 0 "apple". Rows are written straight into LauncherList, and the tests then
 * check what the loaded window or the plain LauncherLoad results hold. Drops go through
 * DropAppMethod and are checked against both the window's item array and the stored rows. Database
 * failures are injected per SQL prefix to see which steps fail silently and which show a message.
 * The last test builds JPEGs with libjpeg to find where stored pictures stop being decoded.
 */
#include "LauncherTestSupport.h"
#include "TestSupport.h"

#include "app/LauncherLoader.h"
#include "launcher/LauncherLoad.h"
#include "launcher/LauncherWinArr.h"
#include "platform/Database.h"
#include "shared/GlobalModule.h"
#include "store/IconHelpers.h"
#include "store/LauncherDatabase.h"

#include <QBuffer>
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include <jpeglib.h>

// Fixture whose helpers write item rows directly and make files in the scratch folder, so each
// test sets up its exact rows before loading a window.
class LauncherItemsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        makeDatabase(); // window 0 "apple", no applications installed
    }
    // Writes one LauncherList row through the application's own connection. AppPath points into
    // the scratch folder, but no file is created there, so a loaded item's file does not exist
    // unless a test makes it. The same text goes into Icon and IconMask.
    void insertItem(int window, int uid, int seq, const QString& name, const QString& icon = {}) {
        DatabaseRecord rec;
        rec.IntegerColumn(QStringLiteral("LauncherWinUID"), window);
        rec.IntegerColumn(QStringLiteral("AppUID"), uid);
        rec.IntegerColumn(QStringLiteral("AppSEQ"), seq);
        rec.Column(QStringLiteral("AppName"), name);
        rec.Column(QStringLiteral("AppPath"), scratch(name));
        rec.Column(QStringLiteral("Icon"), icon);
        rec.Column(QStringLiteral("IconMask"), icon);
        ASSERT_TRUE(Succeeded(GlobalModule::DBConnectMethod(*context)->InsertRecord(
            QStringLiteral("LauncherList"), rec)));
    }
    // A 128-pixel red picture, stored as the first run stores icons.
    QString redIconText() {
        // An opaque 128 x 128 format, so the stored text decodes back to a picture of that size,
        // which the loading test checks.
        QImage red(128, 128, QImage::Format_RGB32);
        red.fill(Qt::red);
        return context->icons().StoredIconText(red);
    }
    // Writes one byte so the path exists when a drop checks for the file.
    QString file(const QString& name) {
        const QString path = scratch(name);
        writeFile(path, "x");
        return path;
    }
};

// Window 0 has sequences 5, 1 and 3, which must come back as Zebra (1), Mango (3), Apple (5). The
// window 1 row must be left out, so the size is 3.
TEST_F(LauncherItemsTest, LoadsInAscendingOrderWithNumbersAndPictures) {
    const QString text = redIconText();
    // Neither the names nor the item numbers sort like the sequence numbers.
    insertItem(0, 1, 5, QStringLiteral("Apple"), text);
    insertItem(0, 3, 1, QStringLiteral("Zebra"), text);
    insertItem(0, 2, 3, QStringLiteral("Mango"), QStringLiteral("not a picture"));
    insertItem(1, 4, 2, QStringLiteral("Other window"), text);
    LauncherWin* w = loadWindow(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->LauncherItemArr->size(), 3u);
    const auto& items = *w->LauncherItemArr;
    EXPECT_EQ(items[0]->AppName, QStringLiteral("Zebra"));
    EXPECT_EQ(items[1]->AppName, QStringLiteral("Mango"));
    EXPECT_EQ(items[2]->AppName, QStringLiteral("Apple"));
    EXPECT_EQ(items[0]->AppUID, 3);
    EXPECT_EQ(items[0]->AppSEQ, 1);
    EXPECT_EQ(items[0]->Icon.size(), QSize(128, 128));
    EXPECT_TRUE(items[1]->Icon.isNull()); // did not decode: drawn as a placeholder
    // A file that is gone still loads; the click checks it.
    EXPECT_FALSE(items[0]->f.Exists());
    EXPECT_EQ(items[0]->f.AbsolutePath(), scratch(QStringLiteral("Zebra")));
}

// The expected opacities follow 1 minus TransparentValue / 100: 50 gives 0.5, 20 gives 0.8, and 0
// or NULL gives 1.0.
TEST_F(LauncherItemsTest, LoaderGivesTheWindowItsRowsPlaceWidthAndTransparency) {
    // The default row (Left 10, Top 40, Width 640, no transparency) and rows of our own.
    exec(QStringLiteral(
        "Insert Into LauncherWinList(LauncherWinUID, LauncherWinName, Width, Left, Top, "
        "IconSize, ViewName, ViewTitleMenu, ViewBackPanel, TitleTextSize, TransparentValue, "
        "WinColor) Values (1, 'b', 100, 200, 300, 48, 1, 0, 1, 12, 50, 0), "
        "(2, 'c', 99999, 30, 60, 48, 1, 0, 1, 12, 20, 0), "
        "(3, 'd', 350, 5, 7, 48, 1, 0, 1, 12, 0, 0)"));
    // One item per window, uids 0 to 3, so no window is loaded empty.
    for (int uid = 0; uid <= 3; ++uid)
        insertItem(uid, 10 + uid, 1, QStringLiteral("item%1").arg(uid));
    GlobalModule::LoadLauncherWinMethod(*context);
    const struct {
        int uid;
        QPoint place;
        int width;
        double opacity;
    } cases[] = {
        {0, {10, 40}, 640, 1.0},   // a NULL transparency reads as 0
        {1, {200, 300}, 140, 0.5}, // narrower than two cells: two cells
        {2, {30, 60}, 140, 0.8},   // wider than the screen: two cells
        {3, {5, 7}, 350, 1.0},
    };
    ASSERT_EQ(context->LauncherWinArr.size(), 4u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uid);
        // Indexing by uid relies on the windows being held in ascending LauncherWinUID order.
        const LauncherWin* w = context->LauncherWinArr[size_t(c.uid)].get();
        EXPECT_EQ(w->LauncherWinUID(), c.uid);
        EXPECT_EQ(w->pos(), c.place);
        EXPECT_EQ(w->width(), c.width);
        EXPECT_NEAR(w->windowOpacity(), c.opacity, 0.01);
    }
}

// Both flags are stored as 0, yet the loaded empty window reports them on, and the stored row
// keeps its 0.
TEST_F(LauncherItemsTest, EmptyWindowShowsItsBandAndPanelWhateverItsFlags) {
    exec(QStringLiteral("Update LauncherWinList set ViewTitleMenu=0, ViewBackPanel=0"));
    LauncherWin* w = loadWindow(0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->ViewTitleMenu());
    EXPECT_TRUE(w->ViewBackPanel());
    EXPECT_EQ(scalar(QStringLiteral("Select ViewTitleMenu from LauncherWinList")).toInt(), 0);
    EXPECT_EQ(w->Height(), 70 + 25);
}

// Window 1 is set up with both flags off and one item, so its composition does not depend on the
// forced empty-window flags.
TEST_F(LauncherItemsTest, EachLoadedWindowIsComposedOnceAndAnAddedItemByItself) {
    exec(QStringLiteral(
        "Insert Into LauncherWinList(LauncherWinUID, LauncherWinName, Width, Left, Top, "
        "IconSize, ViewName, ViewTitleMenu, ViewBackPanel, TitleTextSize, TransparentValue, "
        "WinColor) Values (1, 'b', 328, 200, 300, 64, 0, 0, 0, 12, 0, 0)"));
    insertItem(1, 1, 1, QStringLiteral("item"), redIconText());
    std::map<const LauncherWin*, int> compositions;
    // Connecting on launcherWinAdded, before the load, counts every composed signal from each
    // window's creation onward.
    QObject::connect(context.get(), &LauncherApp::launcherWinAdded, [&](LauncherWin* w) {
        QObject::connect(w, &LauncherWin::composed, [&compositions, w] { ++compositions[w]; });
    });
    // The settings given before the items (an empty window's forced flags too) are in the
    // composition the loading makes: nothing is left to compose after it.
    GlobalModule::LoadLauncherWinMethod(*context);
    ASSERT_EQ(context->LauncherWinArr.size(), 2u);
    for (const auto& w : context->LauncherWinArr)
        EXPECT_FALSE(w->CompositionPending());
    // Lets any queued composition run. After this, each window must still have exactly one
    // composition from the load.
    QCoreApplication::processEvents();
    for (const auto& w : context->LauncherWinArr) {
        SCOPED_TRACE(w->LauncherWinUID());
        EXPECT_EQ(compositions[w.get()], 1);
        EXPECT_FALSE(w->pic().isNull());
    }
    // An item added through the window's model is composed at the next turn, once.
    LauncherWin* w = context->LauncherWinArr[0].get();
    const int height = w->Height();
    // The drop only marks the window pending; the count stays 1 until the event loop composes it.
    w->DropAppMethod(FolderItem(file(QStringLiteral("a.txt"))));
    EXPECT_TRUE(w->CompositionPending());
    EXPECT_EQ(compositions[w], 1);
    ASSERT_TRUE(waitForComposition(*w));
    EXPECT_EQ(compositions[w], 2);
    EXPECT_EQ(w->Height(), height); // the empty window's one row now holds the item
    EXPECT_EQ(w->LauncherItemArr->front()->Top(), 25);
}

// LauncherLoad::Load takes a list of window settings and returns one result per entry, in the same
// order, without creating any LauncherWin.
TEST_F(LauncherItemsTest, TheLoadingGoesFromPlainSettingsToPlainResultsWithoutAWindow) {
    const QString text = redIconText();
    insertItem(0, 1, 2, QStringLiteral("Second"), text);
    insertItem(0, 2, 1, QStringLiteral("First"), text);
    LauncherComposition::Input compose;
    compose.width = 328;
    compose.viewTitleMenu = false;
    compose.viewBackPanel = false;
    compose.name = QStringLiteral("apple");
    // Several windows, so that each is read on a connection of its own; window 7 has no rows.
    const std::vector<LauncherLoad::Settings> settings{{0, compose}, {7, compose}};
    // Window 0's rows have sequences 2 and 1, so "First" must come first.
    const auto results = LauncherLoad::Load(settings, *GlobalModule::DBConnectMethod(*context));
    ASSERT_EQ(results.size(), 2u);
    const LauncherLoad::Result& full = results[0];
    ASSERT_TRUE(full.ok);
    ASSERT_EQ(full.items.size(), 2u);
    EXPECT_EQ(full.items[0]->AppName, QStringLiteral("First"));
    EXPECT_EQ(full.items[1]->AppName, QStringLiteral("Second"));
    for (const auto& item : full.items)
        EXPECT_TRUE(full.fitted.count(item.get()) == 1 && full.fitted.at(item.get()).ok);
    EXPECT_FALSE(full.out.pic.isNull());
    EXPECT_EQ(full.out.itemPositions.size(), 2u);
    EXPECT_FALSE(full.out.titleLaidOut);
    // The empty one is composed with its title band, as its window will show it.
    ASSERT_TRUE(results[1].ok);
    EXPECT_TRUE(results[1].items.empty());
    EXPECT_TRUE(results[1].out.titleLaidOut);
    EXPECT_TRUE(context->LauncherWinArr.empty());

    // Rows that cannot be read give the engine's message, and no items.
    exec(QStringLiteral("Alter Table LauncherList Rename To Gone"));
    const auto failed =
        LauncherLoad::Load({{0, compose}}, *GlobalModule::DBConnectMethod(*context));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_FALSE(failed[0].ok);
    EXPECT_TRUE(failed[0].error.contains(QLatin1String("no such table")))
        << failed[0].error.toStdString();
}

// New numbers are the maximum over the whole table plus one, not per window. On an empty table the
// first drop gets 1 and 1. After window 1's row with 57 and 57, the next drop in window 0 gets 58
// and 58.
TEST_F(LauncherItemsTest, NumbersCountOverTheWholeTable) {
    LauncherWin* w = loadWindow(0);
    ASSERT_NE(w, nullptr);
    w->DropAppMethod(FolderItem(file(QStringLiteral("a.txt"))));
    EXPECT_EQ(scalar(QStringLiteral("Select AppUID from LauncherList")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("Select AppSEQ from LauncherList")).toInt(), 1);
    insertItem(1, 57, 57, QStringLiteral("B's item"));
    w->DropAppMethod(FolderItem(file(QStringLiteral("b.txt"))));
    // back() is the drop just made, because drops append to the window's array.
    const auto& last = w->LauncherItemArr->back();
    EXPECT_EQ(last->AppUID, 58);
    EXPECT_EQ(last->AppSEQ, 58);
    EXPECT_EQ(scalar(QStringLiteral(
                         "Select count(*) from LauncherList where LauncherWinUID=0 and AppUID=58"))
                  .toInt(),
              1);
}

// The name mixes spaces, '#', single quotes and Hangul, to show that path and name reach the table
// unchanged.
TEST_F(LauncherItemsTest, DroppedPathIsStoredExactlyWithItsIcon) {
    LauncherWin* w = loadWindow(0);
    const QString path = file(QStringLiteral("My File #1 'quoted' 한글.txt"));
    w->DropAppMethod(FolderItem(path));
    ASSERT_EQ(w->LauncherItemArr->size(), 1u);
    const auto& item = w->LauncherItemArr->front();
    EXPECT_EQ(item->AppPath, path);
    EXPECT_EQ(item->NewOldValue, ItemOrigin::Dropped);
    EXPECT_FALSE(item->Icon.isNull());
    EXPECT_EQ(scalar(QStringLiteral("Select AppPath from LauncherList")).toString(), path);
    EXPECT_EQ(scalar(QStringLiteral("Select AppName from LauncherList")).toString(),
              QStringLiteral("My File #1 'quoted' 한글.txt"));
    // The stored icon text decodes to a 128-pixel picture, the same size the first run stores.
    const QImage stored = GlobalModule::PictureFromStoredIconText(
        scalar(QStringLiteral("Select Icon from LauncherList")).toString());
    EXPECT_EQ(stored.size(), QSize(128, 128));
    // The same file again is a second item.
    w->DropAppMethod(FolderItem(path));
    EXPECT_EQ(w->LauncherItemArr->size(), 2u);
    EXPECT_TRUE(desktop->messages.isEmpty());
}

// A missing file and a failed MAX(AppSEQ) query both add nothing and show no message. Only a
// failed INSERT shows "<name> add error~!".
TEST_F(LauncherItemsTest, DropFailuresAreSilentExceptTheInsert) {
    LauncherWin* w = loadWindow(0);
    w->DropAppMethod(FolderItem(scratch(QStringLiteral("missing.txt"))));
    EXPECT_TRUE(w->LauncherItemArr->empty());
    context->setDatabaseFailures(
        [](const QString& sql) { return sql.startsWith(QLatin1String("Select MAX(AppSEQ)")); });
    w->DropAppMethod(FolderItem(file(QStringLiteral("a.txt"))));
    EXPECT_TRUE(w->LauncherItemArr->empty());
    EXPECT_TRUE(desktop->messages.isEmpty());
    context->setDatabaseFailures(
        [](const QString& sql) { return sql.startsWith(QLatin1String("INSERT")); });
    w->DropAppMethod(FolderItem(file(QStringLiteral("b.txt"))));
    EXPECT_EQ(desktop->messages, QStringList{QStringLiteral("b.txt add error~!")});
    // The window holds only what is stored.
    EXPECT_TRUE(w->LauncherItemArr->empty());
}

// The refused insert must not reserve a number. The two later drops get distinct AppUIDs, and
// removal deletes by AppUID, so only the pressed item's row goes.
TEST_F(LauncherItemsTest, AFailedInsertCostsNoLaterItemItsRow) {
    LauncherWin* w = loadWindow(0);
    // Another program holds the write lock for the first drop only.
    context->setDatabaseFailures([](const QString& sql) {
        return sql.startsWith(QLatin1String("INSERT")) ? 5 /* SQLITE_BUSY */ : 0;
    });
    w->DropAppMethod(FolderItem(file(QStringLiteral("refused.txt"))));
    context->setDatabaseFailures({});
    EXPECT_EQ(desktop->messages, QStringList{QStringLiteral("refused.txt add error~!")});
    w->DropAppMethod(FolderItem(file(QStringLiteral("kept.txt"))));
    w->DropAppMethod(FolderItem(file(QStringLiteral("other.txt"))));
    ASSERT_EQ(w->LauncherItemArr->size(), 2u);
    EXPECT_EQ((*w->LauncherItemArr)[0]->AppName, QStringLiteral("kept.txt"));
    const qint64 keptUid = (*w->LauncherItemArr)[0]->AppUID;
    EXPECT_NE(keptUid, (*w->LauncherItemArr)[1]->AppUID);
    // Removing the first item deletes its own row and no other.
    pressOnCell(*w, 0);
    w->RemoveItemMethod();
    EXPECT_EQ(scalar(QStringLiteral("Select count(*) from LauncherList")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("Select AppName from LauncherList")).toString(),
              QStringLiteral("other.txt"));
    EXPECT_EQ(
        scalar(QStringLiteral("Select count(*) from LauncherList where AppUID=%1").arg(keptUid))
            .toInt(),
        0);
    ASSERT_EQ(w->LauncherItemArr->size(), 1u);
    EXPECT_EQ(w->LauncherItemArr->front()->AppName, QStringLiteral("other.txt"));
    EXPECT_EQ(scalar(QStringLiteral("Select AppUID from LauncherList")).toLongLong(),
              w->LauncherItemArr->front()->AppUID);
}

namespace {
// A JPEG of one colour, as a tool writes it, made a row at a time: large sizes cost little.
QByteArray flatJpeg(int width, int height, QColor color) {
    // libjpeg's standard error manager must be attached before jpeg_create_compress.
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // With a null buffer, jpeg_mem_dest allocates the output itself and updates out and size as it
    // grows. The buffer is released with std::free below.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    // The colour space and component count must be set before jpeg_set_defaults, which reads them
    // to choose its defaults.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    // One RGB row of width * 3 bytes is reused for every scanline. Memory stays small however tall
    // the picture is, for example 8193 rows still use one 24 KB row at width 8192.
    std::vector<unsigned char> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), {uchar(color.red()), uchar(color.green()), uchar(color.blue())});
    JSAMPROW rows[] = {row.data()};
    while (info.next_scanline < info.image_height)
        jpeg_write_scanlines(&info, rows, 1);
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The bytes are copied into the QByteArray before the libjpeg buffer is freed.
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}
} // namespace

TEST_F(LauncherItemsTest, AStoredPicturePastTheBoundIsABrokenIcon) {
    // A 30000 x 30000 picture's header (another tool's, or a damaged row): never decoded.
    QByteArray huge = flatJpeg(16, 16, Qt::red);
    // Finds the SOF0 marker, which always follows the SOI marker, so its index is above 0.
    const qsizetype sof = huge.indexOf(QByteArray("\xff\xc0", 2));
    ASSERT_GT(sof, 0);
    // In SOF0, the marker is followed by a two-byte length and a one-byte precision, so offset 5
    // starts the two-byte height and then the two-byte width. These four bytes rewrite both.
    huge.replace(sof + 5, 4, QByteArray("\x75\x30\x75\x30", 4));
    const QColor teal(0, 128, 128);
    const struct {
        const char* name;
        QByteArray jpeg;
        bool decoded;
    } cases[] = {
        {"far past the bound", huge, false},
        {"at the bound", flatJpeg(8192, 8192, teal), true},
        {"one row past it", flatJpeg(8192, 8193, teal), false},
        {"an icon", flatJpeg(128, 128, teal), true},
    };
    // Each JPEG is stored as Base64 text in Icon, with uid and sequence i + 1, so the items load
    // in case order.
    for (size_t i = 0; i < std::size(cases); ++i)
        insertItem(0, int(i) + 1, int(i) + 1, QString::fromLatin1(cases[i].name),
                   QString::fromLatin1(cases[i].jpeg.toBase64()));
    LauncherWin* w = loadWindow(0);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->LauncherItemArr->size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const StoredPicture& icon = (*w->LauncherItemArr)[i]->Icon;
        EXPECT_EQ(icon.isNull(), !cases[i].decoded);
        if (cases[i].decoded) {
            // JPEG is lossy, so the centre pixel of each decoded case is compared to teal within 4
            // per channel.
            const QImage drawn = icon.pictureAtLeast(QSize(128, 128));
            ASSERT_FALSE(drawn.isNull());
            const QRgb p = drawn.pixel(drawn.width() / 2, drawn.height() / 2);
            EXPECT_NEAR(qRed(p), 0, 4);
            EXPECT_NEAR(qGreen(p), 128, 4);
            EXPECT_NEAR(qBlue(p), 128, 4);
        }
    }
    // Undecoded icons still leave the window composed, with no message.
    EXPECT_FALSE(w->pic().isNull());
    EXPECT_TRUE(desktop->messages.isEmpty());
}
