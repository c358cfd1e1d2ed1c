#include "support/scoped_character_locale.h"

#include <clocale>

ScopedCharacterLocale::ScopedCharacterLocale(const char* name) : previous_(std::setlocale(LC_CTYPE, nullptr)) {
    applied_ = std::setlocale(LC_CTYPE, name) != nullptr;
}

ScopedCharacterLocale::~ScopedCharacterLocale() { std::setlocale(LC_CTYPE, previous_.c_str()); }
