#pragma once
// What the main window and the build can ask of a controller, in the order
// the controller interface has always declared them.

#include <string>

#include <wx/filename.h>
#include <wx/string.h>

class ArdelController {
public:
    virtual ~ArdelController() = default;

    // Reads the stored macro back into the file (or the .c beside it).
    virtual bool UploadMacro(wxFileName file) = 0;
    // Compares the controller's copy with the loaded image.
    virtual bool VerifyMacro() = 0;
    // Loads the file, sends it to the controller and verifies it.
    virtual void DownloadMacro(std::string path) = 0;
    // Builds the image of the file into macroImage (building a C source first).
    virtual bool LoadMacroFile(std::string path) = 0;
    // Takes in what the controller sent and asks for its status again.
    virtual void PollStatus() = 0;
    virtual void ToggleRun() = 0;
    virtual void ToggleAutorun() = 0;
    // Writes the linker script and build.bat for the C source.
    virtual bool BuildMacro(wxFileName source) = 0;
    virtual bool WriteLinkerScript(wxString programOrigin, wxString programLength, wxString dataOrigin,
                                   wxString dataLength) = 0;
};
