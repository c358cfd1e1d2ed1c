#include "controller/json_object.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '\t': quoted += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof(escaped), "\\u%04x", static_cast<unsigned>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

namespace {

// The shortest %g text that reads back as the same value of the type; a
// whole number as one ("20", not %g's "2e+01").
template <typename Number>
std::string ShortestText(Number value, Number (*read)(const char*, char**)) {
    if (!std::isfinite(value)) return "null";
    char text[32];
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(value));
        return text;
    }
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(text, sizeof(text), "%.*g", precision, static_cast<double>(value));
        if (read(text, nullptr) == value) break;
    }
    return text;
}

}  // namespace

std::string JsonNumber(double value) { return ShortestText<double>(value, std::strtod); }

std::string JsonFloat(float value) { return ShortestText<float>(value, std::strtof); }

JsonObject& JsonObject::Add(const std::string& key, const std::string& value) { return AddRaw(key, JsonString(value)); }

JsonObject& JsonObject::Add(const std::string& key, bool value) { return AddRaw(key, value ? "true" : "false"); }

JsonObject& JsonObject::Add(const std::string& key, long long value) { return AddRaw(key, std::to_string(value)); }

JsonObject& JsonObject::Add(const std::string& key, double value) { return AddRaw(key, JsonNumber(value)); }

JsonObject& JsonObject::Add(const std::string& key, const std::vector<std::int32_t>& values) {
    std::string array = "[";
    for (std::size_t i = 0; i < values.size(); ++i) array += (i ? "," : "") + std::to_string(values[i]);
    return AddRaw(key, array + "]");
}

JsonObject& JsonObject::Add(const std::string& key, const std::vector<float>& values) {
    std::string array = "[";
    for (std::size_t i = 0; i < values.size(); ++i) array += (i ? "," : "") + JsonFloat(values[i]);
    return AddRaw(key, array + "]");
}

JsonObject& JsonObject::AddNull(const std::string& key) { return AddRaw(key, "null"); }

JsonObject& JsonObject::AddRaw(const std::string& key, const std::string& json) {
    // A key twice would make an object whose readers disagree on its value.
    for (auto& [each, value] : members_)
        if (each == key) {
            value = json;
            return *this;
        }
    members_.emplace_back(key, json);
    return *this;
}

JsonObject& JsonObject::Merge(const JsonObject& other) {
    for (const auto& [key, json] : other.members_) AddRaw(key, json);
    return *this;
}

bool JsonObject::Has(const std::string& key) const {
    for (const auto& member : members_)
        if (member.first == key) return true;
    return false;
}

std::string JsonObject::Text() const {
    std::string text = "{";
    for (const auto& [key, json] : members_) text += (text.size() > 1 ? "," : "") + JsonString(key) + ':' + json;
    return text + "}";
}
