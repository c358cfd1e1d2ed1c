#include <cstdint>
#include <memory>
#include <optional>

#include <wx/filename.h>

#include "cli/commands.h"
#include "cli/macro_file.h"
#include "cli/memory_windows.h"
#include "controller/controller_build.h"
#include "macro_build/build_folder.h"
#include "macro_build/build_folder_lock.h"
#include "macro_build/kept_mem_specs.h"
#include "macro_build/memory_use.h"
#include "platform/path_text.h"
#include "platform/whole_file.h"

namespace {

// Without a DEVICE: a controller of no address whose build takes the kept
// Mem Specs (of --like SERIAL, else of the controller met last).
bool PrepareOfflineBuild(const CommandContext& context, Failure& failure) {
    BuildInputs build = context.build;
    build.offlineMemSpecs = KeptLayout(context.options.like, failure);
    if (!build.offlineMemSpecs) return false;
    currentController = std::make_unique<Zarvo>(context.window, macroImage, context.transfer, build);
    return true;
}

// The memory the macro takes, null where unknown.
JsonObject MemoryUseFields(const MemoryUse& use) {
    JsonObject fields;
    const auto usedOf = [&use](std::uint64_t SectionBytes::*part) {
        return use.used ? std::optional<long long>(static_cast<long long>(use.used.value().*part)) : std::nullopt;
    };
    const auto lengthOf = [&use](MemoryWindow MemoryMap::*window) {
        return use.windows ? std::optional<long long>((use.windows.value().*window).length) : std::nullopt;
    };
    return fields.Add("program_memory_used", usedOf(&SectionBytes::program))
        .Add("program_memory_size", lengthOf(&MemoryMap::program))
        .Add("program_memory_percent", use.ProgramPercent())
        .Add("data_memory_used", usedOf(&SectionBytes::data))
        .Add("data_memory_size", lengthOf(&MemoryMap::data))
        .Add("data_memory_percent", use.DataPercent());
}

}  // namespace

ExitCode RunBuild(CommandContext& context) {
    const std::vector<std::string>& operands = context.options.operands;
    if (operands.empty() || operands.size() > 2)
        return context.reporter.Fail({ExitCode::Usage, "build needs FILE.c and at most one DEVICE"});
    if (operands.size() == 2 && !context.options.like.empty())
        return context.reporter.Fail({ExitCode::Usage, "build takes a DEVICE or --like, not both"});
    const wxFileName source = AbsoluteFile(operands[0]);
    context.reporter.SetFailureFields(JsonObject().Add("file", Utf8(source.GetFullPath())));
    if (source.GetExt().Upper() != "C")
        return context.reporter.Fail({ExitCode::Usage, "build takes a C source (.c): " + operands[0]});
    if (!source.FileExists()) return context.reporter.Fail({ExitCode::FileError, "no such file: " + operands[0]});
    Failure failure;
    // The kept Mem Specs are read, no controller is asked yet.
    if (operands.size() == 1 && !PrepareOfflineBuild(context, failure)) return context.reporter.Fail(failure);
    wxFileName image(source);
    image.SetExt("hnc");
    // As upload: an image already there (another build's, an uploaded one) goes only when asked.
    if (wxFileName::DirExists(image.GetFullPath()))
        return context.reporter.Fail({ExitCode::FileError, Utf8(image.GetFullPath()) + " is a folder, not a file"});
    if (!context.options.force && Taken(image))
        return context.reporter.Fail(
            {ExitCode::FileError, Utf8(image.GetFullPath()) + " exists; run again with --force to replace it"});
    if (const std::optional<Failure> refused = BuildRefusal(source, context.build.includeFolder)) return context.reporter.Fail(*refused);
    // An interrupted build ends with every program it started, before the build folder is given back.
    EndOnInterrupt(context, [] { return std::string("; no image was written beside the source"); });
    std::optional<DeviceTarget> target;
    if (operands.size() == 2) {
        target = ConnectAnswering(context, operands[1], failure);
        if (!target) return context.reporter.Fail(failure);
        // Its Mem Specs are kept under its serial number however it was named.
        currentController->serialNumber = SerialNumberOf(context.window, *target, context.transfer.roundTripTrace);
    }

    Reporter& reporter = context.reporter;
    context.window.onBuildText = [&](const std::string& text) { reporter.Text(text); };
    // The build folder stays taken until the image is copied out of it.
    const BuildFolderScope buildFolder;
    const Outcome built = CompileMacroFor(context.window, currentController.get(), source);
    reporter.Text("\n");
    JsonObject details =
        JsonObject().Add("file", Utf8(source.GetFullPath())).Add("build_exit_code", BuildResultOf(built));
    if (!built.Done()) return reporter.Fail(Failure(built), details.Add("log", context.window.BuildLog()));

    // Whole or not at all: a full disk leaves no half an image beside the
    // source; renamed into place, so that a link is replaced, not written through.
    const platform::FileWriteOutcome copied = platform::CopyWholeFile(platform::NarrowPath(BuiltImagePath(source)),
                                                                      platform::NarrowPath(image.GetFullPath()));
    if (!copied.Done())
        return reporter.Fail(
            {ExitCode::FileError, "cannot copy the image to " + Utf8(image.GetFullPath()) + ": " + copied.reason},
            details);
    const wxULongLong bytes = image.GetSize();
    // Built from the kept layout, the image is for no controller in particular.
    const std::optional<std::string> device = target ? std::optional<std::string>(target->address) : std::nullopt;
    reporter.Result(JsonObject()
                        .Add("device", device)
                        .Merge(details)
                        .Add("image", Utf8(image.GetFullPath()))
                        .Add("bytes", static_cast<long long>(bytes.GetValue()))
                        .Merge(MemoryUseFields(MeasureBuiltMacro(source, currentController->linkedWindows)))
                        .Add("log", context.window.BuildLog()),
                    "image " + Utf8(image.GetFullPath()) + " (" + std::to_string(bytes.GetValue()) + " bytes)");
    return ExitCode::Done;
}
