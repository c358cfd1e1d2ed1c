#pragma once
// The controller's side of the protocol, without sockets: a request in,
// the replies out. The server feeds it datagrams and sends what it returns.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/message.h"

#include "debug_values.h"
#include "flash_download.h"
#include "macro_runner.h"
#include "sim_options.h"


// The macro held in the controller's flash.
struct StoredMacro {
    std::vector<std::uint16_t> words;  // empty: no macro stored
    std::uint32_t kind = 0;            // C or BASIC macro, as the download announced it
    std::uint32_t fileTime = 0;        // seconds since 1970, as the download announced it
    bool autorun = false;
};

class ControllerSimulator {
public:
    explicit ControllerSimulator(SimOptions options);

    // Takes the text messages of a running C macro the moment it sends them,
    // on the macro's thread; set before the first macro starts.
    using TextSink = std::function<void(const Datagram&)>;
    void SetTextSink(TextSink sink) { textSink_ = std::move(sink); }
    // Starts the stored macro when its autorun is on, as the controller does
    // when it powers up (sim_program.cpp).
    void PowerUp();
    // Ends a running macro at once and without a word.
    void EndMacro() { macro_.reset(); }

    // The replies to one datagram, in the order they go out.
    std::vector<Datagram> Handle(const Datagram& request);

    const SimOptions& Options() const { return options_; }
    // From now on refuses the step (msgType 0: none), as --refuse does from the start.
    void Refuse(SimRefusal refusal) { options_.refusal = refusal; }
    const StoredMacro& Stored() const { return stored_; }
    // Stores the macro, in the flash file too when there is one (sim_flash.cpp).
    void Store(StoredMacro macro);
    bool Running() const;

    // Moves the pattern on by the elapsed time and returns the text messages
    // it sends meanwhile (sim_program.cpp).
    std::vector<Datagram> Advance(unsigned milliseconds);
    // How long until the pattern's next text is due; the most there is when
    // the pattern does not run.
    unsigned PatternMillisecondsToNextText() const;
    // The pattern's values, which the status reply reports unless a C macro
    // has run since; tests may set them directly.
    DebugValues& Debug() { return debug_; }

private:
    Datagram DiscoveryReply() const;
    // Downloads into the flash and reads back out of it (sim_flash.cpp).
    Datagram FlashReply(const Datagram& request);
    // Program control and status (sim_program.cpp).
    Datagram StatusReply();
    Datagram StartMacroReply();
    Datagram StopMacroReply();
    std::vector<Datagram> SetAutorunReplies(const Datagram& request);
    void StartStoredMacro();

    SimOptions options_;
    StoredMacro stored_;
    FlashDownload download_;
    bool running_ = false;          // the pattern runs
    // A C macro started since the last status reply: it shows as running in
    // that reply however soon it ended, so that a client sees its start taken.
    bool startUnreported_ = false;
    DebugValues debug_;
    unsigned runMilliseconds_ = 0;  // how long the pattern has been running
    TextSink textSink_;
    std::unique_ptr<MacroRunner> macro_;  // the C macro that runs or ran last
};
