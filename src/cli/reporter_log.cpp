/*
 * Passes the toolkit's log records to the reporter by level, and lets an error also fail the
 * command through the window's recorded failure.
 */
#include "cli/reporter_log.h"

ReporterLog::ReporterLog(Reporter& reporter, TerminalWindow& window)
    : reporter_(reporter), window_(window), previous_(wxLog::SetActiveTarget(this)) {}

ReporterLog::~ReporterLog() { wxLog::SetActiveTarget(previous_); }

void ReporterLog::DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) {
    const std::string message = Utf8(text);
    // wxWidgets gives graver levels lower numbers, so fatal errors (0) land here with errors (1).
    if (level <= wxLOG_Error) {
        reporter_.Message(MessageLevel::Error, message);
        // The toolkit logs errors of files and folders: the command failed on one.
        window_.RecordFailure({ExitCode::FileError, message, std::nullopt, true});
    } else if (level == wxLOG_Warning) {
        reporter_.Message(MessageLevel::Warning, message);
    } else if (level <= wxLOG_Info) {
        // Debug and trace records rank above Info and are dropped.
        reporter_.Message(MessageLevel::Info, message);
    }
}
