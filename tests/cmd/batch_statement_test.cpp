#include <gtest/gtest.h>

#include "batch_statement.h"

using namespace zarvo_cmd;

namespace {

Statement Parse(const std::string& line) {
    Statement statement;
    std::string error;
    EXPECT_TRUE(ParseStatement(line, statement, error)) << line << ": " << error;
    return statement;
}

std::string Refusal(const std::string& line) {
    Statement statement;
    std::string error;
    EXPECT_FALSE(ParseStatement(line, statement, error)) << line;
    return error;
}

}  // namespace

TEST(BatchStatement, EchoOffAndOn) {
    EXPECT_EQ(StatementKind::Echo, Parse("ECHO OFF").kind);
    EXPECT_FALSE(Parse("echo off").echoOn);
    EXPECT_TRUE(Parse("  Echo On  ").echoOn);
    EXPECT_NE("", Refusal("ECHO hello"));
}

TEST(BatchStatement, SetKeepsTheValueAsWrittenAndAcceptsTheQuotedForm) {
    Statement plain = Parse("SET macroPath=D:\\My Macros ");
    EXPECT_EQ(StatementKind::Set, plain.kind);
    EXPECT_EQ("macroPath", plain.name);
    EXPECT_EQ("D:\\My Macros ", plain.value);

    Statement quoted = Parse("set \"name=a & b = c\"  ");
    EXPECT_EQ("name", quoted.name);
    EXPECT_EQ("a & b = c", quoted.value);

    EXPECT_EQ("", Parse("SET x=").value);
}

TEST(BatchStatement, SetRefusesListingArithmeticAndPrompts) {
    EXPECT_NE("", Refusal("SET"));
    EXPECT_NE("", Refusal("SET path"));
    EXPECT_NE("", Refusal("SET /A x=1+2"));
    EXPECT_NE("", Refusal("SET /P x=Name?"));
    EXPECT_NE("", Refusal("SET =x"));
    EXPECT_NE("", Refusal("SET \"x=1\" tail"));
}

TEST(BatchStatement, FolderCommandsTakeOneQuotedPathWithSlashes) {
    Statement cd = Parse(R"(CD "/u/.Z\Zarvo")");
    EXPECT_EQ(StatementKind::ChangeFolder, cd.kind);
    EXPECT_EQ("/u/.Z/Zarvo", cd.path);
    EXPECT_EQ("/u/.Z/Zarvo", Parse(R"(CD /D "/u/.Z\Zarvo")").path);

    Statement rd = Parse(R"(RD /S /Q "/u/.Z\Zarvo\obj")");
    EXPECT_EQ(StatementKind::RemoveFolder, rd.kind);
    EXPECT_EQ("/u/.Z/Zarvo/obj", rd.path);
    EXPECT_EQ(StatementKind::RemoveFolder, Parse(R"(rd /q /s "/x")").kind);

    Statement md = Parse(R"(mkdir "/u/My Data\obj")");
    EXPECT_EQ(StatementKind::MakeFolder, md.kind);
    EXPECT_EQ("/u/My Data/obj", md.path);
}

TEST(BatchStatement, FolderCommandsRefuseOtherForms) {
    EXPECT_NE("", Refusal(R"(RD "/x")"));
    EXPECT_NE("", Refusal(R"(RD /S "/x")"));
    EXPECT_NE("", Refusal("CD"));
    EXPECT_NE("", Refusal("CD /D"));
    EXPECT_NE("", Refusal(R"(mkdir /D "/a")"));
    EXPECT_NE("", Refusal(R"(mkdir "/a" "/b")"));
}

TEST(BatchStatement, IfNeqGotoAndGoto) {
    Statement test = Parse("IF 2 NEQ 0 GOTO failed");
    EXPECT_EQ(StatementKind::IfNotEqualGoto, test.kind);
    EXPECT_EQ("2", test.left);
    EXPECT_EQ("0", test.right);
    EXPECT_EQ("failed", test.label);
    EXPECT_EQ("done", Parse("if 1 neq 0 goto :done").label);

    Statement jump = Parse("GOTO :failed");
    EXPECT_EQ(StatementKind::Goto, jump.kind);
    EXPECT_EQ("failed", jump.label);
}

TEST(BatchStatement, IfRefusesEveryOtherCondition) {
    EXPECT_NE("", Refusal("IF 1 EQU 0 GOTO x"));
    EXPECT_NE("", Refusal("IF a==b GOTO x"));
    EXPECT_NE("", Refusal("IF EXIST x GOTO y"));
    EXPECT_NE("", Refusal("IF NOT 1 NEQ 0 GOTO x"));
    EXPECT_NE("", Refusal("IF ERRORLEVEL 1 GOTO x"));
    EXPECT_NE("", Refusal("IF 1 NEQ 0 EXIT 1"));
    EXPECT_NE("", Refusal("IF  NEQ 0 GOTO x"));  // an empty operand
}

// A colon alone names no label (found by the fuzz target of zarvo-cmd's scripts).
TEST(BatchStatement, AGotoWithoutALabelIsRefused) {
    EXPECT_EQ("No batch label specified to GOTO command.", Refusal("GOTO :"));
    EXPECT_EQ("No batch label specified to GOTO command.", Refusal("IF 1 NEQ 0 GOTO :"));
}

TEST(BatchStatement, ExitWithParenthesesBlankOrBatchFlag) {
    EXPECT_EQ(StatementKind::Exit, Parse("EXIT(0)").kind);
    EXPECT_EQ(0, Parse("EXIT(0)").exitCode);
    EXPECT_EQ(9009, Parse("EXIT(9009)").exitCode);
    EXPECT_EQ(3, Parse("exit 3").exitCode);
    EXPECT_NE("", Refusal("EXIT"));
    EXPECT_EQ(1, Parse("EXIT /B 1").exitCode);
    EXPECT_EQ(0, Parse("exit /b 0").exitCode);
    EXPECT_NE("", Refusal("EXIT /B"));
    EXPECT_NE("", Refusal("EXIT /Bx 1"));
    EXPECT_NE("", Refusal("EXIT(abc)"));
}

TEST(BatchStatement, AnythingElseRunsAProgramWithSplitArgumentsAndSlashes) {
    Statement run = Parse(R"(pic32-gcc.exe -I "/cwd\pic32" -x c -c "D:\Macros\Probe Cycle.c" -o"/u\obj\Probe Cycle.o")");
    EXPECT_EQ(StatementKind::RunProgram, run.kind);
    EXPECT_EQ((std::vector<std::string>{"pic32-gcc.exe", "-I", "/cwd/pic32", "-x", "c", "-c", "D:/Macros/Probe Cycle.c",
                                        "-o/u/obj/Probe Cycle.o"}),
              run.arguments);
    EXPECT_EQ((std::vector<std::string>{"hex2bin", "-e", "hnc", "obj/m.hex"}), Parse(R"(hex2bin -e hnc "obj\m.hex")").arguments);
    EXPECT_EQ(StatementKind::Nothing, Parse("   ").kind);
}

TEST(BatchStatement, RefusesOtherInterpreterCommandsAndSyntax) {
    for (const char* line : {"FOR %i IN (a) DO x", "CALL other.bat", "REM note", "COPY a b", "DEL x", "setlocal",
                             "PUSHD x", "START x", "TYPE x"})
        EXPECT_NE(std::string::npos, Refusal(line).find("not supported")) << line;
    for (const char* line : {"prog > out.txt", "prog 2>> log", "a | b", "a & b", "a && b", "a || b", "prog ^x",
                             "SET x=a&b", "@ECHO OFF", "(", ") ELSE ("})
        EXPECT_NE("", Refusal(line)) << line;
}

TEST(BatchStatement, LabelsAreFoundInRawLines) {
    EXPECT_EQ("failed", LabelOf(":failed").value_or("?"));
    EXPECT_EQ("done", LabelOf("  :done  trailing").value_or("?"));
    EXPECT_FALSE(LabelOf("GOTO :failed").has_value());
}

// A second wall behind the loader's own check of names: no path of a line may
// climb out of the folder it starts from, however the backslashes of a
// value became separators.
TEST(BatchStatement, APathThatClimbsOutOfItsFolderIsRefused) {
    for (const char* line :
         {R"(CD /D "/b\Zarvo\..\..")", R"(RD /S /Q "/b\Zarvo\obj\..")", R"(mkdir "..\obj")",
          R"(pic32-gcc.exe -c "/src\..\..\..\victim\evil.c")", R"(pic32-gcc.exe -o"/b\obj\..\..\evil.o")",
          R"(pic32-gcc.exe -o"..\evil.o")", R"(pic32-gcc.exe -MF"..\evil.d")", R"(pic32-bin2hex.exe "obj\..\..\x.elf")",
          R"(gcc -Wl,--script="/b\x.ld",-Map="/b\..\x.map")", R"(gcc -Wl,..,x)", R"(..\bin\gcc x)"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(std::string::npos, Refusal(line).find("climbs out of its folder")) << Refusal(line);
    }
    // Dots that are part of a name climb nowhere.
    for (const char* line : {R"(gcc -c "/src\x..\...c" -o"/b\obj\-o..o")", R"(gcc "obj\..x.elf" -Dv=1..2)",
                             R"(CD "/b\a..b")"}) {
        SCOPED_TRACE(line);
        Parse(line);
    }
}

// A folder named like a switch, in quotes as the script writes every path, is the folder.
TEST(BatchStatement, AQuotedFolderIsNeverASwitch) {
    EXPECT_EQ("/D", Parse(R"(CD /D "/D")").path);
    EXPECT_EQ("/s", Parse(R"(RD /S /Q "/s")").path);
    EXPECT_NE("", Refusal(R"(RD "/S" /Q "/x")"));
}
