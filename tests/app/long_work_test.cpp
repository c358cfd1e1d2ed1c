// The main window during long work: it keeps repainting and running its
// timers while the work waits, takes no input, polls no status, closes only
// when the work is done, shows a build's log as it grows and lets the user
// cancel the build; afterwards the macro description is the controller's
// fresh one.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/timer.h>

#ifndef _WIN32
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include "app/build_progress_dialog.h"
#include "app/device_list_frame.h"
#include "app/end_signals_close.h"
#include "app/file_dialog_filter.h"
#include "app/long_command.h"
#include "app/main_frame.h"
#include "controller/connect_controller.h"
#include "link/byte_order.h"
#include "link/protocol.h"
#include "link/wait.h"
#include "controller/zarvo.h"
#include "macro_build/build_folder.h"
#include "sim_server.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/peer_socket.h"
#include "support/scoped_environment.h"
#include "support/started_simulator.h"
#include "support/temporary_folder.h"
#include "transfer/macro_image.h"
#include "transfer/status_reply.h"

namespace fs = std::filesystem;

namespace {

// Runs the handler every period of milliseconds while it lives, wherever
// timers run: in the main loop and while long work hands the window its time.
class RepeatingCheck : public wxEvtHandler {
public:
    RepeatingCheck(int period, std::function<void()> handler) : timer_(this), handler_(std::move(handler)) {
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { handler_(); });
        timer_.Start(period);
    }

private:
    wxTimer timer_;
    std::function<void()> handler_;
};

void Click(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

class LongWorkTest : public MainFrameFixture {};

TEST_F(LongWorkTest, WhileWorkWaitsTheWindowRunsItsTimersTakesNoInputAndPollsNoStatus) {
    PeerSocket controller;
    ConnectTo("127.0.0.1");
    ASSERT_TRUE(PumpUntil([&] { return !controller.Drain().empty(); })) << "the status poll runs when idle";

    // The controls that start commands or change what the window shows.
    const std::vector<wxWindow*> inputs = {frame->connectButton, frame->downloadButton, frame->uploadButton,
                                           frame->verifyButton,  frame->runButton,      frame->autorunButton,
                                           frame->clearButton,   frame->notebook};
    const auto anyInputEnabled = [&] {
        return std::any_of(inputs.begin(), inputs.end(), [](wxWindow* input) { return input->IsEnabled(); });
    };
    int ticks = 0;
    bool inputDuringWork = false;
    bool gaugeShownDuringWork = true;
    {
        const RepeatingCheck check(30, [&] {
            ++ticks;
            inputDuringWork = inputDuringWork || anyInputEnabled();
            gaugeShownDuringWork = gaugeShownDuringWork && frame->progressGauge->IsEnabled();
        });
        controller.Drain();
        const LongCommand working(*frame);
        Pause(600, frame->Seam());
        EXPECT_TRUE(controller.Drain().empty()) << "a status poll went out while the work waited";
    }
    EXPECT_GE(ticks, 5) << "timers ran while the work waited";
    EXPECT_FALSE(inputDuringWork) << "the window took input during the work";
    // A disabled gauge draws no progress.
    EXPECT_TRUE(gaugeShownDuringWork) << "the gauge was disabled during the work";
    EXPECT_TRUE(std::all_of(inputs.begin(), inputs.end(), [](wxWindow* input) { return input->IsEnabled(); }));
    EXPECT_TRUE(PumpUntil([&] { return !controller.Drain().empty(); })) << "the status poll resumes";
}

TEST_F(LongWorkTest, AWindowClosedDuringWorkClosesWhenTheWorkIsDone) {
    bool destroyed = false;
    frame->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame) destroyed = true;
        event.Skip();
    });
    {
        const LongCommand working(*frame);
        bool asked = false;
        const RepeatingCheck closeOnce(30, [&] {
            if (asked) return;
            asked = true;
            EXPECT_FALSE(frame->Close()) << "the close was not put off";
        });
        Pause(300, frame->Seam());
        EXPECT_TRUE(asked);
        PumpEvents(50);
        EXPECT_FALSE(destroyed) << "the window closed in the middle of the work";
    }
    EXPECT_TRUE(PumpUntil([&] { return destroyed; }));
    frame = nullptr;  // gone already
}

#ifndef _WIN32
// Ctrl-C (SIGINT) in the terminal that started the program, or SIGTERM: the
// window closes as its close box closes it, never under work or a dialog
// that waits for its answer.
class EndSignalTest : public MainFrameFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        CloseMainFrameOnEndSignals();
        frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            if (event.GetEventObject() == frame) destroyed = true;
            event.Skip();
        });
    }
    // The window is gone: nothing left for the fixture to destroy.
    void ExpectClosed() {
        EXPECT_TRUE(PumpUntil([this] { return destroyed; })) << "the window did not close";
        if (destroyed) frame = nullptr;
    }
    bool destroyed = false;
};

TEST_P(EndSignalTest, AnIdleWindowCloses) {
    std::raise(GetParam());
    ExpectClosed();
}

TEST_P(EndSignalTest, WorkUnderWayRunsToItsEndFirst) {
    {
        const LongCommand working(*frame);
        std::raise(GetParam());
        Pause(300, frame->Seam());
        PumpEvents(50);
        EXPECT_FALSE(destroyed) << "the window closed in the middle of the work";
    }
    ExpectClosed();
}

TEST_P(EndSignalTest, AnOpenDialogIsAnsweredFirst) {
    bool closedUnderTheDialog = false;
    {
        wxDialog dialog(frame, wxID_ANY, "Waiting");
        int ticks = 0;
        const RepeatingCheck user(30, [&] {
            if (++ticks == 1) std::raise(GetParam());
            // The user answers a while after the signal.
            if (ticks == 10) {
                closedUnderTheDialog = destroyed;
                dialog.EndModal(wxID_CANCEL);
            }
        });
        dialog.ShowModal();
    }
    EXPECT_FALSE(closedUnderTheDialog);
    ExpectClosed();
}

// The device list asks only for a choice: it is closed as its close box
// closes it, and the window after it.
TEST_P(EndSignalTest, AnOpenDeviceListIsClosedAndThenTheWindow) {
    int ticksOpen = 0;
    // A timer, as the user's time: the signal waits for the toolkit's main
    // loop, which posted calls that keep coming would hold off.
    const RepeatingCheck user(30, [&] {
        DeviceListFrame* list = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* open = dynamic_cast<DeviceListFrame*>(window); open && open->IsModal()) list = open;
        if (!list) return;
        if (++ticksOpen == 1) std::raise(GetParam());
        // Never answered: after a while the test gives up on it.
        if (ticksOpen == 100) list->EndModal(wxID_ABORT);
    });
    wxCommandEvent connect(wxEVT_NULL, 0);
    frame->OnConnectClick(connect);
    EXPECT_GE(ticksOpen, 1) << "the device list never opened";
    EXPECT_LT(ticksOpen, 100) << "the device list stayed open";
    EXPECT_FALSE(currentController) << "the signal chose a device";
    ExpectClosed();
}

// The program itself, ended while the device list it opens at start-up is
// still unanswered.
TEST_P(EndSignalTest, TheProgramEndsWhileItsStartUpDeviceListIsOpen) {
    const std::string program = ZARVO_BIN_DIR "/ZarvoMacroLoader";
    char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t loader = -1;
    ASSERT_EQ(0, posix_spawn(&loader, argv[0], nullptr, nullptr, argv, environ));
    const std::string listShown = "timeout 20 xdotool search --sync --onlyvisible --pid " + std::to_string(loader) +
                                  " --name '^Network Devices$' >/dev/null";
    EXPECT_EQ(0, std::system(listShown.c_str())) << "the device list did not open";
    kill(loader, GetParam());
    int status = 0;
    bool ended = false;
    const Deadline patience = Deadline::After(5000);
    SilentWindow nobody;  // the program under test has its own window
    while (!(ended = waitpid(loader, &status, WNOHANG) == loader) && !patience.Passed()) Pause(20, nobody);
    if (!ended) {
        ADD_FAILURE() << "the program still runs 5 s after the signal";
        kill(loader, SIGKILL);
        waitpid(loader, &status, 0);
        return;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignalTest, testing::Values(SIGINT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT ? "Interrupt" : "Terminate");
                         });
#endif

class MacroDescriptionTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        simulator = StartSimulator("127.0.0.1");
    }
    void TearDown() override {
        MainFrameFixture::TearDown();
        simulator.reset();
    }

    std::unique_ptr<SimServer> simulator;
    TemporaryFolder folder{"zarvo-long-work"};
};

TEST_F(MacroDescriptionTest, AfterADownloadTheDescriptionIsTheOneOfTheMacroJustStored) {
    ConnectTo("127.0.0.1");
    // A controller with no macro yet.
    ASSERT_TRUE(PumpUntil([&] { return frame->macroDescription->GetLabel().StartsWith("Device Macro:\n0 Bytes\n"); }));

    const std::string image = folder.File("probe.hnc");
    std::ofstream(image, std::ios::binary) << "ZARVO+_+_+MACRO " << std::string(3000, 'x');
    const wxDateTime fileTime = wxDateTime::Now() - wxTimeSpan::Days(400);
    ASSERT_TRUE(wxFileName(image).SetTimes(nullptr, &fileTime, nullptr));
    wxTEST_DIALOG(Click(frame->downloadButton),
                  ExpectFileDialog(ToolkitFileFilter(currentController->fileWildcard), wxFD_OPEN, image));

    StoredMacro stored;
    simulator->Locked([&](ControllerSimulator& controller) { stored = controller.Stored(); });
    ASSERT_EQ(macroImageLength / 2, stored.words.size()) << "the simulator holds the download";
    const wxString expected = "Device Macro:\n" + wxString::Format("%d Bytes\n", static_cast<int>(macroImageLength)) +
                              wxDateTime(static_cast<time_t>(fileTime.GetTicks())).Format("%c");
    EXPECT_EQ(expected, DescribeDeviceMacro(stored.fileTime, static_cast<std::uint16_t>(stored.words.size())));
    ASSERT_TRUE(PumpUntil([&] { return !frame->macroDescription->GetLabel().empty(); }));
    EXPECT_EQ(expected, frame->macroDescription->GetLabel());
}

// A build whose compiler says what it compiles and then takes a minute.
class LongBuildTest : public MacroDescriptionTest {
protected:
    void SetUp() override {
        MacroDescriptionTest::SetUp();
        userDataDir = (folder.Path() / "user data").string();
        appDataPath.clear();
        fs::create_directories(BuildFolder().ToStdString());
        // As after an earlier build, so the script's RD has nothing to report.
        fs::create_directories(BuildFolder().ToStdString() + "/obj");
        const fs::path compiler = BuildFolder().ToStdString() + "/pic32-gcc.exe";
        std::ofstream(compiler) << "#!/bin/sh\nprintf 'compiling %s\\n' \"$*\" >&2\necho $$ > \"" << PidFile()
                                << "\"\nexec /bin/sleep 60\n";
        fs::permissions(compiler, fs::perms::owner_all);
        std::ofstream(folder.File("probe.c")) << "int probe;\n";
    }
    void TearDown() override {
        MacroDescriptionTest::TearDown();
        userDataDir.clear();
        appDataPath.clear();
    }
    std::string PidFile() const { return folder.File("compiler.pid"); }
    std::string CompilerPid() const {
        std::ifstream file(PidFile());
        std::string pid;
        file >> pid;
        return pid;
    }

    // zarvo-cmd beside the test program runs the script.
    ScopedEnvironment noComSpec{"ComSpec", std::nullopt};
};

bool Running(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string ignored, state;
    return stat >> ignored >> ignored >> state && state != "Z";
}

TEST_F(LongBuildTest, ShowsItsLogWhileItRunsAndIsCancelledCleanlyWithNothingDownloaded) {
    ConnectTo("127.0.0.1");
    bool logShownWhileRunning = false;
    bool cancelClicked = false;
    const RepeatingCheck watch(50, [&] {
        if (cancelClicked || !frame->buildReport->GetValue().Contains("compiling ")) return;
        logShownWhileRunning = true;
        auto* progress = dynamic_cast<BuildProgressDialog*>(wxWindow::FindWindowByName("BuildProgress"));
        ASSERT_NE(progress, nullptr) << "no Cancel offered while the build runs";
        // A real click through the X server: the disabled main window must not swallow it.
        wxWindow* cancel = progress->FindWindow(BuildProgressDialog::ID_CANCELBUTTON);
        cancelClicked = true;
        const wxSize size = cancel->GetClientSize();
        ClickAt(*cancel, wxPoint(size.x / 2, size.y / 2));
    });
    wxTEST_DIALOG(Click(frame->downloadButton), ExpectFileDialog(ToolkitFileFilter(currentController->fileWildcard),
                                                                 wxFD_OPEN, folder.File("probe.c")));

    EXPECT_TRUE(logShownWhileRunning) << "the log showed only at the end";
    // The pane's last paragraph ends in a line feed of its own.
    const wxString pane = frame->buildReport->GetValue().Strip(wxString::trailing);
    EXPECT_TRUE(pane.EndsWith("\nBUILD CANCELLED")) << pane;
    EXPECT_FALSE(pane.Contains("Exited with error code")) << pane;
    EXPECT_EQ(wxWindow::FindWindowByName("BuildProgress"), nullptr);
    const std::string compiler = CompilerPid();
    ASSERT_FALSE(compiler.empty());
    EXPECT_TRUE(PumpUntil([&] { return !Running(compiler); })) << "the compiler still runs";
    StoredMacro stored;
    simulator->Locked([&](ControllerSimulator& controller) { stored = controller.Stored(); });
    EXPECT_TRUE(stored.words.empty()) << "a cancelled build downloaded something";
    EXPECT_TRUE(frame->downloadButton->IsEnabled()) << "the window takes no input after the build";
}

}  // namespace
