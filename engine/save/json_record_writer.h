#pragma once
// Records written as JSON text without building their document, for records saved often. The
// text is what ToJsonText(Json(value)) gives: numbers, enumerations (as numbers), text, vectors,
// optionals, OrderedMaps and records with a writer are written directly, anything else through
// its JSON value.
//
//     DUSKREACH_WRITTEN_RECORD(RunRecord, floor, bag)   // DUSKREACH_RECORD and its writer
//
//     WriteJsonText(record, keptText);   // keptText stops allocating once grown
#include "engine/save/json.h"
#include "engine/save/json_writer.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Duskreach::Engine {

namespace JsonDetail {
// Whether T has a record writer; the deleted one keeps ordinary lookup from finding anything else.
namespace WriterProbe {
void write_json() = delete;
template <class T>
constexpr bool kHasWriter = requires(JsonWriter& writer, const T& value) {
    write_json(writer, value);
};
}  // namespace WriterProbe

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsOrderedMap : std::false_type {};
template <class K, class V>
struct IsOrderedMap<OrderedMap<K, V>> : std::true_type {};

// Characters go through their JSON value: how the dump takes them is its own business.
template <class T>
constexpr bool kIsCharacter = std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                              std::is_same_v<T, unsigned char> || std::is_same_v<T, wchar_t> ||
                              std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;
// A map key as KeyText spells it, without making a string of it.
template <class K>
void WriteKey(JsonWriter& writer, const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        writer.Key(key);
    } else if constexpr (std::is_enum_v<K> || std::is_integral_v<K>) {
        if constexpr (std::is_enum_v<K> && kHasEnumNames<K>) {
            const auto index = static_cast<long long>(key);
            if (index >= 0 && static_cast<std::size_t>(index) < std::size(EnumNames<K>::names) &&
                !EnumNames<K>::names[index].empty()) {
                writer.Key(EnumNames<K>::names[index]);
                return;
            }
        }
        char digits[24];
        std::to_chars_result written;
        if constexpr (std::is_enum_v<K>)
            written = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(key));
        else
            written = std::to_chars(digits, digits + sizeof digits, key);
        writer.Key(std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
    } else {
        writer.Key(KeyText(key));
    }
}
}  // namespace JsonDetail

// A JSON value as its dump writes it, without the dump's own string.
void WriteJsonValue(JsonWriter& writer, const Json& value);

// One value at the writer's place (after a key, or in an array).
template <class T>
void WriteJson(JsonWriter& writer, const T& value) {
    using namespace JsonDetail;
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (WriterProbe::kHasWriter<T>) {
        write_json(writer, value);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_unsigned_v<U>)
            writer.UInt(static_cast<std::uint64_t>(static_cast<U>(value)));
        else
            writer.Int(static_cast<std::int64_t>(static_cast<U>(value)));
    } else if constexpr (std::is_integral_v<T> && !kIsCharacter<T>) {
        if constexpr (std::is_unsigned_v<T>)
            writer.UInt(static_cast<std::uint64_t>(value));
        else
            writer.Int(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        writer.Double(static_cast<double>(value));
    } else if constexpr (IsVector<T>::value) {
        writer.BeginArray();
        for (const auto& item : value) WriteJson(writer, static_cast<const typename T::value_type&>(item));
        writer.EndArray();
    } else if constexpr (IsOptional<T>::value) {
        if (value)
            WriteJson(writer, *value);
        else
            writer.Null();
    } else if constexpr (IsOrderedMap<T>::value) {
        writer.BeginObject();
        for (const auto& [key, item] : value) {
            WriteKey(writer, key);
            WriteJson(writer, item);
        }
        writer.EndObject();
    } else if constexpr (std::is_same_v<T, Json>) {
        WriteJsonValue(writer, value);
    } else {
        writer.Raw(ToJsonText(Json(value)));
    }
}

// The whole value as compact text into out (cleared first).
template <class T>
void WriteJsonText(const T& value, std::string& out) {
    JsonWriter writer(out);
    WriteJson(writer, value);
}

}  // namespace Duskreach::Engine

#define DUSKREACH_JSON_STREAM_MEMBER(m) \
    duskreach_writer.Key(#m);           \
    ::Duskreach::Engine::WriteJson(duskreach_writer, duskreach_record.m);

// Defines write_json for a record, with the members DUSKREACH_RECORD names, in the same order.
#define DUSKREACH_RECORD_WRITER(Type, ...)                                                     \
    [[maybe_unused]] inline void write_json(::Duskreach::Engine::JsonWriter& duskreach_writer, \
                                            const Type& duskreach_record) {                    \
        duskreach_writer.BeginObject();                                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(DUSKREACH_JSON_STREAM_MEMBER, __VA_ARGS__))   \
        duskreach_writer.EndObject();                                                          \
    }

// DUSKREACH_RECORD and its writer, the members listed once.
#define DUSKREACH_WRITTEN_RECORD(Type, ...)                                                           \
    DUSKREACH_RECORD(Type, __VA_ARGS__)                                                               \
    DUSKREACH_RECORD_WRITER(Type, __VA_ARGS__)
