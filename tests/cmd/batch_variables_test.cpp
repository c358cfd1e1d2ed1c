#include <gtest/gtest.h>

#include <algorithm>

#include "batch_variables.h"

using zarvo_cmd::BatchVariables;

namespace {

bool Contains(const std::vector<std::string>& entries, const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
}

}  // namespace

TEST(BatchVariables, NamesAreCaseInsensitiveAndKeepTheirFirstSpelling) {
    const char* const environment[] = {"PATH=/usr/bin:/bin", "Home=/h", "HOME=/other", "=ignored", nullptr};
    BatchVariables variables = BatchVariables::FromEnvironment(environment);
    EXPECT_EQ("/h", variables.Get("home").value_or(""));
    variables.Set("HOME", "/new");
    variables.Set("macroName", "Probe Cycle");
    EXPECT_EQ("Probe Cycle", variables.Get("MACRONAME").value_or(""));

    const std::vector<std::string> exported = variables.ToEnvironment();
    EXPECT_TRUE(Contains(exported, "Home=/new"));
    EXPECT_TRUE(Contains(exported, "macroName=Probe Cycle"));
    EXPECT_EQ(3u, exported.size());
}

TEST(BatchVariables, AnEmptyValueRemovesTheVariable) {
    BatchVariables variables;
    variables.Set("x", "1");
    variables.Set("X", "");
    EXPECT_FALSE(variables.Get("x").has_value());
}

TEST(BatchVariables, ThePathGoesToProgramsAsPosixPath) {
    BatchVariables variables;
    variables.Set("path", "/u/.Z\\Zarvo;/opt/tools\\bin");
    EXPECT_EQ((std::vector<std::string>{"/u/.Z/Zarvo", "/opt/tools/bin"}), variables.SearchPath());
    EXPECT_EQ((std::vector<std::string>{"PATH=/u/.Z/Zarvo:/opt/tools/bin"}), variables.ToEnvironment());

    const char* const inherited[] = {"PATH=/usr/local/bin:/usr/bin", nullptr};
    EXPECT_EQ((std::vector<std::string>{"/usr/local/bin", "/usr/bin"}),
              BatchVariables::FromEnvironment(inherited).SearchPath());
}
