#include "macro_build/linker_script.h"

#include <wx/defs.h>
#include <wx/filefn.h>
#include <wx/log.h>

#include "macro_build/build_file_io.h"
#include "macro_build/build_folder.h"
#include "seam/window_seam.h"

namespace {

const char kHead[] =
    "/*************************************************************************\n"
    "* Processor - specific object file.Contains SFR definitions.\n"
    "*************************************************************************/\n"
    "INPUT(\"processor.c32\")\n"
    "startup = 0x9D013000;\n"
    "/*************************************************************************\n"
    "* Memory Regions\n"
    "*\n"
    "* Memory regions without attributes cannot be used for orphaned sections.\n"
    "* Only sections specifically assigned to these regions can be allocated\n"
    "* into these regions.\n"
    "*************************************************************************/\n"
    "MEMORY\n"
    "{\n"
    "  exception_mem           : ORIGIN = 0x9D012000, LENGTH = 0x1000\n"
    "  kseg0_boot_mem          : ORIGIN = 0x9D013000, LENGTH = 0x300\n"
    "  kseg0_program_mem (rx)  : ORIGIN = 0x";

const char kBetweenRegions[] =
    "\n"
    "  \n"
    "  kseg1_boot_mem          : ORIGIN = 0xBFC00000, LENGTH = 0x490\n"
    "  debug_exec_mem          : ORIGIN = 0xBFC02000, LENGTH = 0xFF0\n"
    "  config3                 : ORIGIN = 0xBFC02FF0, LENGTH = 0x4\n"
    "  config2                 : ORIGIN = 0xBFC02FF4, LENGTH = 0x4\n"
    "  config1                 : ORIGIN = 0xBFC02FF8, LENGTH = 0x4\n"
    "  config0                 : ORIGIN = 0xBFC02FFC, LENGTH = 0x4\n"
    "  kseg1_data_mem    (w!x) : ORIGIN = 0x";

const char kTail[] =
    "\n"
    "  sfrs                    : ORIGIN = 0xBF800000, LENGTH = 0x100000\n"
    "  configsfrs              : ORIGIN = 0xBFC02FF0, LENGTH = 0x10\n"
    "}\n"
    "/*************************************************************************\n"
    "* Configuration-word sections\n"
    "*************************************************************************/\n"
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

// The values are hexadecimal digits, so the narrow text is one byte per character.
std::string Narrow(const wxString& text) { return std::string(text.ToAscii()); }

}  // namespace

std::string LinkerScriptText(const wxString& programOrigin, const wxString& programLength, const wxString& dataOrigin,
                             const wxString& dataLength) {
    return kHead + Narrow(programOrigin) + ", LENGTH = 0x" + Narrow(programLength) + kBetweenRegions +
           Narrow(dataOrigin) + ", LENGTH = 0x" + Narrow(dataLength) + kTail;
}

Outcome WriteLinkerScriptFile(WindowSeam& window, const wxString& programOrigin, const wxString& programLength,
                              const wxString& dataOrigin, const wxString& dataLength) {
    // The build folder is not made here; a first build finds it missing.
    const wxString path = BuildFolder() + wxFILE_SEP_PATH + "pic32procdefs.ld";
    const platform::FileWriteOutcome written =
        WriteBuildFile(path, LinkerScriptText(programOrigin, programLength, dataOrigin, dataLength));
    if (written.Done()) return {};
    // The build goes on: its link step must not find an earlier build's memory windows.
    {
        const wxLogNull quiet;
        if (wxFileExists(path)) wxRemoveFile(path);
    }
    return window.ShowEnding(BuildFileError(path, written), "", wxOK | wxICON_ERROR, true);
}
