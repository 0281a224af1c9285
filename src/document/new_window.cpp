#include "new_window.h"

#include "trace_file.h"

#include "platform/settings.h"

int32_t prepareForNewWindow(CTraceFile& document)
{
    if (document.IsEmpty())
        return 0;
    const int32_t frame = settings::autoFrame ? document.ShowLongestOrf() : 0;
    document.ApplyOpeningTrims();
    return frame;
}
