#include "processor_definitions.h"

#include <cstdio>

namespace {

// Uppercase hexadecimal without prefix or leading zeros, as the loader formats it.
std::string Hex(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(value));
    return text;
}

const std::string kRule(73, '*');

}  // namespace

std::string ProcessorDefinitionsText(const MemoryWindows& windows) {
    return "/" + kRule + "\n"
           "* Processor - specific object file.Contains SFR definitions.\n" +
           kRule + "/\n"
           "INPUT(\"processor.c32\")\n"
           "startup = 0x9D013000;\n"
           "/" + kRule + "\n"
           "* Memory Regions\n"
           "*\n"
           "* Memory regions without attributes cannot be used for orphaned sections.\n"
           "* Only sections specifically assigned to these regions can be allocated\n"
           "* into these regions.\n" +
           kRule + "/\n"
           "MEMORY\n"
           "{\n"
           "  exception_mem           : ORIGIN = 0x9D012000, LENGTH = 0x1000\n"
           "  kseg0_boot_mem          : ORIGIN = 0x9D013000, LENGTH = 0x300\n"
           "  kseg0_program_mem (rx)  : ORIGIN = 0x" + Hex(windows.programOrigin) +
           ", LENGTH = 0x" + Hex(windows.programLength) + "\n"
           "  \n"
           "  kseg1_boot_mem          : ORIGIN = 0xBFC00000, LENGTH = 0x490\n"
           "  debug_exec_mem          : ORIGIN = 0xBFC02000, LENGTH = 0xFF0\n"
           "  config3                 : ORIGIN = 0xBFC02FF0, LENGTH = 0x4\n"
           "  config2                 : ORIGIN = 0xBFC02FF4, LENGTH = 0x4\n"
           "  config1                 : ORIGIN = 0xBFC02FF8, LENGTH = 0x4\n"
           "  config0                 : ORIGIN = 0xBFC02FFC, LENGTH = 0x4\n"
           "  kseg1_data_mem    (w!x) : ORIGIN = 0x" + Hex(windows.dataOrigin) +
           ", LENGTH = 0x" + Hex(windows.dataLength) + "\n"
           "  sfrs                    : ORIGIN = 0xBF800000, LENGTH = 0x100000\n"
           "  configsfrs              : ORIGIN = 0xBFC02FF0, LENGTH = 0x10\n"
           "}\n"
           "/" + kRule + "\n"
           "* Configuration-word sections\n" +
           kRule + "/\n"
           "SECTIONS\n"
           "{\n"
           "  .config_BFC02FF0 : {\n"
           "    KEEP(*(.config_BFC02FF0))\n"
           "   } > config3\n"
           "   .config_BFC02FF4 : {\n"
           "    KEEP(*(.config_BFC02FF4))\n"
           "   } > config2\n"
           "   .config_BFC02FF8 : {\n"
           "    KEEP(*(.config_BFC02FF8))\n"
           "   } > config1\n"
           "   .config_BFC02FFC : {\n"
           "    KEEP(*(.config_BFC02FFC))\n"
           "   } > config0\n"
           "}";
}
