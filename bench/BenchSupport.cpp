/*
 * Builds the scratch setting each benchmark runs in and the data it feeds the launcher. A
 * BenchEnvironment points a launcher context at folders inside its own temporary directory, wired
 * as start-up wires it, with a recording desktop the benchmarks can inspect. PhotoIcon draws a
 * seeded 128-pixel icon. WriteApps and WritePhotoApps turn such icons into application entries on
 * disk. StoredIconTextOf and StoredMaskTextOf give an icon's stored texts, which FillWindows
 * writes straight into the database as window and item rows.
 */
#include "BenchSupport.h"

#include "app/StartUpWiring.h"
#include "launcher/LauncherApp.h"
#include "platform/Database.h"
#include "platform/Environment.h"
#include "shared/GlobalModule.h"
#include "store/IconHelpers.h"
#include "store/PrefClass.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <cmath>
#include <vector>

// Every folder the environment names lies under m_dir, so each instance sees only its own
// configuration and data.
BenchEnvironment::BenchEnvironment() {
    QDir().mkpath(path(QStringLiteral("config")));
    Environment env = Environment::FromProcess();
    env.ConfigHome = path(QStringLiteral("config"));
    env.DataDirs = QStringList{path(QStringLiteral("data"))};
    env.DataHome = path(QStringLiteral("home-data"));
    // The raw pointer is taken before ownership moves into the context, so it stays valid only
    // while context lives.
    auto recording = std::make_unique<RecordingDesktop>();
    desktop = recording.get();
    context = std::make_unique<LauncherApp>(env, std::move(recording));
    WireStartUp(*context);
    context->MyPref = std::make_unique<PrefClass>();
    context->MyPref->Language = QStringLiteral("english");
}

BenchEnvironment::~BenchEnvironment() = default;

void BenchEnvironment::writeApps(int n) {
    WritePhotoApps(path(QStringLiteral("data/applications")), path(QStringLiteral("icons")), n);
}

QImage PhotoIcon(int seed) {
    // The generator depends only on the seed, so a seed always yields the same picture; seed 0
    // gives generator seed 1.
    QRandomGenerator rng(quint32(seed) * 2654435761u + 1u);
    const int n = 128;
    // The picture: two smooth gradients crossed, a wavy texture and per-pixel noise.
    QImage photo(n, n, QImage::Format_ARGB32);
    // h2 lies 60 to 240 degrees past h1, wrapped by fmod: h1 = 300 with offset 100 gives 460, then
    // 100.
    const double h1 = rng.bounded(360.0), h2 = std::fmod(h1 + 60 + rng.bounded(180.0), 360.0);
    const QColor a = QColor::fromHsvF(h1 / 360, 0.6, 0.9), b = QColor::fromHsvF(h2 / 360, 0.8, 0.5);
    const double fx = 0.05 + rng.bounded(0.15), fy = 0.05 + rng.bounded(0.15);
    const double cx = rng.bounded(double(n)), cy = rng.bounded(double(n));
    for (int y = 0; y < n; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < n; ++x) {
            const double t = (x + y) / (2.0 * n);
            // r can exceed 1 when the centre sits near a corner (up to about 1.41), which is why k
            // is clamped below.
            const double r = std::hypot(x - cx, y - cy) / n;
            const double wave = 0.5 + 0.5 * std::sin(x * fx + std::sin(y * fy) * 3.0);
            // Example: at (0,0) with the centre at (64,64), t = 0 and r ≈ 0.71, so k runs from
            // 0.21 to 0.36 as the wave goes from 0 to 1.
            const double k = qBound(0.0, 0.55 * t + 0.3 * r + 0.15 * wave, 1.0);
            // bounded(41) gives 0 to 40, so noise is -20 to 20, added alike to all three channels
            // as a brightness jitter.
            const int noise = int(rng.bounded(41)) - 20;
            const auto mix = [&](int ca, int cb) {
                return qBound(0, int(ca * (1 - k) + cb * k) + noise, 255);
            };
            line[x] =
                qRgb(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
        }
    }
    // The shape: a rounded tile with a highlight, over a soft shadow.
    QImage icon(n, n, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    // Six rects at alpha 10, each a little larger (i = 6: 114 pixels at (7,11); i = 1: 109 at
    // (9.5,13.5)), stack to alpha 60 in the middle and fade at the edge; the 14 against the tile's
    // 6 drops the shadow below it.
    for (int i = 6; i > 0; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 10));
        p.drawRoundedRect(QRectF(10 - i * 0.5, 14 - i * 0.5, 108 + i, 108 + i), 22, 22);
    }
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 6, 112, 112), 22, 22);
    // The clip keeps the photo and the highlight inside the rounded corners, leaving the rest
    // transparent.
    p.setClipPath(tile);
    p.drawImage(0, 0, photo);
    QLinearGradient shine(0, 6, 0, 70);
    shine.setColorAt(0, QColor(255, 255, 255, 90));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(8, 6, 112, 64), shine);
    p.end();
    return icon.convertToFormat(QImage::Format_ARGB32);
}

void WriteApps(const QString& folder, int n, const std::function<QString(int)>& iconOf) {
    QDir().mkpath(folder);
    for (int i = 0; i < n; ++i) {
        // Four zero-padded digits: i = 7 gives app0007.desktop.
        QFile f(folder + QStringLiteral("/app%1.desktop").arg(i, 4, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Application %1\n"
                               "Exec=/bin/true\nIcon=%2\n")
                    .arg(i)
                    .arg(iconOf(i))
                    .toUtf8());
    }
}

void WritePhotoApps(const QString& folder, const QString& iconFolder, int n) {
    QDir().mkpath(iconFolder);
    // Capturing iconFolder by reference holds because WriteApps calls iconOf only during this
    // call.
    WriteApps(folder, n, [&iconFolder](int i) {
        const QString iconPath = iconFolder + QStringLiteral("/icon%1.png").arg(i);
        PhotoIcon(i).save(iconPath);
        return iconPath;
    });
}

QString StoredIconTextOf(const QImage& argbIcon) {
    // As GetIconImageMethod copies an icon: onto a plain white 32-bit picture.
    QImage r(argbIcon.size(), QImage::Format_RGB32);
    r.fill(Qt::white);
    QPainter p(&r);
    p.drawImage(0, 0, argbIcon);
    p.end();
    return GlobalModule::StoredIconText(r);
}

QString StoredMaskTextOf(const QImage& argbIcon) {
    QImage mask(argbIcon.size(), QImage::Format_RGB32);
    const QImage a = argbIcon.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // The mask inverts alpha: opaque gives black, fully transparent gives white, alpha 128
            // gives 127.
            const int g = 255 - qAlpha(a.pixel(x, y));
            mask.setPixel(x, y, qRgb(g, g, g));
        }
    return GlobalModule::StoredIconText(mask);
}

bool FillWindows(Database& db, int windows, int items, int iconSize, int width) {
    // 64 different icons, reused in turn: each item still holds its own stored text.
    std::vector<std::pair<QString, QString>> texts;
    // Seeds 1000 to 1063, each encoded only once, however many items there are.
    for (int i = 0; i < 64; ++i) {
        const QImage icon = PhotoIcon(1000 + i);
        texts.emplace_back(StoredIconTextOf(icon), StoredMaskTextOf(icon));
    }
    // Because of the && chain, once any step fails no further insert is tried and the commit is
    // skipped.
    bool written = db.SQLExecute(QStringLiteral("Delete From LauncherWinList")) &&
                   db.SQLExecute(QStringLiteral("Delete From LauncherList"));
    // uid runs on across windows, so AppUID is unique in the table; the first item takes texts[1].
    int uid = 1;
    for (int w = 0; w < windows; ++w) {
        DatabaseRecord win;
        win.IntegerColumn(QStringLiteral("LauncherWinUID"), w);
        win.Column(QStringLiteral("LauncherWinName"), QStringLiteral("window %1").arg(w));
        win.IntegerColumn(QStringLiteral("Width"), width);
        win.IntegerColumn(QStringLiteral("Left"), 10 + 20 * w);
        win.IntegerColumn(QStringLiteral("Top"), 40 + 20 * w);
        win.IntegerColumn(QStringLiteral("IconSize"), iconSize);
        win.BooleanColumn(QStringLiteral("ViewName"), true);
        win.BooleanColumn(QStringLiteral("ViewTitleMenu"), true);
        win.BooleanColumn(QStringLiteral("ViewBackPanel"), true);
        win.IntegerColumn(QStringLiteral("TitleTextSize"), 12);
        win.IntegerColumn(QStringLiteral("WinColor"), 0x3366CC);
        win.IntegerColumn(QStringLiteral("TransparentValue"), 0);
        written = written && db.InsertRecord(QStringLiteral("LauncherWinList"), win);
        for (int i = 0; i < items; ++i, ++uid) {
            const auto& text = texts[size_t(uid) % texts.size()];
            DatabaseRecord rec;
            rec.IntegerColumn(QStringLiteral("LauncherWinUID"), w);
            rec.IntegerColumn(QStringLiteral("AppUID"), uid);
            rec.IntegerColumn(QStringLiteral("AppSEQ"), uid);
            rec.Column(QStringLiteral("AppName"), QStringLiteral("Application %1").arg(i));
            rec.Column(QStringLiteral("AppPath"), QStringLiteral("/usr/bin/true"));
            rec.Column(QStringLiteral("Icon"), text.first);
            rec.Column(QStringLiteral("IconMask"), text.second);
            written = written && db.InsertRecord(QStringLiteral("LauncherList"), rec);
        }
    }
    // Rows become lasting only through this commit.
    return written && db.Commit();
}
