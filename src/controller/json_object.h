#pragma once
// One JSON object on one line: what zarvo prints for each result under --json,
// and the line of a record of an operation, whichever front-end writes it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class JsonObject {
public:
    JsonObject& Add(const std::string& key, const std::string& value);
    JsonObject& Add(const std::string& key, const char* value) { return Add(key, std::string(value)); }
    JsonObject& Add(const std::string& key, bool value);
    JsonObject& Add(const std::string& key, long long value);
    JsonObject& Add(const std::string& key, int value) { return Add(key, static_cast<long long>(value)); }
    JsonObject& Add(const std::string& key, unsigned value) { return Add(key, static_cast<long long>(value)); }
    JsonObject& Add(const std::string& key, double value);
    JsonObject& Add(const std::string& key, const std::vector<std::int32_t>& values);
    JsonObject& Add(const std::string& key, const std::vector<float>& values);
    JsonObject& AddNull(const std::string& key);
    // The value, or null where there is none: a result carries all its fields.
    template <typename Value>
    JsonObject& Add(const std::string& key, const std::optional<Value>& value) {
        return value ? Add(key, *value) : AddNull(key);
    }
    // A value that is already JSON text.
    JsonObject& AddRaw(const std::string& key, const std::string& json);

    // Whether a member has that key.
    bool Has(const std::string& key) const;
    // Takes in the other object's members; a key this object has already
    // keeps its place and takes the other's value.
    JsonObject& Merge(const JsonObject& other);

    std::string Text() const;

private:
    // Each key once, in the order first given, with its value as JSON text.
    std::vector<std::pair<std::string, std::string>> members_;
};

// The text as a JSON string, quotes included.
std::string JsonString(const std::string& text);
// A number as JSON has it: shortest form that reads back the same; null for NaN and infinities.
std::string JsonNumber(double value);
// The same for a single-precision value: the shortest form that reads back as that float.
std::string JsonFloat(float value);
