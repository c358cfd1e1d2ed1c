#pragma once
// Text order in which runs of digits compare by their value: 10.0.0.9 comes
// before 10.0.0.10, as a reader expects in a list of addresses.

#include <wx/string.h>

bool NaturalLess(const wxString& a, const wxString& b);
