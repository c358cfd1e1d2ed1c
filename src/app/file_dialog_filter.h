#pragma once
// File filters as the toolkit's file dialog needs them.

#include <wx/string.h>

// The filter text to hand to a file dialog. On GTK the dialog matches
// patterns case-sensitively, "*.*" hides files without a dot, and the
// trailing "||" adds a nameless filter that matches nothing; there each
// pattern gets its upper-case twin, "*.*" becomes "*" and empty entries go.
// The entry names stay as written. Elsewhere the text is returned unchanged.
wxString ToolkitFileFilter(const wxString& wildcard);

// The same adaptation, on every platform; for tests.
wxString CaseAndDotTolerantFilter(const wxString& wildcard);
