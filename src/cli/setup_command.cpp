// zarvo setup: the toolchain kit into the data folder's build folder, as the
// first build there installs it by itself.
#include "cli/commands.h"
#include "macro_build/build_folder.h"
#include "macro_build/build_folder_lock.h"
#include "macro_build/toolchain_kit.h"

ExitCode RunSetup(CommandContext& context) {
    if (!context.options.operands.empty())
        return context.reporter.Fail({ExitCode::Usage, "setup takes no operands"});
    const wxString folder = BuildFolder();
    JsonObject details = JsonObject().Add("folder", Utf8(folder));
    // Never while a build uses the folder's tools.
    const BuildFolderScope buildFolder;
    if (!TakeBuildFolder(context.window))
        return context.reporter.Fail({ExitCode::Interrupted, "interrupted while waiting for the build folder"});
    if (HasToolchain(folder) && !context.options.force) {
        context.reporter.Result(details.AddNull("kit").Add("installed", false),
                                "the build folder " + Utf8(folder) +
                                    " already holds a PIC32 toolchain: nothing changed (--force replaces it with the kit)");
        return ExitCode::Done;
    }
    const wxString kit = FindToolchainKit();
    if (kit.empty()) return context.reporter.Fail({ExitCode::FileError, NoToolchainText(folder)}, details);
    std::string problem;
    if (!InstallToolchainKit(kit, folder, problem)) return context.reporter.Fail({ExitCode::FileError, problem}, details);
    context.reporter.Result(details.Add("kit", Utf8(kit)).Add("installed", true),
                            "installed the PIC32 toolchain kit from " + Utf8(kit) + " into " + Utf8(folder));
    return ExitCode::Done;
}
