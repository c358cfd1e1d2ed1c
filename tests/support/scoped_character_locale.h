#pragma once
// Sets the character type of the C library's locale (the narrow encoding the
// multibyte conversions use) for the life of the object.

#include <string>

class ScopedCharacterLocale {
public:
    explicit ScopedCharacterLocale(const char* name);
    ~ScopedCharacterLocale();
    ScopedCharacterLocale(const ScopedCharacterLocale&) = delete;
    ScopedCharacterLocale& operator=(const ScopedCharacterLocale&) = delete;

    // False when this system does not have the locale.
    bool Applied() const { return applied_; }

private:
    const std::string previous_;
    bool applied_ = false;
};
