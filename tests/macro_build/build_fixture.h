#pragma once
// A build as the loader runs it, in a throw-away user data folder: a
// controller connected on loopback, the recording window, and the process
// state (userDataDir, working folder, ComSpec) put back afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "sim_server.h"
#include "support/recording_window.h"
#include "support/scoped_environment.h"
#include "support/temporary_folder.h"

class BuildFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes currentController a controller at 127.0.0.1 with its own socket.
    void Connect();
    // Runs a simulated controller on 127.0.0.1 that answers Mem Specs so.
    void StartController(const MemSpecsSettings& memSpecs = {});

    std::filesystem::path BuildFolder() const { return userData / "Zarvo"; }
    std::string Read(const std::filesystem::path& path) const;
    void Write(const std::filesystem::path& path, const std::string& text) const;

    TemporaryFolder folder{"zarvo-build"};
    const std::filesystem::path root = folder.Path();  // everything the test makes lies below it
    std::filesystem::path userData;  // userDataDir during the test; not created
    std::filesystem::path workingFolder;
    RecordingWindow window;
    // No interpreter from the environment the tests run in.
    ScopedEnvironment noComSpec{"ComSpec", std::nullopt};

private:
    std::filesystem::path previousWorkingFolder_;
    std::unique_ptr<SimServer> controller_;
};
