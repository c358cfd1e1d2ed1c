#pragma once
// A controller for the block reader, played from the fuzz input: it loses,
// delays, duplicates and refuses replies as the input says, and names the
// offset in its replies or not. Time is not waited for: a late reply comes
// ahead of the next request's own, or within a short wait.
#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "link/flash_message.h"
#include "link/message.h"
#include "link/protocol.h"
#include "transfer/block_read.h"

using Bytes = std::vector<std::uint8_t>;

// What the controller does with one request.
enum class Fate { Answer, Lose, Late, Duplicate, DuplicateLate, Refuse, Foreign };

class ScriptedController final : public ReplyLine {
public:
    ScriptedController(FuzzedDataProvider& script, Bytes stored, std::uint32_t reportedWords, bool namesOffset)
        : script_(script), stored_(std::move(stored)), reportedWords_(reportedWords), namesOffset_(namesOffset) {}

    // The byte the controller serves at the offset: its data, zero beyond.
    std::uint8_t Served(std::size_t at) const { return at < stored_.size() ? stored_[at] : 0; }

    void Send(const std::uint8_t* request, std::size_t length) override {
        const std::optional<MessageHead> head = DecodeHead(request, length);
        const std::optional<ReadBlockRequest> asked = DecodeReadBlockRequest(request, length);
        FUZZ_CHECK(length == RequestRecordSize && head && head->msgType == ReadBlock && asked);
        // Replies held back arrive now, ahead of this request's own.
        Arrive();
        const std::uint32_t wordOffset = asked->wordOffset;
        const Bytes reply = BlockAt(wordOffset);
        const auto fate = static_cast<Fate>(script_.ConsumeIntegralInRange<int>(0, 6));
        requested_.push_back(wordOffset);
        if (fate == Fate::Answer || fate == Fate::Duplicate || fate == Fate::DuplicateLate || fate == Fate::Foreign)
            answeredInTime_.push_back(wordOffset);
        switch (fate) {
            case Fate::Answer:
                waiting_.push_back(reply);
                break;
            case Fate::Lose:
                lostReply = true;
                break;
            case Fate::Late:
                held_.push_back(reply);
                staleReply = true;
                break;
            case Fate::Duplicate:
                waiting_.push_back(reply);
                waiting_.push_back(reply);
                break;
            case Fate::DuplicateLate:
                waiting_.push_back(reply);
                held_.push_back(reply);
                staleReply = true;
                break;
            case Fate::Refuse:
                waiting_.push_back(EncodeAcknowledgement({ReadBlock, false, 112}));
                break;
            case Fate::Foreign:
                waiting_.push_back(EncodeFramed(StatusQuery | AckFlag, 0, 79));
                waiting_.push_back(reply);
                break;
        }
    }

    long Receive(std::uint8_t* buffer, std::size_t capacity, const Deadline& deadline) override {
        // A late reply takes longer than a block's wait, and comes within the
        // shorter waits for stray replies and for a quiet line.
        if (waiting_.empty() && deadline.RemainingMicroseconds() < 200000) Arrive();
        if (waiting_.empty()) return 0;
        const Bytes datagram = waiting_.front();
        waiting_.pop_front();
        const std::size_t length = std::min(capacity, datagram.size());
        std::copy(datagram.begin(), datagram.begin() + static_cast<long>(length), buffer);
        return static_cast<long>(length);
    }

    // What the line did: lost a reply, or delivered one after its time.
    bool lostReply = false;
    bool staleReply = false;

    // Whether some block was asked for and none of its requests had its
    // reply in time: a stale reply may have stood in for all of them.
    bool BlockNeverAnsweredInTime() const {
        return std::any_of(requested_.begin(), requested_.end(), [this](std::uint32_t offset) {
            return std::find(answeredInTime_.begin(), answeredInTime_.end(), offset) == answeredInTime_.end();
        });
    }

    int DropWaiting(std::uint32_t requestType) override {
        int dropped = 0;
        for (const Bytes& datagram : waiting_) {
            const std::optional<MessageHead> head = DecodeHead(datagram.data(), datagram.size());
            dropped += head && AnswersRequest(head->msgType, requestType);
        }
        waiting_.clear();
        return dropped;
    }

private:
    Bytes BlockAt(std::uint32_t wordOffset) const {
        ReadBlockReply reply;
        reply.wordOffset = namesOffset_ ? wordOffset : 0;
        reply.storedWords = reportedWords_;
        for (std::size_t k = 0; k < BlockWords; ++k) {
            const std::size_t at = 2 * (std::size_t{wordOffset} + k);
            reply.words[k] = static_cast<std::uint16_t>(Served(at) | (Served(at + 1) << 8));
        }
        return EncodeReadBlockReply(reply);
    }

    void Arrive() {
        for (Bytes& reply : held_) waiting_.push_back(std::move(reply));
        held_.clear();
    }

    FuzzedDataProvider& script_;
    const Bytes stored_;
    const std::uint32_t reportedWords_;
    const bool namesOffset_;
    std::deque<Bytes> waiting_;
    std::vector<Bytes> held_;
    std::vector<std::uint32_t> requested_;
    std::vector<std::uint32_t> answeredInTime_;
};
