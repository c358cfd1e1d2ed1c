/*
 * Points the process-wide userDataDir and working folder at folders below the test's root, and
 * runs a simulated controller on loopback for the build to talk to. Tests call StartController
 * before Connect, which leaves the connection in the global currentController. TearDown drops that
 * connection, stops the simulator and puts the process state back.
 */
#include "build_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

#include "controller/connect_controller.h"
#include "macro_build/build_folder.h"
#include "controller/zarvo.h"

namespace fs = std::filesystem;

void BuildFixture::SetUp() {
    // Blanks in the folders, as in real user profiles.
    userData = root / "user data";
    workingFolder = root / "loader folder";
    fs::create_directories(workingFolder);
    previousWorkingFolder_ = fs::current_path();
    fs::current_path(workingFolder);
    userDataDir = userData.string();
    appDataPath.clear();
}

void BuildFixture::TearDown() {
    currentController.reset();
    if (controller_) controller_->Stop();
    controller_.reset();
    // The working folder lies below the temporary folder, so it is left before that member is
    // destroyed.
    fs::current_path(previousWorkingFolder_);
    userDataDir.clear();
    appDataPath.clear();
}

void BuildFixture::Connect() {
    ASSERT_TRUE(ConnectController(window, "127.0.0.1", "127.0.0.1").Done());
}

void BuildFixture::StartController(const MemSpecsSettings& memSpecs) {
    SimOptions options;
    options.bindAddress = "127.0.0.1";
    options.memSpecs = memSpecs;
    controller_ = std::make_unique<SimServer>(options);
    std::string error;
    ASSERT_TRUE(controller_->Start(error)) << error;
}

std::string BuildFixture::Read(const fs::path& path) const {
    // A missing file reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void BuildFixture::Write(const fs::path& path, const std::string& text) const {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
