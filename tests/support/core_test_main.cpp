// Entry point of the tests that need no display: wxBase initialised, every
// message box answered by the recording window of the test that runs.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include "platform/path_text.h"
#include "platform/socket_library.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxInitializer toolkit(argc, argv);
    platform::UseUtf8FileNames();  // as every program does first
    if (!toolkit.IsOk()) return 1;
    wxLog::SetActiveTarget(new wxLogStderr);
    platform::StartSocketLibrary();
    return RUN_ALL_TESTS();
}
