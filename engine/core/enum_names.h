#pragma once
// The names of an enumeration's values, as the enumerators are spelled: designer data and map
// keys are written with them. For values that run 0, 1, 2, ...; a value left out of the middle
// has an empty name. Declare it in the enumeration's own header, so that every reader sees it:
//     template <> struct EnumNames<Rarity> { static constexpr std::string_view names[] = {"Common", ...}; };
#include <iterator>
#include <string_view>

namespace Duskreach::Engine {

template <class E>
struct EnumNames;

template <class E>
constexpr bool kHasEnumNames = requires { EnumNames<E>::names; };

// The value's name in its table; empty for a value outside it.
template <class E>
constexpr std::string_view EnumNameOf(E value) {
    const auto index = static_cast<long long>(value);
    return index >= 0 && index < std::ssize(EnumNames<E>::names) ? EnumNames<E>::names[index] : std::string_view();
}

}  // namespace Duskreach::Engine
