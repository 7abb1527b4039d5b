#include "engine/save/json.h"

#include "engine/core/log.h"

#include <charconv>

namespace Duskreach::Engine {

JsonError::JsonError(std::string path, std::string reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {}

namespace {
// nlohmann prefixes its messages with "[json.exception.type_error.302] "; players and logs
// need only the rest.
std::string PlainMessage(const char* what) {
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        std::size_t end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return std::string(text);
}
// The deepest nesting of arrays and objects, counted only until it passes kMaxJsonDepth.
bool NestedTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (NestedTooDeep(text)) {
        if (error) *error = "the text nests arrays and objects deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = PlainMessage(e.what());
        return std::nullopt;
    }
}

std::string ToJsonText(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace JsonDetail {

std::optional<long long> ParseInteger(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || p != end) return std::nullopt;
    return value;
}

void Rethrow(std::string_view member, const std::exception& e) {
    if (const auto* inner = dynamic_cast<const JsonError*>(&e)) {
        std::string path(member);
        if (!inner->path().empty()) path += "." + inner->path();
        throw JsonError(path, inner->reason());
    }
    throw JsonError(std::string(member), PlainMessage(e.what()));
}

void ThrowOutOfRange(const Json& json) { throw JsonError("", "the number " + json.dump() + " is out of range for this field"); }

void WarnUnknownKey(std::string_view key) { Log::Warning("JSON map key '{}' is not known and was skipped.", key); }

void ExpectObject(const Json& json) {
    if (!json.is_object()) throw JsonError("", std::string("expected an object but found ") + json.type_name());
}

}  // namespace JsonDetail

}  // namespace Duskreach::Engine
