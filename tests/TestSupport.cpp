/*
 * Builds, for each test, a LauncherApp over a temporary directory whose config and data folders
 * replace the process environment's. A RecordingDesktop and a FakeWindowSystem are moved into the
 * context, while the fixture keeps raw pointers to them. Helpers write scratch files, PNG icons
 * and desktop entries into that directory, reach the database through GlobalModule's shared
 * connection, and pump the Qt event loop until a condition holds. exec and scalar need
 * makeDatabase first; loadWindowWithFiles calls it itself. HeldPreparation blocks one item's
 * preparation call on a condition variable until it is released.
 */
#include "TestSupport.h"

#include "app/LauncherLoader.h"
#include "app/StartUpWiring.h"
#include "launcher/LauncherApp.h"
#include "launcher/LauncherWin.h"
#include "launcher/LauncherWinArr.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "shared/GlobalModule.h"
#include "store/LauncherDatabase.h"
#include "store/PrefClass.h"

#include <QApplication>
#include <QDir>
#include <QDragLeaveEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QSqlQuery>
#include <condition_variable>
#include <mutex>

void AppTest::SetUp() {
    dir = std::make_unique<QTemporaryDir>();
    // A failed ASSERT_TRUE returns from SetUp at once, so no context is built over a missing
    // directory.
    ASSERT_TRUE(dir->isValid());
    QDir().mkpath(configDir());
    Environment env = Environment::FromProcess();
    env.ConfigHome = configDir();
    env.DataDirs = QStringList{dir->filePath(QStringLiteral("data"))};
    env.DataHome = dir->filePath(QStringLiteral("home-data"));
    env.CurrentDesktops = {}; // whatever desktop runs the tests
    // The raw pointers are taken before the moves and stay valid only while context owns the
    // objects; TearDown nulls them when the context goes.
    auto recording = std::make_unique<RecordingDesktop>();
    desktop = recording.get();
    auto fake = std::make_unique<FakeWindowSystem>();
    windowSystem = fake.get();
    context = std::make_unique<LauncherApp>(env, std::move(recording), std::move(fake));
    WireStartUp(*context);
    // MyPref is replaced after wiring, so each test starts from default-constructed preferences
    // with only Language set.
    context->MyPref = std::make_unique<PrefClass>();
    context->MyPref->Language = QStringLiteral("english");
}

void AppTest::TearDown() {
    // A drag a test left unfinished leaves, while its target still exists: the application
    // keeps the target of a drag, and would hand a later test's drop to a window long gone.
    QWidget anyWidget;
    QDragLeaveEvent leave;
    QApplication::sendEvent(&anyWidget, &leave);
    // The context goes before the directory it writes into, and processEvents then runs events
    // posted during its destruction before the folder is removed.
    context.reset(); // its dialogs and windows with it
    desktop = nullptr;
    windowSystem = nullptr;
    QCoreApplication::processEvents();
    dir.reset();
}

QString AppTest::configDir() const {
    return dir->filePath(QStringLiteral("config"));
}

QString AppTest::launcherDir() const {
    return configDir() + QStringLiteral("/Vondrelaskit");
}

QString AppTest::applicationsDir() const {
    const QString path = dir->filePath(QStringLiteral("data/applications"));
    // mkpath runs on every call and does nothing when the folder already exists.
    QDir().mkpath(path);
    return path;
}

QString AppTest::scratch(const QString& name) const {
    return dir->filePath(name);
}

void AppTest::writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // An ASSERT here only ends this helper; the path is named in the failure message.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QString AppTest::writePng(const QString& path, int w, int h, QColor color) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(color);
    QDir().mkpath(QFileInfo(path).absolutePath());
    img.save(path, "PNG");
    return path;
}

QString AppTest::writeDesktopEntry(const QString& fileName, const QString& text) {
    const QString path = applicationsDir() + QLatin1Char('/') + fileName;
    writeFile(path, text.toUtf8());
    return path;
}

QString AppTest::writeApp(const QString& fileName, const QString& name, QColor color) {
    const QString icon = writePng(
        scratch(QStringLiteral("icons/") + fileName + QStringLiteral(".png")), 64, 64, color);
    // For example, writeApp("a.desktop", "A") writes a 64×64 PNG to scratch "icons/a.desktop.png"
    // and an entry with Name=A and Icon set to that path.
    return writeDesktopEntry(fileName, QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n"
                                                      "Exec=/bin/true\nIcon=%2\n")
                                           .arg(name, icon));
}

::testing::AssertionResult Succeeded(const DatabaseResult& result) {
    if (result)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "database error " << result.ErrorCode() << ": "
                                         << result.ErrorMessage().toStdString();
}

void AppTest::makeDatabase() {
    GlobalModule::MakeDBMethod(*context);
    // Fails the test when the database made no shared connection.
    ASSERT_NE(GlobalModule::DBConnectMethod(*context), nullptr);
}

void AppTest::exec(const QString& sql) {
    Database* db = GlobalModule::DBConnectMethod(*context);
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(Succeeded(db->SQLExecute(sql))) << sql.toStdString();
}

QVariant AppTest::scalar(const QString& sql) {
    Database* db = GlobalModule::DBConnectMethod(*context);
    if (!db)
        return {};
    auto rs = db->SQLSelect(sql);
    // Yields an invalid QVariant when there is no connection, the select fails or no row comes
    // back.
    if (!rs || rs->Eof())
        return {};
    const auto f = rs->IdxField(1);
    // IdxField(1) reads the first column; a null string gives an invalid QVariant, while an empty
    // non-null one stays a string.
    return f.StringValue().isNull() ? QVariant() : QVariant(f.StringValue());
}

bool AppTest::waitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // elapsed() counts milliseconds, so the bound is two minutes.
        if (clock.elapsed() > 120000)
            return false;
        // WaitForMoreEvents blocks for up to 50 ms when no events are queued, rather than
        // spinning.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

LauncherWin* AppTest::loadWindow(qint64 uid) {
    GlobalModule::LoadLauncherWinMethod(*context);
    // A place is stored only once the verdict on the file's pages has come: tests that move a
    // window at once let it come first.
    while (context->GlobalDB && !context->GlobalDB->DamageCheckDone())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    for (const auto& w : context->LauncherWinArr)
        if (w->LauncherWinUID() == uid)
            return w.get();
    // No window with that uid gives nullptr.
    return nullptr;
}

LauncherWin* AppTest::loadWindowWithFiles(const QStringList& names) {
    makeDatabase();
    LauncherWin* w = loadWindow(0);
    if (!w)
        return nullptr;
    for (const QString& name : names) {
        // Each file holds one byte, so it exists on disk before it is dropped.
        writeFile(scratch(name), "x");
        w->DropAppMethod(FolderItem(scratch(name)));
    }
    // Also nullptr when composition does not finish within waitUntil's bound.
    return waitForComposition(*w) ? w : nullptr;
}

bool AppTest::waitForComposition(const LauncherWin& w) {
    return waitUntil([&w] { return !w.CompositionPending(); });
}

void pressOnCell(LauncherWin& w, int index) {
    const int S = w.SpaceForIconSizeValue();
    const int columns = qMax(1, w.LimitWidthCount());
    const int rowPitch = w.AppNameTextSize() > 0 ? S + w.AppNameTextSize() - 2 : S;
    const int top = w.ViewTitleMenu() ? 25 : 0;
    // With S=64, four columns, a name text of 16 and the title menu shown, rowPitch is 78 and top
    // is 25; index 5 presses (96, 142), and -1 presses (288, 26).
    const QPoint at = index < 0 ? QPoint(columns * S + S / 2, top + 1)
                                : QPoint(index % columns * S + S / 2,
                                         top + index / columns * rowPitch + rowPitch / 2);
    w.Event_MouseDown(at.x(), at.y(), true);
    // EXPECT keeps the test running when the selection differs.
    EXPECT_EQ(w.CurrSelAppIndex(), index);
}

// Held through a shared_ptr, so the lambda from hold() can outlive the HeldPreparation.
struct HeldPreparation::State {
    std::mutex lock;
    std::condition_variable changed;
    bool released = false;
};

HeldPreparation::HeldPreparation(size_t item) : m_state(std::make_shared<State>()), m_item(item) {}

HeldPreparation::~HeldPreparation() {
    // Releasing here keeps any blocked preparation from waiting forever.
    release();
}

std::function<void(size_t)> HeldPreparation::hold() const {
    return [state = m_state, item = m_item](size_t i) {
        if (i != item)
            return;
        std::unique_lock lock(state->lock);
        // The predicate covers spurious wakeups and a release that came before the wait began.
        state->changed.wait(lock, [&state] { return state->released; });
    };
}

void HeldPreparation::release() {
    {
        const std::lock_guard lock(m_state->lock);
        // The flag is set under the lock, and the notify follows outside it.
        m_state->released = true;
    }
    m_state->changed.notify_all();
}

QRgb pixelAt(const QImage& image, int x, int y) {
    // Converting first makes pixel() return ARGB whatever the source format.
    return image.convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

// Quotes make empty and space-padded texts visible in failure output.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
