/*
 * Reads the controller's image back, takes it apart and hashes the part that was the downloaded
 * file. Each stage can end the work early with an Outcome that carries the reason; no message box
 * is opened here, so telling the user is left to the caller.
 */
#include "transfer/stored_image_digest.h"

#include "platform/sha256.h"
#include "transfer/image_read_back.h"
#include "transfer/stored_image.h"
#include "transfer/transfer_message.h"

namespace {

// Why a read-back gave no image to digest.
Outcome ReadBackFailure(ImageReadBack::Outcome outcome) {
    switch (outcome) {
        case ImageReadBack::Outcome::Refused:
            return {OutcomeKind::Refused, ReceiveErrorText};
        case ImageReadBack::Outcome::NoReply:
            return {OutcomeKind::NoResponse, NoResponseText};
        case ImageReadBack::Outcome::NoEndMarker:
            return {OutcomeKind::FileError, "no end of macro found in the data read back: the stored macro is damaged"};
        case ImageReadBack::Outcome::Uncertain:
            return {OutcomeKind::Refused, "the macro read back came back different each time; please try again"};
        case ImageReadBack::Outcome::CutShort:
            return {OutcomeKind::Refused,
                    "the macro read back does not end where the controller's macro size says: it is damaged or cut short"};
        case ImageReadBack::Outcome::Complete:
            break;
    }
    return {};
}

}  // namespace

Outcome DigestStoredImage(const ControllerConnection& connection, const ControllerStatus& status,
                          StoredImageDigest& digest) {
    // Cleared first, so an early return, failed or not, leaves both fields unset instead of
    // holding an earlier controller's values.
    digest = {};
    const ImageReadBack image = ReadStoredImageBack(connection, status);
    if (image.outcome != ImageReadBack::Outcome::Complete) return ReadBackFailure(image.outcome);
    const StoredImageContent content = ReadStoredImage(image.bytes.data(), image.endMarker);
    switch (content.kind) {
        case StoredImageContent::Kind::Empty:
            // No macro stored counts as success: the caller sees it from sha256 being unset, not
            // from the outcome.
            return {};
        case StoredImageContent::Kind::DamagedSource:
        case StoredImageContent::Kind::OversizedSource:
            return {OutcomeKind::FileError, "the source stored with the macro is damaged or too large to read"};
        case StoredImageContent::Kind::Compiled:
        case StoredImageContent::Kind::Source:
            break;
    }
    // Only fileLength bytes are hashed, not the whole image. If the 100 bytes before the end
    // marker finish with 0xFF, the hash covers 99; if a pad byte follows that 0xFF, it covers 98.
    digest.sha256 = platform::Sha256Hex(image.bytes.data(), content.fileLength);
    // Empty text counts as a failed digest, and cSource is then still unset.
    if (digest.sha256->empty()) return {OutcomeKind::FileError, "the system cannot compute a SHA-256 digest"};
    digest.cSource = content.kind == StoredImageContent::Kind::Source;
    return {};
}
