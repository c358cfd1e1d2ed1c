// The Fleet page with a site of 250 simulated controllers, driven through
// the real window: the rows chosen in the device list get the file
// downloaded and verified, each its own, while the connected controller
// stays the connected one; the report saved holds a line for each; Cancel
// starts no more, and the report tells those it left; "Retry failed" serves
// only the one that failed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <wx/menu.h>
#include <wx/modalhook.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "app/device_list_frame.h"
#include "app/file_dialog_filter.h"
#include "app/fleet_page.h"
#include "app/main_frame.h"
#include "controller/zarvo.h"
#include "macro_build/build_folder.h"
#include "platform/ipv4_text.h"
#include "sim_site.h"
#include "support/file_contents.h"
#include "support/gui_device_list_driver.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/scoped_environment.h"
#include "support/temporary_folder.h"
#include "support/toolchain_kit_install.h"
#include "link/protocol.h"

namespace {

constexpr std::size_t SiteSize = 250;
constexpr std::uint32_t FirstSerial = 0x20000;
const wxString DownloadFilter = "Zarvo Macro|*.bas;*.c;*.hnc|All Files (*.*)|*.*||";
const wxString ReportFilter = "JSON Lines (*.jsonl)|*.jsonl|All Files (*.*)|*.*||";

// Answers the file dialogs the window asks, in turn, as a user would; the
// device list window shows for real, through its modal loop.
class FileDialogAnswers : public wxModalDialogHook {
public:
    FileDialogAnswers() { Register(); }
    ~FileDialogAnswers() override {
        Unregister();
        EXPECT_TRUE(answers_.empty()) << answers_.size() << " file dialogs did not come";
    }
    void Expect(const wxString& wildcard, long style, const wxString& path) {
        answers_.push(std::make_unique<ExpectFileDialog>(ToolkitFileFilter(wildcard), style, path));
    }

protected:
    int Enter(wxDialog* dialog) override {
        if (!dynamic_cast<wxFileDialog*>(dialog) || answers_.empty()) return wxID_NONE;
        const std::unique_ptr<ExpectFileDialog> answer = std::move(answers_.front());
        answers_.pop();
        return static_cast<const wxModalExpectation&>(*answer).Invoke(dialog);
    }
    void Exit(wxDialog*) override {}

private:
    std::queue<std::unique_ptr<ExpectFileDialog>> answers_;
};

// Holds a controller's lock until released: meanwhile it answers nothing
// (nor do the others of its site, which one loop serves).
class HeldSite {
public:
    explicit HeldSite(SimServer& controller) {
        std::promise<void> held;
        thread_ = std::thread([&, released = release_.get_future()] {
            controller.Locked([&](ControllerSimulator&) {
                held.set_value();
                released.wait();
            });
        });
        held.get_future().wait();
    }
    ~HeldSite() { Release(); }
    HeldSite(const HeldSite&) = delete;
    HeldSite& operator=(const HeldSite&) = delete;

    void Release() {
        if (!thread_.joinable()) return;
        release_.set_value();
        thread_.join();
    }

private:
    std::promise<void> release_;
    std::thread thread_;
};

class FleetPageTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        SimOptions options;
        options.bindAddress = "127.1.0.1";
        options.controllers = SiteSize;
        options.serialNumber = FirstSerial;
        site = std::make_unique<SimSite>(options);
        std::string error;
        ASSERT_TRUE(site->Start(error)) << error;
        std::ofstream(macroFile, std::ios::binary) << "ZARVO+_+_+MACRO " << std::string(3000, 'x');
        // The controller the window shows, which the commands for several leave alone.
        ConnectTo("127.1.0.200");
        connected = currentController.get();
    }
    void TearDown() override {
        MainFrameFixture::TearDown();
        site.reset();
    }

    static std::string Address(std::size_t index) { return "127.1.0." + std::to_string(index + 1); }
    bool Runs(std::size_t index) {
        return site->Controller(index).Locked([](ControllerSimulator& controller) { return controller.Running(); });
    }
    std::size_t StoredWords(std::size_t index) {
        return site->Controller(index).Locked([](ControllerSimulator& controller) { return controller.Stored().words.size(); });
    }

    // Chooses the rows of the controllers with Ctrl+click in the device list
    // the window opens, then presses "Download to selected..." or "Run/Stop
    // selected", after doing what is asked before it.
    void ChooseInDeviceList(const std::vector<std::string>& controllers, wxButton* DeviceListFrame::*command,
                            const std::function<void()>& beforeCommand) {
        std::vector<DeviceListStep> steps;
        // A plain click on the first, Ctrl+click on the others, each once the
        // one before is chosen and its own row shows.
        for (std::size_t i = 0; i < controllers.size(); ++i)
            steps.push_back([i, controllers](DeviceListFrame& window) {
                if (i > 0 && !Chosen(window, controllers[i - 1])) return false;
                return ClickRow(window, controllers[i], i == 0 ? "" : "ctrl");
            });
        steps.push_back([controllers, command, beforeCommand](DeviceListFrame& window) {
            if (window.deviceTable->GetSelectedItemCount() != static_cast<int>(controllers.size())) return false;
            if (beforeCommand) beforeCommand();
            wxCommandEvent click(wxEVT_BUTTON, (window.*command)->GetId());
            (window.*command)->Command(click);
            return true;
        });
        WhenDeviceListOpens(steps);
        wxCommandEvent connect(wxEVT_BUTTON, frame->connectButton->GetId());
        frame->OnConnectClick(connect);
    }

    static long RowOf(DeviceListFrame& window, const std::string& controller) {
        for (long row = 0; row < window.deviceTable->GetItemCount(); ++row)
            if (window.GetCellText(row, IpAddressText) == controller) return row;
        ADD_FAILURE() << "no row for " << controller;
        return 0;
    }
    static bool Chosen(DeviceListFrame& window, const std::string& controller) {
        return window.deviceTable->GetItemState(RowOf(window, controller), wxLIST_STATE_SELECTED) != 0;
    }
    // Clicks the row once the list, scrolled to it, shows it whole; false till then.
    static bool ClickRow(DeviceListFrame& window, const std::string& controller, const std::string& heldKey) {
        const long row = RowOf(window, controller);
        window.deviceTable->EnsureVisible(row);
        wxRect cell;
        if (!window.deviceTable->GetItemRect(row, cell) || !wxRect(window.deviceTable->GetClientSize()).Contains(cell))
            return false;
        ClickAt(*window.deviceTable, wxPoint(cell.x + 30, cell.y + cell.height / 2), 1, heldKey);
        return true;
    }

    static std::vector<std::string> Addresses(const std::vector<std::size_t>& controllers) {
        std::vector<std::string> addresses;
        for (const std::size_t controller : controllers) addresses.push_back(Address(controller));
        return addresses;
    }

    void DownloadTo(const std::vector<std::string>& controllers, const std::string& file,
                    const std::function<void()>& beforeCommand = {}) {
        FileDialogAnswers answers;
        answers.Expect(DownloadFilter, wxFD_OPEN, file);
        ChooseInDeviceList(controllers, &DeviceListFrame::downloadToChosenButton, beforeCommand);
    }

    bool FleetEnded() const { return !frame->fleetPage->Working(); }
    void WaitForTheEnd() { ASSERT_TRUE(PumpUntil([&] { return FleetEnded(); }, 120000)); }

    // What the page says under its list of the row once it is chosen.
    wxString ResultOfChosen(long row) {
        frame->fleetPage->list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        return frame->fleetPage->chosenResult->GetLabel();
    }

    std::vector<FleetRowState> States() const {
        std::vector<FleetRowState> states;
        for (const FleetRow& row : frame->fleetPage->Rows()) states.push_back(row.state);
        return states;
    }

    void Click(wxButton* button) {
        ASSERT_TRUE(button->IsEnabled()) << button->GetLabel();
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    std::vector<nlohmann::json> SavedReport() {
        const std::string path = folder.File("site.jsonl");
        {
            FileDialogAnswers answers;
            answers.Expect(ReportFilter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, path);
            Click(frame->fleetPage->saveReportButton);
        }
        std::vector<nlohmann::json> lines;
        std::ifstream report(path);
        for (std::string line; std::getline(report, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // The report's line is of a download to the site's controller of that index.
    static void ExpectDownloadOf(const nlohmann::json& line, std::size_t index) {
        char serial[16];
        std::snprintf(serial, sizeof serial, "%X", static_cast<unsigned>(FirstSerial + index));
        EXPECT_EQ(line["serial"], serial);
        EXPECT_EQ(line["device"], Address(index));
        EXPECT_EQ(line["operation"], "download");
    }

    TemporaryFolder folder{"zarvo-fleet-page"};
    const std::string macroFile = folder.File("line.hnc");
    std::unique_ptr<SimSite> site;
    Zarvo* connected = nullptr;
};

TEST_F(FleetPageTest, ThreeChosenRowsGetTheFileVerifiedEachAndTheReportSaysSo) {
    const std::vector<std::size_t> chosen = {9, 119, 239};
    DownloadTo(Addresses(chosen), macroFile);
    EXPECT_EQ(frame->notebook->GetPageText(frame->notebook->GetSelection()), "Fleet");
    WaitForTheEnd();

    const std::vector<FleetRow>& rows = frame->fleetPage->Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].device.texts[IpAddressText], Address(chosen[i]));
        EXPECT_EQ(rows[i].state, FleetRowState::Succeeded) << rows[i].result;
        EXPECT_EQ(frame->fleetPage->CellText(static_cast<long>(i), 4), "verified");
    }
    const wxString summary = frame->fleetPage->summary->GetLabel();
    EXPECT_TRUE(summary.StartsWith("3 found, 3 served and verified, 0 failed in ")) << summary;
    // Each controller chosen holds the image, the others nothing; the
    // connected controller is the one it was.
    for (std::size_t index = 0; index < SiteSize; ++index) {
        const bool served = std::find(chosen.begin(), chosen.end(), index) != chosen.end();
        EXPECT_EQ(StoredWords(index) > 0, served) << Address(index);
    }
    EXPECT_EQ(currentController.get(), connected);
    EXPECT_EQ(platform::FormatIpv4(currentController->ipAddress), "127.1.0.200");

    const std::vector<nlohmann::json> report = SavedReport();
    ASSERT_EQ(report.size(), 3u);
    for (std::size_t i = 0; i < report.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectDownloadOf(report[i], chosen[i]);
        EXPECT_EQ(report[i]["exit_code"], 0);
        EXPECT_EQ(report[i]["attempts"], 1);
        EXPECT_EQ(report[i]["image_sha256"], report[0]["image_sha256"]) << "one image for all";
        EXPECT_EQ(report[i]["macro_bytes_after"], 2 * StoredWords(chosen[i]));
        EXPECT_GE(2 * StoredWords(chosen[i]), report[i]["image_bytes"].get<std::size_t>());
    }
}

// One controller at a time: the first is held in work (it answers nothing
// from when the rows are chosen) while Cancel is pressed; it is served to
// its end, and no other starts.
TEST_F(FleetPageTest, CancelStartsNoMoreAndTheOneInWorkFinishes) {
    frame->fleetJobs = 1;
    const std::vector<std::size_t> chosen = {4, 5, 6, 7};
    std::unique_ptr<HeldSite> held;
    DownloadTo(Addresses(chosen), macroFile, [&] { held = std::make_unique<HeldSite>(site->Controller(chosen[0])); });
    ASSERT_TRUE(held);
    EXPECT_TRUE(PumpUntil([&] { return States().size() == 4 && States()[0] == FleetRowState::Working; }));
    Click(frame->fleetPage->cancelButton);
    held->Release();
    WaitForTheEnd();

    EXPECT_EQ(States(), (std::vector<FleetRowState>{FleetRowState::Succeeded, FleetRowState::NotStarted,
                                                    FleetRowState::NotStarted, FleetRowState::NotStarted}));
    EXPECT_GT(StoredWords(chosen[0]), 0u);
    for (std::size_t i = 1; i < chosen.size(); ++i) EXPECT_EQ(StoredWords(chosen[i]), 0u) << Address(chosen[i]);
    EXPECT_EQ(frame->fleetPage->CellText(1, 4), "not started");
    EXPECT_TRUE(frame->fleetPage->summary->GetLabel().StartsWith("4 found, 1 served and verified, 0 failed, 3 not started in "))
        << frame->fleetPage->summary->GetLabel();
    // A line for the one served, and one for each not started, as zarvo writes them.
    const std::vector<nlohmann::json> report = SavedReport();
    ASSERT_EQ(report.size(), 4u);
    EXPECT_EQ(report[0]["exit_code"], 0);
    for (std::size_t i = 1; i < report.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectDownloadOf(report[i], chosen[i]);
        EXPECT_EQ(report[i]["adapter"], "127.0.0.1");
        EXPECT_EQ(report[i]["text"], "not started");
        EXPECT_EQ(report[i]["outcome"], "interrupted");
        EXPECT_EQ(report[i]["exit_code"], 130);
        for (const char* untouched : {"image_sha256", "image_bytes", "macro_bytes_before", "macro_bytes_after", "attempts"})
            EXPECT_TRUE(report[i][untouched].is_null()) << untouched;
    }
}

// Cancel while Run/Stop still asks the controllers' states: nothing is
// started, and each record names what would have been done (they are all
// stopped, so run).
TEST_F(FleetPageTest, RunStopCancelledWhileAskingRecordsWhatItWouldHaveDone) {
    frame->fleetJobs = 1;
    const std::vector<std::size_t> chosen = {50, 51, 52};
    for (const std::size_t index : chosen)
        site->Controller(index).Locked([](ControllerSimulator& controller) {
            StoredMacro macro;
            macro.words.assign(64, 0x1234);
            macro.kind = BasicMacroKind;
            controller.Store(macro);
        });
    std::unique_ptr<HeldSite> held;
    ChooseInDeviceList(Addresses(chosen), &DeviceListFrame::runStopChosenButton,
                       [&] { held = std::make_unique<HeldSite>(site->Controller(chosen[0])); });
    ASSERT_TRUE(held);
    EXPECT_TRUE(PumpUntil([&] { return States().size() == 3 && States()[0] == FleetRowState::Working; }));
    Click(frame->fleetPage->cancelButton);
    held->Release();
    WaitForTheEnd();

    EXPECT_EQ(States(), std::vector<FleetRowState>(3, FleetRowState::NotStarted));
    for (const std::size_t index : chosen) EXPECT_FALSE(Runs(index)) << Address(index);
    const std::vector<nlohmann::json> report = SavedReport();
    ASSERT_EQ(report.size(), 3u);
    for (const nlohmann::json& line : report) {
        EXPECT_EQ(line["operation"], "run") << line;
        EXPECT_EQ(line["text"], "not started") << line;
        EXPECT_EQ(line["exit_code"], 130) << line;
    }
}

// A close waits as Cancel does: for those in work, no more start; then the window closes.
TEST_F(FleetPageTest, AWindowClosedWhileControllersAreServedClosesOnceThoseInWorkEnd) {
    frame->fleetJobs = 1;
    const std::vector<std::size_t> chosen = {40, 41, 42};
    std::unique_ptr<HeldSite> held;
    DownloadTo(Addresses(chosen), macroFile, [&] { held = std::make_unique<HeldSite>(site->Controller(chosen[0])); });
    ASSERT_TRUE(held);
    EXPECT_TRUE(PumpUntil([&] { return States().size() == 3 && States()[0] == FleetRowState::Working; }));
    const auto open = [this] {
        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) != wxTopLevelWindows.end();
    };
    frame->Close();
    PumpEvents(200);
    EXPECT_TRUE(open()) << "the close waits for the one in work";
    held->Release();
    ASSERT_TRUE(PumpUntil([&] { return !open(); }, 60000));
    frame = nullptr;
    EXPECT_GT(StoredWords(chosen[0]), 0u);
    EXPECT_EQ(StoredWords(chosen[1]), 0u);
    EXPECT_EQ(StoredWords(chosen[2]), 0u);
}

// The second controller refuses the download's start the first time; a
// retry serves it alone (the two served already are emptied by hand, and
// stay empty).
TEST_F(FleetPageTest, RetryFailedServesOnlyTheOneThatFailed) {
    const std::vector<std::size_t> chosen = {20, 21, 22};
    const SimRefusal refusal{DownloadStart, 6};
    site->Controller(chosen[1]).Locked([&](ControllerSimulator& controller) { controller.Refuse(refusal); });
    DownloadTo(Addresses(chosen), macroFile);
    WaitForTheEnd();
    ASSERT_EQ(States(), (std::vector<FleetRowState>{FleetRowState::Succeeded, FleetRowState::Failed,
                                                    FleetRowState::Succeeded}));
    EXPECT_EQ(frame->fleetPage->CellText(1, 2), "FAILED");
    EXPECT_EQ(frame->fleetPage->CellText(1, 4), frame->fleetPage->Rows()[1].result);
    EXPECT_NE(frame->fleetPage->Rows()[1].result.find("6"), std::string::npos) << "the controller's result code";
    EXPECT_TRUE(frame->fleetPage->retryButton->IsEnabled());
    EXPECT_EQ(StoredWords(chosen[1]), 0u);
    // The whole result, which its column may cut short, shows under the list for the row chosen.
    EXPECT_EQ(ResultOfChosen(1), Address(chosen[1]) + ": " + frame->fleetPage->Rows()[1].result);
    EXPECT_EQ(ResultOfChosen(0), Address(chosen[0]) + ": verified");

    for (const std::size_t served : {chosen[0], chosen[2]})
        site->Controller(served).Locked([](ControllerSimulator& controller) { controller.Store({}); });
    site->Controller(chosen[1]).Locked([](ControllerSimulator& controller) { controller.Refuse({}); });
    Click(frame->fleetPage->retryButton);
    WaitForTheEnd();

    EXPECT_EQ(States(), std::vector<FleetRowState>(3, FleetRowState::Succeeded));
    EXPECT_GT(StoredWords(chosen[1]), 0u);
    EXPECT_EQ(StoredWords(chosen[0]), 0u) << "served once only";
    EXPECT_EQ(StoredWords(chosen[2]), 0u) << "served once only";
    EXPECT_FALSE(frame->fleetPage->retryButton->IsEnabled());
    const std::vector<nlohmann::json> report = SavedReport();
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[1]["exit_code"], 0) << "the record of the retry";
}

// With Macro > Run after download ticked, each controller's verified macro starts.
TEST_F(FleetPageTest, RunAfterDownloadStartsEachVerifiedMacro) {
    const int runAfter = frame->GetMenuBar()->FindMenuItem("Macro", "Run after download");
    ASSERT_NE(runAfter, wxNOT_FOUND);
    frame->GetMenuBar()->Check(runAfter, true);
    wxCommandEvent checked(wxEVT_MENU, runAfter);
    checked.SetInt(1);
    frame->ProcessWindowEvent(checked);
    // No C macro signature: the simulator runs it as its pattern.
    const std::string basic = folder.File("line.bas");
    std::ofstream(basic, std::ios::binary) << std::string(2000, 'b');
    const std::vector<std::size_t> chosen = {60, 61};
    DownloadTo(Addresses(chosen), basic);
    WaitForTheEnd();
    EXPECT_EQ(States(), std::vector<FleetRowState>(2, FleetRowState::Succeeded));
    EXPECT_EQ(frame->fleetPage->CellText(1, 4), "verified, running");
    for (const std::size_t index : chosen) EXPECT_TRUE(Runs(index)) << Address(index);
    EXPECT_FALSE(Runs(62));
}

// "Run/Stop selected" starts them all while any is stopped, and stops them
// all once all run; the Controller menu opens the device list with the
// controllers served last chosen again, where Enter runs it.
TEST_F(FleetPageTest, RunStopSelectedStartsAllWhileAnyIsStoppedElseStopsAll) {
    const std::vector<std::size_t> chosen = {30, 31, 32};
    for (const std::size_t index : chosen)
        site->Controller(index).Locked([&](ControllerSimulator& controller) {
            StoredMacro macro;
            macro.words.assign(64, 0x1234);
            macro.kind = BasicMacroKind;
            macro.autorun = index == chosen[1];
            controller.Store(macro);
            controller.PowerUp();
        });
    ASSERT_TRUE(Runs(chosen[1]));
    ASSERT_FALSE(Runs(chosen[0]));

    ChooseInDeviceList(Addresses(chosen), &DeviceListFrame::runStopChosenButton, {});
    WaitForTheEnd();
    EXPECT_EQ(States(), std::vector<FleetRowState>(3, FleetRowState::Succeeded));
    for (const std::size_t index : chosen) EXPECT_TRUE(Runs(index)) << Address(index);
    EXPECT_EQ(frame->fleetPage->CellText(0, 4), "running");
    EXPECT_TRUE(frame->fleetPage->summary->GetLabel().StartsWith("3 found, 3 served, 0 failed in "))
        << frame->fleetPage->summary->GetLabel();

    std::vector<std::string> chosenAgain;
    WhenDeviceListOpens({[&](DeviceListFrame& window) {
        for (const DeviceInfo& device : window.ChosenDevices()) chosenAgain.push_back(device.texts[IpAddressText]);
        PressKeys("Network Devices", "Return");
        return true;
    }});
    const int menuItem =
        frame->GetMenuBar()->FindMenuItem("Controller", wxString::FromUTF8("Run/Stop selected\xE2\x80\xA6"));
    ASSERT_NE(menuItem, wxNOT_FOUND);
    frame->ProcessCommand(menuItem);
    EXPECT_EQ(chosenAgain, Addresses(chosen));
    WaitForTheEnd();
    for (const std::size_t index : chosen) EXPECT_FALSE(Runs(index)) << Address(index);
    EXPECT_EQ(frame->fleetPage->CellText(2, 4), "stopped");
    for (const nlohmann::json& line : SavedReport()) EXPECT_EQ(line["operation"], "stop") << line;
    EXPECT_EQ(currentController.get(), connected);
}

// A C source for controllers of two kinds: those of the site, and one
// whose program window begins elsewhere, with the stand-in toolchain.
class FleetBuildTest : public FleetPageTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(InstallToolchainKit(data, folder.Path() / "pic32", folder.Path()));
        FleetPageTest::SetUp();
        // The data folder with the kit in it; a build finds the kit's headers from the working folder.
        userDataDir = data.string();
        startFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        SimOptions options;
        options.bindAddress = OtherAddress;
        options.serialNumber = 0x777;
        options.memSpecs.programOrigin = 0x9D020000;
        other = std::make_unique<SimServer>(options);
        std::string error;
        ASSERT_TRUE(other->Start(error)) << error;
        std::filesystem::copy_file(std::filesystem::path(ZARVO_SOURCE_DIR) / "tools/pic32-toolchain/examples/counter.c",
                                   source);
    }
    void TearDown() override {
        std::filesystem::current_path(startFolder);
        FleetPageTest::TearDown();
        other.reset();
    }

    static constexpr const char* OtherAddress = "127.2.0.1";
    const std::filesystem::path data = folder.Path() / "data";
    const std::string source = folder.File("counter.c");
    ScopedEnvironment dataFolder{"ZARVO_DATA_DIR", data.string()};
    // zarvo-cmd beside the test program runs the script.
    ScopedEnvironment noComSpec{"ComSpec", std::nullopt};
    std::filesystem::path startFolder;
    std::unique_ptr<SimServer> other;
};

TEST_F(FleetBuildTest, ACSourceIsBuiltOnceForEachSetOfMemoryWindowsAndSentToEachOfThem) {
    const std::vector<std::string> chosen = {Address(3), Address(4), OtherAddress};
    DownloadTo(chosen, source);
    WaitForTheEnd();
    EXPECT_EQ(States(), std::vector<FleetRowState>(3, FleetRowState::Succeeded))
        << frame->fleetPage->Rows()[0].result << frame->buildReport->GetValue();
    EXPECT_TRUE(frame->buildReport->GetValue().Contains("BUILD SUCCESS")) << frame->buildReport->GetValue();
    const std::vector<nlohmann::json> report = SavedReport();
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0]["image_sha256"], report[1]["image_sha256"]) << "one image for the site's windows";
    EXPECT_NE(report[0]["image_sha256"], report[2]["image_sha256"]) << "another for the other's";
    const std::size_t otherWords =
        other->Locked([](ControllerSimulator& controller) { return controller.Stored().words.size(); });
    EXPECT_EQ(2 * otherWords, report[2]["macro_bytes_after"].get<std::size_t>());
    EXPECT_GT(StoredWords(3), 0u);
    EXPECT_EQ(frame->programBox->GetValue(), "No Program Loaded") << "the connected controller's is untouched";
}

}  // namespace
