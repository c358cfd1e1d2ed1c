#include "controller/controller_build.h"

#include <wx/defs.h>

#include "controller/zarvo.h"
#include "macro_build/build_and_report.h"
#include "macro_build/build_folder.h"
#include "platform/path_text.h"
#include "seam/window_seam.h"

BuildPreparation BuildFilesFor(WindowSeam& window, Zarvo* controller, const wxFileName& source) {
    return [&window, controller, source](std::string& buildLog) {
        if (!controller)
            return window.ShowEnding({OutcomeKind::NoResponse, "No Controller Selected"}, "Message", wxOK | wxCENTRE,
                                     false);
        const Outcome written = controller->WriteBuildFiles(source);
        if (!written.Done()) buildLog += "ERROR: Could not generate batch build";
        return written;
    };
}

Outcome CompileMacroFor(WindowSeam& window, Zarvo* controller, const wxFileName& source) {
    return BuildAndReport(window, source, BuildFilesFor(window, controller, source), [controller] {
        return controller ? controller->linkedWindows : std::nullopt;
    });
}

int CompileMacro(WindowSeam& window, wxFileName source) {
    return BuildResultOf(CompileMacroFor(window, currentController.get(), source));
}

BuiltImage BuildImageOf(Zarvo& controller, const wxFileName& source) {
    const Outcome built = CompileMacroFor(controller.window, &controller, source);
    if (built.Done()) return {BuiltImagePath(source), {}};
    // A cancelled build has said so in its verdict and has no exit code.
    if (built.kind != OutcomeKind::BuildCancelled)
        controller.window.WriteBuildText(wxString::Format("\nExited with error code %d", BuildResultOf(built)));
    return {{}, built};
}
