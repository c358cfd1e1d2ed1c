#include "app/channel_check_box.h"

ChannelCheckBox::ChannelCheckBox(wxWindow* parent, const wxString& label, const wxColour& colour)
    : wxCheckBox(parent, wxID_ANY, label) {
    SetForegroundColour(colour);
#ifdef __WXGTK3__
    // GTK's default theme draws the tick from an SVG file: the first one
    // loads the SVG renderer with its XML and Unicode libraries, some 8 MB
    // of the program's memory for a 16-pixel tick. The theme's own bitmap
    // of the same tick needs nothing new (tinted as the SVG one is).
    GTKApplyCssStyle("check:checked { -gtk-icon-source: -gtk-recolor("
                     "url('resource:///org/gtk/libgtk/theme/Adwaita/assets/check-symbolic.symbolic.png')); }");
#endif
}
