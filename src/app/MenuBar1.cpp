/*
 * Builds the File and Edit menus inside one QMenu, gives every action a name so that item() can
 * find it later, and wires up Quit and the Edit commands. App looks up New, Close Window, About
 * and Preferences through MenuItems to connect and enable them. Each shortcut is scoped to a
 * window, so installShortcuts must be called for every window in which the New, Close Window and
 * Quit keys should work.
 */
#include "app/MenuBar1.h"

#include "shared/GlobalModule.h"
#include "store/AppContext.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTextEdit>

MenuBar1::MenuBar1(AppContext& context) {
    Untitled0(context);
    Untitled1();
}

QAction* MenuBar1::add(QMenu* menu, const QString& name, const QString& caption,
                       const QString& shortcut) {
    // A caption of "-" makes a separator instead of an item; it is still named and given the
    // shortcut context, so every call returns a named action.
    QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty())
        a->setShortcut(QKeySequence(shortcut));
    // With window context, a shortcut fires only in a window the action has been added to, which
    // is what installShortcuts does.
    a->setShortcutContext(Qt::WindowShortcut);
    return a;
}

void MenuBar1::Untitled0(AppContext& context) {
    QMenu* file = m_bar.addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->menuAction()->setObjectName(QStringLiteral("FileMenu"));
    add(file, QStringLiteral("NewMenu"), QStringLiteral("New LauncherWindow"),
        QStringLiteral("Ctrl+N"));
    add(file, QStringLiteral("UntitledItem1"), QStringLiteral("-"), {});
    add(file, QStringLiteral("CloseMenu"), QStringLiteral("Close Window"),
        QStringLiteral("Ctrl+W"));
    add(file, QStringLiteral("UntitledSeparator"), QStringLiteral("-"), {});
    QAction* quit =
        add(file, QStringLiteral("FileQuit"), QStringLiteral("&Quit"), QStringLiteral("Ctrl+Q"));
    quit->setMenuRole(QAction::QuitRole);
    // The queued connection makes GlobalModule::Quit run from the event loop after the triggered
    // signal has returned, not inside the menu's own handling.
    connect(
        quit, &QAction::triggered, this, [&context] { GlobalModule::Quit(context, 0); },
        Qt::QueuedConnection);
    add(file, QStringLiteral("AboutMenu"), QStringLiteral("About Vondrelaskit..."), {})
        ->setMenuRole(QAction::AboutRole);
    add(file, QStringLiteral("PrefMenu"), QStringLiteral("Preferences..."), {})
        ->setMenuRole(QAction::PreferencesRole);
}

namespace {
// The Edit items are the standard commands of the focused text field.
template <typename LineEditFn, typename TextEditFn>
void onFocusedText(LineEditFn line, TextEditFn text) {
    // When the focus is on neither a QLineEdit nor a QTextEdit, the command does nothing.
    QWidget* w = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        line(e);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        text(t);
}
} // namespace

void MenuBar1::Untitled1() {
    QMenu* edit = m_bar.addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    edit->menuAction()->setObjectName(QStringLiteral("EditMenu"));
    connect(
        add(edit, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z")),
        &QAction::triggered, this,
        [] { onFocusedText([](QLineEdit* e) { e->undo(); }, [](QTextEdit* t) { t->undo(); }); });
    add(edit, QStringLiteral("UntitledMenu1"), QStringLiteral("-"), {});
    connect(add(edit, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X")),
            &QAction::triggered, this,
            [] { onFocusedText([](QLineEdit* e) { e->cut(); }, [](QTextEdit* t) { t->cut(); }); });
    connect(
        add(edit, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QStringLiteral("Ctrl+C")),
        &QAction::triggered, this,
        [] { onFocusedText([](QLineEdit* e) { e->copy(); }, [](QTextEdit* t) { t->copy(); }); });
    connect(
        add(edit, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QStringLiteral("Ctrl+V")),
        &QAction::triggered, this,
        [] { onFocusedText([](QLineEdit* e) { e->paste(); }, [](QTextEdit* t) { t->paste(); }); });
    // Delete has no shortcut. For a QTextEdit, the cursor copy still edits the shared document;
    // with no selection, nothing is removed.
    connect(add(edit, QStringLiteral("EditClear"), QStringLiteral("&Delete"), {}),
            &QAction::triggered, this, [] {
                onFocusedText([](QLineEdit* e) { e->del(); },
                              [](QTextEdit* t) { t->textCursor().removeSelectedText(); });
            });
    add(edit, QStringLiteral("UntitledMenu0"), QStringLiteral("-"), {});
    connect(add(edit, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"),
                QStringLiteral("Ctrl+A")),
            &QAction::triggered, this, [] {
                onFocusedText([](QLineEdit* e) { e->selectAll(); },
                              [](QTextEdit* t) { t->selectAll(); });
            });
}

// findChildren searches recursively, so the actions of the File and Edit submenus are found; the
// first match wins, and an unknown name gives null.
QAction* MenuBar1::item(const QString& name) const {
    for (QAction* a : m_bar.findChildren<QAction*>())
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Names the lookup does not find are skipped; a window given these actions runs their shortcuts
// while it is active.
void MenuBar1::installShortcuts(QWidget* window) {
    for (const char* name : {"NewMenu", "CloseMenu", "FileQuit"})
        if (QAction* a = item(QLatin1String(name)))
            window->addAction(a);
}

namespace MenuItems {
// Each of these returns null if the name is absent; App connects and enables the results without
// checking.
QAction* NewMenu(const MenuBar1& bar) {
    return bar.item(QStringLiteral("NewMenu"));
}
QAction* CloseMenu(const MenuBar1& bar) {
    return bar.item(QStringLiteral("CloseMenu"));
}
QAction* AboutMenu(const MenuBar1& bar) {
    return bar.item(QStringLiteral("AboutMenu"));
}
QAction* PrefMenu(const MenuBar1& bar) {
    return bar.item(QStringLiteral("PrefMenu"));
}
} // namespace MenuItems
