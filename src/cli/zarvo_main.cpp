// zarvo: the Zarvo Macro Loader on the command line, for scripts and for
// many controllers at once.
#include <cstdio>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include "cli/command_help.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/did_you_mean.h"
#include "cli/macro_file.h"
#include "cli/operation_report.h"
#include "cli/reporter_log.h"
#include "controller/controller_build.h"
#include "macro_build/build_folder.h"
#include "macro_build/user_data_folder.h"
#include "platform/environment.h"
#include "platform/executable_path.h"
#include "platform/path_text.h"
#include "platform/socket_library.h"

namespace {

using Command = ExitCode (*)(CommandContext&);

Command FindCommand(const std::string& name) {
    const std::pair<const char*, Command> commands[] = {
        {"list", RunList},         {"status", RunStatus},        {"run", RunProgramControl},
        {"stop", RunProgramControl}, {"autorun", RunProgramControl}, {"build", RunBuild},
        {"download", RunTransfer}, {"verify", RunTransfer},      {"upload", RunUpload},
        {"monitor", RunMonitor},   {"watch", RunWatch},          {"test", RunTest},
        {"completion", RunCompletion}, {"setup", RunSetup},
    };
    for (const auto& [commandName, command] : commands)
        if (name == commandName) return command;
    return nullptr;
}

OutputMode ModeOf(const CliOptions& options) { return options.json ? OutputMode::Json : OutputMode::Text; }

// --include.
BuildInputs BuildInputsOf(const CliOptions& options) {
    BuildInputs build;
    if (!options.includeDir.empty()) build.includeFolder = AbsoluteFile(options.includeDir).GetFullPath();
    return build;
}

Verbosity VerbosityOf(const CliOptions& options) {
    if (options.quiet) return Verbosity::Quiet;
    return options.verbose ? Verbosity::Verbose : Verbosity::Normal;
}

OutsideText OutsideTextOf(const CliOptions& options) { return options.raw ? OutsideText::Raw : OutsideText::Visible; }

ExitCode UsageError(const CliOptions& options, const std::string& error) {
    Reporter reporter(ModeOf(options));
    const bool known = FindCommand(options.command) != nullptr;
    const std::string hint = known ? "zarvo " + options.command + " --help" : "zarvo --help";
    return reporter.Fail({ExitCode::Usage, error + " (see '" + hint + "')"});
}

ExitCode Run(std::vector<std::string> arguments) {
    CliOptions options;
    std::string error;
    if (!ParseCommandLine(arguments, options, error)) {
        // The error is reported as the caller asked, even when the mistake came first.
        for (const std::string& argument : arguments) options.json = options.json || argument == "--json";
        return UsageError(options, error);
    }
    if (options.version) {
        std::fputs(VersionText().c_str(), stdout);
        return ExitCode::Done;
    }
    if (options.command.empty() && options.help) {
        std::fputs(GeneralHelp().c_str(), stdout);
        return ExitCode::Done;
    }
    if (options.command.empty()) return UsageError(options, "no command given");
    const Command command = FindCommand(options.command);
    if (!command) {
        std::vector<std::string> names;
        for (const CommandSpec& spec : Commands()) names.push_back(spec.name);
        return UsageError(options, "unknown command: " + options.command + DidYouMean(options.command, names));
    }
    if (options.help) {
        std::fputs(CommandHelp(options.command).c_str(), stdout);
        return ExitCode::Done;
    }
    // The choice of the data folder reads it from the environment, as the window's does.
    if (!options.dataDir.empty()) platform::SetEnvironmentValue(DataFolderVariable, options.dataDir);
    const DataFolderChoice dataFolder = ChooseUserDataDir();
    userDataDir = dataFolder.folder;

    Reporter reporter(ModeOf(options), VerbosityOf(options), OutsideTextOf(options));
    // A data folder that cannot be used (a file stands there) serves no build: refused before anything is sent.
    if (!dataFolder.problem.empty()) return reporter.Fail({ExitCode::FileError, dataFolder.problem});
    TerminalWindow window(reporter, options.force);
    const ReporterLog log(reporter);
    // A record that could not be kept would be lost: refused before anything is sent.
    if (const std::optional<Failure> refused = ReportFileRefusal(options)) return reporter.Fail(*refused);
    CommandContext context{options, reporter, window, TransferOptionsOf(options, reporter), BuildInputsOf(options)};
    const ExitCode code = command(context);
    // The record is kept while the controller's session is there to be asked once more.
    const ExitCode recorded = EndRecord(context, code, currentController.get());
    // The controller and its socket go before the window they report to.
    currentController.reset();
    return recorded;
}

}  // namespace

int main(int argc, char** argv) {
    wxDisableAsserts();
    wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk()) {
        std::fputs("zarvo: the toolkit could not be started\n", stderr);
        return ToInt(ExitCode::NoResponse);
    }
    wxLog::SetLogLevel(wxLOG_Info);
    platform::UseUtf8FileNames();
    // The same per-user data folder, and so the same build folder, as the window's.
    wxAppConsole::GetInstance()->SetAppName("ZarvoMacroLoader");
    platform::StartSocketLibrary();
    return ToInt(Run(platform::CommandLineArguments(argc, argv)));
}
