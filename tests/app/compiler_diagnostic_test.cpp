// Reading compiler diagnostics from the build log, and the editor command
// that opens one: every word stays one argument, whatever the file is called.
#include <gtest/gtest.h>

#include "app/compiler_diagnostic.h"

TEST(CompilerDiagnosticTest, ReadsFileLineAndKind) {
    struct Case {
        const char* line;
        bool found;
        // The three fields from here on are compared only when found is true; the other rows just
        // fill them.
        const char* file;
        long lineNumber;
        bool error;
    };
    const Case cases[] = {
        {"/home/e/probe.c:12:5: error: 'x' undeclared (first use in this function)", true, "/home/e/probe.c", 12,
         true},
        {"probe.c:3:1: warning: unused variable 'y' [-Wunused-variable]", true, "probe.c", 3, false},
        {"C:\\Users\\e\\my macro.c:7:9: fatal error: zarvo.h: No such file", true, "C:\\Users\\e\\my macro.c", 7,
         true},
        {"a:b.c:40:2: error: x", true, "a:b.c", 40, true},
        {"probe.c:12:5: note: each undeclared identifier is reported only once", false, "", 0, false},
        {"   12 |     x = 1;", false, "", 0, false},
        {"In function 'Macro':", false, "", 0, false},
        {"probe.c:12: error: no column", false, "", 0, false},
        {"", false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto diagnostic = ParseCompilerDiagnostic(c.line);
        // The assertion ends the test on a mismatch, so the reads below cannot reach into an empty
        // optional.
        ASSERT_EQ(diagnostic.has_value(), c.found);
        if (!c.found) continue;
        EXPECT_EQ(diagnostic->file, c.file);
        EXPECT_EQ(diagnostic->line, c.lineNumber);
        EXPECT_EQ(diagnostic->error, c.error);
    }
}

TEST(CompilerDiagnosticTest, EditorCommandKeepsTheFileOneArgument) {
    struct Case {
        const char* editor;
        const char* file;
        std::vector<wxString> command;
    };
    const Case cases[] = {
        {"code -g {file}:{line}", "/src/probe.c", {"code", "-g", "/src/probe.c:42"}},
        {"vim +{line} {file}", "/src/a b; rm -rf ~.c", {"vim", "+42", "/src/a b; rm -rf ~.c"}},
        {"\"/opt/My Editor/edit\"  --line={line}   {file}", "$(x).c", {"/opt/My Editor/edit", "--line=42", "$(x).c"}},
        {"gedit", "/src/probe.c", {"gedit", "/src/probe.c"}},
        {"kate -l {line}", "/src/{line}.c", {"kate", "-l", "42", "/src/{line}.c"}},
        {"edit {file}", "/src/{line}\".c", {"edit", "/src/{line}\".c"}},
        {"", "/src/probe.c", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        EXPECT_EQ(EditorCommand(c.editor, wxString::FromUTF8(c.file), 42), c.command);
    }
}
