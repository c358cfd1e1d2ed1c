#include "macro_build/compile_macro.h"

#include <string>

#include <wx/utils.h>

#include "macro_build/batch_build.h"
#include "macro_build/lenient_utf8.h"
#include "seam/window_seam.h"

namespace {

constexpr Rgb SuccessGreen{0, 153, 0};
constexpr Rgb FailureRed{255, 0, 0};

}  // namespace

int CompileMacro(wxFileName source) {
    Window().SelectBuildPage();
    Window().WriteBuildText(
        wxString::Format("--------Compiling [%s] (%s)--------\n\n", source.GetFullName(), wxNow()));
    std::string buildLog;
    const int result = RunBatchBuild(buildLog, source);
    // The log may end inside a character where it was cut; it shows all the same.
    Window().WriteBuildText(DecodeUtf8Leniently(buildLog));
    if (result == 0)
        Window().WriteBuildVerdict("\nBUILD SUCCESS", SuccessGreen);
    else
        Window().WriteBuildVerdict("\nBUILD FAILED", FailureRed);
    return result;
}
