#pragma once
// Generation-checked references. Every object and component owns a lifetime slot; a Handle to it
// tests as none once the thing is destroyed, instead of dangling. Anything else that can die
// while others still point at it (a floor's rooms, an inventory's items) embeds a Lifetime and
// exposes lifetimeId(). A Handle of a type that is only declared can be held, copied, tested
// and compared; making one from a pointer needs the full type.
#include "engine/core/assert.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Duskreach::Engine {

struct LifetimeId {
    std::uint32_t index = 0;       // 0 is never issued
    std::uint32_t generation = 0;
    constexpr bool operator==(const LifetimeId&) const = default;
};

class Lifetimes {
public:
    static LifetimeId Acquire();
    static void Release(LifetimeId id);
    static bool Alive(LifetimeId id);
    static std::uint32_t LiveCount();
};

// A slot owned by whatever embeds it: acquired on construction, released on destruction.
// Copies get a fresh slot, since a copy is a different thing.
class Lifetime {
public:
    Lifetime() : id_(Lifetimes::Acquire()) {}
    Lifetime(const Lifetime&) : id_(Lifetimes::Acquire()) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() { Lifetimes::Release(id_); }
    LifetimeId id() const { return id_; }

private:
    LifetimeId id_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}  // NOLINT: none converts implicitly
    // T must expose lifetimeId() (objects and components do).
    Handle(T* target) {  // NOLINT: a live pointer converts implicitly
        if (target) {
            ptr_ = target;
            id_ = target->lifetimeId();
        }
    }
    Handle(T& target) : Handle(&target) {}  // NOLINT
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : ptr_(other.get()), id_(other.id()) {}  // NOLINT

    T* get() const { return (ptr_ && Lifetimes::Alive(id_)) ? ptr_ : nullptr; }
    // Reaching through a handle that tests as none is a programmer error; test it or use get().
    T* operator->() const {
        T* target = get();
        DUSKREACH_ASSERT(target, "dead or empty handle dereferenced");
        return target;
    }
    T& operator*() const {
        T* target = get();
        DUSKREACH_ASSERT(target, "dead or empty handle dereferenced");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    LifetimeId id() const { return id_; }
    void Reset() { ptr_ = nullptr; id_ = {}; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    LifetimeId id_{};
};

}  // namespace Duskreach::Engine
