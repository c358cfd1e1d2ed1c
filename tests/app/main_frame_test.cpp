// The main window as built: every control of the layout with its name,
// parent, place, size and first label, the pages, the value boxes and the timer.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>

#include <set>

#include "app/main_frame.h"
#include "macro_build/build_folder.h"
#include "macro_build/user_data_folder.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/scoped_character_locale.h"
#include "support/scoped_environment.h"
#include "support/temporary_folder.h"

namespace {

struct ControlRow {
    const char* name;
    wxClassInfo* kind;
    const char* parent;  // window name of the parent; "main" for the main window
    wxPoint position;    // wxDefaultPosition: the page or pane decides
    wxSize size;         // wxDefaultSize: the toolkit's own size
    const char* label;   // nullptr: no label to check
};

const wxSize Button(75, 23);
const wxSize Indicator(16, 16);

const ControlRow controlTable[] = {
    {"ID_STATICBOX1", wxCLASSINFO(wxStaticBox), "main", {8, 272}, {160, 268}, "Macro"},
    {"ID_STATICBOX3", wxCLASSINFO(wxStaticBox), "main", {8, 8}, {160, 256}, "Device"},
    {"ID_BUTTON2", wxCLASSINFO(wxButton), "main", {24, 32}, Button, "Connect"},
    {"ID_STATICTEXT1", wxCLASSINFO(wxStaticText), "main", {26, 64}, wxDefaultSize, "No Device"},
    {"ID_BUTTON3", wxCLASSINFO(wxButton), "main", {176, 516}, Button, "Run"},
    {"ID_BUTTON4", wxCLASSINFO(wxButton), "main", {256, 516}, Button, "Autorun"},
    {"ID_BUTTON6", wxCLASSINFO(wxButton), "main", {24, 352}, Button, "Verify"},
    {"ID_BUTTON7", wxCLASSINFO(wxButton), "main", {24, 326}, Button, "Upload"},
    {"ID_BUTTON5", wxCLASSINFO(wxButton), "main", {24, 300}, Button, "Download"},
    {"ID_STATICTEXT4", wxCLASSINFO(wxStaticText), "main", {26, 120}, wxDefaultSize, ""},
    {"ID_GAUGE1", wxCLASSINFO(wxGauge), "main", {344, 518}, {300, 19}, nullptr},
    {"ID_BUTTON1", wxCLASSINFO(wxButton), "main", {654, 516}, Button, "Clear"},
    {"ID_STATICBITMAP1", wxCLASSINFO(wxStaticBitmap), "main", {24, 184}, Indicator, nullptr},
    {"ID_STATICBITMAP2", wxCLASSINFO(wxStaticBitmap), "main", {24, 208}, Indicator, nullptr},
    {"ID_STATICBITMAP3", wxCLASSINFO(wxStaticBitmap), "main", {24, 232}, Indicator, nullptr},
    {"ID_STATICTEXT5", wxCLASSINFO(wxStaticText), "main", {48, 184}, wxDefaultSize, "Macro Enabled"},
    {"ID_STATICTEXT6", wxCLASSINFO(wxStaticText), "main", {48, 208}, wxDefaultSize, "Macro Autorun"},
    {"ID_STATICTEXT2", wxCLASSINFO(wxStaticText), "main", {48, 232}, wxDefaultSize, "Macro Running"},
    {"ID_NOTEBOOK1", wxCLASSINFO(wxNotebook), "main", {176, 8}, {554, 500}, nullptr},
    {"ID_RICHTEXTCTRL1", wxCLASSINFO(wxRichTextCtrl), "ID_NOTEBOOK1", wxDefaultPosition, wxDefaultSize, ""},
    {"ID_PANEL1", wxCLASSINFO(wxPanel), "ID_NOTEBOOK1", wxDefaultPosition, wxDefaultSize, nullptr},
    // At -4, 552 wide on MSW, whose border before the panes it hides; GTK draws none there.
    {"ID_SPLITTERWINDOW1", wxCLASSINFO(wxSplitterWindow), "ID_PANEL1", {0, 0}, {548, 476}, nullptr},
    {"ID_TEXTCTRL1", wxCLASSINFO(wxTextCtrl), "ID_SPLITTERWINDOW1", wxDefaultPosition, wxDefaultSize, ""},
    {"ID_PANEL2", wxCLASSINFO(wxPanel), "ID_SPLITTERWINDOW1", wxDefaultPosition, wxDefaultSize, nullptr},
    {"ID_STATICTEXT9", wxCLASSINFO(wxStaticText), "ID_PANEL2", {4, 4}, wxDefaultSize, "Debug Registers"},
    {"ID_STATICTEXT3", wxCLASSINFO(wxStaticText), "ID_PANEL2", {4, 236}, wxDefaultSize, "Debug Floats"},
    {"ID_STATICTEXT8", wxCLASSINFO(wxStaticText), "ID_PANEL2", {8, 24}, wxDefaultSize,
     "[0]\n\n[1]\n\n[2]\n\n[3]\n\n[4]\n\n[5]\n\n[6]\n\n[7]"},
    {"ID_STATICTEXT7", wxCLASSINFO(wxStaticText), "ID_PANEL2", {8, 256}, wxDefaultSize,
     "[0]\n\n[1]\n\n[2]\n\n[3]\n\n[4]\n\n[5]\n\n[6]\n\n[7]"},
    {"ID_TEXTCTRL2", wxCLASSINFO(wxTextCtrl), "main", {24, 392}, {128, 96}, "No Program Loaded"},
    {"ID_STATICTEXT10", wxCLASSINFO(wxStaticText), "main", {24, 490}, wxDefaultSize, ""},
};

wxString LabelOf(wxWindow* control) {
    if (auto* text = dynamic_cast<wxTextCtrl*>(control)) return text->GetValue();
    if (auto* rich = dynamic_cast<wxRichTextCtrl*>(control)) return rich->GetValue();
    return control->GetLabel();
}

using MainFrameTest = MainFrameFixture;

TEST_F(MainFrameTest, EveryControlStandsWhereTheLayoutPutsIt) {
    ShowOutputPage();
    for (const ControlRow& row : controlTable) {
        SCOPED_TRACE(row.name);
        wxWindow* control = wxWindow::FindWindowByName(row.name, frame);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->IsKindOf(row.kind)) << control->GetClassInfo()->GetClassName();
        wxWindow* expectedParent =
            std::string(row.parent) == "main" ? frame : wxWindow::FindWindowByName(row.parent, frame);
        EXPECT_EQ(control->GetParent(), expectedParent);
        if (row.position != wxDefaultPosition) {
            EXPECT_EQ(control->GetPosition(), row.position);
        }
        if (row.size != wxDefaultSize) {
            EXPECT_EQ(control->GetSize(), row.size);
        }
        if (row.label) {
            EXPECT_EQ(LabelOf(control), wxString::FromUTF8(row.label));
        }
    }
}

TEST_F(MainFrameTest, TabFollowsTheLayoutAndEveryControlHasItsOwnIdentifier) {
    ShowOutputPage();
    // The window's children in tab order: the Device box, the Macro box top to
    // bottom, the pages, then the bottom row left to right.
    std::vector<wxString> tabOrder;
    for (wxWindow* child : frame->GetChildren())
        if (child->CanAcceptFocus()) tabOrder.push_back(child->GetName());
    const std::vector<wxString> expected = {"ID_BUTTON2",   "ID_BUTTON5",   "ID_BUTTON7",
                                            "ID_BUTTON6",   "ID_TEXTCTRL2", "ID_NOTEBOOK1",
                                            "ID_BUTTON3",   "ID_BUTTON4",   "ID_BUTTON1"};
    EXPECT_EQ(tabOrder, expected);

    std::set<wxWindowID> identifiers;
    for (const ControlRow& row : controlTable) identifiers.insert(wxWindow::FindWindowByName(row.name, frame)->GetId());
    identifiers.insert(frame->statusTimer.GetId());
    EXPECT_EQ(identifiers.size(), std::size(controlTable) + 1) << "every control and the timer have their own id";
}

TEST_F(MainFrameTest, WindowIsFixedSizeWithItsTitle) {
    EXPECT_EQ(frame->GetTitle(), "Ardel Macro Loader (v2.51)");
    EXPECT_EQ(frame->GetClientSize(), wxSize(736, 547));
    EXPECT_FALSE(frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(frame->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(frame->HasFlag(wxMINIMIZE_BOX));
    EXPECT_TRUE(frame->HasFlag(wxCLOSE_BOX));
    EXPECT_EQ(frame->GetName(), "wxID_ANY");
    EXPECT_TRUE(frame->GetIcons().GetIcon(wxSize(32, 32)).IsOk());
    EXPECT_EQ(frame->GetIcons().GetIconCount(), 6u);
}

TEST_F(MainFrameTest, BuildPageIsSelectedAndOutputPageSplitsAt400) {
    ASSERT_EQ(frame->notebook->GetPageCount(), 4u);
    EXPECT_EQ(frame->notebook->GetPageText(0), "Build");
    EXPECT_EQ(frame->notebook->GetPageText(1), "Output");
    EXPECT_EQ(frame->notebook->GetPageText(2), "Plot");
    EXPECT_EQ(frame->notebook->GetPageText(3), "Fleet");
    EXPECT_EQ(frame->notebook->GetPage(0), frame->buildReport);
    EXPECT_EQ(frame->notebook->GetPage(1), frame->outputPage);
    EXPECT_EQ(frame->notebook->GetSelection(), 0);

    ShowOutputPage();
    EXPECT_TRUE(frame->outputSplitter->IsSplit());
    EXPECT_EQ(frame->outputSplitter->GetSplitMode(), wxSPLIT_VERTICAL);
    EXPECT_EQ(frame->outputSplitter->GetWindow1(), frame->outputText);
    EXPECT_EQ(frame->outputSplitter->GetWindow2(), frame->valuesPanel);
    // The sash gravity may share a one-pixel size change of the page when GTK lays it out.
    EXPECT_NEAR(frame->outputSplitter->GetSashPosition(), 400, 1);
    EXPECT_EQ(frame->outputSplitter->GetMinimumPaneSize(), 10);
    EXPECT_DOUBLE_EQ(frame->outputSplitter->GetSashGravity(), 0.5);
}

TEST_F(MainFrameTest, ValueBoxesReadZeroAndAreCreatedInPairs) {
    ShowOutputPage();
    std::vector<wxWindow*> boxes;
    for (wxWindow* child : frame->valuesPanel->GetChildren())
        if (child->GetName() == "text") boxes.push_back(child);
    ASSERT_EQ(boxes.size(), 16u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes[2 * i], frame->registerBoxes[i]);
        EXPECT_EQ(boxes[2 * i + 1], frame->floatBoxes[i]);
        for (wxTextCtrl* box : {frame->registerBoxes[i], frame->floatBoxes[i]}) {
            EXPECT_EQ(box->GetValue(), "0");
            EXPECT_EQ(box->GetSize(), wxSize(82, 21));
            EXPECT_EQ(box->GetId(), MainFrame::ID_VALUEBOX);
            EXPECT_TRUE(box->IsEditable());
            EXPECT_FALSE(box->IsMultiLine());
        }
        EXPECT_EQ(frame->registerBoxes[i]->GetPosition(), wxPoint(24, 22 + 26 * i));
        EXPECT_EQ(frame->floatBoxes[i]->GetPosition(), wxPoint(24, 254 + 26 * i));
    }
}

TEST_F(MainFrameTest, RowCaptionsLineUpWithTheirValueBoxes) {
    // Fifteen caption lines must fit the eight 26-pixel rows they label, and
    // each caption is as large as its text.
    ShowOutputPage();
    for (wxStaticText* captions : {frame->registerRowCaptions, frame->floatRowCaptions}) {
        EXPECT_EQ(captions->GetSize(), captions->GetBestSize());
        const int lineHeight = captions->GetBestSize().GetHeight() / 15;
        EXPECT_LE(lineHeight, 13);
        EXPECT_GE(lineHeight, 10);
    }
}

TEST_F(MainFrameTest, StylesAreAsTheWindowNeedsThem) {
    ShowOutputPage();
    EXPECT_TRUE(frame->outputText->IsMultiLine());
    EXPECT_FALSE(frame->outputText->IsEditable());
    EXPECT_TRUE(frame->programBox->IsMultiLine());
    EXPECT_FALSE(frame->programBox->IsEditable());
    EXPECT_TRUE(frame->programBox->HasFlag(wxTE_NO_VSCROLL));
    EXPECT_FALSE(frame->buildReport->IsEditable());
    EXPECT_EQ(frame->progressGauge->GetRange(), 100);
    EXPECT_EQ(frame->progressGauge->GetValue(), 0);
    EXPECT_TRUE(frame->enabledIndicator->HasFlag(wxSUNKEN_BORDER));
}

TEST_F(MainFrameTest, StatusTimerTicksEvery100Milliseconds) {
    EXPECT_TRUE(frame->statusTimer.IsRunning());
    EXPECT_EQ(frame->statusTimer.GetInterval(), 100);
    EXPECT_FALSE(frame->statusTimer.IsOneShot());
    EXPECT_EQ(frame->statusTimer.GetOwner(), frame);
}

wxString UserDataDirOfANewWindow() {
    auto* window = new MainFrame(nullptr);
    const wxString folder = userDataDir;
    window->Destroy();
    PumpEvents(20);
    return folder;
}

TEST(MainFrameDataFolder, IsTheToolkitsFolderForThisProgramUnlessAnotherIsNamed) {
    {
        ScopedEnvironment unnamed(DataFolderVariable, std::nullopt);
        EXPECT_EQ(UserDataDirOfANewWindow(), wxStandardPaths::Get().GetUserDataDir());
    }
    TemporaryFolder named;
    ScopedEnvironment variable(DataFolderVariable, named.Path().string());
    EXPECT_EQ(UserDataDirOfANewWindow(), wxString(named.Path().string()));
}

// Under the C locale too, which holds ASCII only: the window never swaps
// the folder named for the user's own.
TEST(MainFrameDataFolder, IsAFolderNamedOutsideAsciiAsGiven) {
    TemporaryFolder root;
    ScopedCharacterLocale ascii("C");
    ASSERT_TRUE(ascii.Applied());
    for (const char* name : {"d\xC3\xBC", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF"}) {
        const std::string named = (root.Path() / name).string();
        ScopedEnvironment variable(DataFolderVariable, named);
        EXPECT_EQ(UserDataDirOfANewWindow(), wxString::FromUTF8(named)) << name;
    }
}

}  // namespace
