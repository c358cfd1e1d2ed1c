#include "macro_build/build_and_report.h"

#include <string>

#include <wx/utils.h>

#include "macro_build/batch_build.h"
#include "macro_build/build_folder_lock.h"
#include "macro_build/lenient_utf8.h"
#include "seam/window_seam.h"

namespace {

constexpr Rgb SuccessGreen{0, 153, 0};
constexpr Rgb FailureRed{255, 0, 0};

// Writes the log into the pane as it grows, whole characters at a time.
class LogPane {
public:
    explicit LogPane(WindowSeam& window) : window_(window) {}

    void ShowUpTo(const std::string& buildLog, std::size_t end) {
        if (end <= shown_) return;
        // The log may end inside a character where it was cut; it shows all the same.
        window_.WriteBuildText(DecodeUtf8Leniently(buildLog.substr(shown_, end - shown_)));
        shown_ = end;
    }
    void ShowGrowth(const std::string& buildLog) { ShowUpTo(buildLog, WholeCharactersEnd(buildLog, shown_)); }
    void ShowRest(const std::string& buildLog) { ShowUpTo(buildLog, buildLog.size()); }

private:
    WindowSeam& window_;
    std::size_t shown_ = 0;
};

void WriteVerdict(WindowSeam& window, const Outcome& built) {
    if (built.Done())
        window.WriteBuildVerdict("\nBUILD SUCCESS", SuccessGreen);
    else if (built.kind == OutcomeKind::BuildCancelled)
        window.WriteBuildVerdict("\nBUILD CANCELLED", FailureRed);
    else
        window.WriteBuildVerdict("\nBUILD FAILED", FailureRed);
}

}  // namespace

Outcome BuildAndReport(WindowSeam& window, const wxFileName& source, const BuildPreparation& prepare,
                       const LinkedWindows& linkedWindows) {
    window.BuildStarted(source);
    window.SelectBuildPage();
    window.WriteBuildText(
        wxString::Format("--------Compiling [%s] (%s)--------\n\n", source.GetFullName(), wxNow()));
    std::string buildLog;
    LogPane pane(window);
    // The window stays alive and shows the log while the build runs.
    const auto watch = [&pane, &window](const std::string& log) {
        pane.ShowGrowth(log);
        window.KeepAlive();
        return !window.CancelBuildRequested();
    };
    // The build folder stays taken until the caller's scope ends too: a
    // load reads the image before another build can replace it.
    const BuildFolderScope buildFolder;
    const Outcome built = TakeBuildFolder(window) ? RunBatchBuild(buildLog, prepare, watch) : CancelledBuild();
    pane.ShowRest(buildLog);
    // A line between the tools' words and the memory's; none under the announcement.
    if (built.Done())
        window.WriteBuildText((buildLog.empty() ? "" : "\n") + MemoryUseText(MeasureBuiltMacro(source, linkedWindows())));
    WriteVerdict(window, built);
    window.BuildEnded(BuildResultOf(built));
    return built;
}
