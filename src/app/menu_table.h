#pragma once
// The menu bar of every main window as one table: each entry's text (with
// its mnemonic, and the accelerator shown after a tab), command number and
// accelerator keys. Submenus open and close around their entries; two
// places are filled when the menu is built: the recent files and the
// genetic codes.

#include <array>
#include <span>

enum class MenuItemKind {
    command,
    separator,
    submenu,      // opens a (sub)menu titled text; entries up to its end belong to it
    end,          // closes the innermost open menu
    recentFiles,  // the recent-file entries, in place of "Recent File"
    geneticCodes, // one entry per genetic code
};

struct MenuItem {
    MenuItemKind kind = MenuItemKind::command;
    const char* text = nullptr; // UTF-8, as shown
    int id = 0;
    // Up to three keys in portable text ("Ctrl+Z"), the first the one shown.
    std::array<const char*, 3> accelerators{};
    // A key that only the chromatogram view's window takes, so that dialogs
    // keep it for themselves (Tab moves between controls there).
    const char* viewAccelerator = nullptr;
};

std::span<const MenuItem> menuTable();

// The toolbar's buttons in order; 0 stands for a separator.
std::span<const int> toolbarCommands();
