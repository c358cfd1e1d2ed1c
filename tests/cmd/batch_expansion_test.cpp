#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "batch_expansion.h"

using zarvo_cmd::ExpandVariables;

namespace {

std::string Expand(const std::string& line) {
    const std::map<std::string, std::string> values{{"APPDATAPATH", "/u/.Z\\Zarvo"}, {"MACRONAME", "Probe Cycle"}};
    std::string expanded, error;
    EXPECT_TRUE(ExpandVariables(
        line,
        [&](const std::string& name) {
            std::string upper = name;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            const auto found = values.find(upper);
            return found == values.end() ? std::string() : found->second;
        },
        expanded, error))
        << error;
    return expanded;
}

bool Refuses(const std::string& line) {
    std::string expanded, error;
    const bool refused = !ExpandVariables(line, [](const std::string&) { return std::string("v"); }, expanded, error);
    EXPECT_EQ(refused, !error.empty()) << line;
    return refused;
}

}  // namespace

TEST(BatchExpansion, ReplacesVariablesByTheirValues) {
    EXPECT_EQ(R"(-o"/u/.Z\Zarvo\obj\Probe Cycle.o")", Expand(R"(-o"%appDataPath%\obj\%macroName%.o")"));
    EXPECT_EQ("Probe Cycle", Expand("%MACRONAME%"));
}

TEST(BatchExpansion, UnsetVariablesVanishAndDoublePercentIsOnePercent) {
    EXPECT_EQ("a  b", Expand("a %nothing% b"));
    EXPECT_EQ("100% done %macroName%", Expand("100%% done %%macroName%%"));
}

TEST(BatchExpansion, RefusesBatchParametersSubstringsAndLonePercents) {
    EXPECT_TRUE(Refuses("prog %1"));
    EXPECT_TRUE(Refuses("prog %*"));
    EXPECT_TRUE(Refuses("prog %~dp0"));
    EXPECT_TRUE(Refuses("prog %path:~0,3%"));
    EXPECT_TRUE(Refuses("prog %path:a=b%"));
    EXPECT_TRUE(Refuses("prog 50%"));
    EXPECT_FALSE(Refuses("prog %path%"));
}
