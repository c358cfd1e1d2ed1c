// The downloaded-file watch: a step of every status tick that offers to
// download the last downloaded file again when it changes on disk.
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/main_frame.h"
#include "controller/zarvo.h"
#include "transfer/macro_image.h"
#include "transfer/transfer_in_progress.h"
#include "platform/path_text.h"

namespace {

// An invalid time differs from every valid time and equals another invalid one.
bool SameFileTime(const wxDateTime& a, const wxDateTime& b) {
    if (!a.IsValid() || !b.IsValid()) return a.IsValid() == b.IsValid();
    return a == b;
}

}  // namespace

void MainFrame::WatchDownloadedFile() {
    // A tick can run inside a message box of a running transfer; a download
    // started here would replace the image under it.
    if (downloadedFilePath.empty() || !currentController || TransferInProgress()) return;
    const wxDateTime seen = ModificationTime(platform::WidePath(downloadedFilePath));
    if (SameFileTime(seen, downloadedFileTime)) return;

    statusTimer.Stop();
    // The file's path on a line of its own says which file changed.
    const wxString prompt = _("Downloaded File is changed.  Do you like to download the new version?") + "\n\n" +
                            platform::WidePath(downloadedFilePath);
    const int answer = wxMessageBox(prompt, "", wxYES_NO | wxICON_EXCLAMATION, this);
    if (answer == wxYES) DownloadFile(std::string(downloadedFilePath));
    wxMilliSleep(500);
    downloadedFileTime = seen;
    statusTimer.Start(50, wxTIMER_CONTINUOUS);
    RenewMacroDescription();
}
