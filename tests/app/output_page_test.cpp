// The Output page's messages with their arrival times when asked, and saved
// as the page shows them: UTF-8 text, whole, or an error box and no file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/tokenzr.h>

#include "app/file_dialog_filter.h"
#include "app/main_frame.h"
#include "app/output_log.h"
#include "support/full_disk.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// Drives the Output page through its menu and compares the text pane, the window's own copy of the
// text and the saved file. Text enters by AppendOutput, which notes when it came, so that "Show
// times" can add prefixes to lines already shown and take them away again. Choose plays the user's
// pick from the menu and Shown reads the pane, which is brought up to date only while its page is
// on show. That is why SetUp opens the page before any test appends.
const wxString SaveOutput = wxString::FromUTF8("Save output\xE2\x80\xA6");
const char* const TextFilter = "Text files (*.txt)|*.txt|All Files (*.*)|*.*||";

// Binary mode keeps line ends as they were written. A file that cannot be opened reads as an empty
// string.
std::string FileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class OutputPageTest : public MainFrameFixture {
protected:
    // The base class goes first, because ShowOutputPage needs the window.
    void SetUp() override {
        MainFrameFixture::SetUp();
        ShowOutputPage();
    }
    // The item of the Output menu, as the user picks it (a check item
    // changes its tick first).
    void Choose(const wxString& label) {
        wxMenuBar& bar = *frame->GetMenuBar();
        const int id = bar.FindMenuItem("Output", label);
        ASSERT_NE(id, wxNOT_FOUND) << label;
        wxMenuItem& item = *bar.FindItem(id);
        // The toolkit flips the tick before it sends the event, so a handler that reads the item
        // must find the new state.
        if (item.IsCheckable()) item.Check(!item.IsChecked());
        wxCommandEvent chosen(wxEVT_MENU, id);
        chosen.SetEventObject(frame);
        // The event carries the new tick as well, 1 or 0; an item without a tick gives 0.
        chosen.SetInt(item.IsCheckable() && item.IsChecked());
        frame->ProcessWindowEvent(chosen);
    }
    wxString Shown() const { return frame->outputText->GetValue(); }

    TemporaryFolder folder{"zarvo-output"};
};

TEST_F(OutputPageTest, ShowsTheArrivalTimeBeforeEachLineWhenAsked) {
    // Taken before the first message, as the other stamp is after the third, so each prefix must
    // lie between the two. Its length also serves to cut the prefixes off the lines.
    const wxString before = OutputLog::TimePrefix(wxDateTime::UNow());
    frame->AppendOutput("first line\nsecond ");
    PumpEvents(30);  // the next message arrives later
    frame->AppendOutput("line ends\n");
    frame->AppendOutput("third\n");
    const wxString after = OutputLog::TimePrefix(wxDateTime::UNow());
    const wxString plain = "first line\nsecond line ends\nthird\n";
    EXPECT_EQ(Shown(), plain) << "no times until asked";

    Choose("Show times");
    // Keeps empty tokens, the last one too: three lines each ending in a newline give four tokens,
    // and the fourth proves that no time was put after the final newline.
    const wxArrayString lines = wxStringTokenize(Shown(), "\n", wxTOKEN_RET_EMPTY_ALL);
    ASSERT_EQ(lines.size(), 4u) << Shown();
    EXPECT_EQ(lines[3], "") << "the text ends as it did";
    const char* const texts[] = {"first line", "second line ends", "third"};
    const std::regex time("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\\.[0-9]{3} ");
    for (std::size_t line = 0; line < std::size(texts); ++line) {
        const wxString prefix = lines[line].Left(before.size());
        EXPECT_TRUE(std::regex_match(prefix.utf8_string(), time)) << lines[line];
        // (Unless midnight came between.)
        if (before <= after) {
            // Times are of fixed width and padded with zeros, so comparing them as text puts them
            // in order of time.
            EXPECT_TRUE(before <= prefix && prefix <= after) << before << prefix << after;
        }
        EXPECT_EQ(lines[line].Mid(before.size()), texts[line]);
    }
    EXPECT_EQ(lines[1].Left(before.size()), lines[0].Left(before.size()))
        << "the second line began in the first message";
    // "third" came after the 30 ms pause, while line two keeps the time of its first piece,
    // "second ".
    EXPECT_GT(lines[2].Left(before.size()), lines[1].Left(before.size()));

    frame->AppendOutput("fourth\n");
    // Twelve characters of time, as in 12:34:56.789, then the space.
    EXPECT_TRUE(std::regex_search(Shown().utf8_string(), std::regex("\n[0-9:.]{12} fourth\n$")))
        << "a message that comes while the times are shown has its own: " << Shown();
    Choose("Show times");
    EXPECT_EQ(Shown(), plain + "fourth\n");
    EXPECT_EQ(frame->outputText->GetInsertionPoint(), frame->outputText->GetLastPosition()) << "at the end";
}

// Appending lays out the text and the window around it again: text for the
// hidden page waits, and is there, scrolled to, once the page shows.
TEST_F(OutputPageTest, TextThatCameWhileThePageWasHiddenShowsWhenItIs) {
    frame->AppendOutput("seen\n");
    frame->notebook->SetSelection(0);
    frame->AppendOutput("while on the Build page\n");
    // Shown reads the pane, which lags while hidden; OutputText has everything at once.
    EXPECT_EQ(Shown(), "seen\n") << "the hidden page's text was laid out";
    EXPECT_EQ(frame->OutputText(), "seen\nwhile on the Build page\n") << "a save takes it all the same";

    frame->notebook->SetSelection(1);
    EXPECT_EQ(Shown(), "seen\nwhile on the Build page\n");
    EXPECT_EQ(frame->outputText->GetInsertionPoint(), frame->outputText->GetLastPosition()) << "at the end";

    frame->notebook->SetSelection(0);
    frame->AppendOutput("cleared before the page showed\n");
    // Clearing must drop the waiting text too, or it would turn up when the page shows.
    frame->ClearOutput();
    frame->notebook->SetSelection(1);
    EXPECT_EQ(Shown(), "");
}

TEST_F(OutputPageTest, SavesItsTextAsShownAsUtf8) {
    const fs::path path = folder.Path() / "output.txt";
    for (bool timesShown : {false, true}) {
        SCOPED_TRACE(timesShown ? "with times" : "without times");
        // Both passes use one window and one path, so the pane is emptied and the second save
        // replaces the first file.
        frame->ClearOutput();
        // The literal is split because C is a hexadecimal digit and would be read as part of the
        // \xB0 escape.
        frame->AppendOutput(wxString::FromUTF8("Temperatur 21 \xC2\xB0" "C\nDruck "));
        frame->AppendOutput(wxString::FromUTF8("1013 hPa \xE2\x80\x93 gut\n"));
        if (timesShown) Choose("Show times");
        wxTEST_DIALOG(Choose(SaveOutput), ExpectFileDialog(ToolkitFileFilter(TextFilter),
                                                           wxFD_SAVE | wxFD_OVERWRITE_PROMPT, path.string()));
        EXPECT_EQ(FileText(path), Shown().utf8_string());
        // The messages hold no colon, so one appears exactly when the times are shown.
        EXPECT_EQ(Shown().Contains(":"), timesShown);
    }
}

TEST_F(OutputPageTest, ASaveOnAFullDiskShowsAnErrorBoxAndLeavesNoFile) {
    FullDisk disk(folder.Path() / "disk");
    ZARVO_SKIP_WITHOUT_FULL_DISK(disk);
    disk.Fill();
    frame->AppendOutput(wxString('x', 4096) + "\n");
    const fs::path path = disk.Folder() / "output.txt";
    // Two boxes are expected, in this order: the file dialog, answered with the path, then the
    // error.
    wxTEST_DIALOG(Choose(SaveOutput),
                  ExpectFileDialog(ToolkitFileFilter(TextFilter), wxFD_SAVE | wxFD_OVERWRITE_PROMPT, path.string()),
                  ExpectMessage("Cannot write the file\n\n" + path.string() + "\n(No space left on device)",
                                wxOK | wxICON_ERROR));
    EXPECT_EQ(disk.Entries(), std::vector<std::string>{}) << "no file, whole or in part";
}

// The page's lines start at its left edge, none of their first letters cut:
// the text pane sits whole inside the page.
TEST_F(OutputPageTest, TheTextPaneStartsInsideThePage) {
    frame->AppendOutput("Macro running\n");
    PumpEvents(50);
    // Screen coordinates, because the pane's own position is relative to the splitter and would
    // not show a splitter shifted out of the page.
    const int pageLeft = frame->outputPage->GetScreenPosition().x;
    const int textLeft = frame->outputText->GetScreenPosition().x;
    EXPECT_GE(textLeft, pageLeft);
}

}  // namespace
