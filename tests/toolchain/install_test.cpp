#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/file_contents.h"
#include "toolchain_sandbox.h"

namespace fs = std::filesystem;

namespace {

bool IsExecutable(const fs::path& path) {
    return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

std::map<std::string, std::string> FolderContents(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::directory_iterator(folder))
        contents[entry.path().filename().string()] = ReadFileContents(entry.path());
    return contents;
}

}  // namespace

TEST(ToolchainInstall, CreatesBothFoldersWithEveryFileTheBuildScriptNames) {
    ToolchainSandbox sandbox;
    const ToolRun run = sandbox.Install();
    ASSERT_EQ(run.exitCode, 0) << run.errors;

    for (const char* tool : {"pic32-gcc.exe", "pic32-bin2hex.exe", "hex2bin"}) {
        SCOPED_TRACE(tool);
        EXPECT_TRUE(IsExecutable(sandbox.buildFolder / tool));
    }
    for (const char* file : {"startup.S", "CMacro.c", "elf32pic32mx.x.ld", "processor.c32", "libm.a"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(fs::is_regular_file(sandbox.buildFolder / file));
    }
    EXPECT_TRUE(fs::is_regular_file(sandbox.includeFolder / "zarvo_macro.h"));
}

TEST(ToolchainInstall, BuildsTheLinkerInputsAsLittleEndianMipsFiles) {
    ToolchainSandbox sandbox;
    ASSERT_EQ(sandbox.Install().exitCode, 0);

    // ELF magic, 32-bit class, little-endian data, machine 8 (MIPS).
    const std::string object = ReadFileContents(sandbox.buildFolder / "processor.c32");
    ASSERT_GE(object.size(), 20u);
    EXPECT_EQ(object.substr(0, 6), std::string("\x7f" "ELF\x01\x01"));
    EXPECT_EQ(object[18], 8);
    EXPECT_EQ(ReadFileContents(sandbox.buildFolder / "libm.a").substr(0, 8), "!<arch>\n");
}

TEST(ToolchainInstall, RunningAgainGivesTheSameInstallation) {
    ToolchainSandbox sandbox;
    ASSERT_EQ(sandbox.Install().exitCode, 0);
    const auto firstBuild = FolderContents(sandbox.buildFolder);
    const auto firstInclude = FolderContents(sandbox.includeFolder);

    const ToolRun again = sandbox.Install();
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_EQ(FolderContents(sandbox.buildFolder), firstBuild);
    EXPECT_EQ(FolderContents(sandbox.includeFolder), firstInclude);
}

TEST(ToolchainInstall, RefusesWithoutTheCrossCompiler) {
    ToolchainSandbox sandbox;
    const ToolRun run = sandbox.Install((sandbox.root / "no-tools-here").string());

    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find("mipsel-linux-gnu-gcc not found"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("gcc-mipsel-linux-gnu"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(sandbox.buildFolder));
}
