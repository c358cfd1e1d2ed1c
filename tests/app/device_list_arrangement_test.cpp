// What the device list remembers between runs, its size and column widths,
// in the settings file of the data folder: kept across a new window, taken
// within sound bounds from a damaged file, and never half-written when the
// disk is full.
#include <gtest/gtest.h>
#include <wx/log.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/device_list_frame.h"
#include "app/settings_file.h"
#include "macro_build/build_folder.h"
#include "support/file_contents.h"
#include "support/full_disk.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/started_simulator.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// Counts the toolkit's error messages, which the program would show in a box.
class ErrorCount : public wxLog {
public:
    // Becomes the active log target on construction and keeps the one it displaced, which the
    // destructor puts back. Counters must therefore end in the reverse order of their making, as
    // local variables do.
    ErrorCount() : previous_(wxLog::SetActiveTarget(this)) {}
    ~ErrorCount() override { wxLog::SetActiveTarget(previous_); }
    int errors = 0;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override {
        // Lower wxLog levels are more severe, so this counts warnings as well as errors, while
        // plain messages and anything below them are not counted.
        if (level <= wxLOG_Warning) ++errors;
        // Messages still reach the earlier target, if there was one, so counting them hides
        // nothing from the test's output.
        if (previous_) previous_->LogRecord(level, message, info);
    }

private:
    wxLog* previous_;
};

class DeviceListArrangementTest : public MainFrameFixture {
protected:
    void SetUp() override {
        MainFrameFixture::SetUp();
        simulator = StartSimulator("127.0.0.2");
    }

    // Built from userDataDir on each call, so a test that points userDataDir elsewhere gets the
    // new place from here too.
    fs::path SettingsPath() const { return fs::path(userDataDir.ToStdString()) / "settings.ini"; }

    std::unique_ptr<SimServer> simulator;
};

struct Arranged {
    wxSize client;
    int serialColumn;
};

// Column index 2 counts from 0; the settings file counts from 1 and calls the same column
// Column3Width.
Arranged ArrangementOf(DeviceListFrame& window) {
    return {window.GetClientSize(), window.deviceTable->GetColumnWidth(2)};
}

TEST_F(DeviceListArrangementTest, AWindowOpensAsTheLastOneWasLeft) {
    Arranged first;
    {
        // The inner scope destroys the window before the file is read, so whatever it saves on its
        // way out is on disk by then.
        DeviceListFrame window(frame);
        window.SetClientSize(window.GetClientSize() + wxSize(120, 80));
        window.deviceTable->SetColumnWidth(2, 150);
        // Takes the size the window really got, not the one asked for, so the comparison below
        // holds even if the toolkit adjusted the request.
        first = ArrangementOf(window);
    }
    const std::string written = ReadFileContents(SettingsPath());
    EXPECT_NE(written.find("[DeviceList]"), std::string::npos) << written;
    EXPECT_NE(written.find("Column3Width=150"), std::string::npos) << written;

    DeviceListFrame again(frame);
    EXPECT_EQ(again.GetClientSize(), first.client);
    EXPECT_EQ(again.deviceTable->GetColumnWidth(2), 150);
    EXPECT_EQ(again.deviceTable->GetColumnWidth(0), 90) << "the other columns as they were";
    EXPECT_GE(again.deviceTable->GetCountPerPage(), 15);
}

TEST_F(DeviceListArrangementTest, AWindowLeftAsItOpenedWritesNothing) {
    { DeviceListFrame window(frame); }
    EXPECT_FALSE(fs::exists(SettingsPath()));
}

TEST_F(DeviceListArrangementTest, OtherValuesInTheFileStay) {
    // The dollar sign matters: a reader that expands environment variables would return the home
    // folder's path here, and the text would not come back as it was written.
    WriteFileContents(SettingsPath(), "[Elsewhere]\nKept=$HOME and more\n");
    {
        DeviceListFrame window(frame);
        window.deviceTable->SetColumnWidth(0, 120);
    }
    SettingsFile settings;
    EXPECT_EQ(settings.Values().Read("/Elsewhere/Kept", wxString()), "$HOME and more");
    EXPECT_EQ(settings.Values().Read("/DeviceList/Column1Width", 0L), 120);
}

// A file damaged by hand or by another program: what cannot be read is left
// out without a word, sizes are kept within what the window and screen can
// show.
TEST_F(DeviceListArrangementTest, ADamagedFileOpensTheWindowWithinSoundBounds) {
    // Opened before any settings file exists, so it shows the usual size and widths that the cases
    // are measured against. It is never changed, and it stays open while the cases run.
    DeviceListFrame fresh(frame);
    const Arranged usual = ArrangementOf(fresh);
    struct Case {
        const char* name;
        const char* file;
        wxSize client;  // wxDefaultSize: as usual
        int serialColumn;
    };
    const wxSize smallest = fresh.GetMinClientSize();
    // Column widths are held to 20 through 1000: 0 and -40 become 20, 99999 becomes 1000. A window
    // size of 10 by 10 is raised to the smallest client size, but a negative one counts as
    // unreadable and gives the usual size. The width 9999999999 does not fit in 32 bits and must
    // not wrap round to a small or negative number.
    const Case cases[] = {
        {"not text", "\x01\xff\xfe[\n=\n[[[\n", wxDefaultSize, usual.serialColumn},
        {"no numbers", "[DeviceList]\nWidth=wide\nHeight=\nColumn3Width=x\n", wxDefaultSize, usual.serialColumn},
        {"too small", "[DeviceList]\nWidth=10\nHeight=10\nColumn3Width=0\n", smallest, 20},
        {"negative", "[DeviceList]\nWidth=-500\nHeight=-5\nColumn3Width=-40\n", wxDefaultSize, 20},
        {"too large", "[DeviceList]\nWidth=9999999999\nHeight=900000\nColumn3Width=99999\n", wxDefaultSize, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileContents(SettingsPath(), c.file);
        // Made before the window, so it hears everything logged while the damaged file is read,
        // and outlives the window's closing.
        ErrorCount log;
        DeviceListFrame window(frame);
        EXPECT_EQ(log.errors, 0);
        const wxSize client = window.GetClientSize();
        if (c.client != wxDefaultSize) {
            EXPECT_EQ(client, c.client);
        } else if (std::string(c.name) == "too large") {
            // The result depends on the screen the test runs on, so only its limits are checked:
            // no narrower than usual and no larger than the display.
            EXPECT_GE(client.x, usual.client.x);
            EXPECT_LE(client.x, wxGetDisplaySize().x);
            EXPECT_LE(client.y, wxGetDisplaySize().y);
        } else {
            EXPECT_EQ(client, usual.client);
        }
        EXPECT_EQ(window.deviceTable->GetColumnWidth(2), c.serialColumn);
    }
}

TEST_F(DeviceListArrangementTest, OnAFullDiskTheWindowStillClosesAndTheOldFileStays) {
    FullDisk disk(dataFolder->Path() / "disk");
    ZARVO_SKIP_WITHOUT_FULL_DISK(disk);
    // Moves the data folder onto the small disk. The old settings must be written there before
    // Fill() takes the remaining space.
    userDataDir = wxString(disk.Folder().string());
    WriteFileContents(SettingsPath(), "[DeviceList]\nColumn1Width=100\n");
    disk.Fill();
    ErrorCount log;
    {
        DeviceListFrame window(frame);
        // The old width is read although the disk is full. Changing it to 140 then gives the
        // window something to save on closing, and that save cannot succeed.
        EXPECT_EQ(window.deviceTable->GetColumnWidth(0), 100);
        window.deviceTable->SetColumnWidth(0, 140);
        window.SetClientSize(window.GetClientSize() + wxSize(50, 50));
    }
    EXPECT_EQ(log.errors, 0) << "nothing to tell: the window opens as it always did";
    EXPECT_EQ(ReadFileContents(SettingsPath()), "[DeviceList]\nColumn1Width=100\n");
    EXPECT_EQ(disk.Entries(), (std::vector<std::string>{"settings.ini"}));
}

TEST(SettingsFileTest, IsWrittenWholeIntoADataFolderMadeForIt) {
    TemporaryFolder folder;
    // The parent folder does not exist yet; Save() has to make it.
    const fs::path path = folder.Path() / "new folder" / "settings.ini";
    {
        SettingsFile settings(path.string());
        settings.Values().Write("/Group/Value", 7L);
        ASSERT_TRUE(settings.Save());
    }
    EXPECT_EQ(ReadFileContents(path), "[Group]\nValue=7\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1)
        << "nothing beside it";
    // A second SettingsFile on the same path reads the value from disk, not from the memory of the
    // first.
    EXPECT_EQ(SettingsFile(path.string()).Values().Read("/Group/Value", 0L), 7);
}

// A full disk: the new file cannot be written, the old one stays whole, and
// nothing is left beside it.
TEST(SettingsFileTest, OnAFullDiskTheOldFileStaysWhole) {
    TemporaryFolder folder;
    FullDisk disk(folder.Path() / "disk");
    ZARVO_SKIP_WITHOUT_FULL_DISK(disk);
    const fs::path path = disk.Folder() / "settings.ini";
    WriteFileContents(path, "[DeviceList]\nWidth=500\n");
    disk.Fill();
    SettingsFile settings(path.string());
    // The 2000 entries come to about 27 KB, far more than the old file, so the new contents cannot
    // slip into space left over in a block already in use.
    for (int i = 0; i < 2000; ++i) settings.Values().Write(wxString::Format("/DeviceList/Value%d", i), i);
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(ReadFileContents(path), "[DeviceList]\nWidth=500\n");
    EXPECT_EQ(disk.Entries(), (std::vector<std::string>{"settings.ini"}));
}

}  // namespace
