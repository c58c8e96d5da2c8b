#pragma once

#include <QMenu>
#include <QObject>
#include <memory>

class AppContext;
class QAction;

// The application's menus, File and Edit, shown as the tray icon's menu. Items are found by
// name; their shortcuts work in the application's dialogs.
class MenuBar1 : public QObject {
    Q_OBJECT

public:
    // The application object's (App::menuBar).
    explicit MenuBar1(AppContext& context);
    QMenu* menu() { return &m_bar; }
    QAction* item(const QString& name) const;
    // Makes the shortcuts work while the window is active.
    void installShortcuts(QWidget* window);

private:
    void Untitled0(AppContext& context); // File
    void Untitled1();                    // Edit
    QAction* add(QMenu* menu, const QString& name, const QString& caption, const QString& shortcut);

    QMenu m_bar;
};

namespace MenuItems {
QAction* NewMenu(const MenuBar1& bar);
QAction* CloseMenu(const MenuBar1& bar);
QAction* AboutMenu(const MenuBar1& bar);
QAction* PrefMenu(const MenuBar1& bar);
} // namespace MenuItems
