#pragma once
// Records as JSON text. A record lists its fields once, in declaration order:
//
//     struct RunRecord { int floor = 0; Biome biome = Biome::Castle; std::vector<Item> bag; };
//     DUSKREACH_RECORD(RunRecord, floor, biome, bag)   // in RunRecord's namespace
//
// Writing keeps that order, writes enumerations as numbers and empty optionals as null, and
// gives compact text. Reading ignores unknown members, leaves missing members at the value they
// had (the default, for a fresh record), reads null as the empty value, reads an enumeration
// from its name (EnumNames, engine/core/enum_names.h) or its number, and fails with a
// message that names the member ("towerSaveData.floor: type must be number, but is string").
// Maps keyed by enumeration names or by numbers are OrderedMap members.
#include <nlohmann/json.hpp>

#include "engine/core/enum_names.h"
#include "engine/core/enum_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Duskreach::Engine {

namespace JsonNumbers {
// Integer and enumeration fields are read through this, so that a number that does not fit the
// field (1e10 in an int) fails the read instead of being converted, which is undefined for a
// float and a silent wrap for an integer. Everything else is nlohmann's own conversion.
template <class T, class = void>
struct Serializer : nlohmann::adl_serializer<T> {};

template <class T>
struct Serializer<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>> {
    template <class J, class V>
    static void to_json(J& json, V&& value) {
        nlohmann::adl_serializer<T>::to_json(json, std::forward<V>(value));
    }
    template <class J>
    static void from_json(const J& json, T& value);
};

// Real fields likewise: 1e39 does not fit a float and would be read as infinite, which a save
// writes as null.
template <class T>
struct Serializer<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    template <class J, class V>
    static void to_json(J& json, V&& value) {
        nlohmann::adl_serializer<T>::to_json(json, std::forward<V>(value));
    }
    template <class J>
    static void from_json(const J& json, T& value);
};
}  // namespace JsonNumbers

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  double, std::allocator, JsonNumbers::Serializer>;

class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, std::string reason);
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// Deeper than any record: writing, copying and reading a value recurse once per level, so a
// crafted file nested a hundred thousand deep would overflow the stack.
inline constexpr int kMaxJsonDepth = 512;

// Parses text; on failure (text nested deeper than kMaxJsonDepth too) returns none and puts the
// parser's message in error.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
// Compact text; invalid UTF-8 in strings is replaced rather than refused.
std::string ToJsonText(const Json& json);

template <class T>
std::string ToJsonText(const T& record) {
    return ToJsonText(Json(record));
}

// Reads a JSON value into an existing record. False, with the message in error, when it fails;
// the record may then be partly read, so read into a copy when that matters.
template <class T>
bool FromJson(const Json& json, T& record, std::string* error = nullptr);

template <class T>
bool FromJsonText(std::string_view text, T& record, std::string* error = nullptr) {
    std::optional<Json> json = ParseJson(text, error);
    return json && FromJson(*json, record, error);
}

// The name of a value; a value without a name is written as its number.
template <class E>
std::string EnumName(E value) {
    auto index = static_cast<long long>(value);
    if constexpr (kHasEnumNames<E>) {
        if (index >= 0 && static_cast<std::size_t>(index) < std::size(EnumNames<E>::names) &&
            !EnumNames<E>::names[index].empty())
            return std::string(EnumNames<E>::names[index]);
    }
    return std::to_string(index);
}

namespace JsonDetail {
// A whole decimal number, nothing else.
std::optional<long long> ParseInteger(std::string_view text);

template <class T>
using IntegerOf = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;

// Whether a JSON number, truncated as a conversion would, fits the integer type I.
template <class I>
bool FitsInteger(const Json& json) {
    if (json.is_number_unsigned()) return std::in_range<I>(json.template get_ref<const std::uint64_t&>());
    if (json.is_number_integer()) return std::in_range<I>(json.template get_ref<const std::int64_t&>());
    double d = std::trunc(json.template get_ref<const double&>());
    // Both bounds are exact in a double: the lowest is 0 or a power of two, the other one past
    // the highest is a power of two.
    constexpr double lowest = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double pastHighest = 2.0 * static_cast<double>(std::numeric_limits<I>::max() / 2 + 1);
    return d >= lowest && d < pastHighest;  // false for NaN and infinities too
}

[[noreturn]] void ThrowOutOfRange(const Json& json);

// The enumeration's own name, for messages: "Rarity" for Duskreach::Gear::Rarity.
template <class E>
constexpr std::string_view EnumTypeName() {
    std::string_view f = __PRETTY_FUNCTION__;  // "... [with E = Duskreach::Gear::Rarity; ...]"
    f.remove_prefix(f.find("E = ") + 4);
    f = f.substr(0, f.find_first_of(";]"));
    if (std::size_t colons = f.rfind("::"); colons != std::string_view::npos) f.remove_prefix(colons + 2);
    return f;
}

// What the reader of an enumeration field needs to know of it.
struct EnumField {
    std::string_view typeName;
    const std::string_view* names = nullptr;  // none when the enumeration has no name table
    std::size_t nameCount = 0;
    long long lowest = 0, highest = 0;  // of the underlying type, clamped to long long
};
// A name from the table, or a number that fits the underlying type (written as a JSON number or,
// as map keys are, in decimal text). Anything else throws, naming the text.
long long ReadEnum(const Json& json, const EnumField& field);

template <class E>
constexpr EnumField EnumFieldOf() {
    using I = IntegerOf<E>;
    EnumField field{EnumTypeName<E>()};
    if constexpr (kHasEnumNames<E>) {
        field.names = EnumNames<E>::names;
        field.nameCount = std::size(EnumNames<E>::names);
    }
    field.lowest = static_cast<long long>(std::numeric_limits<I>::min());
    if constexpr (std::in_range<long long>(std::numeric_limits<I>::max()))
        field.highest = static_cast<long long>(std::numeric_limits<I>::max());
    else
        field.highest = std::numeric_limits<long long>::max();
    return field;
}

// Whether argument-dependent lookup finds a reader of T; the deleted one keeps ordinary lookup
// from finding anything else.
namespace ReaderProbe {
void from_json() = delete;
template <class J, class T>
constexpr bool kHasReader = requires(const J& json, T& value) { from_json(json, value); };
}  // namespace ReaderProbe
}  // namespace JsonDetail

// A name (or a number) back to the value.
template <class E>
std::optional<E> ParseEnumName(std::string_view text) {
    if constexpr (kHasEnumNames<E>) {
        for (std::size_t i = 0; i < std::size(EnumNames<E>::names); ++i)
            if (!text.empty() && EnumNames<E>::names[i] == text) return static_cast<E>(i);
    }
    std::optional<long long> n = JsonDetail::ParseInteger(text);
    if (!n || !std::in_range<JsonDetail::IntegerOf<E>>(*n)) return std::nullopt;
    return static_cast<E>(*n);
}

template <class T>
template <class J>
void JsonNumbers::Serializer<T, std::enable_if_t<(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>>>::
    from_json(const J& json, T& value) {
    if constexpr (std::is_enum_v<T> && kEnumHasOwnReader<T>)
        static_assert(JsonDetail::ReaderProbe::kHasReader<J, T>,
                      "this enumeration's JSON reader is not declared here: include its header");
    if constexpr (std::is_enum_v<T> && !kEnumHasOwnReader<T>) {
        static constexpr JsonDetail::EnumField field = JsonDetail::EnumFieldOf<T>();
        value = static_cast<T>(JsonDetail::ReadEnum(json, field));
    } else {
        if (json.is_number() && !JsonDetail::FitsInteger<JsonDetail::IntegerOf<T>>(json)) JsonDetail::ThrowOutOfRange(json);
        nlohmann::adl_serializer<T>::from_json(json, value);
    }
}

template <class T>
template <class J>
void JsonNumbers::Serializer<T, std::enable_if_t<std::is_floating_point_v<T>>>::from_json(const J& json, T& value) {
    if (json.is_number_float()) {
        const double d = json.template get_ref<const typename J::number_float_t&>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            JsonDetail::ThrowOutOfRange(json);
    }
    nlohmann::adl_serializer<T>::from_json(json, value);
}

// A map that keeps its insertion order, written as a JSON object: enumeration keys by name,
// integer keys in decimal, text keys as they are. Unknown keys are skipped when read.
template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (const auto& item : items) (*this)[item.first] = item.second;
    }

    V& operator[](const K& key) {
        if (auto it = find(key); it != end()) return it->second;
        return items_.emplace_back(key, V{}).second;
    }
    iterator find(const K& key) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->first == key) return it;
        return items_.end();
    }
    const_iterator find(const K& key) const {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->first == key) return it;
        return items_.end();
    }
    bool contains(const K& key) const { return find(key) != end(); }
    // The value of a key, or fallback when the map lacks it.
    V Get(const K& key, V fallback = V{}) const {
        auto it = find(key);
        return it != end() ? it->second : fallback;
    }
    bool erase(const K& key) {
        auto it = find(key);
        if (it == end()) return false;
        items_.erase(it);
        return true;
    }
    void clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<value_type> items_;
};

namespace JsonDetail {

[[noreturn]] void Rethrow(std::string_view member, const std::exception& e);
void WarnUnknownKey(std::string_view key);

template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_enum_v<K>)
        return EnumName(key);
    else if constexpr (std::is_integral_v<K>)
        return std::to_string(key);
    else
        return std::string(key);
}

template <class K>
std::optional<K> KeyFromText(const std::string& text) {
    if constexpr (std::is_enum_v<K>) {
        return ParseEnumName<K>(text);
    } else if constexpr (std::is_integral_v<K>) {
        std::optional<long long> value = ParseInteger(text);
        if (!value || !std::in_range<K>(*value)) return std::nullopt;
        return static_cast<K>(*value);
    } else {
        return K(text);
    }
}

template <class T>
void ReadMember(const Json& json, const char* name, T& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    try {
        if (it->is_null())
            field = T{};
        else
            it->get_to(field);
    } catch (const std::exception& e) {
        Rethrow(name, e);
    }
}

void ExpectObject(const Json& json);

}  // namespace JsonDetail

template <class K, class V>
void to_json(Json& json, const OrderedMap<K, V>& map) {
    json = Json::object();
    for (const auto& [key, value] : map) json[JsonDetail::KeyText(key)] = value;
}

template <class K, class V>
void from_json(const Json& json, OrderedMap<K, V>& map) {
    JsonDetail::ExpectObject(json);
    map.clear();
    for (auto it = json.begin(); it != json.end(); ++it) {
        std::optional<K> key = JsonDetail::KeyFromText<K>(it.key());
        if (!key) {
            JsonDetail::WarnUnknownKey(it.key());
            continue;
        }
        V value{};
        try {
            if (!it->is_null()) it->get_to(value);
        } catch (const std::exception& e) {
            JsonDetail::Rethrow(it.key(), e);
        }
        map[*key] = std::move(value);
    }
}

template <class T>
bool FromJson(const Json& json, T& record, std::string* error) {
    try {
        json.get_to(record);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

}  // namespace Duskreach::Engine

namespace nlohmann {
// Empty optionals are null.
template <class T>
struct adl_serializer<std::optional<T>> {
    template <class J>
    static void to_json(J& json, const std::optional<T>& value) {
        if (value)
            json = *value;
        else
            json = nullptr;
    }
    template <class J>
    static void from_json(const J& json, std::optional<T>& value) {
        if (json.is_null())
            value.reset();
        else
            value = json.template get<T>();
    }
};
}  // namespace nlohmann

#define DUSKREACH_JSON_WRITE_MEMBER(m) duskreach_json[#m] = duskreach_record.m;
#define DUSKREACH_JSON_READ_MEMBER(m) ::Duskreach::Engine::JsonDetail::ReadMember(duskreach_json, #m, duskreach_record.m);

// Defines to_json and from_json for a record; place it in the record's namespace.
#define DUSKREACH_RECORD(Type, ...)                                                                   \
    [[maybe_unused]] inline void to_json(::Duskreach::Engine::Json& duskreach_json, const Type& duskreach_record) { \
        duskreach_json = ::Duskreach::Engine::Json::object();                                         \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(DUSKREACH_JSON_WRITE_MEMBER, __VA_ARGS__))           \
    }                                                                                                 \
    DUSKREACH_RECORD_READER(Type, __VA_ARGS__)

// Defines only from_json, for data that is read and never written (designer assets).
#define DUSKREACH_RECORD_READER(Type, ...)                                                            \
    [[maybe_unused]] inline void from_json(const ::Duskreach::Engine::Json& duskreach_json, Type& duskreach_record) { \
        ::Duskreach::Engine::JsonDetail::ExpectObject(duskreach_json);                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(DUSKREACH_JSON_READ_MEMBER, __VA_ARGS__))            \
    }
