#include "app/theme_attributes.h"

void HoldThemeFont(wxWindow& window) { window.SetOwnFont(window.GetFont()); }
