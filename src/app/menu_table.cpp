/*
 * Holds the menu bar as one flat array that the menu builder walks top to bottom, plus the
 * toolbar's button list. Nesting comes only from order: each submenu entry opens a menu that lasts
 * until its matching end, so a missing end would put the following entries into that submenu, and
 * a separator lands in whichever menu is innermost at that point. The small constexpr helpers fill
 * the common entry shapes; an entry they cannot express, such as one with a view-only key, is
 * written as an aggregate.
 */
#include "menu_table.h"

#include "platform/command_ids.h"

namespace {

using K = MenuItemKind;

// Entries without text or command number; the builder looks only at their kind.
constexpr MenuItem separator{K::separator};
constexpr MenuItem end{K::end};

// A submenu title; its id stays 0 and it carries no keys.
constexpr MenuItem submenu(const char* text)
{
    return {K::submenu, text};
}

// Up to three keys fill the accelerator slots in order, unused ones staying null so keysOf skips
// them. viewAccelerator is always left null here, which is why Next "N" with its view-only Tab is
// spelled out as an aggregate, its {"Ctrl+N"} leaving the other two slots null.
constexpr MenuItem command(const char* text, int id, const char* key1 = nullptr, const char* key2 = nullptr,
                           const char* key3 = nullptr)
{
    return {K::command, text, id, {key1, key2, key3}};
}

// The text after a tab is only shown; the keys that work are the accelerator arguments, so both
// must be changed together. Next "N" mentions Tab in its text, but Tab is its view accelerator,
// taken only while the view's window is active. The recent-file entry's text becomes the
// placeholder of every slot, and the genetic-code entry needs no text since its submenu gives the
// title.
const MenuItem kMenu[] = {
    // Alt+O, Alt+L, Alt+R, Alt+D and Alt+T are accelerators, so no menu
    // title takes one of those letters as its mnemonic.
    submenu("&File"),
    command("&Open...\tCtrl+O", ID_FILE_OPEN, "Ctrl+O"),
    command("&Close", ID_FILE_CLOSE),
    command("&Save\tCtrl+S", ID_FILE_SAVE, "Ctrl+S"),
    command("Save &As...", ID_FILE_SAVE_AS),
    separator,
    command("&Export...\tCtrl+E", ID_FILE_EXPORT, "Ctrl+E"),
    command("Export &Trace Data...", ID_FILE_EXPORT_TRACE_DATA),
    submenu("Batc&h Processing"),
    command("&Batch Export...", ID_FILE_BATCH_EXPORT),
    command("Export Batch Trace &Data...", ID_FILE_BATCH_TRACE_DATA),
    command("Ba&tch Conversion...", ID_FILE_BATCH_CONVERSION),
    command("B&atch Print...", ID_FILE_BATCH_PRINT),
    command("Batch Lumicall &Enhance...\tAlt+Shift+P", ID_FILE_BATCH_LUMICALL, "Alt+Shift+P"),
    end,
    separator,
    command("B&LAST Search...", ID_FILE_BLAST_SEARCH),
    command("&Information...\tCtrl+I", ID_FILE_INFORMATION, "Ctrl+I"),
    separator,
    command("&Print...\tCtrl+P", ID_FILE_PRINT, "Ctrl+P"),
    command("Print Pre&view", ID_FILE_PRINT_PREVIEW),
    command("Pri&nt Setup...", ID_FILE_PRINT_SETUP),
    separator,
    command("New &Window", ID_FILE_NEW_WINDOW),
    separator,
    {K::recentFiles, "Recent File", ID_FILE_MRU_FIRST},
    separator,
    command("E&xit", ID_APP_EXIT),
    end,

    submenu("&Edit"),
    command("&Undo\tCtrl+Z", ID_EDIT_UNDO, "Ctrl+Z", "Alt+Backspace", "Ctrl+U"),
    command("&Redo\tCtrl+Y", ID_EDIT_REDO, "Ctrl+Y", "Ctrl+D"),
    separator,
    command("Delete Upstr&eam\tCtrl+Shift+L", ID_EDIT_DELETE_UPSTREAM, "Ctrl+Shift+L"),
    command("Delete Do&wnstream\tCtrl+Shift+R", ID_EDIT_DELETE_DOWNSTREAM, "Ctrl+Shift+R"),
    separator,
    command("Set &Left Trim\tAlt+L", ID_EDIT_SET_LEFT_TRIM, "Alt+L"),
    command("Set Ri&ght Trim\tAlt+R", ID_EDIT_SET_RIGHT_TRIM, "Alt+R"),
    separator,
    command("Tr&im Vector Sequences", ID_EDIT_TRIM_VECTOR),
    command("Trim Low &Quality", ID_EDIT_TRIM_LOW_QUALITY),
    command("&Delete Trimmed Sequences\tAlt+D", ID_EDIT_DELETE_TRIMMED, "Alt+D"),
    separator,
    submenu("&Copy Sequence"),
    command("&Plain Text\tCtrl+C", ID_EDIT_COPY, "Ctrl+C", "Ctrl+Insert"),
    command("&FASTA Format\tCtrl+B", ID_EDIT_COPY_FASTA, "Ctrl+B"),
    command("FASTQ Format\tCtrl+Q", ID_EDIT_COPY_FASTQ, "Ctrl+Q"),
    end,
    submenu("Copy &Translation"),
    command("Frame &1", ID_EDIT_COPY_TRANSLATION_FRAME1),
    command("Frame &2", ID_EDIT_COPY_TRANSLATION_FRAME2),
    command("Frame &3", ID_EDIT_COPY_TRANSLATION_FRAME3),
    end,
    command("Co&py Chromatogram...", ID_EDIT_COPY_CHROMATOGRAM),
    separator,
    command("En&hance with Lumicall\tCtrl+Shift+P", ID_EDIT_ENHANCE_LUMICALL, "Ctrl+Shift+P"),
    separator,
    command("Re&verse+Complement\tCtrl+=", ID_EDIT_REVERSE_COMPLEMENT, "Ctrl+="),
    command("Copy &Original to Edited", ID_EDIT_COPY_ORIGINAL_TO_EDITED),
    submenu("&Set Genetic Code"), // the 22nd entry of the Edit menu, separators counted
    {K::geneticCodes, nullptr, ID_GENETIC_CODE_FIRST},
    end,
    separator,
    {K::command, "&Next \"N\"\tCtrl+N/Tab", ID_EDIT_NEXT_N, {"Ctrl+N"}, "Tab"},
    command("Ne&xt Redundant\tCtrl+R", ID_EDIT_NEXT_REDUNDANT, "Ctrl+R"),
    command("&Find...\tCtrl+F", ID_EDIT_FIND, "Ctrl+F"),
    end,

    submenu("O&ptions"),
    command("&Colors...", ID_OPTIONS_COLORS),
    submenu("&Font"),
    command("&System Fixed", ID_FONT_SYSTEM_FIXED),
    command("&Courier", ID_FONT_COURIER),
    command("&Bold Courier", ID_FONT_BOLD_COURIER),
    end,
    command("Te&xt on Buttons", ID_OPTIONS_TEXT_ON_BUTTONS),
    separator,
    command("Continuous &Edit", ID_OPTIONS_CONTINUOUS_EDIT),
    command("&Auto Y-Zoom", ID_OPTIONS_AUTO_Y_ZOOM),
    command("&Show Original Sequence", ID_OPTIONS_SHOW_ORIGINAL),
    command("Show &Quality Values", ID_OPTIONS_SHOW_QUALITY),
    submenu("S&how Translations"),
    command("&No Translation\tAlt+Shift+T", ID_TRANSLATION_NONE, "Alt+Shift+T"),
    command("Frame &1\tCtrl+1", ID_TRANSLATION_FRAME1, "Ctrl+1"),
    command("Frame &2\tCtrl+2", ID_TRANSLATION_FRAME2, "Ctrl+2"),
    command("Frame &3\tCtrl+3", ID_TRANSLATION_FRAME3, "Ctrl+3"),
    command("All - &One Line\tCtrl+T", ID_TRANSLATION_ALL_ONE_LINE, "Ctrl+T"),
    command("All - &Three Lines\tAlt+T", ID_TRANSLATION_ALL_THREE_LINES, "Alt+T"),
    separator,
    command("Longest ORF\tAlt+O", ID_TRANSLATION_LONGEST_ORF, "Alt+O"),
    end,
    command("&Raw Data", ID_OPTIONS_RAW_DATA),
    separator,
    command("&Lumicall Settings...", ID_OPTIONS_LUMICALL_SETTINGS),
    command("Lumicall A&dvanced Settings...", ID_OPTIONS_LUMICALL_ADVANCED),
    command("&Vector Sequences...", ID_OPTIONS_VECTOR_SEQUENCES),
    command("Se&ttings...", ID_OPTIONS_SETTINGS),
    end,

    submenu("&Help"),
    command("&Tracora Help...\tF1", ID_HELP_TRACORA, "F1"),
    command("&Lumicall Help...", ID_HELP_LUMICALL),
    separator,
    command("&About Tracora...", ID_APP_ABOUT),
    end,
};

// Eight buttons in four groups: Open, Save, Export; Print; Next "N", Find; Reverse+Complement,
// Enhance. A zero marks a separator, so no button can use command number 0.
const int kToolbar[] = {
    ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_EXPORT, 0, ID_FILE_PRINT, 0, ID_EDIT_NEXT_N, ID_EDIT_FIND, 0,
    ID_EDIT_REVERSE_COMPLEMENT, ID_EDIT_ENHANCE_LUMICALL,
};

} // namespace

// The spans view namespace-scope arrays with static storage, so callers may keep them for the
// program's whole run.
std::span<const MenuItem> menuTable()
{
    return kMenu;
}

std::span<const int> toolbarCommands()
{
    return kToolbar;
}
