// zarvo's shell completions: made from the table --help is made from, and
// the bash one completing as bash runs it.
#include "cli_fixture.h"

#include "cli/command_help.h"
#include "cli/command_table.h"
#include "cli/completion_script.h"
#include "support/case_names.h"

namespace {

// One command line and the candidates the bash script should offer for its last word.
struct CompletionCase {
    std::string name;
    std::string words;     // the command line up to the word being completed
    std::string expected;  // COMPREPLY, sorted, one space between
};

class BashCompletionTest : public CliTest, public testing::WithParamInterface<CompletionCase> {};

TEST_P(BashCompletionTest, CompletesAsBashRunsIt) {
    const CompletionCase& completion = GetParam();
    // The script lands in the working folder, where bash runs, so it is also the file that the
    // FileOperand case completes.
    const std::string script = WriteFile("zarvo.bash", CompletionScript("bash"));
    // After -c, the first operand becomes $0 (the script) and the next $1 (the words). Unquoted,
    // $1 splits at spaces: "zarvo sta" gives two words and COMP_CWORD 1. A trailing space means a
    // new word has begun, so an empty one is appended: "zarvo completion " gives three words and
    // COMP_CWORD 2. Sorting makes the order in COMPREPLY irrelevant.
    const ZarvoRun bash = Run({"/bin/bash", "-c",
                               "source \"$0\"; COMP_WORDS=($1); COMP_CWORD=$((${#COMP_WORDS[@]} - 1));"
                               "[[ \"$1\" == *' ' ]] && COMP_WORDS+=('') && COMP_CWORD=$((${#COMP_WORDS[@]} - 1));"
                               "_zarvo; printf '%s\\n' \"${COMPREPLY[@]}\" | sort | paste -sd ' '",
                               script, completion.words});
    ASSERT_EQ(bash.exitCode, 0) << bash;
    // With no candidates printf still prints one newline, so the expected text plus a newline
    // holds for that case too.
    EXPECT_EQ(bash.out, completion.expected + "\n") << bash;
}

// The cases cover each kind of word: in "zarvo --data-dir /tmp st" the script must skip /tmp as
// the option's value to see that st is the command, and after "--for " it must offer nothing.
INSTANTIATE_TEST_SUITE_P(
    Cli, BashCompletionTest,
    testing::Values(CompletionCase{"Command", "zarvo sta", "status"},
                    CompletionCase{"CommandAfterAnOptionWithItsValue", "zarvo --data-dir /tmp st", "status stop"},
                    CompletionCase{"OptionsOfTheCommand", "zarvo monitor 127.0.0.2 --v", "--values --verbose"},
                    CompletionCase{"CommonOptions", "zarvo list --j", "--json"},
                    CompletionCase{"ProgramOptions", "zarvo --ver", "--verbose --version"},
                    CompletionCase{"Setting", "zarvo autorun o", "off on"},
                    CompletionCase{"Shell", "zarvo completion ", "bash fish zsh"},
                    CompletionCase{"FileOperand", "zarvo download zarvo.b", "zarvo.bash"},
                    CompletionCase{"NothingForAValue", "zarvo status 127.0.0.2 --for ", ""}),
    NamedByField());

TEST_F(CliTest, ZshAndFishTakeTheirScriptsAndFishCompletesFromIt) {
    const std::string zsh = WriteFile("_zarvo", CompletionScript("zsh"));
    // With -n zsh parses the script without running it, so this checks syntax only.
    const ZarvoRun zshCheck = Run({"/usr/bin/zsh", "-n", zsh});
    EXPECT_EQ(zshCheck.exitCode, 0) << zshCheck;
    const std::string fish = WriteFile("zarvo.fish", CompletionScript("fish"));
    // complete -C prints what fish would offer for a command line, without a terminal; --no-config
    // keeps the machine's own fish settings out.
    const ZarvoRun fishRun = Run({"/usr/bin/fish", "--no-config", "-c",
                                  "source $argv[1]; complete -C 'zarvo sta'; complete -C 'zarvo monitor x --va';"
                                  "complete -C 'zarvo autorun '",
                                  fish});
    EXPECT_EQ(fishRun.exitCode, 0) << fishRun;
    // fish puts a tab and the description after a candidate; off and on come without one.
    EXPECT_EQ(fishRun.out,
              "status\tflags, stored macro, registers and floats\n"
              "--values\talso the registers and floats whenever they change\n"
              "off\non\n")
        << fishRun;
}

TEST(CompletionScript, EveryShellKnowsEveryCommandAndOption) {
    for (const std::string shell : {"bash", "zsh", "fish"}) {
        const std::string script = CompletionScript(shell);
        // Stops here when there is no script, instead of reporting each command and option as
        // missing.
        ASSERT_FALSE(script.empty()) << shell;
        for (const CommandSpec& command : Commands()) {
            EXPECT_NE(script.find(command.name), std::string::npos) << shell << ": " << command.name;
            for (const OptionSpec& option : OptionsOf(command)) {
                // fish names long options without their dashes.
                const std::string name = shell == "fish" ? "-l " + std::string(option.name).substr(2) : option.name;
                // For fish, "--json" is looked up as "-l json".
                EXPECT_NE(script.find(name), std::string::npos) << shell << ": " << option.name;
            }
        }
    }
    EXPECT_EQ(CompletionScript("tcsh"), "");
    // zsh offers an option that counts each time again; the others once.
    EXPECT_NE(CompletionScript("zsh").find("'*--expect-text["), std::string::npos);
    // The quote directly before the dashes matters: a repeatable option has an asterisk between
    // them and would not match.
    EXPECT_NE(CompletionScript("zsh").find("'--timeout["), std::string::npos);
}

TEST(CommandTable, HelpShowsEveryOptionOfTheTable) {
    for (const CommandSpec& command : Commands()) {
        // The two spaces searched for before the name tell an option's own entry from a mention
        // within a sentence.
        const std::string help = CommandHelp(command.name);
        for (const OptionSpec& option : OptionsOf(command))
            EXPECT_NE(help.find("  " + std::string(option.name)), std::string::npos) << command.name << " " << option.name;
    }
}

}  // namespace
