#include "app/file_dialog_filter.h"

#include <wx/arrstr.h>
#include <wx/tokenzr.h>

wxString CaseAndDotTolerantFilter(const wxString& wildcard) {
    const wxArrayString parts = wxSplit(wildcard, '|', '\0');
    wxString adapted;
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) continue;
        wxArrayString patterns;
        for (const wxString& pattern : wxSplit(parts[i + 1], ';', '\0')) {
            const wxString usable = pattern == "*.*" ? wxString("*") : pattern;
            for (const wxString& twin : {usable, usable.Upper()})
                if (patterns.Index(twin) == wxNOT_FOUND) patterns.Add(twin);
        }
        if (!adapted.empty()) adapted += '|';
        adapted += parts[i] + '|' + wxJoin(patterns, ';', '\0');
    }
    return adapted;
}

wxString ToolkitFileFilter(const wxString& wildcard) {
#ifdef __WXGTK__
    return CaseAndDotTolerantFilter(wildcard);
#else
    return wildcard;
#endif
}
