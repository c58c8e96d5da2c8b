/*
 * Opens the one editor or delete dialog of a context for a given launcher window, and fills it
 * from that window after showing it.
 */
#include "editor/LauncherDialogs.h"

#include "editor/CloseLauncherAlertWin.h"
#include "editor/NewLauncherWin.h"
#include "launcher/LauncherWin.h"

void EditLauncherWin(LauncherWin& win) {
    NewLauncherWin* editor = NewLauncherWin::instance(win.context());
    editor->Show();
    editor->EditWindowMethod(win);
}

void AskToCloseLauncherWin(LauncherWin& win) {
    CloseLauncherAlertWin* dialog = CloseLauncherAlertWin::instance(win.context());
    dialog->Show();
    // The delete dialog gets the window, its name, UID and item count before DisplayInfoMethod
    // words them.
    dialog->SelfWin = &win;
    dialog->LauncherWinName = win.LauncherWinName();
    dialog->DeleteLauncherWinUID = win.LauncherWinUID();
    dialog->ItemCount = qint32(win.LauncherItemArr->size());
    dialog->DisplayInfoMethod();
}
