#include "engine/save/json_writer.h"

#include "engine/core/assert.h"

#include <charconv>

namespace Duskreach::Engine {

JsonWriter::JsonWriter(std::string& out) : out_(out) {
    out_.clear();
    first_[0] = true;
}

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
    DUSKREACH_ASSERT(depth_ < kMaxDepth, "JSON nested deeper than the writer holds");
    out_ += '{';
    first_[++depth_] = true;
}

void JsonWriter::EndObject() {
    DUSKREACH_ASSERT(depth_ > 0 && !afterKey_, "JSON writer: nothing open here, or a key without its value");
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
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out_.append(digits, end);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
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

}  // namespace Duskreach::Engine
