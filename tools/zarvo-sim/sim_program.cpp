// The simulated controller's program control: status replies, start, stop,
// autorun, and what runs: a C macro's own code on the emulated processor,
// or the pattern that moves the debug values and talks while it runs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "controller_simulator.h"
#include "link/byte_order.h"
#include "link/message.h"
#include "link/protocol.h"
#include "link/status_message.h"

namespace {

constexpr unsigned CountStepMilliseconds = 100;   // register 0 counts tenths of a second
constexpr unsigned TextPeriodMilliseconds = 1000; // one text message a second
constexpr double SinePeriodMilliseconds = 10000.0;
constexpr double Pi = 3.14159265358979323846;

std::vector<std::uint8_t> ImageBytes(const std::vector<std::uint16_t>& words) {
    std::vector<std::uint8_t> bytes(2 * words.size());
    for (std::size_t k = 0; k < words.size(); ++k) PutU16(&bytes[2 * k], words[k]);
    return bytes;
}

// A macro downloaded as C whose image carries the signature is machine code;
// anything else can only run as the pattern.
bool IsMachineCode(const StoredMacro& stored, const std::vector<std::uint8_t>& image) {
    const std::size_t size = sizeof CMacroSignature - 1;
    return stored.kind == CMacroKind &&
           std::search(image.begin(), image.end(), CMacroSignature, CMacroSignature + size) != image.end();
}

}  // namespace

bool ControllerSimulator::Running() const { return running_ || (macro_ && macro_->Running()); }

void ControllerSimulator::PowerUp() {
    if (stored_.autorun && !stored_.words.empty()) StartStoredMacro();
}

void ControllerSimulator::StartStoredMacro() {
    const std::vector<std::uint8_t> image = ImageBytes(stored_.words);
    if (!options_.pattern && IsMachineCode(stored_, image)) {
        macro_.reset();  // the last run's thread is done; its values give way to the new run's
        const TextSink sink = textSink_;
        macro_ = std::make_unique<MacroRunner>(image, options_.memSpecs,
                                               std::chrono::milliseconds(options_.stopGraceMilliseconds),
                                               [sink](const std::string& text) {
                                                   if (sink) sink(EncodeDeviceText(text));
                                               });
        startUnreported_ = true;
        return;
    }
    macro_.reset();
    runMilliseconds_ = 0;
    running_ = true;
}

Datagram ControllerSimulator::StatusReply() {
    const DebugValues values = macro_ ? macro_->Values() : debug_;
    StatusReport report;
    for (std::size_t k = 0; k < 8; ++k) {
        report.debugRegisters[k] = values.registers[k];
        report.debugFloats[k] = values.floats[k];
    }
    report.macroTime = stored_.fileTime;
    report.macroWords = static_cast<std::uint16_t>(std::min<std::size_t>(stored_.words.size(), 0xFFFF));
    report.running = Running() || startUnreported_;
    startUnreported_ = false;
    report.autorun = stored_.autorun;
    report.enabled = !stored_.words.empty();
    return EncodeStatusReply(report);
}

Datagram ControllerSimulator::StartMacroReply() {
    if (stored_.words.empty()) return EncodeAcknowledgement({StartMacro, false, 0});
    if (!Running()) StartStoredMacro();
    return EncodeAcknowledgement({StartMacro, true, 0});
}

Datagram ControllerSimulator::StopMacroReply() {
    running_ = false;
    startUnreported_ = false;
    if (macro_) macro_->RequestStop();
    return EncodeAcknowledgement({StopMacro, true, 0});
}

std::vector<Datagram> ControllerSimulator::SetAutorunReplies(const Datagram& request) {
    // Without the setting byte there is nothing to set.
    const std::optional<bool> autorun = DecodeSetAutorun(request.data(), request.size());
    if (!autorun) return {};
    // Kept with the flash, so that a restart finds it.
    StoredMacro macro = stored_;
    macro.autorun = *autorun;
    Store(std::move(macro));
    return {EncodeAcknowledgement({SetAutorun, true, 0})};
}

unsigned ControllerSimulator::PatternMillisecondsToNextText() const {
    if (!running_) return std::numeric_limits<unsigned>::max();
    return TextPeriodMilliseconds - runMilliseconds_ % TextPeriodMilliseconds;
}

std::vector<Datagram> ControllerSimulator::Advance(unsigned milliseconds) {
    if (!running_) return {};
    std::vector<Datagram> texts;
    const unsigned before = runMilliseconds_;
    runMilliseconds_ += milliseconds;
    for (unsigned second = before / TextPeriodMilliseconds + 1; second <= runMilliseconds_ / TextPeriodMilliseconds;
         ++second)
        texts.push_back(EncodeDeviceText("Macro running " + std::to_string(second) + " s\n"));
    debug_.registers[0] = static_cast<std::int32_t>(runMilliseconds_ / CountStepMilliseconds);
    debug_.floats[0] = static_cast<float>(std::sin(2 * Pi * runMilliseconds_ / SinePeriodMilliseconds));
    return texts;
}
