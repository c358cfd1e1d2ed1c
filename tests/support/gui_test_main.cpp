// Entry point of the tests that drive real windows (under Xvfb): a toolkit
// application without a main loop of its own, whose idle passes go as the
// program's do; assertions that fail the test; and a last modal hook that
// fails and cancels any message box or file dialog that a test did not
// expect, so a test never hangs on one.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "app/idle_walks.h"
#include "app/image_handlers.h"
#include "platform/path_text.h"
#include "platform/socket_library.h"

namespace {

class TestApp : public IdleWalkingApp {
public:
    bool OnInit() override { return true; }
};

class UnexpectedDialogGuard : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            ADD_FAILURE() << "unexpected message box: \"" << box->GetMessage() << "\"";
            return wxID_CANCEL;
        }
        if (dynamic_cast<wxFileDialog*>(dialog)) {
            ADD_FAILURE() << "unexpected file dialog";
            return wxID_CANCEL;
        }
        return wxID_NONE;  // the program's own dialogs run for real
    }
    void Exit(wxDialog*) override {}
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
    ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit assertion in " << func << ": " << cond << " " << msg;
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    wxSetAssertHandler(FailOnAssert);
    AddImageHandlers();  // as the program does at start
    platform::UseUtf8FileNames();
    // Toolkit log messages go to the test's output, never into a dialog.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    platform::StartSocketLibrary();
    int result;
    {
        UnexpectedDialogGuard guard;
        guard.Register();
        result = RUN_ALL_TESTS();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
