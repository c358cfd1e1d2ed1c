#pragma once
// Decoding text that should be UTF-8 but may not be: a log cut inside a
// character, or a tool that writes another encoding.

#include <string>

#include <wx/string.h>

// Valid UTF-8 decodes as it is; each byte that does not start a valid
// sequence becomes U+FFFD, so no text around it is lost.
wxString DecodeUtf8Leniently(const std::string& bytes);

// Where the bytes end once a character still unfinished at their end (a log
// read while a tool writes it) is left for later; never before from.
std::size_t WholeCharactersEnd(const std::string& bytes, std::size_t from);
