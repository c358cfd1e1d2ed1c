#include "app/focus_highlight.h"

void HighlightWhenFocused(wxButton* button) {
    const wxFont normal = button->GetFont();
    button->Bind(wxEVT_SET_FOCUS, [button, normal](wxFocusEvent& event) {
        button->SetFont(normal.Bold());
        event.Skip();
    });
    button->Bind(wxEVT_KILL_FOCUS, [button, normal](wxFocusEvent& event) {
        button->SetFont(normal);
        event.Skip();
    });
}
