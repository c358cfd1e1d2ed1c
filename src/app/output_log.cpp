/*
 * Keeps each message with its arrival time and rebuilds the shown text from them, so times can be
 * switched on or off afterwards. Add and Text both go through Shown, so appended pieces match a
 * full rebuild while that setting stays the same.
 */
#include "app/output_log.h"

wxString OutputLog::TimePrefix(const wxDateTime& arrived) { return arrived.Format("%H:%M:%S.%l "); }

wxString OutputLog::Add(const wxDateTime& arrived, const wxString& text) {
    if (text.empty()) return text;
    // Must be worked out before the push, while back() is still the previous message.
    const bool beginsLine = messages_.empty() || messages_.back().text.EndsWith("\n");
    messages_.push_back({arrived, text});
    return Shown(messages_.back(), beginsLine);
}

void OutputLog::Clear() { messages_.clear(); }

wxString OutputLog::Text() const {
    wxString text;
    bool beginsLine = true;
    for (const Message& message : messages_) {
        text += Shown(message, beginsLine);
        beginsLine = message.text.EndsWith("\n");
    }
    return text;
}

wxString OutputLog::Shown(const Message& message, bool beginsLine) const {
    if (!timesShown_) return message.text;
    const wxString prefix = TimePrefix(message.arrived);
    wxString shown = beginsLine ? prefix : wxString();
    for (auto c = message.text.begin(); c != message.text.end(); ++c) {
        shown += *c;
        // A line that ends the message begins in the next one.
        if (*c == '\n' && c + 1 != message.text.end()) shown += prefix;
    }
    return shown;
}
