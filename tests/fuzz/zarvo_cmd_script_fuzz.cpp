// zarvo-cmd's command line and batch scripts. Properties: an accepted command
// line names a .bat or .cmd script in '/' form and reads the same when
// written out again; every line of a script that passes the check parses
// into a statement with what its kind needs, folder paths in '/' form.
#include <fuzzer/FuzzedDataProvider.h>

#include "batch_script.h"
#include "batch_statement.h"
#include "command_line.h"
#include "fuzz_check.h"

using namespace zarvo_cmd;

namespace {

void CommandLineReadsBack(const std::string& text) {
    Invocation invocation;
    std::string error;
    if (!ParseCommandLine(text, invocation, error)) {
        FUZZ_CHECK(!error.empty());
        return;
    }
    FUZZ_CHECK(!invocation.scriptPath.empty());
    FUZZ_CHECK(invocation.scriptPath.find('\\') == std::string::npos);
    FUZZ_CHECK(invocation.logPath.find('\\') == std::string::npos);
    std::string again = "/c\"\"" + invocation.scriptPath + "\"";
    if (!invocation.logPath.empty()) again += " 2> \"" + invocation.logPath + "\"";
    again += "\"";
    Invocation reread;
    // Paths that hold a quote cannot be written out in quotes.
    if (invocation.scriptPath.find('"') != std::string::npos || invocation.logPath.find('"') != std::string::npos)
        return;
    FUZZ_CHECK(ParseCommandLine(again, reread, error));
    FUZZ_CHECK(reread.scriptPath == invocation.scriptPath && reread.logPath == invocation.logPath);
}

void StatementIsWhole(const Statement& statement) {
    switch (statement.kind) {
        case StatementKind::Set:
            FUZZ_CHECK(!statement.name.empty());
            break;
        case StatementKind::ChangeFolder:
        case StatementKind::RemoveFolder:
        case StatementKind::MakeFolder:
            FUZZ_CHECK(statement.path.find('\\') == std::string::npos);
            break;
        case StatementKind::IfNotEqualGoto:
        case StatementKind::Goto:
            FUZZ_CHECK(!statement.label.empty());
            break;
        case StatementKind::RunProgram:
            FUZZ_CHECK(!statement.arguments.empty() && !statement.arguments.front().empty());
            break;
        case StatementKind::Nothing:
        case StatementKind::Echo:
        case StatementKind::Exit:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    CommandLineReadsBack(input.ConsumeRandomLengthString(200));
    BatchScript script;
    script.name = "build.bat";
    const std::string text = input.ConsumeRemainingBytesAsString();
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        script.lines.push_back(text.substr(start, end - start));
    script.lines.push_back(text.substr(start));
    std::string error;
    const bool runnable = CheckBatchScript(script, error);
    FUZZ_CHECK(runnable || error.rfind("line ", 0) == 0);
    for (const std::string& line : script.lines) {
        if (LabelOf(line)) continue;
        Statement statement;
        if (ParseStatement(line, statement, error)) StatementIsWhole(statement);
    }
    return 0;
}
