#include "macro_build/kept_mem_specs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <vector>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "macro_build/build_folder.h"
#include "platform/path_text.h"
#include "platform/whole_file.h"

namespace {

constexpr const char* LastName = "last";

wxString KeptFolder() { return userDataDir + wxFILE_SEP_PATH + "MemSpecs"; }

wxString KeptPath(const std::string& name) { return KeptFolder() + wxFILE_SEP_PATH + name + ".txt"; }

// The file name for a serial number: its hexadecimal digits in upper case,
// without leading zeros; nothing for anything else (it must never reach the path as it is).
std::optional<std::string> SerialFileName(const std::string& serialNumber) {
    const bool hex = !serialNumber.empty() && serialNumber.size() <= 8 &&
                     std::all_of(serialNumber.begin(), serialNumber.end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    if (!hex) return std::nullopt;
    char name[12];
    std::snprintf(name, sizeof name, "%lX", std::strtoul(serialNumber.c_str(), nullptr, 16));
    return std::string(name);
}

std::string Text(const MemSpecsReply& reply) {
    char text[160];
    std::snprintf(text, sizeof text, "program %X %X\ndata %X %X\nversion %u\n", reply.programOrigin,
                  reply.programLength, reply.dataOrigin, reply.dataLength, reply.specVersion);
    return text;
}

// Written whole beside and moved over the old file: a reader never sees half of it.
platform::FileWriteOutcome WriteKept(const std::string& name, const std::string& text) {
    return platform::WriteWholeFile(platform::NarrowPath(KeptPath(name)), text);
}

std::optional<MemSpecsReply> ReadKept(const std::string& name) {
    wxLogNull quiet;  // a missing file is an answer, not an error
    wxFFile file(KeptPath(name), "rb");
    if (!file.IsOpened()) return std::nullopt;
    char text[161] = {};
    file.Read(text, sizeof text - 1);
    MemSpecsReply reply;
    char end = 0;
    const int fields = std::sscanf(text, "program %X %X data %X %X version %u%c", &reply.programOrigin,
                                   &reply.programLength, &reply.dataOrigin, &reply.dataLength, &reply.specVersion,
                                   &end);
    if (fields != 6 || end != '\n' || reply.specVersion != MemSpecsLayoutVersion) return std::nullopt;
    return reply;
}

}  // namespace

wxString KeepMemSpecs(const std::string& serialNumber, const MemSpecsReply& reply) {
    wxLogNull quiet;
    if (!wxFileName::DirExists(KeptFolder()) && !wxFileName::Mkdir(KeptFolder(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return "the folder " + KeptFolder() + " cannot be made";
    const std::string text = Text(reply);
    std::vector<std::string> names{LastName};
    if (const std::optional<std::string> serial = SerialFileName(serialNumber)) names.push_back(*serial);
    for (const std::string& name : names) {
        const platform::FileWriteOutcome written = WriteKept(name, text);
        if (!written.Done()) return KeptPath(name) + " cannot be written (" + wxString::FromUTF8(written.reason) + ")";
    }
    return wxEmptyString;
}

std::optional<MemSpecsReply> KeptMemSpecs(const std::string& serialNumber) {
    const std::optional<std::string> serial = SerialFileName(serialNumber);
    return serial ? ReadKept(*serial) : std::nullopt;
}

std::optional<MemSpecsReply> LastKeptMemSpecs() { return ReadKept(LastName); }
