#pragma once
// Compact JSON text written straight into a string the caller keeps, for records saved often
// (mid-fight): no document tree is built, and a reused string stops allocating once it has grown
// to the record's size. The text is what ToJsonText gives for the same values.
//
//     JsonWriter w(text);                 // clears text
//     w.BeginObject(); w.Key("hp"); w.Int(3); w.EndObject();   // {"hp":3}
//
// Strings are escaped as the dump escapes them (invalid UTF-8 replaced as it does); numbers are
// written with the dump's own digits, a non-finite real as null. Nesting deeper than kMaxDepth
// and ending what was not begun are programmer errors.
#include <cstdint>
#include <string>
#include <string_view>

namespace Duskreach::Engine {

class JsonWriter {
public:
    static constexpr int kMaxDepth = 64;

    explicit JsonWriter(std::string& out);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void String(std::string_view value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    void Double(double value);
    void Bool(bool value);
    void Null();
    // A whole value already written as compact JSON text.
    void Raw(std::string_view json);

    const std::string& text() const { return out_; }

private:
    void BeforeValue();
    void Escaped(std::string_view text);

    std::string& out_;
    int depth_ = 0;
    bool first_[kMaxDepth + 1] = {};  // nothing written yet at this level
    bool afterKey_ = false;
};

}  // namespace Duskreach::Engine
