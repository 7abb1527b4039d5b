#pragma once
// Marks an enumeration whose JSON reader lives in another header than the enumeration (a reader
// of names for designer data). A read of it where that reader is not declared would fall back to
// plain numbers without a word, and the two readings of one template would then clash across the
// program; the JSON reader refuses to compile such a read instead.
//
//     template <> inline constexpr bool kEnumHasOwnReader<Ease> = true;   // beside the enumeration

namespace Duskreach::Engine {

template <class E>
inline constexpr bool kEnumHasOwnReader = false;

}  // namespace Duskreach::Engine
