/*
 * Turns a sequence of calls into compact JSON text appended to the caller's string. Each value and
 * key passes through BeforeValue, which decides on the comma from a per-level flag and from
 * whether a key has just been written. Containers push and pop a level, so each Begin needs its
 * matching End, and inside an object Key must come before each value. Strings and keys share one
 * escaping routine, and WriteJsonValue drives the same calls recursively from a Json tree.
 */
#include "engine/save/json_writer.h"

#include "engine/core/assert.h"
#include "engine/save/json.h"
#include "engine/save/json_record_writer.h"

#include <nlohmann/detail/conversions/to_chars.hpp>

#include <charconv>
#include <cmath>

namespace Duskreach::Engine {

JsonWriter::JsonWriter(std::string& out) : out_(out) {
    out_.clear();
    first_[0] = true;
}

// A value after a key takes no comma, since Key has already dealt with the one for the pair. In
// [1,2] the first Int finds first_ true and clears it; the second finds it false and writes the
// comma.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_[depth_]) out_ += ',';
    first_[depth_] = false;
}

void JsonWriter::BeginObject() {
    BeforeValue();
    // first_ has kMaxDepth + 1 slots, the root being level 0, so opening at depth 63 uses slot 64,
    // the last one.
    DUSKREACH_ASSERT(depth_ < kMaxDepth, "JSON nested deeper than the writer holds");
    out_ += '{';
    first_[++depth_] = true;
}

void JsonWriter::EndObject() {
    DUSKREACH_ASSERT(depth_ > 0 && !afterKey_, "JSON writer: nothing open here, or a key without its value");
    // The parent's flag was cleared when this object began, so whatever follows it there gets its
    // comma.
    --depth_;
    out_ += '}';
}

void JsonWriter::BeginArray() {
    BeforeValue();
    DUSKREACH_ASSERT(depth_ < kMaxDepth, "JSON nested deeper than the writer holds");
    out_ += '[';
    first_[++depth_] = true;
}

void JsonWriter::EndArray() {
    DUSKREACH_ASSERT(depth_ > 0 && !afterKey_, "JSON writer: nothing open here, or a key without its value");
    --depth_;
    out_ += ']';
}

void JsonWriter::Key(std::string_view key) {
    DUSKREACH_ASSERT(depth_ > 0 && !afterKey_, "JSON writer: nothing open here, or a key without its value");
    BeforeValue();
    Escaped(key);
    out_ += ':';
    afterKey_ = true;
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    Escaped(value);
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    // 24 characters hold any 64-bit integer: the longest, -9223372036854775808, takes 20, so
    // to_chars cannot run out of room.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, end);
}

void JsonWriter::UInt(std::uint64_t value) {
    BeforeValue();
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, end);
}

void JsonWriter::Double(double value) {
    BeforeValue();
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    // The dump's own shortest digits, so the text is the same byte for byte.
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, static_cast<std::size_t>(end - digits));
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    out_ += json;
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

namespace {
// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
        // C0 and C1 could only start overlong forms, so two-byte sequences begin at C2.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            // E0 80 80 would be an overlong zero and ED A0 80 the surrogate U+D800; narrowing the
            // second byte excludes both.
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            // F0 90 80 80 is U+10000, the first code point that needs four bytes, and F4 8F BF BF
            // is U+10FFFF, the last one.
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is rejected before its later bytes are read.
        if (i + static_cast<std::size_t>(length) > text.size()) return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        if (second < low || second > high) return false;
        for (int k = 2; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80) return false;
        i += static_cast<std::size_t>(length);
    }
    return true;
}
}  // namespace

void JsonWriter::Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    if (!ValidUtf8(text)) {
        // Rare (a damaged name): the dump knows how it replaces what is broken.
        out_ += ToJsonText(Json(std::string(text)));
        // The dump's text brings its own quotes. It is appended directly and not through Raw,
        // whose BeforeValue would run a second time and could add a stray comma.
        return;
    }
    out_ += '"';
    for (const char c : text) {
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out_ += "\\u00";
                    out_ += kHex[(c >> 4) & 0xf];
                    out_ += kHex[c & 0xf];
                } else {
                    out_ += c;
                }
        }
    }
    out_ += '"';
}

void WriteJsonValue(JsonWriter& writer, const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            writer.BeginObject();
            for (auto it = value.begin(); it != value.end(); ++it) {
                writer.Key(it.key());
                WriteJsonValue(writer, it.value());
            }
            writer.EndObject();
            break;
        case Json::value_t::array:
            writer.BeginArray();
            for (const Json& item : value) WriteJsonValue(writer, item);
            writer.EndArray();
            break;
        case Json::value_t::string: writer.String(value.get_ref<const std::string&>()); break;
        // By reference: the fields' range checks are for reading records, not for writing them.
        case Json::value_t::boolean: writer.Bool(value.get_ref<const bool&>()); break;
        case Json::value_t::number_integer: writer.Int(value.get_ref<const std::int64_t&>()); break;
        case Json::value_t::number_unsigned: writer.UInt(value.get_ref<const std::uint64_t&>()); break;
        case Json::value_t::number_float: writer.Double(value.get_ref<const double&>()); break;
        case Json::value_t::null: writer.Null(); break;
        default: writer.Raw(ToJsonText(value)); break;  // binary and discarded: the dump's own business
    }
}

}  // namespace Duskreach::Engine
