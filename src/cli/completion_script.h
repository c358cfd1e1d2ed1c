#pragma once
// The shell completion scripts of zarvo, made from its command table.

#include <string>

// The script for "bash", "zsh" or "fish"; empty for any other shell.
std::string CompletionScript(const std::string& shell);
