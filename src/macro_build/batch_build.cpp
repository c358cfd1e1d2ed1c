#include "macro_build/batch_build.h"

#include <wx/defs.h>
#include <wx/filefn.h>

#include "macro_build/build_file_io.h"
#include "macro_build/build_folder.h"
#include "macro_build/toolchain_kit.h"
#include "platform/process.h"
#include "platform/path_text.h"

namespace {

// The log as the script writes it, taken into buildLog piece by piece.
class LogReader {
public:
    LogReader(const wxString& path, std::string& buildLog) : path_(path), buildLog_(buildLog) {}

    // Takes what was written since the last call; false when the log cannot be opened.
    bool TakeGrowth() {
        const std::size_t before = buildLog_.size();
        const bool opened = AppendFileBytes(path_, taken_, MaxBuildLogBytes - taken_, buildLog_);
        taken_ += buildLog_.size() - before;
        return opened;
    }

private:
    const wxString path_;
    std::string& buildLog_;
    std::size_t taken_ = 0;  // bytes of the log already in buildLog
};

}  // namespace

Outcome UnpreparedBuild() { return Outcome::BuildFailedWith(BuildNotPrepared, "BUILD FAILED"); }

Outcome CancelledBuild() { return {OutcomeKind::BuildCancelled, "BUILD CANCELLED"}; }

int BuildResultOf(const Outcome& built) {
    switch (built.kind) {
        case OutcomeKind::Done:
            return 0;
        case OutcomeKind::BuildCancelled:
            return BuildCancelled;
        default:
            return built.buildExitCode.value_or(BuildNotPrepared);
    }
}

Outcome RunBatchBuild(std::string& buildLog, const BuildPreparation& prepare, const BuildWatch& watch) {
    Outcome prepared = prepare(buildLog);
    if (!prepared.Done()) {
        prepared.buildExitCode = BuildNotPrepared;
        return prepared;
    }
    // A script without its tools would fail in the interpreter's words.
    if (!ReadyToolchain(appDataPath, buildLog)) return UnpreparedBuild();

    const wxString logPath = appDataPath + wxFILE_SEP_PATH + "build.log";
    // The interpreter reads the script's own spelling: backslashes, quoted paths.
    const wxString commandLine =
        "/c\"\"" + appDataPath + "\\build.bat\" 2> \"" + appDataPath + "\\build.log\"\"";
    // An old log must never pass for this build's.
    if (wxFileExists(logPath)) wxRemoveFile(logPath);
    // Cancelled while the controller was asked for its memory: nothing runs.
    if (watch && !watch(buildLog)) return CancelledBuild();

    LogReader log(logPath, buildLog);
    platform::WhileRunning whileRunning;
    if (watch)
        whileRunning = [&] {
            log.TakeGrowth();
            return watch(buildLog);
        };
    const platform::ProcessOutcome outcome =
        platform::RunCommandInterpreter(platform::NarrowPath(commandLine), whileRunning);
    if (!outcome.started) buildLog += "\nERROR: Could not execute batch build";
    if (!log.TakeGrowth()) buildLog += "\nBuild Log could not be found";
    if (outcome.cancelled) return CancelledBuild();
    if (outcome.code == 0) return {};
    return Outcome::BuildFailedWith(static_cast<int>(outcome.code), "BUILD FAILED");
}
