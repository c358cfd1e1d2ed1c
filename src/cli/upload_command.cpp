#include <cstring>
#include <optional>
#include <vector>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "cli/commands.h"
#include "cli/macro_file.h"
#include "platform/path_text.h"
#include "platform/process.h"
#include "platform/sha256.h"
#include "platform/whole_file.h"

namespace {

wxFileName SourceBeside(const wxFileName& file) {
    wxFileName source(file);
    source.SetExt("c");
    return source;
}

const char* const StagingPrefix = ".zarvo-upload-";

// Removes the staging folders that uploads ended without a word (killed, or
// the machine went down) left in the folder: those of processes that no
// longer run, and one of our own id, which we have not made yet.
void RemoveAbandonedStaging(const wxString& folder) {
    wxDir dir(folder);
    if (!dir.IsOpened()) return;
    std::vector<wxString> abandoned;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxString(StagingPrefix) + "*", wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        unsigned long id = 0;
        const wxString digits = name.Mid(std::strlen(StagingPrefix));
        if (digits.empty() || !digits.IsNumber() || !digits.ToULong(&id)) continue;
        if (id == wxGetProcessId() || !platform::ProcessAlive(id)) abandoned.push_back(name);
    }
    for (const wxString& leftover : abandoned)
        wxFileName::Rmdir(folder + wxFILE_SEP_PATH + leftover, wxPATH_RMDIR_RECURSIVE);
}

// A folder of its own beside the destination, so the upload's files land
// there first and are moved into place only when nothing would be lost.
class StagingFolder {
public:
    explicit StagingFolder(const wxFileName& destination) {
        RemoveAbandonedStaging(destination.GetPath());
        path_ = destination.GetPath() + wxFILE_SEP_PATH + StagingPrefix + wxString::Format("%lu", wxGetProcessId());
        made_ = wxFileName::Mkdir(path_);
    }
    ~StagingFolder() { Remove(); }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    bool Made() const { return made_; }
    void Remove() {
        if (made_) wxFileName::Rmdir(path_, wxPATH_RMDIR_RECURSIVE);
        made_ = false;
    }
    wxFileName Place(const wxFileName& file) const { return wxFileName(path_, file.GetFullName()); }

private:
    wxString path_;
    bool made_ = false;
};

long long FileSize(const wxFileName& file) { return static_cast<long long>(file.GetSize().GetValue()); }

// The uploaded file's SHA-256, and the size of the stored image it came from.
void RecordUploadedImage(OperationRecord& record, const wxFileName& file) {
    wxFile uploaded;
    if (!uploaded.Open(file.GetFullPath())) return;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(uploaded.Length()));
    if (!bytes.empty() && uploaded.Read(bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return;
    const std::string digest = platform::Sha256Hex(bytes.data(), bytes.size());
    if (!digest.empty()) record.imageSha256 = digest;
    if (record.before) record.imageBytes = record.before->bytes;
}

Failure TakenFailure(const wxFileName& file) {
    return {ExitCode::FileError, Utf8(file.GetFullPath()) + " exists; run again with --force to replace it"};
}

// Moves the staged file to its name; without --force only while nothing is
// there, decided by the system in one step: of two uploads to one new name,
// one gets it and the other is refused.
std::optional<Failure> MoveIntoPlace(const wxFileName& staged, const wxFileName& target, bool force) {
    const platform::FileWriteOutcome moved =
        platform::MoveIntoPlace(platform::NarrowPath(staged.GetFullPath()), platform::NarrowPath(target.GetFullPath()),
                                force ? platform::Existing::Replace : platform::Existing::Keep);
    if (moved.Done()) return std::nullopt;
    if (moved.error == platform::FileWriteError::Exists) return TakenFailure(target);
    return Failure{ExitCode::FileError, "cannot move the uploaded file to " + Utf8(target.GetFullPath()) + ": " + moved.reason};
}

}  // namespace

ExitCode RunUpload(CommandContext& context) {
    const std::vector<std::string>& operands = context.options.operands;
    if (operands.size() != 2) return context.reporter.Fail({ExitCode::Usage, "upload needs FILE and one DEVICE"});
    if (operands[0].empty()) return context.reporter.Fail({ExitCode::Usage, "upload needs a FILE name"});
    const wxFileName file = AbsoluteFile(operands[0]);
    const wxFileName source = SourceBeside(file);
    context.reporter.SetFailureFields(JsonObject().Add("file", Utf8(file.GetFullPath())));
    // Everything that would make the writing fail is found before anything is sent.
    if (!wxFileName::DirExists(file.GetPath()))
        return context.reporter.Fail({ExitCode::FileError, "no such folder: " + Utf8(file.GetPath())});
    for (const wxFileName& target : {file, source}) {
        if (wxFileName::DirExists(target.GetFullPath()))
            return context.reporter.Fail({ExitCode::FileError, Utf8(target.GetFullPath()) + " is a folder, not a file"});
        if (!context.options.force && Taken(target)) return context.reporter.Fail(TakenFailure(target));
    }
    Failure failure;
    const std::optional<DeviceTarget> target = ConnectAnswering(context, operands[1], failure);
    if (!target) return context.reporter.Fail(failure);

    context.window.showProgress = true;
    wxLogNull quiet;  // file errors are reported once, by us
    StagingFolder staging(file);
    if (!staging.Made())
        return context.reporter.Fail({ExitCode::FileError, "cannot write into the folder of " + Utf8(file.GetFullPath())});
    // An interrupted upload leaves the folder exactly as it was.
    EndOnInterrupt(context, [] { return std::string("; nothing was written"); }, [&staging] { staging.Remove(); });
    // When FILE is the .c itself, the image is staged under a name of its
    // own: the .c staged beside it then tells that the macro carried a source.
    const bool separate = file.GetFullName() != source.GetFullName();
    wxFileName stagedImage = staging.Place(file);
    if (!separate) stagedImage.SetExt("hnc");
    const Outcome uploaded = currentController->Upload(stagedImage);
    if (!uploaded.Done())
        return context.reporter.Fail(Failure(uploaded));
    context.window.EndPass();

    const wxFileName stagedSource = staging.Place(source);
    const bool withSource = stagedSource.FileExists();
    if (withSource) {
        if (const std::optional<Failure> failed = MoveIntoPlace(stagedSource, source, context.options.force))
            return context.reporter.Fail(*failed);
    }
    if (separate || !withSource) {
        if (const std::optional<Failure> failed = MoveIntoPlace(stagedImage, file, context.options.force)) {
            // The source alone is no upload: it goes again, from the name it had taken while that was free.
            if (withSource && !context.options.force) wxRemoveFile(source.GetFullPath());
            return context.reporter.Fail(*failed);
        }
    }

    // The file is the compiled image as it was downloaded: its digest is the one the download's record gave.
    if (context.record && (separate || !withSource)) RecordUploadedImage(*context.record, file);
    JsonObject result = JsonObject()
                            .Add("device", target->address)
                            .Add("file", Utf8(file.GetFullPath()))
                            .Add("bytes", FileSize(file));
    // Into the .c itself only the source was written: the line names the file once.
    std::string line = target->address + (separate || !withSource ? ": uploaded to " : ": uploaded the C source to ") +
                       Utf8(file.GetFullPath());
    if (withSource) {
        result.Add("source", Utf8(source.GetFullPath())).Add("source_bytes", FileSize(source));
        if (separate) line += "; C source in " + Utf8(source.GetFullPath());
    } else {
        result.AddNull("source").AddNull("source_bytes");
    }
    context.reporter.Result(result, line);
    return ExitCode::Done;
}
