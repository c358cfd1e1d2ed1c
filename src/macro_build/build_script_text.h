#pragma once
// The build script "build.bat": 25 lines, LF only, no final line feed, that
// compile, link and convert one C macro with the PIC32 toolchain installed
// in the build folder.

#include <string>

// The four values the script starts with, as narrow text, and how it names the source.
struct BuildScriptValues {
    std::string macroPath;         // the source's folder, without a trailing separator
    std::string macroName;         // the source's name without folder and extension
    std::string appDataPath;       // the build folder
    std::string currentDirectory;  // the include folder: working directory followed by "\pic32"
    // The source's extension as the script names it: "c", or "C" where the
    // file system tells the spellings apart and the source is NAME.C.
    std::string sourceExtension = "c";
};

// The values go in as SET "name=value" with every percent sign doubled, so
// that no character of a file or folder name changes what the script runs.
// They must hold no double quote and no control character.
std::string BuildScriptText(const BuildScriptValues& values);
