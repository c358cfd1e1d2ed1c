// The upload's reading of the stored image, against a controller that loses,
// delays, duplicates and refuses replies as the input says, names the offset
// in its replies or not, and reports any size. Property: an image the reading
// accepts is exactly the controller's data up to a real end marker, where the
// size rules put it; no fault of the line makes wrong data look certain
// (with a controller that names no offsets: unless a stale reply stood in for
// a lost one, which looks the same as the right one).
#include <deque>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_check.h"
#include "link/byte_order.h"
#include "link/protocol.h"
#include "transfer/block_read.h"
#include "transfer/image_layout.h"
#include "transfer/image_read_back.h"
#include "transfer/macro_image.h"

namespace {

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
        FUZZ_CHECK(length == RequestRecordSize && GetU32(&request[4]) == ReadBlock);
        // Replies held back arrive now, ahead of this request's own.
        Arrive();
        const Bytes reply = BlockAt(GetU32(&request[8]));
        switch (static_cast<Fate>(script_.ConsumeIntegralInRange<int>(0, 6))) {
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
                waiting_.push_back(Message(ReadBlock | NackFlag, 112, 12));
                break;
            case Fate::Foreign:
                waiting_.push_back(Message(StatusQuery | AckFlag, 0, 79));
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

    int DropWaiting(std::uint32_t requestType) override {
        int dropped = 0;
        for (const Bytes& datagram : waiting_) {
            const std::uint32_t type = GetU32(&datagram[4]);
            dropped += type == (requestType | AckFlag) || type == (requestType | NackFlag);
        }
        waiting_.clear();
        return dropped;
    }

private:
    static Bytes Message(std::uint32_t type, std::uint32_t value, std::size_t size) {
        Bytes message(size, 0);
        PutU32(&message[0], PacketMagic);
        PutU32(&message[4], type);
        PutU32(&message[8], value);
        return message;
    }

    Bytes BlockAt(std::uint32_t wordOffset) const {
        Bytes reply = Message(ReadBlock | AckFlag, namesOffset_ ? wordOffset : 0, BlockMessageSize);
        PutU32(&reply[StoredLengthOffset], reportedWords_);
        for (std::size_t k = 0; k < BlockDataSize; ++k) reply[BlockDataOffset + k] = Served(2 * std::size_t{wordOffset} + k);
        return reply;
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
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool namesOffset = input.ConsumeBool();
    const std::optional<std::uint32_t> statusWords =
        input.ConsumeBool() ? std::optional<std::uint32_t>(input.ConsumeIntegralInRange<std::uint32_t>(1, 0xFFFE))
                            : std::nullopt;
    // The stored image: bytes, then an end marker unless the input says not.
    Bytes stored = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 3000));
    if (input.ConsumeBool()) stored.insert(stored.end(), ImageEndMarker, ImageEndMarker + MarkerSize);
    if (input.ConsumeBool()) stored.push_back(0xFF);
    const std::uint32_t reportedWords = input.ConsumeBool() ? static_cast<std::uint32_t>((stored.size() + 1) / 2)
                                                            : input.ConsumeIntegral<std::uint32_t>();
    ScriptedController controller(input, stored, reportedWords, namesOffset);
    BlockReader reader(controller);
    const ImageReadBack image = ReadCertainImage(reader, statusWords);
    if (image.outcome != ImageReadBack::Outcome::Complete) return 0;
    // A stale reply standing in for one that was lost looks exactly like the
    // right one when replies do not name their offset: no reading can tell.
    if (!namesOffset && controller.lostReply && controller.staleReply) return 0;

    const std::size_t end = image.endMarker;
    FUZZ_CHECK(image.bytes.size() == end);
    for (std::size_t at = 0; at < end; ++at) FUZZ_CHECK(image.bytes[at] == controller.Served(at));
    for (std::size_t k = 0; k < MarkerSize; ++k)
        FUZZ_CHECK(controller.Served(end + k) == static_cast<std::uint8_t>(ImageEndMarker[k]));
    // The size rules (as the upload gives them: a status size, else the
    // block replies' size): the controller's size puts the end marker at the image's
    // end; without a size, the first end marker ends the image.
    const std::uint32_t words = statusWords.value_or(reportedWords);
    if (words != 0 && 2 * std::size_t{words} <= MacroImageSize) {
        FUZZ_CHECK(end + MarkerSize == 2 * std::size_t{words} || end + MarkerSize + 1 == 2 * std::size_t{words});
    } else {
        for (std::size_t at = 0; at < end; ++at) {
            bool marker = true;
            for (std::size_t k = 0; k < MarkerSize && marker; ++k)
                marker = controller.Served(at + k) == static_cast<std::uint8_t>(ImageEndMarker[k]);
            FUZZ_CHECK(!marker);
        }
    }
    return 0;
}
