// The four values of the build script: the source's folder and name, the
// build folder, and the working directory or the include folder. Property:
// values the loader accepts, written into build.bat and read by zarvo-cmd's
// own parser, each name exactly that one path: every line splits into the
// same arguments, and the same linker options, as with plain stand-ins, the
// values stand in them verbatim, the search path is the build folder alone,
// and no line is refused.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

#include <wx/filename.h>

#include "batch_expansion.h"
#include "batch_statement.h"
#include "batch_text.h"
#include "batch_variables.h"
#include "fuzz_check.h"
#include "macro_build/build_script_text.h"
#include "macro_build/build_script_values.h"

using namespace zarvo_cmd;

namespace {

// Bytes as text: UTF-8 when they are that, otherwise one character each.
wxString TextOf(const std::string& bytes) {
    const wxString utf8 = wxString::FromUTF8(bytes.data(), bytes.size());
    return !utf8.empty() || bytes.empty() ? utf8 : wxString(bytes.data(), wxConvISO8859_1, bytes.size());
}

// Stand-ins for the values that neither the script nor an accepted value
// holds: accepted values have no control characters.
const BuildScriptValues kStandIns{"\x01macroPath\x01", "\x01macroName\x01", "\x01appDataPath\x01",
                                  "\x01currentDirectory\x01"};

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// What an argument holding stand-ins reads as with the values in their places.
std::string WithValues(std::string text, const BuildScriptValues& values) {
    text = Replaced(text, kStandIns.macroPath, values.macroPath);
    text = Replaced(text, kStandIns.macroName, values.macroName);
    text = Replaced(text, kStandIns.appDataPath, values.appDataPath);
    // The include folder's own backslash, when the working directory's, is the script's.
    return Replaced(text, kStandIns.currentDirectory, ToForwardSlashes(values.currentDirectory));
}

// The linker's options in one argument: as many as the script wrote, and no
// '%', which the linker would replace in the map file's name.
void SameLinkerOptions(const std::string& argument, const std::string& standIn) {
    if (standIn.rfind("-Wl,", 0) != 0) return;
    const auto pieces = [](const std::string& text) { return std::count(text.begin(), text.end(), ','); };
    FUZZ_CHECK(pieces(argument) == pieces(standIn));
    FUZZ_CHECK(argument.find('%') == std::string::npos);
}

// Every statement of the script, as zarvo-cmd runs it from the top.
std::vector<Statement> StatementsOf(const BuildScriptValues& values, BatchVariables& variables) {
    const std::string script = BuildScriptText(values);
    const VariableLookup lookup = [&variables](const std::string& name) {
        if (const auto value = variables.Get(name)) return *value;
        return std::string(EqualsIgnoringCase(name, "ERRORLEVEL") ? "0" : "");
    };
    std::vector<Statement> statements;
    std::size_t start = 0;
    for (std::size_t end = 0; start <= script.size(); start = end + 1) {
        end = script.find('\n', start);
        if (end == std::string::npos) end = script.size();
        const std::string line = script.substr(start, end - start);
        if (LabelOf(line)) continue;
        std::string expanded, error;
        Statement statement;
        FUZZ_CHECK(ExpandVariables(line, lookup, expanded, error));
        FUZZ_CHECK(ParseStatement(expanded, statement, error));
        if (statement.kind == StatementKind::Set) variables.Set(statement.name, statement.value);
        statements.push_back(statement);
    }
    return statements;
}

void NamesExactlyThosePaths(const BuildScriptValues& values) {
    // zarvo-cmd turns every backslash into '/': none may stand in a value.
    for (const std::string* value : {&values.macroPath, &values.macroName, &values.appDataPath})
        FUZZ_CHECK(value->find('\\') == std::string::npos);
    BatchVariables standInVariables, variables;
    const std::vector<Statement> expected = StatementsOf(kStandIns, standInVariables);
    const std::vector<Statement> statements = StatementsOf(values, variables);
    FUZZ_CHECK(statements.size() == expected.size());
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const Statement& statement = statements[i];
        const Statement& standIn = expected[i];
        FUZZ_CHECK(statement.kind == standIn.kind);
        FUZZ_CHECK(statement.path == WithValues(standIn.path, values));
        FUZZ_CHECK(statement.arguments.size() == standIn.arguments.size());
        for (std::size_t k = 0; k < statement.arguments.size(); ++k) {
            FUZZ_CHECK(statement.arguments[k] == WithValues(standIn.arguments[k], values));
            SameLinkerOptions(statement.arguments[k], standIn.arguments[k]);
        }
    }
    // Each value reached the interpreter whole, and the programs are looked for in the build folder alone.
    FUZZ_CHECK(variables.Get("macroName").value_or("") == values.macroName);
    FUZZ_CHECK(variables.Get("macroPath").value_or("") == values.macroPath);
    FUZZ_CHECK(variables.Get("currentDirectory").value_or("") == values.currentDirectory);
    FUZZ_CHECK(variables.SearchPath() == std::vector<std::string>{values.appDataPath});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool includeGiven = input.ConsumeBool();
    const wxString folder = "/" + TextOf(input.ConsumeRandomLengthString(40));
    const wxString name = TextOf(input.ConsumeRandomLengthString(40));
    const wxString buildFolder = "/" + TextOf(input.ConsumeRandomLengthString(40));
    const wxString other = "/" + TextOf(input.ConsumeRandomLengthString(40));

    wxFileName source;
    source.AssignDir(folder);
    source.SetName(name);
    source.SetExt("c");
    BuildScriptValues values;
    wxString problem;
    if (!ComposeBuildScriptValues(source, buildFolder, includeGiven ? other : wxString(), other, values, problem)) {
        FUZZ_CHECK(!problem.empty());
        return 0;
    }
    // The values are the source's, the build folder's and the include folder's own.
    FUZZ_CHECK(values.macroName == std::string(source.GetName().utf8_str()));
    FUZZ_CHECK(values.macroPath == std::string(source.GetPath(wxPATH_GET_VOLUME).utf8_str()));
    FUZZ_CHECK(values.appDataPath == std::string(buildFolder.utf8_str()));
    FUZZ_CHECK(values.currentDirectory == std::string((includeGiven ? other : other + "\\pic32").utf8_str()));
    NamesExactlyThosePaths(values);
    return 0;
}
