#pragma once
// Builds a main window's menu bar from the menu table: one QAction per
// command carrying its number, bound to the window's command binder, with
// its accelerators as window shortcuts. Enabling, check marks and changed
// texts come from the update handlers along the window's route; an entry
// whose command nobody handles yet stays disabled.

#include <QStringList>
#include <map>

class CGeneticCodeList;
class CommandBinder;
class QAction;
class QMainWindow;
class QMenuBar;
class QWidget;

struct MainMenu {
    QMenuBar* bar = nullptr;
    // Every command's action by number, genetic codes and recent files included.
    std::map<int, QAction*> actions;
};

// Sets the window's menu bar. The "Set Genetic Code" submenu gets one entry
// per code of codes, as far as command numbers reach.
MainMenu buildMainMenu(QMainWindow& window, CommandBinder& binder, const CGeneticCodeList& codes);

// Shows the recent files (display names, most recent first) as the
// numbered entries in place of "Recent File"; none: the disabled
// "Recent File" entry. Names beyond the sixteen entries are left out.
void showRecentFiles(const MainMenu& menu, const QStringList& names);

// Gives the view the keys that only it takes (Tab for Next "N"): active
// while the view's window is, they never reach a dialog.
void addViewAccelerators(QWidget& view, const MainMenu& menu);
