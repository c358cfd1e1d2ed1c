#pragma once
// The --help texts of zarvo and of each of its commands.

#include <string>

// The overview: every command, the common options and the exit codes.
std::string GeneralHelp();
// The help of one command; empty when there is no such command.
std::string CommandHelp(const std::string& command);
// "zarvo <version>".
std::string VersionText();
