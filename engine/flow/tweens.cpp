/*
 * Ready-made tweens for an object's position, scale and rotation. Each helper hands ObjectTween a
 * getter and a setter for one property, and ObjectTween wraps them to work on TweenValue and
 * passes them to the TweenManager of the object's own world. Manager and CreateSequence go through
 * World::Current() instead, so a sequence belongs to the current world whichever objects it moves.
 */
#include "engine/flow/tweens.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Duskreach::Engine {
namespace {

TweenManager& ManagerOf(Object& o) { return o.world().GetService<TweenManager>(); }

// The object's own tweens end with it unless another owner was named.
const TweenSettings& Owned(Object& o, TweenSettings& settings) {
    // This is the helper's by-value copy of the settings, so the caller's own object is not
    // changed.
    if (!settings.owner) settings.owner = &o;
    return settings;
}

template <class T, class Get, class Set>
Tween ObjectTween(Object& o, T to, float duration, TweenSettings& settings, Get get, Set set) {
    using Traits = TweenTraits<T>;
    // The closures outlive this call, so they keep a handle and look the object up each time. Once
    // it is gone the getter yields T{} and the setter does nothing.
    Handle<Object> h(o);
    // The target also fills the start slot, because with a getter the start value is read when the
    // tween starts.
    return ManagerOf(o).CreateValue(
        Traits::Pack(to), Traits::Pack(to),
        [h, get]() { return Traits::Pack(h ? get(*h) : T{}); },
        [h, set](const TweenValue& v) {
            if (Object* p = h.get()) set(*p, Traits::Unpack(v));
        },
        duration, Owned(o, settings), Traits::kLanes);
}

}  // namespace

TweenManager& Tweens::Manager() { return World::Current().GetService<TweenManager>(); }

Sequence Tweens::CreateSequence(const SequenceSettings& settings) { return Manager().CreateSequence(settings); }

Tween Tweens::MoveX(Object& object, float to, float duration, TweenSettings settings) {
    return ObjectTween(object, to, duration, settings, [](Object& o) { return o.position().x; },
                       [](Object& o, float x) {
                           // Rereads the position on every step and replaces x alone, so a MoveY
                           // on the same object can run alongside.
                           Vec3 p = o.position();
                           p.x = x;
                           o.SetPosition(p);
                       });
}

Tween Tweens::MoveY(Object& object, float to, float duration, TweenSettings settings) {
    return ObjectTween(object, to, duration, settings, [](Object& o) { return o.position().y; },
                       [](Object& o, float y) {
                           Vec3 p = o.position();
                           p.y = y;
                           o.SetPosition(p);
                       });
}

Tween Tweens::Move(Object& object, Vec3 to, float duration, TweenSettings settings) {
    return ObjectTween(object, to, duration, settings, [](Object& o) { return o.position(); },
                       [](Object& o, Vec3 p) { o.SetPosition(p); });
}

Tween Tweens::LocalScale(Object& object, Vec3 to, float duration, TweenSettings settings) {
    return ObjectTween(object, to, duration, settings, [](Object& o) { return o.localScale(); },
                       [](Object& o, Vec3 s) { o.SetLocalScale(s); });
}

Tween Tweens::LocalScale(Object& object, float to, float duration, TweenSettings settings) {
    return LocalScale(object, Vec3{to, to, to}, duration, std::move(settings));
}

Tween Tweens::LocalRotateZ(Object& object, float toDegrees, float duration, TweenSettings settings) {
    return ObjectTween(object, toDegrees, duration, settings, [](Object& o) { return o.localRotationZ(); },
                       [](Object& o, float z) { o.SetLocalRotationZ(z); });
}

}  // namespace Duskreach::Engine
