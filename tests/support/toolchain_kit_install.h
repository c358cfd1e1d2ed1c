#pragma once
// The stand-in PIC32 toolchain kit installed for a test, as a user installs it.

#include <filesystem>

// Installs the kit into the build folder of the data folder and its headers
// into the headers folder; a fatal test failure with the script's log (kept
// in the scratch folder) when it cannot.
void InstallToolchainKit(const std::filesystem::path& dataFolder, const std::filesystem::path& headers,
                         const std::filesystem::path& scratchFolder);
