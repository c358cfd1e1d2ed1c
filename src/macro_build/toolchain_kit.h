#pragma once
// The toolchain kit: the stand-in PIC32 toolchain that the package carries
// (and a build tree links from the source tree), with the installer that
// puts its tools, companion files and macro header into a build folder.
// A build folder without a toolchain gets the kit before its first build.

#include <string>
#include <vector>

#include <wx/string.h>

// Where a kit is looked for, in order: the package's folder
// ../share/zarvo-macro-loader/pic32-toolchain beside the program's own
// folder, then pic32-toolchain in the program's own folder.
std::vector<wxString> ToolchainKitPlaces();

// The first place that holds a kit (its install.sh); empty when none does.
wxString FindToolchainKit();

// Whether the build folder holds a toolchain: its compiler driver.
bool HasToolchain(const wxString& buildFolder);

// Installs the kit into the build folder, all or nothing: the kit's
// installer fills a fresh folder inside it, whose files then replace the
// build folder's. False with the reason and the installer's own words in
// problem (UTF-8).
bool InstallToolchainKit(const wxString& kit, const wxString& buildFolder, std::string& problem);

// The error for a build folder without a toolchain when no kit is found:
// where the program looked, and how to install one (UTF-8).
std::string NoToolchainText(const wxString& buildFolder);

// Before a build runs: a build folder without a toolchain gets the kit.
// Appends what it did, or as an ERROR line why the build cannot run, to
// buildLog; false in that case.
bool ReadyToolchain(const wxString& buildFolder, std::string& buildLog);
