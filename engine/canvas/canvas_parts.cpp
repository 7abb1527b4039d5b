/*
 * Finds the interface parts among an object's components without repeating dynamic_cast. The first
 * component of a concrete type is probed once per thread, and a Slot records which kinds it is and
 * their byte offsets; while the table has room, later ones of that type get their pointers by
 * adding the offset. PartsOf merges the slots of one object's components, keeping the first of
 * each kind.
 */
#include "engine/canvas/canvas_parts.h"

#include "engine/canvas/layout_group.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Duskreach::Engine {
namespace {

enum Kind : std::size_t { kRect, kMask, kLayout, kGraphic, kGroup, kKinds };

// Per concrete component type: which parts it is, and where each sits inside it.
struct Slot {
    const std::type_info* type = nullptr;
    std::array<std::ptrdiff_t, kKinds> offset{};
    unsigned kinds = 0;
};

template <class T>
void Note(Component* c, Kind kind, Slot& s) {
    // The offset holds for every object of the same concrete type, and may differ from zero under
    // multiple inheritance.
    if (T* t = dynamic_cast<T*>(c)) {
        s.kinds |= 1u << kind;
        s.offset[kind] = reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c);
    }
}

const Slot& SlotOf(Component* c) {
    constexpr std::size_t kSlots = 64;
    thread_local std::array<Slot, kSlots> slots{};
    thread_local Slot overflow;
    const std::type_info* type = &typeid(*c);
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
    Slot* s = nullptr;
    // Slots are never emptied, so reaching an empty one proves the type is new to this thread.
    for (std::size_t probe = 0; probe < kSlots && !s; ++probe, at = (at + 1) % kSlots)
        if (slots[at].type == type || !slots[at].type) s = &slots[at];
    if (s && s->type == type) return *s;
    if (!s) s = &overflow;  // more kinds than slots: worked out every time
    *s = {};
    s->type = type;
    Note<RectTransform>(c, kRect, *s);
    Note<RectMask>(c, kMask, *s);
    Note<LayoutGroup>(c, kLayout, *s);
    Note<Graphic>(c, kGraphic, *s);
    Note<CanvasGroup>(c, kGroup, *s);
    return *s;
}

// Valid only when the kind's bit is set in s; otherwise the offset is a meaningless 0.
template <class T>
T* At(Component* c, const Slot& s, Kind kind) {
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset[kind]);
}

}  // namespace

CanvasParts PartsOf(const Object& o) {
    CanvasParts parts;
    for (const auto& owned : o.components()) {
        Component* c = owned.get();
        const Slot& s = SlotOf(c);
        if (!s.kinds) continue;
        if ((s.kinds & (1u << kRect)) && !parts.rect) parts.rect = At<RectTransform>(c, s, kRect);
        if ((s.kinds & (1u << kMask)) && !parts.mask) parts.mask = At<RectMask>(c, s, kMask);
        if ((s.kinds & (1u << kLayout)) && !parts.layout) parts.layout = At<LayoutGroup>(c, s, kLayout);
        // A second graphic or group only raises a flag, which sends ForEachGraphic or ForEachGroup
        // through all components.
        if (s.kinds & (1u << kGraphic)) {
            if (parts.graphic) parts.moreGraphics = true;
            else parts.graphic = At<Graphic>(c, s, kGraphic);
        }
        if (s.kinds & (1u << kGroup)) {
            if (parts.group) parts.moreGroups = true;
            else parts.group = At<CanvasGroup>(c, s, kGroup);
        }
    }
    return parts;
}

}  // namespace Duskreach::Engine
