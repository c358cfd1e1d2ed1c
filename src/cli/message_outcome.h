#pragma once
// What a message box of the core means for a command-line run: a notice the
// operation goes on after, or a failure with its exit code and, for a
// controller's refusal, its result code.

#include <cstdint>
#include <optional>
#include <string>

#include "cli/exit_code.h"

enum class MessageLevel { Info, Warning, Error };

struct MessageOutcome {
    MessageLevel level = MessageLevel::Info;
    ExitCode code = ExitCode::Done;  // for an Error
    std::optional<std::uint32_t> resultCode;
};

// style is the box's wxWidgets style (wxICON_..., wxYES_NO).
MessageOutcome ClassifyMessage(const std::string& text, long style);

// The result code a refusal text was made from (the texts of DeviceErrorText).
std::optional<std::uint32_t> RefusalCode(const std::string& text);
