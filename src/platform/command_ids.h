#pragma once
// The numbers of the program's commands. Menus, accelerators, toolbar
// buttons and the handlers of every layer name a command by these numbers,
// so they keep their values for good. No Qt here: the document and analysis
// layers name commands too.

#include <cstdint>

// File
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_EXPORT = 32772;
constexpr int ID_FILE_EXPORT_TRACE_DATA = 32800;
constexpr int ID_FILE_BATCH_EXPORT = 32798;
constexpr int ID_FILE_BATCH_TRACE_DATA = 32801;
constexpr int ID_FILE_BATCH_CONVERSION = 32808;
constexpr int ID_FILE_BATCH_PRINT = 32895;
constexpr int ID_FILE_BATCH_LUMICALL = 32909;
constexpr int ID_FILE_BLAST_SEARCH = 32810;
constexpr int ID_FILE_INFORMATION = 32780;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_PRINT_DIRECT = 57608; // print without a dialog
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_NEW_WINDOW = 32771;
constexpr int ID_FILE_MRU_FIRST = 57616;
constexpr int ID_FILE_MRU_LAST = 57631;
constexpr int ID_APP_EXIT = 57665;

// Edit
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;
constexpr int ID_EDIT_DELETE_UPSTREAM = 32896;
constexpr int ID_EDIT_DELETE_DOWNSTREAM = 32897;
constexpr int ID_EDIT_SET_LEFT_TRIM = 32785;
constexpr int ID_EDIT_SET_RIGHT_TRIM = 32786;
constexpr int ID_EDIT_TRIM_VECTOR = 32809;
constexpr int ID_EDIT_TRIM_LOW_QUALITY = 32900;
constexpr int ID_EDIT_DELETE_TRIMMED = 32806;
constexpr int ID_EDIT_COPY = 57634; // the sequence as plain text
constexpr int ID_EDIT_COPY_FASTA = 32774;
constexpr int ID_EDIT_COPY_FASTQ = 32902;
constexpr int ID_EDIT_COPY_TRANSLATION_FRAME1 = 32775;
constexpr int ID_EDIT_COPY_TRANSLATION_FRAME2 = 32776;
constexpr int ID_EDIT_COPY_TRANSLATION_FRAME3 = 32777;
constexpr int ID_EDIT_COPY_CHROMATOGRAM = 32782;
constexpr int ID_EDIT_ENHANCE_LUMICALL = 32906;
constexpr int ID_EDIT_REVERSE_COMPLEMENT = 32781;
constexpr int ID_EDIT_COPY_ORIGINAL_TO_EDITED = 32787;
constexpr int ID_EDIT_NEXT_N = 32778;
constexpr int ID_EDIT_NEXT_REDUNDANT = 32779;
constexpr int ID_EDIT_FIND = 57636;

// Options
constexpr int ID_OPTIONS_COLORS = 32773;
constexpr int ID_FONT_SYSTEM_FIXED = 32788;
constexpr int ID_FONT_COURIER = 32789;
constexpr int ID_FONT_BOLD_COURIER = 32790;
constexpr int ID_OPTIONS_TEXT_ON_BUTTONS = 32804;
constexpr int ID_OPTIONS_CONTINUOUS_EDIT = 32783;
constexpr int ID_OPTIONS_AUTO_Y_ZOOM = 32791;
constexpr int ID_OPTIONS_SHOW_ORIGINAL = 32784;
constexpr int ID_OPTIONS_SHOW_QUALITY = 32898;
constexpr int ID_TRANSLATION_NONE = 32792;
constexpr int ID_TRANSLATION_FRAME1 = 32795;
constexpr int ID_TRANSLATION_FRAME2 = 32796;
constexpr int ID_TRANSLATION_FRAME3 = 32797;
constexpr int ID_TRANSLATION_ALL_ONE_LINE = 32793;
constexpr int ID_TRANSLATION_ALL_THREE_LINES = 32794;
constexpr int ID_TRANSLATION_LONGEST_ORF = 32799;
constexpr int ID_OPTIONS_RAW_DATA = 32916;
constexpr int ID_OPTIONS_LUMICALL_SETTINGS = 32907;
constexpr int ID_OPTIONS_LUMICALL_ADVANCED = 32908;
constexpr int ID_OPTIONS_VECTOR_SEQUENCES = 32807;
constexpr int ID_OPTIONS_SETTINGS = 32805;

// Help
constexpr int ID_HELP_TRACORA = 32802;
constexpr int ID_HELP_LUMICALL = 32913;
constexpr int ID_APP_ABOUT = 57664;

// "Set Genetic Code": one command per code of the list, in list order. Only
// 30 numbers are reserved (the next one is Batch Print), so codes from the
// 31st on have no command.
constexpr int ID_GENETIC_CODE_FIRST = 32865;
constexpr int kGeneticCodeCommandCount = 30;
constexpr int ID_GENETIC_CODE_LAST = ID_GENETIC_CODE_FIRST + kGeneticCodeCommandCount - 1;

// The command of code k, or -1 when k has none.
constexpr int geneticCodeCommand(int32_t codeIndex)
{
    return codeIndex >= 0 && codeIndex < kGeneticCodeCommandCount ? ID_GENETIC_CODE_FIRST + codeIndex : -1;
}

// The code a command chooses, or -1 for any other command.
constexpr int32_t geneticCodeOfCommand(int commandId)
{
    return commandId >= ID_GENETIC_CODE_FIRST && commandId <= ID_GENETIC_CODE_LAST
               ? commandId - ID_GENETIC_CODE_FIRST
               : -1;
}

// The recent-file entry i (0-based) of the File menu.
constexpr int recentFileCommand(int index)
{
    return index >= 0 && index <= ID_FILE_MRU_LAST - ID_FILE_MRU_FIRST ? ID_FILE_MRU_FIRST + index : -1;
}
