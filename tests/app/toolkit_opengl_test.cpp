// The toolkit starts with OpenGL switched off unless the user chose GDK_GL,
// and the programs the loader starts afterwards see the user's environment.
#include <gtest/gtest.h>
#include <wx/utils.h>

#include <optional>

#include "app/toolkit_opengl.h"

#ifdef __WXGTK__
namespace {

std::optional<wxString> GlVariable() {
    wxString text;
    if (!wxGetEnv("GDK_GL", &text)) return std::nullopt;
    return text;
}

std::optional<wxString> Text(const char* text) {
    if (text == nullptr) return std::nullopt;
    return wxString(text);
}

}  // namespace

TEST(ToolkitOpenGlTest, SwitchesOpenGlOffOnlyWhileTheToolkitStarts) {
    struct Case {
        const char* users;  // nullptr: the user set none
        const char* whileStarting;
        const char* afterwards;
    };
    const Case cases[] = {
        {nullptr, "disable", nullptr},
        {"always", "always", "always"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const char* shown = c.users != nullptr ? c.users : "(unset)";
        if (c.users != nullptr)
            wxSetEnv("GDK_GL", c.users);
        else
            wxUnsetEnv("GDK_GL");
        StartToolkitWithoutOpenGL();
        EXPECT_EQ(GlVariable(), Text(c.whileStarting)) << shown;
        GiveBackToolkitEnvironment();
        EXPECT_EQ(GlVariable(), Text(c.afterwards)) << shown;
    }
    wxUnsetEnv("GDK_GL");
}
#endif
