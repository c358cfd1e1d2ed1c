#include "macro_build/build_script_text.h"

namespace {

// The quoted form keeps & | < > ^ literal; the interpreter still expands
// percent signs inside quotes, so each one is doubled.
std::string SetLine(const std::string& name, const std::string& value) {
    std::string escaped;
    for (const char c : value) {
        escaped += c;
        if (c == '%') escaped += '%';
    }
    return "SET \"" + name + "=" + escaped + "\"\n";
}

// Headers come from the include folder and from "pic32" beside the macro, so
// a macro builds the same from whatever folder the program was started in.
// The source's extension goes between the two parts.
const char kStepsToSource[] =
    "SET \"path=%appDataPath%\"\n"
    "CD /D \"%appDataPath%\"\n"
    "RD /S /Q \"%appDataPath%\\obj\"\n"
    "mkdir \"%appDataPath%\\obj\"\n"
    "pic32-gcc.exe -mprocessor=32MX675F512L -I \"%currentDirectory%\" -I \"%macroPath%\\pic32\" -I \"%appDataPath%\" -x c -c "
    "\"%macroPath%\\%macroName%.";
const char kStepsFromSource[] =
    "\" -o\"%appDataPath%\\obj\\%macroName%.o\" -MMD "
    "-MF\"%appDataPath%\\obj\\%macroName%.d\" -D__DEBUG -g -G 0 -O1 -fno-forward-propagate\n"
    "IF %ERRORLEVEL% NEQ 0 GOTO failed\n"
    "pic32-gcc.exe -mprocessor=32MX675F512L -I \"%currentDirectory%\" -I \"%macroPath%\\pic32\" -c -MMD -MF\"%appDataPath%\\obj\\startup.d\" "
    "-D__DEBUG \"startup.S\" -o\"%appDataPath%\\obj\\startup.o\" -Wa,--defsym=__DEBUG=1\n"
    "IF %ERRORLEVEL% NEQ 0 GOTO failed\n"
    "pic32-gcc.exe -mprocessor=32MX675F512L -I \"%currentDirectory%\" -I \"%macroPath%\\pic32\" -I \"%appDataPath%\" -x c -c "
    "\"%appDataPath%\\CMacro.c\" -o\"%appDataPath%\\obj\\CMacro.o\" -MMD -MF\"%appDataPath%\\obj\\CMacro.d\" "
    "-D__DEBUG -g -G 0 -O1 -fno-forward-propagate\n"
    "IF %ERRORLEVEL% NEQ 0 GOTO failed\n"
    "pic32-gcc.exe -mprocessor=32MX675F512L -I \"%currentDirectory%\" -I \"%macroPath%\\pic32\" \"%appDataPath%\\obj\\%macroName%.o\" "
    "\"%appDataPath%\\obj\\startup.o\" \"%appDataPath%\\obj\\CMacro.o\" -o\"%appDataPath%\\obj\\%macroName%.elf\" "
    "-nostdlib -mno-float \"libm.a\" -G 0 -Wl,--script=\"%appDataPath%\\elf32pic32mx.x.ld\","
    "--defsym=__MPLAB_BUILD=1,--defsym=__MPLAB_DEBUG=1,-Map=\"%appDataPath%\\CMacro.map\"\n"
    "IF %ERRORLEVEL% NEQ 0 GOTO failed\n"
    "pic32-bin2hex.exe \"obj\\%macroName%.elf\"\n"
    "IF %ERRORLEVEL% NEQ 0 GOTO failed\n"
    "hex2bin -e hnc \"obj\\%macroName%.hex\"\n"
    "IF %ERRORLEVEL% NEQ 0 GOTO failed\n"
    "EXIT /B 0\n"
    ":failed\n"
    "EXIT /B %ERRORLEVEL%";

}  // namespace

std::string BuildScriptText(const BuildScriptValues& values) {
    return "ECHO OFF\n\n" + SetLine("macroPath", values.macroPath) + SetLine("macroName", values.macroName) +
           SetLine("appDataPath", values.appDataPath) + SetLine("currentDirectory", values.currentDirectory) + kStepsToSource +
           values.sourceExtension + kStepsFromSource;
}
