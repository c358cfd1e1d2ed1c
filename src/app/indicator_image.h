#pragma once
// What an indicator square shows: its colour and, so that the states differ
// without colour too, a mark inside: a tick when the flag is set, a bar when
// it is clear, nothing when no controller answers.

#include <wx/bitmap.h>
#include <wx/colour.h>

enum class IndicatorState { Unknown, Set, Clear };

wxColour IndicatorColour(IndicatorState state);
// The square's picture at the given size: the colour filled, the mark drawn on it.
wxBitmap IndicatorImage(IndicatorState state, const wxSize& size);
