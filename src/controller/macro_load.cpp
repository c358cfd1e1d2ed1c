#include "controller/macro_load.h"

#include "transfer/image_load.h"

Outcome LoadMacroInto(WindowSeam& window, MacroImage& image, const std::string& path, const SourceBuild& build) {
    ImageLoad load(window, image, path);
    if (!load.Started().Done()) return load.Started();
    if (load.Chosen().GetExt().Upper() != "C") return load.ReadImage();
    // The source is taken before the build: one too large to come back whole is not built.
    const Outcome source = load.TakeSource();
    if (!source.Done()) return source;
    const BuiltImage built = build(load.Chosen());
    if (built.path.empty()) return built.outcome;
    return load.ReadImage(built.path);
}
