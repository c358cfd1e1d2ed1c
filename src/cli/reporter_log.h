#pragma once
// The toolkit's log on a terminal: its messages go through the reporter,
// so --json output stays JSON on both streams. What it logs is only shown:
// the operation that met the error gives back its own outcome.

#include <wx/log.h>

#include "cli/reporter.h"

class ReporterLog final : public wxLog {
public:
    // Takes over as the toolkit's log target for the life of the object.
    explicit ReporterLog(Reporter& reporter);
    ~ReporterLog() override;
    ReporterLog(const ReporterLog&) = delete;
    ReporterLog& operator=(const ReporterLog&) = delete;

protected:
    // The message alone: no time stamp or level prefix in the reporter's output.
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override;

private:
    Reporter& reporter_;
    wxLog* previous_;
};
