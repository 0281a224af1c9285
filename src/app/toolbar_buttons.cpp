/*
 * Maps a command id to its toolbar button's icon name and caption through one switch; any id not
 * listed gets a null icon and empty text.
 */
#include "toolbar_buttons.h"

#include "platform/command_ids.h"

ToolbarButtonLook toolbarButtonLook(int id)
{
    switch (id) {
    case ID_FILE_OPEN: return {"open", QStringLiteral("Open")};
    case ID_FILE_SAVE: return {"save", QStringLiteral("Save")};
    case ID_FILE_EXPORT: return {"export", QStringLiteral("Export")};
    case ID_FILE_PRINT: return {"print", QStringLiteral("Print")};
    case ID_EDIT_NEXT_N: return {"next-n", QStringLiteral("Next")};
    case ID_EDIT_FIND: return {"find", QStringLiteral("Find")};
    case ID_EDIT_REVERSE_COMPLEMENT: return {"reverse-complement", QStringLiteral("Reverse")};
    case ID_EDIT_ENHANCE_LUMICALL: return {"enhance", QStringLiteral("Enhance")};
    default: return {};
    }
}
