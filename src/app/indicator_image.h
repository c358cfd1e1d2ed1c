#pragma once
// What an indicator square shows: its colour and, so that the states differ
// without colour too, a mark inside: a tick when the flag is set, a bar when
// it is clear, nothing when no controller answers.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/statbmp.h>

enum class IndicatorState { Unknown, Set, Clear };

wxColour IndicatorColour(IndicatorState state);
// The square's picture at the given size: the colour filled, the mark drawn on it.
wxBitmap IndicatorImage(IndicatorState state, const wxSize& size);
// Shows the picture in the indicator's client area, inside its border.
// wxMSW draws a bitmap control itself when the common controls are older
// than version 6 (as Wine's are), centred in the whole control, border
// included: the picture sat two pixels down and right, its edges cut off.
void ShowIndicatorInsideBorder(wxStaticBitmap& indicator);
