#pragma once
// An outcome's text where no box of the window shows it: on a terminal,
// and in the record of an operation, whichever front-end writes it.

#include <string>

#include "seam/outcome.h"

// A box shows in the window the user is working in; elsewhere the text
// alone may not tell which file it means, so the file follows. A failed
// build says its exit code.
std::string MessageText(const Outcome& outcome);
