#pragma once
// What a chromatogram view shows, as plain data: the interactive view, the
// printout, the picture copy and the headless renderer paint from it.

#include "platform/settings_types.h"

#include <cstdint>

struct ViewState {
    int clientWidth = 0;
    int clientHeight = 0;
    int32_t xZoom = 2048; // pixels per sample x 2048, at least 1
    int32_t yZoom = 32;   // x 32: at 32 the largest sample just fills the trace area
    bool fitWidth = false;
    int32_t scrollPos = 0; // first visible sample
    bool rawMode = false;
    bool showOriginal = false;
    bool autoYZoom = true;
    TranslationMode translationMode = TranslationMode::None;
    int32_t caretSample = -1;
    int64_t selectedBase = -1;
    int32_t crosshairX = -1;
    int32_t crosshairValue = 0;
};

// The shared display settings the view draws with; the application fills
// them from its settings (see displayLookFromSettings).
struct DisplayLook {
    TraceColors colors = defaultTraceColors;
    int32_t font = fontCourier; // the "Font" setting
    bool confidenceValues = true;
};
