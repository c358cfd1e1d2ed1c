#pragma once
// Helpers for tests that drive real windows: wxWidgets' dialog testing with
// failures reported to the test, and event pumping for timer ticks.

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/window.h>

class GtestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GtestModalHook
#include <wx/testing.h>

class GtestModalHook : public wxTestingModalHook {
public:
    using wxTestingModalHook::wxTestingModalHook;

protected:
    void ReportFailure(const wxString& message) override { ADD_FAILURE() << message.utf8_str(); }
    // A dialog nobody expected is reported, then cancelled instead of shown.
    int Enter(wxDialog* dialog) override {
        const int answer = wxTestingModalHook::Enter(dialog);
        return answer == wxID_NONE ? wxID_CANCEL : answer;
    }
};

// Expects a message box with this text and these icon and button styles,
// over the parent when one is given, and answers it.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog> {
public:
    ExpectMessage(const wxString& text, long style, int answer = wxID_OK, const wxWindow* parent = nullptr)
        : text_(text), style_(style), answer_(answer), parent_(parent) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override {
        constexpr long shown = wxOK | wxYES_NO | wxCANCEL | wxICON_MASK;
        EXPECT_EQ(box->GetMessage(), text_);
        EXPECT_EQ(box->GetMessageDialogStyle() & shown, style_ & shown) << "for \"" << text_ << "\"";
        if (parent_) {
            EXPECT_EQ(box->GetParent(), parent_) << "for \"" << text_ << "\"";
        }
        return answer_;
    }
    wxString GetDefaultDescription() const override { return "message box \"" + text_ + "\""; }

private:
    wxString text_;
    long style_;
    int answer_;
    const wxWindow* parent_;
};

// Runs the event loop (timers, idle, posted calls) for the given time.
void PumpEvents(int milliseconds);
// Runs the event loop until the condition holds or the time-out passes; whether it held.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMilliseconds = 5000);

// Presses keys (xdotool's names: "ctrl+o", "F5", "Return") through the X
// server, into this program's visible window with the title, as a user
// does; the window handles them once the test pumps events.
void PressKeys(const wxString& windowTitle, const std::string& keys);

// Clicks the left button (twice for a double click) at a point of the
// window's client area through the X server, as a user's mouse does; with
// a key held meanwhile when one is named ("ctrl", "shift").
void ClickAt(const wxWindow& window, const wxPoint& point, int clicks = 1, const std::string& heldKey = {});

// Expects a file dialog with this filter and style; answers it with the
// path (OK), or cancels it when the path is empty.
class ExpectFileDialog : public wxExpectModalBase<wxFileDialog> {
public:
    ExpectFileDialog(const wxString& wildcard, long style, const wxString& path = wxEmptyString)
        : wildcard_(wildcard), style_(style), path_(path) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override {
        EXPECT_EQ(dialog->GetWildcard(), wildcard_);
        EXPECT_EQ(dialog->GetWindowStyle() & style_, style_);
        if (path_.empty()) return wxID_CANCEL;
        dialog->SetPath(path_);
        // GTK's chooser selects the file once it has read the folder, in the
        // background: until then the dialog's path is empty.
        EXPECT_TRUE(PumpUntil([&] { return dialog->GetPath() == path_; }))
            << "the file dialog did not take " << path_ << " but " << dialog->GetPath();
        return wxID_OK;
    }
    wxString GetDefaultDescription() const override { return "file dialog"; }

private:
    wxString wildcard_;
    long style_;
    wxString path_;
};

