#pragma once
// A one-float tween setter kept as plain bytes: a small callable (a few pointers or values) that
// copies as bytes and needs no destructor. A frame calls it with its float in a register, in one
// call, where a general value setter goes through a type-erased call and an unpacking wrapper.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Duskreach::Engine {

struct TweenFloatSetter {
    static constexpr std::size_t kCapacity = 16;

    template <class Fn>
    static constexpr bool kFits = std::is_trivially_copyable_v<Fn> && std::is_trivially_destructible_v<Fn> &&
                                  sizeof(Fn) <= kCapacity && alignof(Fn) <= alignof(void*) &&
                                  std::is_invocable_v<const Fn&, float>;

    template <class Set, class Fn = std::decay_t<Set>>
        requires kFits<Fn>
    static TweenFloatSetter Of(Set&& set) {
        TweenFloatSetter s;
        ::new (static_cast<void*>(s.bytes)) Fn(std::forward<Set>(set));
        s.call = &Call<Fn>;
        return s;
    }

    explicit operator bool() const { return call != nullptr; }
    void operator()(float x) const { call(bytes, x); }

    // The callable is copied out of its bytes before it runs: the bytes may be moved or freed
    // meanwhile by what it does (a setter that makes tweens moves the list that holds them).
    template <class Fn>
    static void Call(const void* bytes, float x) {
        alignas(Fn) unsigned char copy[sizeof(Fn)];
        std::memcpy(copy, bytes, sizeof(Fn));
        (*std::launder(reinterpret_cast<const Fn*>(copy)))(x);
    }

    void (*call)(const void* bytes, float x) = nullptr;
    alignas(void*) unsigned char bytes[kCapacity] = {};
};

}  // namespace Duskreach::Engine
