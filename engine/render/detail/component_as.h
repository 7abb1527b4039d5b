#pragma once
// ComponentAs<T>(c): what dynamic_cast<T*>(c) gives, found once per concrete component type
// and then looked up by the type's identity. Drawing asks this of every component of every
// drawn object on every frame, where dynamic_cast (with its type name compares) costs more
// than the drawing. For one concrete type the T part sits at a fixed offset, so the offset is
// what is kept.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Duskreach::Engine::Detail {

template <class T>
T* ComponentAs(Component* c) {
    if (!c) return nullptr;
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool match = false;
    };
    constexpr std::size_t kSlots = 64;
    thread_local std::array<Slot, kSlots> slots{};
    const std::type_info* type = &typeid(*c);
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    for (std::size_t probe = 0; probe < kSlots; ++probe, at = (at + 1) % kSlots) {
        Slot& s = slots[at];
        if (s.type == type)
            return s.match ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset) : nullptr;
        if (!s.type) {
            T* t = dynamic_cast<T*>(c);
            s.type = type;
            s.match = t != nullptr;
            s.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
            return t;
        }
    }
    return dynamic_cast<T*>(c);  // more kinds than slots: ask every time
}

template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<T>(const_cast<Component*>(c));
}

// Object::GetComponent<T>, through ComponentAs.
template <class T>
T* FirstComponent(const Object& o) {
    for (const auto& c : o.components())
        if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
}

}  // namespace Duskreach::Engine::Detail
