#pragma once
// The build folder serves one build at a time, across every program that
// builds in the data folder: the window and any number of zarvo processes,
// and every thread of one of them. A build takes it inside a scope, and
// keeps it until the thread's outermost scope ends: a load reads the image
// its build made before another build can replace it.

#include "seam/window_seam.h"

class BuildFolderScope {
public:
    BuildFolderScope();
    // The outermost scope gives the build folder back.
    ~BuildFolderScope();
    BuildFolderScope(const BuildFolderScope&) = delete;
    BuildFolderScope& operator=(const BuildFolderScope&) = delete;
};

// Takes the build folder for the thread's scopes now open (one must be).
// While another build holds it, says so in the window's build pane and waits
// with the window kept alive; false when the user cancelled meanwhile. A lock file
// that cannot be made does not stop the build: it fails on its own files.
bool TakeBuildFolder(WindowSeam& window);
