// zarvo-sim's manual page describes every option its --help text lists.
#include <gtest/gtest.h>

#include "sim_options.h"
#include "support/manual_page.h"

namespace {

TEST(SimManualPage, NamesEveryOptionOfTheHelpText) {
    EXPECT_EQ(OptionsMissingFromManualPage(SimUsage(), "zarvo-sim"), std::vector<std::string>());
}

}  // namespace
