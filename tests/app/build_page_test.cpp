// The Build page of a real main window: a fixed-width font, diagnostics
// highlighted even when the log arrives cut mid-line, and the editor started
// with the file and line as arguments of their own.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/build_page.h"
#include "app/main_frame.h"
#include "seam/window_seam.h"
#include "support/gui_main_frame_fixture.h"
#include "support/gui_testing.h"
#include "support/scoped_environment.h"
#include "support/temporary_folder.h"

namespace {

class BuildPageTest : public MainFrameFixture {};

bool Highlighted(wxRichTextCtrl& pane, const wxString& text) {
    const long at = pane.GetValue().Find(text);
    EXPECT_NE(at, wxNOT_FOUND) << text;
    wxTextAttr style;
    return pane.GetStyle(at + 2, style) && style.HasBackgroundColour();
}

TEST_F(BuildPageTest, UsesAFixedWidthFontAndHighlightsDiagnosticsAsTheyComplete) {
    wxRichTextCtrl& pane = *frame->buildReport;
    EXPECT_TRUE(pane.GetBasicStyle().GetFont().IsFixedWidth());
    // The log arrives in pieces that cut a line.
    frame->Seam().WriteBuildText("--------Compiling [probe.c]--------\n\n"
                            "/w/probe.c: In function 'Macro':\n/w/probe.c:4:5: err");
    frame->Seam().WriteBuildText("or: 'x' undeclared\n    4 |     x = 1;\n      |     ^\n"
                            "/w/probe.c:9:1: warning: unused\n");
    EXPECT_TRUE(Highlighted(pane, "/w/probe.c:4:5: error"));
    EXPECT_TRUE(Highlighted(pane, "/w/probe.c:9:1: warning"));
    EXPECT_FALSE(Highlighted(pane, "In function"));
    EXPECT_FALSE(Highlighted(pane, "x = 1;"));
}

// The first point of the pane, from the top, whose position lies in the line.
std::optional<wxPoint> PointInLine(wxRichTextCtrl& pane, const wxString& line) {
    const long from = pane.GetValue().Find(line), to = from + static_cast<long>(line.length());
    for (int y = 1; y < pane.GetClientSize().y; ++y) {
        long position = 0;
        if (pane.HitTest(wxPoint(40, y), &position) != wxTE_HT_UNKNOWN && position > from && position < to)
            return wxPoint(40, y);
    }
    return std::nullopt;
}

TEST_F(BuildPageTest, AfterADoubleClickOnAnErrorTheNextLogIsPlain) {
    const ScopedEnvironment editor("ZARVO_EDITOR", "true");
    wxRichTextCtrl& pane = *frame->buildReport;
    const wxString error = "/w/probe.c:4:5: error: 'x' undeclared";
    frame->Seam().ClearBuildPane();
    frame->Seam().WriteBuildText("--------Compiling [probe.c]--------\n\n" + error + "\n");
    frame->Seam().WriteBuildVerdict("\nBUILD FAILED", {204, 0, 0});
    PumpEvents(100);
    const std::optional<wxPoint> onError = PointInLine(pane, error);
    ASSERT_TRUE(onError) << "the error line is not in sight";
    ClickAt(pane, *onError, 2);
    const long errorAt = pane.GetValue().Find(error);
    ASSERT_TRUE(PumpUntil([&] {
        const long caret = pane.GetCaretPosition();
        return caret >= errorAt && caret < errorAt + static_cast<long>(error.length());
    })) << "the double click did not reach the error line";

    // The next build, as the core reports it.
    frame->Seam().ClearBuildPane();
    frame->Seam().WriteBuildText("--------Compiling [probe.c]--------\n\n");
    frame->Seam().WriteBuildVerdict("\nBUILD SUCCESS", {0, 153, 0});
    EXPECT_FALSE(Highlighted(pane, "Compiling"));
    EXPECT_FALSE(Highlighted(pane, "BUILD SUCCESS"));
    wxTextAttr verdict;
    ASSERT_TRUE(pane.GetStyle(pane.GetValue().Find("BUILD SUCCESS") + 2, verdict));
    EXPECT_EQ(verdict.GetTextColour(), wxColour(0, 153, 0));
}

TEST_F(BuildPageTest, TheEditorGetsTheFileAndLineAsArgumentsNeverThroughAShell) {
    TemporaryFolder folder("zarvo-editor");
    const std::string record = folder.File("record");
    const std::string editor = folder.File("editor.sh");
    std::ofstream(editor) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << record << ".part\"\nmv \"" << record
                          << ".part\" \"" << record << "\"\n";
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    const ScopedEnvironment chosen("ZARVO_EDITOR", editor + " -g {file}:{line}");
    const wxString file = folder.File("my macro; touch $(echo gone).c");
    ASSERT_TRUE(OpenSourceAt(file, 17));
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(record); }));
    std::ifstream recorded(record);
    std::string first, second, rest;
    std::getline(recorded, first);
    std::getline(recorded, second);
    EXPECT_EQ(first, "-g");
    EXPECT_EQ(wxString::FromUTF8(second), file + ":17");
    EXPECT_FALSE(std::getline(recorded, rest)) << "one argument too many: " << rest;
    EXPECT_FALSE(std::filesystem::exists(folder.File("gone")));
}

}  // namespace
