#include <gtest/gtest.h>

#include "command_line.h"

using zarvo_cmd::Invocation;
using zarvo_cmd::ParseCommandLine;

TEST(CommandLine, TakesTheLoadersFormWithBackslashesTurnedIntoSlashes) {
    Invocation invocation;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(R"(/c""/home/eng/.ZarvoMacroLoader\Zarvo\build.bat" 2> "/home/eng/.ZarvoMacroLoader\Zarvo\build.log"")",
                                 invocation, error))
        << error;
    EXPECT_EQ("/home/eng/.ZarvoMacroLoader/Zarvo/build.bat", invocation.scriptPath);
    EXPECT_EQ("/home/eng/.ZarvoMacroLoader/Zarvo/build.log", invocation.logPath);
}

TEST(CommandLine, KeepsBlanksInsideQuotedPaths) {
    Invocation invocation;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(R"(/C""/data/My Loader\build.bat" 2> "/data/My Loader\build.log"")", invocation, error))
        << error;
    EXPECT_EQ("/data/My Loader/build.bat", invocation.scriptPath);
    EXPECT_EQ("/data/My Loader/build.log", invocation.logPath);
}

TEST(CommandLine, AcceptsAScriptWithoutLogAndALogGluedToTheRedirection) {
    Invocation invocation;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(R"(/c "/x/build.bat")", invocation, error)) << error;
    EXPECT_EQ("/x/build.bat", invocation.scriptPath);
    EXPECT_EQ("", invocation.logPath);

    ASSERT_TRUE(ParseCommandLine(R"(/c""/x/build.bat" 2>"/x/build.log"")", invocation, error)) << error;
    EXPECT_EQ("/x/build.log", invocation.logPath);
}

TEST(CommandLine, RefusesEverythingElse) {
    const char* const refused[] = {
        "",
        "/k \"/x/build.bat\"",                             // only /c
        "/c",                                              // no script
        "/c\"\"/x/build.bat\" > \"/x/out.txt\"\"",         // standard output redirection
        "/c\"\"/x/build.bat\" 2> \"/x/a.log\" extra\"",    // anything after the log
        "/c\"\"/x/build.bat\" 2>\"",                       // no log after 2>
        "/c\"\"/x/build.bat\" && \"/x/other.bat\"\"",      // chaining
        "/c\"/usr/bin/gcc\"",                              // not a batch script
    };
    for (const char* text : refused) {
        Invocation invocation;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(text, invocation, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
