#pragma once
// The connected controller as zarvo uses it: a Zarvo whose loads hold the
// build folder, since several zarvo processes may serve controllers at once
// and a C source is built in the one build folder of the user.

#include <string>

#include "controller/zarvo.h"
#include "platform/file_lock.h"

class TerminalController final : public Zarvo {
public:
    bool LoadMacroFile(std::string path) override;
};

// Holds the build folder for the life of the object: another zarvo that
// builds waits until it goes.
class BuildFolderLock {
public:
    BuildFolderLock();

private:
    platform::FileLock lock_;
};
