// A download from the window, and what follows it: the Macro box says how
// it went, a verified macro starts when the user asked for that, and a C
// source whose build failed stays the file the watch and F5 take.
#include "app/long_command.h"
#include "app/main_frame.h"
#include "app/main_frame_window.h"
#include "controller/zarvo.h"
#include "platform/path_text.h"
#include "transfer/macro_image.h"
#include "transfer/program_control.h"

namespace {

constexpr int OutputPage = 1;

bool BuildDidNotEnd(const Outcome& outcome) {
    return outcome.kind == OutcomeKind::BuildFailed || outcome.kind == OutcomeKind::BuildCancelled;
}

}  // namespace

void MainFrame::DownloadFile(const std::string& path) {
    lastChosenFile_ = path;
    downloadVerdict->SetLabel(wxEmptyString);
    Outcome downloaded;
    {
        const LongCommand downloading(*this);
        window_->StartTransferClock();
        downloaded = currentController->Download(path);
    }
    if (downloaded.Done()) {
        downloadVerdict->SetLabel(DownloadVerdictText(macroImageLength, window_->TransferSeconds()));
        if (runAfterDownload_) {
            // The start the Run button sends; the download has stopped the macro.
            notebook->SetSelection(OutputPage);
            SendRunRequest(*currentController, true);
        }
    } else if (BuildDidNotEnd(downloaded)) {
        WatchFailedBuild(path);
    }
    RenewMacroDescription();
}

void MainFrame::WatchFailedBuild(const std::string& path) {
    downloadedFilePath = path;
    downloadedFileTime = ModificationTime(platform::WidePath(path));
}
