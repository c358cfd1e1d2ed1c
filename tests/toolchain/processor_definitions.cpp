#include "processor_definitions.h"

#include "macro_build/linker_script.h"
#include "macro_build/mem_specs.h"

std::string ProcessorDefinitionsText(const MemoryWindows& windows) {
    // Exactly the text the loader writes from the controller's Mem Specs reply.
    return LinkerScriptText(HexText(windows.programOrigin), HexText(windows.programLength),
                            HexText(windows.dataOrigin), HexText(windows.dataLength));
}
