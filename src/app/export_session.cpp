#include "export_session.h"

ExportSession& exportSession()
{
    // One session for the whole run, made on first use.
    static ExportSession session;
    return session;
}
