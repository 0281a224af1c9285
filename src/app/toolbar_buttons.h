#pragma once
// What each toolbar button shows: its picture and, with "Text on Buttons",
// the short text under it.

#include <QString>

struct ToolbarButtonLook {
    const char* icon = nullptr; // the picture's name among the program's icons
    QString text;               // the text under the picture
};

// The look of the button of command id; no icon for a command without one.
ToolbarButtonLook toolbarButtonLook(int id);
