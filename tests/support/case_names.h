#pragma once
// Readable names for the cases of parameterised tests: CTest lists them.

#include <gtest/gtest.h>

#include <string>

// The text's letters and digits, every other run of characters as one '_',
// none at either end: "--bind 127.0.0" becomes "bind_127_0_0".
std::string CaseNameOf(const std::string& text);

// Names each case after its parameter's `name` field.
struct NamedByField {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// Names each case after its text.
struct NamedByText {
    std::string operator()(const testing::TestParamInfo<const char*>& info) const { return CaseNameOf(info.param); }
};
