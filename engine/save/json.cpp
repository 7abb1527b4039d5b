/*
 * Turns text into Json and back, and holds the parts of record reading that need no template.
 * ParseJson checks the nesting before the parser builds anything, and reports failure by returning
 * none. The JsonDetail functions throw instead: an error starts with an empty path where the value
 * is read, and Rethrow puts a member name in front at each level it passes. FromJson in the header
 * catches the result and hands its message to the caller.
 */
#include "engine/save/json.h"

#include "engine/core/log.h"

#include <charconv>
#include <cmath>
#include <utility>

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
    // Brackets inside strings do not count, and a backslash skips the next character so that an
    // escaped quote does not end the string. 512 open levels pass and the 513th is refused.
    // Whether brackets match is left to the parser.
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
    // The replace handler matters: with the library's default one, dump throws on invalid UTF-8.
    // The -1 asks for text without line breaks or indentation.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace JsonDetail {

std::optional<long long> ParseInteger(std::string_view text) {
    // The whole text must be used up: "-5" is read, while "12a", "+5", an empty text and a number
    // beyond long long give none.
    long long value = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || p != end) return std::nullopt;
    return value;
}

void Rethrow(std::string_view member, const std::exception& e) {
    // Built from the inner path and reason, since what() already joins the two. With member
    // "towerSaveData" and inner path "floor" the new path is "towerSaveData.floor".
    if (const auto* inner = dynamic_cast<const JsonError*>(&e)) {
        std::string path(member);
        if (!inner->path().empty()) path += "." + inner->path();
        throw JsonError(path, inner->reason());
    }
    throw JsonError(std::string(member), PlainMessage(e.what()));
}

void ThrowOutOfRange(const Json& json) { throw JsonError("", "the number " + json.dump() + " is out of range for this field"); }

long long ReadEnum(const Json& json, const EnumField& field) {
    if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        // A name's position in the table is its value. Empty entries mark values without a name,
        // so an empty text must not match them.
        for (std::size_t i = 0; i < field.nameCount; ++i)
            if (!text.empty() && field.names[i] == text) return static_cast<long long>(i);
        // Map keys are text, so a number in text is read as the number.
        if (std::optional<long long> n = ParseInteger(text); n && *n >= field.lowest && *n <= field.highest) return *n;
        std::string reason = "\"" + text + "\" is not a name of " + std::string(field.typeName);
        if (field.nameCount == 0) {
            reason += ", which is written as a number";
        } else {
            reason += " (";
            const char* separator = "";
            for (std::size_t i = 0; i < field.nameCount; ++i) {
                if (field.names[i].empty()) continue;
                reason += separator;
                reason += field.names[i];
                separator = ", ";
            }
            reason += ")";
        }
        throw JsonError("", reason);
    }
    if (json.is_boolean()) return json.get<bool>() ? 1 : 0;  // as a number field reads it
    // This test comes before the integer one because is_number_integer is also true for unsigned
    // values. No lower check is needed, as lowest is never above 0.
    if (json.is_number_unsigned()) {
        const std::uint64_t n = json.get_ref<const std::uint64_t&>();
        // in_range goes first, so that a value above the long long range is refused before the
        // cast could wrap it to a negative number.
        if (!std::in_range<long long>(n) || static_cast<long long>(n) > field.highest) ThrowOutOfRange(json);
        return static_cast<long long>(n);
    }
    if (json.is_number_integer()) {
        const std::int64_t n = json.get_ref<const std::int64_t&>();
        if (n < field.lowest || n > field.highest) ThrowOutOfRange(json);
        return n;
    }
    if (json.is_number_float()) {
        // Truncated, as a conversion would; both bounds are exact in a double (0 or a power of
        // two, and one past the highest a power of two).
        const double d = std::trunc(json.get_ref<const double&>());
        // For a highest of 255 this is 2 * (127 + 1) = 256, so 255.9 truncates to 255 and passes
        // while 256.0 is refused. Halving first avoids overflow when highest is the long long
        // maximum.
        const double pastHighest = 2.0 * static_cast<double>(field.highest / 2 + 1);
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (!(d >= static_cast<double>(field.lowest) && d < pastHighest)) ThrowOutOfRange(json);
        return static_cast<long long>(d);
    }
    throw JsonError("", std::string("type must be a name or a number, but is ") + json.type_name());
}

void WarnUnknownKey(std::string_view key) { Log::Warning("JSON map key '{}' is not known and was skipped.", key); }

void ExpectObject(const Json& json) {
    // Stops an array, a number or a null from being read as a record or map without members.
    if (!json.is_object()) throw JsonError("", std::string("expected an object but found ") + json.type_name());
}

}  // namespace JsonDetail

}  // namespace Duskreach::Engine
