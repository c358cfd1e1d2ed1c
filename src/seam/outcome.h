#pragma once
// What a core operation came to, for every front-end: its kind, the facts a
// front-end may act on, and the message text the window shows as it always
// has. Front-ends decide by the kind; the text is only shown.

#include <cstddef>
#include <cstdint>
#include <optional>

#include <wx/string.h>

enum class OutcomeKind {
    Done,            // it did what was asked
    Notice,          // a box the operation goes on after
    NoResponse,      // no controller answered, or none is connected
    Refused,         // the controller refused a step
    Mismatch,        // verification found a difference
    BuildFailed,     // the build of a C source failed
    BuildCancelled,  // the user cancelled the build
    FileError,       // a file could not be read or written, or holds no usable macro
};

struct Mismatch {
    std::size_t word = 0;  // index of the 16-bit word that differs
    std::uint16_t got = 0;
    std::uint16_t expected = 0;
};

struct Outcome {
    OutcomeKind kind = OutcomeKind::Done;
    wxString text;
    std::optional<std::uint32_t> resultCode;  // Refused: the controller's result code, when it gave one
    std::optional<Mismatch> mismatch;         // Mismatch
    std::optional<int> buildExitCode;         // BuildFailed, or any other outcome that ended a build: its result
    wxString path;                            // FileError: the file, when one is known
    // Its box has been shown: a front-end that reports the outcome once it is
    // given back tells it no second time.
    bool shown = false;

    Outcome() = default;
    Outcome(OutcomeKind kind, const wxString& text) : kind(kind), text(text) {}

    bool Done() const { return kind == OutcomeKind::Done; }
    // The same outcome, once its box has been shown.
    Outcome AsShown() const {
        Outcome shownOne = *this;
        shownOne.shown = true;
        return shownOne;
    }

    static Outcome RefusedWith(std::uint32_t code, const wxString& text) {
        Outcome refused(OutcomeKind::Refused, text);
        refused.resultCode = code;
        return refused;
    }
    static Outcome MismatchAt(const Mismatch& where, const wxString& text) {
        Outcome mismatch(OutcomeKind::Mismatch, text);
        mismatch.mismatch = where;
        return mismatch;
    }
    static Outcome BuildFailedWith(int exitCode, const wxString& text) {
        Outcome failed(OutcomeKind::BuildFailed, text);
        failed.buildExitCode = exitCode;
        return failed;
    }
    static Outcome FileErrorAt(const wxString& file, const wxString& text) {
        Outcome error(OutcomeKind::FileError, text);
        error.path = file;
        return error;
    }
    // A file opened but not written whole (a full disk): its name and the system's words.
    static Outcome WriteErrorAt(const wxString& file, const std::string& reason) {
        const wxString name = file.AfterLast('/').AfterLast('\\');
        return FileErrorAt(file, "Error writing file " + name + " (" + wxString::FromUTF8(reason) + ")");
    }
};
