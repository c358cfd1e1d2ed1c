#include "support/toolchain_kit_install.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/child_process.h"

namespace fs = std::filesystem;

void InstallToolchainKit(const fs::path& dataFolder, const fs::path& headers, const fs::path& scratchFolder) {
    const fs::path kit = fs::path(ZARVO_SOURCE_DIR) / "tools" / "pic32-toolchain";
    const fs::path log = scratchFolder / "install.log";
    const int exitCode =
        RunChildProcess({{"/bin/sh", (kit / "install.sh").string(), (dataFolder / "Zarvo").string(), headers.string()},
                         {std::string("PATH=") + std::getenv("PATH")},
                         scratchFolder,
                         log});
    std::ifstream written(log, std::ios::binary);
    ASSERT_EQ(exitCode, 0) << std::string(std::istreambuf_iterator<char>(written), {});
}
