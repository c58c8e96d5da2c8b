#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
QtMessageHandler qtHandler = nullptr;
// The offscreen platform cannot raise a window and says so at every show: the show-and-hide
// cycles would bury the figures under 100,000 such lines.
void quietAboutRaise(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message != QLatin1String("This plugin does not support raise()"))
        qtHandler(type, context, message);
}
} // namespace

// Benchmarks run offscreen against scratch desktop folders.
int main(int argc, char** argv) {
    qtHandler = qInstallMessageHandler(quietAboutRaise);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", scratch.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", scratch.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
