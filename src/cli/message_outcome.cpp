#include "cli/message_outcome.h"

#include <cstdlib>
#include <utility>

#include <wx/defs.h>

#include "link/device_error_text.h"
#include "transfer/transfer_message.h"

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Boxes after which the operation carries on: the command goes on too.
const char* const notices[] = {
    "Visual Basic not supported. Please write a C Macro",
    "Error Downloading Controller Mem Specs. Please update Firmware to a newer version.",
    "Mem Specs version mismatch. Please update Firmware and ArdelMacroLoader to a newer version.",
    "WARNING: GetResponse message size exceeds allocated buffer",
};

const std::pair<const char*, ExitCode> failures[] = {
    {NoResponseText, ExitCode::NoResponse},
    {"ERROR: Network Adapter could not be found", ExitCode::NoResponse},
    {NoControllerText, ExitCode::NoResponse},
    {"No Controller Selected", ExitCode::NoResponse},
    {"Error Starting Program.", ExitCode::Refused},
    {ReceiveErrorText, ExitCode::Refused},
    {"ERROR: Verification Failed at ", ExitCode::Mismatch},
    {"Error opening file", ExitCode::FileError},  // also "... to write"
    {"Error writing file", ExitCode::FileError},
    {"No Data Found", ExitCode::FileError},
    {"File Size too large", ExitCode::FileError},
    {"Source file too large.", ExitCode::FileError},
    {"No end of macro found", ExitCode::FileError},
    {"The source stored with the macro is damaged.", ExitCode::FileError},
};

// A failure whose text is new to this program: its words decide.
ExitCode GuessedCode(const std::string& text) {
    if (text.find("Respon") != std::string::npos) return ExitCode::NoResponse;
    if (text.find("Verification") != std::string::npos) return ExitCode::Mismatch;
    if (text.find("file") != std::string::npos || text.find("File") != std::string::npos) return ExitCode::FileError;
    return ExitCode::Refused;
}

}  // namespace

std::optional<std::uint32_t> RefusalCode(const std::string& message) {
    // A stopped download's note on the controller's macro follows the refusal's own text.
    const std::string note = IncompleteMacroNote;
    const bool noted = message.size() > note.size() && message.compare(message.size() - note.size(), note.size(), note) == 0;
    const std::string text = noted ? message.substr(0, message.size() - note.size()) : message;
    static const std::string unknownPrefix = "Device returned error code not recognized. (Code 0x";
    if (StartsWith(text, unknownPrefix) && text.size() > unknownPrefix.size() + 1 && text.back() == ')') {
        const std::string digits = text.substr(unknownPrefix.size(), text.size() - unknownPrefix.size() - 1);
        char* end = nullptr;
        const unsigned long code = std::strtoul(digits.c_str(), &end, 16);
        if (!digits.empty() && *end == '\0') return static_cast<std::uint32_t>(code);
    }
    for (std::uint32_t code = 0; code < 256; ++code)
        if (DeviceErrorText(code) == text && !StartsWith(text, unknownPrefix)) return code;
    return std::nullopt;
}

MessageOutcome ClassifyMessage(const std::string& text, long style) {
    MessageOutcome outcome;
    for (const char* notice : notices)
        if (StartsWith(text, notice)) {
            outcome.level = MessageLevel::Warning;
            return outcome;
        }
    if (const auto code = RefusalCode(text)) {
        outcome.level = MessageLevel::Error;
        outcome.code = ExitCode::Refused;
        outcome.resultCode = code;
        return outcome;
    }
    for (const auto& [prefix, code] : failures)
        if (StartsWith(text, prefix)) {
            outcome.level = MessageLevel::Error;
            outcome.code = code;
            return outcome;
        }
    if ((style & wxICON_INFORMATION) != 0) return outcome;
    outcome.level = MessageLevel::Error;
    outcome.code = GuessedCode(text);
    return outcome;
}
