#pragma once
// A fresh main window for each test, installed as mainFrame and shown, and
// destroyed afterwards.

#include <gtest/gtest.h>

#include "app/main_frame.h"

// A controller at the address, as the device list leaves it after a choice.
void ConnectTo(const char* address);

class MainFrameFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The Output page's controls are made when the page is first shown.
    void ShowOutputPage();

    MainFrame* frame = nullptr;
};
