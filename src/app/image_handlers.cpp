#include "app/image_handlers.h"

#include <wx/image.h>
#ifndef __WXMSW__
#include <wx/imagpng.h>
#endif

void AddImageHandlers() {
#ifndef __WXMSW__
    wxImage::AddHandler(new wxPNGHandler);
#endif
}
