#pragma once
// A fresh main window for each test, installed as mainFrame and shown, and
// destroyed afterwards; with a data folder of the test's own, so that what
// one test's windows remember never reaches another's.

#include <gtest/gtest.h>

#include <memory>

#include "app/main_frame.h"
#include "support/temporary_folder.h"

// A controller at the address, as the device list leaves it after a choice.
void ConnectTo(const char* address);

class MainFrameFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The Output page's controls are made when the page is first shown.
    void ShowOutputPage();

    MainFrame* frame = nullptr;
    std::unique_ptr<TemporaryFolder> dataFolder;  // userDataDir during the test
};
