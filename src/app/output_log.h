#pragma once
// The Output page's messages, each with the local time it arrived, as the
// page shows them: the text as sent, or with the arrival time before every
// line (a line takes the time of the message it begins in).

#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

class OutputLog {
public:
    // Keeps the message; returns what the page appends for it.
    wxString Add(const wxDateTime& arrived, const wxString& text);
    void Clear();

    void ShowTimes(bool shown) { timesShown_ = shown; }
    // Every message kept, as the page shows them.
    wxString Text() const;

    // "HH:MM:SS.mmm " before a line.
    static wxString TimePrefix(const wxDateTime& arrived);

private:
    struct Message {
        wxDateTime arrived;
        wxString text;
    };
    // The message as shown, given whether it begins a line.
    wxString Shown(const Message& message, bool beginsLine) const;

    std::vector<Message> messages_;
    bool timesShown_ = false;
};
