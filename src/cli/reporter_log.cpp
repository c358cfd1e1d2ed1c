#include "cli/reporter_log.h"

ReporterLog::ReporterLog(Reporter& reporter) : reporter_(reporter), previous_(wxLog::SetActiveTarget(this)) {}

ReporterLog::~ReporterLog() { wxLog::SetActiveTarget(previous_); }

void ReporterLog::DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) {
    const std::string message = Utf8(text);
    if (level <= wxLOG_Error) {
        reporter_.Message(MessageLevel::Error, message);
    } else if (level == wxLOG_Warning) {
        reporter_.Message(MessageLevel::Warning, message);
    } else if (level <= wxLOG_Info) {
        reporter_.Message(MessageLevel::Info, message);
    }
}
