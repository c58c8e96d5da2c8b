#include "app/SessionEnd.h"

#include "platform/Database.h"
#include "platform/WindowSystem.h"
#include "store/AppContext.h"

#include <QPointer>
#include <QtGlobal>
#include <cstdlib>
#include <unistd.h>

namespace {

QtMessageHandler previousHandler = nullptr;
// The context whose connection is closed (the process's hooks are given no context); null
// once it has gone.
QPointer<AppContext> ending;

// Every change was committed when it was made; the file is put back as a clean run leaves
// it, and the process ends without running what exit() would (static destructors, Qt's
// own end) on a connection that is gone.
[[noreturn]] void endNow() {
    if (ending && ending->GlobalDB)
        ending->GlobalDB->Close();
    ::_exit(0);
}

// Qt reports the broken connection and then calls exit(1) itself.
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previousHandler)
        previousHandler(type, context, text);
    if (type != QtDebugMsg && type != QtInfoMsg && DisplayConnectionLost())
        endNow();
}

void atExit() {
    if (DisplayConnectionLost())
        endNow();
}

} // namespace

void EndWithTheDisplay(AppContext& context) {
    ending = &context;
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    previousHandler = qInstallMessageHandler(onMessage);
    std::atexit(atExit);
}
