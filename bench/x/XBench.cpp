// The real path on a real X server. Starts its own Xvfb (and a listening client, so that keys
// pressed through XTEST are tracked), then measures, beside plank in the same run:
//  - exec -> first window mapped (xwatch), for the first-run default window of 25
//    applications, 10 windows x 100 items and 1 window x 5,000 items, with Super+Alt held;
//  - resident memory (RSS, PSS) once settled, also after a first start that makes the
//    database from 100 applications and after a second start of that database;
//  - key press -> all 20 windows mapped (each press the first after the watcher's rest) and
//    release -> all unmapped (90th percentile);
//  - CPU and wake-ups while idle for 30 s with 20 windows;
//  - the watcher's tick in this process against the server, and the round trip it no
//    longer makes.
// Each figure is printed beside its target at the end. Skips with a message when Xvfb or
// plank is missing.

#include "../BenchSupport.h"

#include "launcher/CheckVisibleTimerWin.h"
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
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 7;

QTemporaryDir* scratch = nullptr;
QString display;
bool plankPresent = false;
bool keysTracked = false; // a listening client (xev) runs: keys pressed through XTEST count
// The launcher measured: the one built beside this, or another build of it, to compare the
// two in one session.
QString launcherExe = QStringLiteral(VONDRELASKIT_EXE);

QString scratchPath(const QString& name) {
    return scratch->filePath(name);
}

struct Row {
    QString what, ours, plank, target, verdict;
};
std::vector<Row> table;

QString ms(double v) {
    return v < 0 ? QStringLiteral("-") : QString::number(v, 'f', 1) + QStringLiteral(" ms");
}
QString mib(long kib) {
    return kib <= 0 ? QStringLiteral("-")
                    : QString::number(kib / 1024.0, 'f', 1) + QStringLiteral(" MiB");
}
QString verdict(bool ok) {
    return ok ? QStringLiteral("met") : QStringLiteral("NOT met");
}

double median(std::vector<double> v) {
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One way to start a program: its command and environment.
struct Scenario {
    QString name;
    QStringList command;
    QProcessEnvironment env;
    bool holdKeys = false; // Super+Alt held from before the exec
    int windows = 1;       // maps to wait for
};

struct Started {
    double firstMapMs = -1;
    double allMappedMs = -1;
    long pid = 0;
    long rssKiB = 0;
    long pssKiB = 0;
};

long smapsKiB(long pid, const char* field) {
    QFile f(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(strlen(field))).trimmed().split(' ').first().toLong();
    return 0;
}

// utime + stime, in clock ticks.
long cpuTicks(long pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLong() + fields[12].toLong() : -1;
}

// Times a thread was woken (switched in after waiting or preempted), by thread id.
std::map<QString, long> wakeUpsByThread(long pid) {
    std::map<QString, long> out;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& t : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks + QLatin1Char('/') + t + QStringLiteral("/status"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        long n = 0;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") ||
                line.startsWith("nonvoluntary_ctxt_switches:"))
                n += line.mid(line.indexOf(':') + 1).trimmed().toLong();
        out[t] = n;
    }
    return out;
}

// The wake-ups between two readings: of the main thread, of every thread that lived through
// both, and how many threads ended meanwhile (an idle pool thread ends after 30 s; what it
// counted goes with it).
struct WakeUps {
    long main = -1, all = -1, ended = 0;
};
WakeUps wakeUpsBetween(long pid, const std::map<QString, long>& before,
                       const std::map<QString, long>& after) {
    WakeUps w;
    if (before.empty() || after.empty())
        return w;
    w.all = 0;
    for (const auto& [thread, n] : before) {
        const auto it = after.find(thread);
        if (it == after.end()) {
            ++w.ended;
            continue;
        }
        w.all += it->second - n;
        if (thread == QString::number(pid))
            w.main = it->second - n;
    }
    return w;
}

void stop(long pid) {
    if (pid <= 0)
        return;
    ::kill(pid_t(pid), SIGTERM);
    for (int i = 0; i < 300; ++i) { // we are the subreaper of what xwatch started
        if (::waitpid(pid_t(pid), nullptr, WNOHANG) == pid || errno == ECHILD)
            return;
        QThread::msleep(10);
    }
    ::kill(pid_t(pid), SIGKILL);
    ::waitpid(pid_t(pid), nullptr, 0);
}

// Starts the scenario under xwatch; the program keeps running when keep is set.
Started start(const Scenario& s, bool keep = false) {
    Started r;
    QProcessEnvironment env = s.env;
    // A lock folder of its own each time: one running copy per user is the rule.
    const QString runtime =
        scratchPath(QStringLiteral("run-%1").arg(QRandomGenerator::global()->generate()));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    QProcess xw;
    xw.setProcessEnvironment(env);
    QStringList args{QStringLiteral("start"), QStringLiteral("-t"), QStringLiteral("20000"),
                     QStringLiteral("-e"), QString::number(s.windows)};
    if (s.holdKeys)
        args << QStringLiteral("-k");
    args << QStringLiteral("--") << s.command;
    xw.setStandardErrorFile(QProcess::nullDevice());
    xw.start(QStringLiteral(XWATCH_EXE), args);
    xw.waitForFinished(40000);
    const QString out = QString::fromLocal8Bit(xw.readAllStandardOutput());
    const auto number = [&](const char* key) {
        const QRegularExpression re(QString::fromLatin1(key) + QStringLiteral("=(-?[0-9.]+)"));
        const auto m = re.match(out);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    r.pid = long(number("pid"));
    r.firstMapMs = number("map_ms");
    r.allMappedMs = number("mapN_ms");
    r.rssKiB = smapsKiB(r.pid, "Rss:");
    r.pssKiB = smapsKiB(r.pid, "Pss:");
    if (!keep)
        stop(r.pid);
    return r;
}

QProcessEnvironment baseEnv() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return env;
}

// A launcher set-up of its own: preferences (English, Super+Alt), and what `prepare` makes
// (applications, a database) with the set-up's folders in place.
Scenario launcherAt(const QString& name, int windows,
                    const std::function<void(LauncherApp& context, const QString& home)>& prepare) {
    const QString home = scratchPath(name);
    const QString config = home + QStringLiteral("/config");
    const QString data = home + QStringLiteral("/data");
    QDir().mkpath(config);
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    qputenv("XDG_DATA_DIRS", data.toLocal8Bit());
    // The launcher started later takes the folders from its environment; this process from
    // its environment object.
    {
        LauncherApp context(Environment::FromProcess(), std::make_unique<RecordingDesktop>());
        context.MyPref = std::make_unique<PrefClass>();
        context.MyPref->Language = QStringLiteral("english");
        context.MyPref->SavePrefMethod(context.environment());
        prepare(context, home);
    }

    Scenario s;
    s.name = name;
    s.command = {launcherExe};
    s.env = baseEnv();
    s.env.insert(QStringLiteral("HOME"), home);
    s.env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    s.env.insert(QStringLiteral("XDG_DATA_DIRS"), data);
    s.holdKeys = true;
    s.windows = qMax(1, windows);
    return s;
}

// A set-up with its database made: the default window a first start makes from 25
// applications (windows < 0), or `windows` windows of `items` items.
Scenario launcherScenario(const QString& name, int windows, int items, int iconSize = 48,
                          int width = 640) {
    return launcherAt(name, windows, [&](LauncherApp& context, const QString& home) {
        if (windows < 0)
            WritePhotoApps(home + QStringLiteral("/data/applications"),
                           home + QStringLiteral("/icons"), 25);
        GlobalModule::MakeDBMethod(context);
        if (windows >= 0 &&
            !FillWindows(*GlobalModule::DBConnectMethod(context), windows, items, iconSize, width))
            qWarning("%s: the windows could not be stored", qPrintable(name));
    });
}

// A first start: `apps` applications and no database, which the launcher makes from them.
Scenario firstStartScenario(const QString& name, int apps) {
    return launcherAt(name, 1, [&](LauncherApp&, const QString& home) {
        WritePhotoApps(home + QStringLiteral("/data/applications"), home + QStringLiteral("/icons"),
                       apps);
    });
}

// Removes a set-up's database, so that its next start is a first start again.
void removeDatabase(const Scenario& s) {
    const QString file = s.env.value(QStringLiteral("XDG_CONFIG_HOME")) +
                         QStringLiteral("/Vondrelaskit/VondrelaskitDB.rdb");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(file + QLatin1String(suffix));
}

// plank with the same 25 applications and three of the system's: 28 launchers.
Scenario plankScenario() {
    const QString home = scratchPath(QStringLiteral("plank"));
    const QString apps = scratchPath(QStringLiteral("first-run/data/applications"));
    const QString launchers = home + QStringLiteral("/.config/plank/dock1/launchers");
    QDir().mkpath(launchers);
    QStringList entries;
    for (const QString& f : QDir(apps).entryList({QStringLiteral("*.desktop")}, QDir::Files))
        entries << apps + QLatin1Char('/') + f;
    for (const char* f : {"debian-xterm.desktop", "debian-uxterm.desktop", "vim.desktop"})
        entries << QStringLiteral("/usr/share/applications/") + QLatin1String(f);
    for (int i = 0; i < entries.size(); ++i) {
        QFile item(launchers + QStringLiteral("/item%1.dockitem").arg(i, 2, 10, QLatin1Char('0')));
        item.open(QIODevice::WriteOnly);
        item.write("[PlankDockItemPreferences]\nLauncher=file://" + entries[i].toUtf8() + "\n");
    }
    Scenario s;
    s.name = QStringLiteral("plank");
    s.command = {QStringLiteral("plank")};
    s.env = baseEnv();
    s.env.insert(QStringLiteral("HOME"), home);
    s.env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    s.env.insert(QStringLiteral("XDG_DATA_DIRS"),
                 scratchPath(QStringLiteral("first-run/data")) + QStringLiteral(":/usr/share"));
    return s;
}

struct Measured {
    std::vector<double> firstMap, allMapped;
    std::vector<long> rss, pss;
    double medianFirst() const { return median(firstMap); }
    long medianRss() const {
        std::vector<double> v(rss.begin(), rss.end());
        return long(median(v));
    }
    long medianPss() const {
        std::vector<double> v(pss.begin(), pss.end());
        return long(median(v));
    }
    void add(const Started& s) {
        if (s.firstMapMs >= 0)
            firstMap.push_back(s.firstMapMs);
        if (s.allMappedMs >= 0)
            allMapped.push_back(s.allMappedMs);
        if (s.rssKiB > 0) {
            rss.push_back(s.rssKiB);
            pss.push_back(s.pssKiB);
        }
    }
};

Measured firstRun, tenByHundred, fiveThousand, empty, plank, firstStart, secondStart;
double showP90 = -1, showMedian = -1, hideP90 = -1;
long idleOurs = -1, idlePlank = -1;
WakeUps wakeOurs, wakePlank;

// exec -> first window mapped, and memory, in rounds that interleave every scenario.
void BM_StartUpBesidePlank(benchmark::State& state) {
    const Scenario sFirst = launcherScenario(QStringLiteral("first-run"), -1, 0);
    const Scenario sTen = launcherScenario(QStringLiteral("ten-by-hundred"), 10, 100);
    const Scenario sFive = launcherScenario(QStringLiteral("five-thousand"), 1, 5000, 48, 1200);
    const Scenario sEmpty = launcherScenario(QStringLiteral("empty"), 0, 0);
    const Scenario sPlank = plankScenario();
    const Scenario sHundred = firstStartScenario(QStringLiteral("first-start"), 100);
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            firstRun.add(start(sFirst));
            tenByHundred.add(start(sTen));
            if (plankPresent)
                plank.add(start(sPlank));
            // What a first start keeps once it has made the database, and where a second
            // start of the same database begins.
            removeDatabase(sHundred);
            firstStart.add(start(sHundred));
            secondStart.add(start(sHundred));
            if (round < 3) {
                fiveThousand.add(start(sFive));
                // No window maps: its memory is read after a fixed wait.
                QProcess e;
                QProcessEnvironment env = sEmpty.env;
                env.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           sEmpty.env.value(QStringLiteral("HOME")));
                e.setProcessEnvironment(env);
                e.setStandardOutputFile(QProcess::nullDevice());
                e.setStandardErrorFile(QProcess::nullDevice());
                e.start(sEmpty.command.first(), {});
                e.waitForStarted();
                QThread::msleep(1500);
                Started r;
                r.rssKiB = smapsKiB(long(e.processId()), "Rss:");
                r.pssKiB = smapsKiB(long(e.processId()), "Pss:");
                e.terminate();
                e.waitForFinished();
                empty.rss.push_back(r.rssKiB);
                empty.pss.push_back(r.pssKiB);
            }
        }
        state.SetIterationTime(tenByHundred.medianFirst() / 1000.0);
    }
    state.counters["first_run_ms"] = firstRun.medianFirst();
    state.counters["ten_by_hundred_ms"] = tenByHundred.medianFirst();
    state.counters["five_thousand_ms"] = fiveThousand.medianFirst();
    state.counters["plank_ms"] = plank.medianFirst();
}

// Key press -> all 20 windows mapped, release -> all unmapped; then 30 s idle beside plank.
void BM_KeyResponseAndIdle(benchmark::State& state) {
    const Scenario s20 = launcherScenario(QStringLiteral("twenty"), 20, 10, 48, 400);
    for (auto _ : state) {
        const Started ours = start(s20, true);
        // The windows exist now; the keys are released.
        if (keysTracked) {
            QProcess latency;
            latency.setProcessEnvironment(baseEnv());
            latency.start(QStringLiteral(XWATCH_EXE),
                          {QStringLiteral("latency"), QStringLiteral("-p"),
                           QString::number(ours.pid), QStringLiteral("-e"), QStringLiteral("20"),
                           QStringLiteral("-n"), QStringLiteral("40")});
            latency.waitForFinished(120000);
            const QString out = QString::fromLocal8Bit(latency.readAllStandardOutput());
            const auto figure = [&](const char* name, const char* which) {
                const QRegularExpression re(QString::fromLatin1(name) + QStringLiteral(":.* ") +
                                            QString::fromLatin1(which) +
                                            QStringLiteral("=([0-9.]+)"));
                const auto m = re.match(out);
                return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
            };
            showP90 = figure("show_all_mapped", "p90");
            showMedian = figure("show_all_mapped", "median");
            hideP90 = figure("hide_all_unmapped", "p90");
        }
        Started pk;
        if (plankPresent)
            pk = start(plankScenario(), true);
        QThread::msleep(1000);
        const long o0 = cpuTicks(ours.pid), p0 = plankPresent ? cpuTicks(pk.pid) : -1;
        const auto ow0 = wakeUpsByThread(ours.pid);
        const auto pw0 = plankPresent ? wakeUpsByThread(pk.pid) : std::map<QString, long>();
        QThread::sleep(30);
        idleOurs = cpuTicks(ours.pid) - o0;
        idlePlank = plankPresent ? cpuTicks(pk.pid) - p0 : -1;
        wakeOurs = wakeUpsBetween(ours.pid, ow0, wakeUpsByThread(ours.pid));
        if (plankPresent)
            wakePlank = wakeUpsBetween(pk.pid, pw0, wakeUpsByThread(pk.pid));
        stop(ours.pid);
        stop(pk.pid);
        state.SetIterationTime(showP90 / 1000.0);
    }
    state.counters["show_all_p90_ms"] = showP90;
    state.counters["hide_all_p90_ms"] = hideP90;
    state.counters["idle_ticks_30s"] = double(idleOurs);
    state.counters["idle_wakeups_30s"] = double(wakeOurs.main);
}

// The watcher's tick in this process, against the server, with 20 hidden windows.
void BM_WatcherTickRealX(benchmark::State& state) {
    qputenv("XDG_CONFIG_HOME", scratchPath(QStringLiteral("tick")).toLocal8Bit());
    LauncherApp context(Environment::FromProcess());
    context.MyPref = std::make_unique<PrefClass>();
    for (int i = 0; i < 20; ++i) {
        auto w = std::make_unique<LauncherWin>(context);
        w->MakeAppImageMethod();
        context.LauncherWinArr.push_back(std::move(w));
    }
    CheckVisibleTimerWin* watcher = &context.watcher();
    watcher->EventCheckTimer_Action();
    QCoreApplication::processEvents();
    for (auto _ : state)
        watcher->EventCheckTimer_Action();
    GlobalModule::ReleaseGlobals(context);
}

// What each tick cost before: asking the server for the modifier state (a round trip).
void BM_ModifierRoundTrip(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(QGuiApplication::queryKeyboardModifiers());
}

double tickMicros = -1, roundTripMicros = -1;

class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const double us =
                r.GetAdjustedRealTime() * (r.time_unit == benchmark::kNanosecond    ? 1e-3
                                           : r.time_unit == benchmark::kMillisecond ? 1e3
                                                                                    : 1.0);
            if (r.benchmark_name().find("WatcherTickRealX") != std::string::npos)
                tickMicros = us;
            if (r.benchmark_name().find("ModifierRoundTrip") != std::string::npos)
                roundTripMicros = us;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printTable() {
    const double plankMs = plank.medianFirst();
    const long plankRss = plank.medianRss();
    table.push_back({QStringLiteral("exec -> first window, first run (25 apps), Super+Alt held"),
                     ms(firstRun.medianFirst()), ms(plankMs),
                     QStringLiteral("<= 0.7 x plank = ") + ms(plankMs * 0.7),
                     verdict(plankMs > 0 && firstRun.medianFirst() <= 0.7 * plankMs)});
    table.push_back({QStringLiteral("exec -> first window, 10 x 100 items, Super+Alt held"),
                     ms(tenByHundred.medianFirst()), ms(plankMs),
                     QStringLiteral("<= plank = ") + ms(plankMs),
                     verdict(plankMs > 0 && tenByHundred.medianFirst() <= plankMs)});
    table.push_back(
        {QStringLiteral("exec -> window, 1 x 5,000 items"), ms(fiveThousand.medianFirst()),
         QStringLiteral(""), QStringLiteral("< 1000 ms"),
         verdict(fiveThousand.medianFirst() >= 0 && fiveThousand.medianFirst() < 1000)});
    table.push_back({QStringLiteral("RSS / PSS, first run (25 apps)"),
                     mib(firstRun.medianRss()) + QStringLiteral(" / ") + mib(firstRun.medianPss()),
                     mib(plankRss) + QStringLiteral(" / ") + mib(plank.medianPss()), QString(),
                     QString()});
    table.push_back(
        {QStringLiteral("RSS / PSS, 10 x 100 items"),
         mib(tenByHundred.medianRss()) + QStringLiteral(" / ") + mib(tenByHundred.medianPss()),
         mib(plankRss) + QStringLiteral(" / ") + mib(plank.medianPss()),
         QStringLiteral("< plank + 60 MiB = ") + mib(plankRss + 60 * 1024),
         verdict(plankRss > 0 && tenByHundred.medianRss() < plankRss + 60 * 1024)});
    const double perItem = (tenByHundred.medianRss() - empty.medianRss()) / 1000.0;
    table.push_back({QStringLiteral("memory per item ((10x100 - no window) / 1000)"),
                     QString::number(perItem, 'f', 1) + QStringLiteral(" KiB"), QString(),
                     QStringLiteral("<= 40 KiB"), verdict(perItem > 0 && perItem <= 40)});
    table.push_back(
        {QStringLiteral("RSS, 1 x 5,000 items"), mib(fiveThousand.medianRss()), QString(),
         QStringLiteral("< 300 MiB"),
         verdict(fiveThousand.medianRss() > 0 && fiveThousand.medianRss() < 300 * 1024)});
    table.push_back({QStringLiteral("RSS, no window (base)"), mib(empty.medianRss()), QString(),
                     QString(), QString()});
    // A first start ends where a second start of the same database begins: what it kept
    // while looking at the applications is given back.
    const auto rssPss = [](const Measured& m) {
        return mib(m.medianRss()) + QStringLiteral(" / ") + mib(m.medianPss());
    };
    const long secondRss = secondStart.medianRss();
    table.push_back({QStringLiteral("RSS / PSS after a first start (100 apps)"), rssPss(firstStart),
                     rssPss(plank),
                     QStringLiteral("RSS <= second start + 10% = ") + mib(secondRss * 11 / 10),
                     verdict(secondRss > 0 && firstStart.medianRss() > 0 &&
                             firstStart.medianRss() <= secondRss * 11 / 10)});
    table.push_back({QStringLiteral("RSS / PSS, second start of that database"),
                     rssPss(secondStart), rssPss(plank),
                     QStringLiteral("PSS < plank = ") + mib(plank.medianPss()),
                     verdict(plank.medianPss() > 0 && secondStart.medianPss() > 0 &&
                             secondStart.medianPss() < plank.medianPss())});
    table.push_back({QStringLiteral("CPU while idle 30 s, 20 windows (clock ticks)"),
                     QString::number(idleOurs),
                     idlePlank >= 0 ? QString::number(idlePlank) : QString(),
                     QStringLiteral("<= 2"), verdict(idleOurs >= 0 && idleOurs <= 2)});
    const auto count = [](long n) { return n >= 0 ? QString::number(n) : QString(); };
    table.push_back({QStringLiteral("wake-ups while idle 30 s, main thread"), count(wakeOurs.main),
                     count(wakePlank.main), QStringLiteral("<= 30"),
                     verdict(wakeOurs.main >= 0 && wakeOurs.main <= 30)});
    // Threads that end meanwhile (idle pool threads end after 30 s) take their count along.
    const auto threads = [&count](const WakeUps& w) {
        return w.all < 0 || !w.ended
                   ? count(w.all)
                   : QStringLiteral("%1 (%2 threads ended)").arg(w.all).arg(w.ended);
    };
    table.push_back({QStringLiteral("wake-ups while idle 30 s, every thread"), threads(wakeOurs),
                     threads(wakePlank), QString(), QString()});
    // Each press comes after the keys have been released for 0.2 to 0.4 s: the first press
    // after the watcher's tick has come to rest.
    table.push_back(
        {QStringLiteral("first key press -> all 20 windows mapped, p90"),
         ms(showP90) + QStringLiteral(" (median ") + ms(showMedian) + QStringLiteral(")"),
         QStringLiteral("(no key)"), QStringLiteral("< 15 ms"),
         verdict(showP90 >= 0 && showP90 < 15)});
    table.push_back({QStringLiteral("key release -> all 20 unmapped, p90"), ms(hideP90), QString(),
                     QStringLiteral("< 40 ms"), verdict(hideP90 >= 0 && hideP90 < 40)});
    table.push_back({QStringLiteral("watcher tick, 20 windows, real X"),
                     QString::number(tickMicros, 'f', 2) + QStringLiteral(" us"), QString(),
                     QStringLiteral("no round trip (one was ") +
                         QString::number(roundTripMicros, 'f', 1) + QStringLiteral(" us)"),
                     verdict(tickMicros >= 0 && tickMicros < roundTripMicros)});
    std::printf("\n%-57s | %-25s | %-21s | %-37s | %s\n", "figure (medians of rounds)", "here",
                "plank", "target", "");
    std::printf("%s\n", QByteArray(158, '-').constData());
    for (const Row& r : table)
        std::printf("%-57s | %-25s | %-21s | %-37s | %s\n", qPrintable(r.what), qPrintable(r.ours),
                    qPrintable(r.plank), qPrintable(r.target), qPrintable(r.verdict));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        std::printf("X11 benchmarks skipped: Xvfb is not installed (apt-get install xvfb).\n");
        return 0;
    }
    plankPresent = !QStandardPaths::findExecutable(QStringLiteral("plank")).isEmpty();
    if (!plankPresent)
        std::printf("plank is not installed: its column stays empty (apt-get install plank).\n");
    // What xwatch starts is handed to us when xwatch ends, so that we can reap it.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    QTemporaryDir dir;
    // Kept for profiling a scenario by hand.
    if (qEnvironmentVariableIsSet("VONDRELASKIT_BENCH_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("scenarios kept in %s\n", qPrintable(dir.path()));
    }
    if (const QString other = qEnvironmentVariable("VONDRELASKIT_BENCH_EXE"); !other.isEmpty()) {
        launcherExe = other;
        std::printf("measuring %s\n", qPrintable(launcherExe));
    }
    scratch = &dir;

    QProcess xvfb;
    xvfb.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp")});
    if (!xvfb.waitForReadyRead(10000)) {
        std::printf("X11 benchmarks skipped: Xvfb did not start.\n");
        return 0;
    }
    display = QStringLiteral(":") + QString::fromLatin1(xvfb.readLine().trimmed());
    qputenv("DISPLAY", display.toLocal8Bit());
    qunsetenv("QT_QPA_PLATFORM");
    // A listening client: without one the server does not track keys pressed by XTEST.
    QProcess listener;
    listener.setStandardOutputFile(QProcess::nullDevice());
    if (!QStandardPaths::findExecutable(QStringLiteral("xev")).isEmpty())
        listener.start(QStringLiteral("xev"), {QStringLiteral("-root")});
    keysTracked = listener.waitForStarted();
    if (!keysTracked)
        std::printf("xev is not installed (apt-get install x11-utils): without a listening "
                    "client the server does not track held keys, and the key figures are left "
                    "out.\n");

    std::vector<char*> args(argv, argv + argc);
    static char platformFlag[] = "-platform";
    static char xcb[] = "xcb";
    args.push_back(platformFlag);
    args.push_back(xcb);
    int count = int(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());

    benchmark::RegisterBenchmark("BM_WatcherTickRealX", BM_WatcherTickRealX)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ModifierRoundTrip", BM_ModifierRoundTrip)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_StartUpBesidePlank", BM_StartUpBesidePlank)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_KeyResponseAndIdle", BM_KeyResponseAndIdle)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printTable();

    listener.kill();
    listener.waitForFinished();
    xvfb.terminate();
    xvfb.waitForFinished();
    return 0;
}
