/*
 * Sets an environment variable for the toolkit's start and removes it afterwards, remembering
 * whether the setting was its own.
 */
#include "app/toolkit_opengl.h"

#include <wx/utils.h>

namespace {

const char* const GlVariable = "GDK_GL";
bool glSwitchedOff = false;

}  // namespace

void StartToolkitWithoutOpenGL() {
#ifdef __WXGTK__
    if (wxGetEnv(GlVariable, nullptr)) return;
    glSwitchedOff = wxSetEnv(GlVariable, "disable");
#endif
}

void GiveBackToolkitEnvironment() {
    if (glSwitchedOff) wxUnsetEnv(GlVariable);
    glSwitchedOff = false;
}
