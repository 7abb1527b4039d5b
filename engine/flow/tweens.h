#pragma once
// Making tweens: typed value tweens over a setter (float, Vec2, Vec3, Color), sequences, and
// the common object and colour tweens built on them. All go to the current world's
// TweenManager; the object helpers to the object's world, owned by the object unless told.
//
//     Tweens::To([&] { return group.alpha; }, [&](float a) { group.alpha = a; }, 0.f, 0.25f);
//     Sequence s = Tweens::CreateSequence();
//     s.Append(Tweens::LocalScale(icon, 1.1f, 0.2f)).Append(Tweens::LocalScale(icon, 1.f, 0.2f));
#include "engine/core/math.h"
#include "engine/flow/tween.h"
#include "engine/flow/tween_manager.h"

#include <type_traits>
#include <utility>

namespace Duskreach::Engine {

template <class T>
struct TweenTraits {
    static_assert(sizeof(T) == 0, "tweens drive float, Vec2, Vec3 or Color values");
};
template <>
struct TweenTraits<float> {
    static constexpr int kLanes = 1;
    static TweenValue Pack(float x) { return {{x, 0.f, 0.f, 0.f}}; }
    static float Unpack(const TweenValue& v) { return v.v[0]; }
};
template <>
struct TweenTraits<Vec2> {
    static constexpr int kLanes = 2;
    static TweenValue Pack(Vec2 x) { return {{x.x, x.y, 0.f, 0.f}}; }
    static Vec2 Unpack(const TweenValue& v) { return {v.v[0], v.v[1]}; }
};
template <>
struct TweenTraits<Vec3> {
    static constexpr int kLanes = 3;
    static TweenValue Pack(Vec3 x) { return {{x.x, x.y, x.z, 0.f}}; }
    static Vec3 Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
};
template <>
struct TweenTraits<Color> {
    static constexpr int kLanes = 4;
    static TweenValue Pack(Color x) { return {{x.r, x.g, x.b, x.a}}; }
    static Color Unpack(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }
};

class Tweens {
public:
    static TweenManager& Manager();

    // From a fixed start value to `to`.
    template <class T, class Set>
    static Tween FromTo(T from, std::type_identity_t<T> to, float duration, Set&& set, const TweenSettings& settings = {}) {
        using Traits = TweenTraits<T>;
        if constexpr (std::is_same_v<T, float> && TweenFloatSetter::kFits<std::decay_t<Set>>)
            return Manager().CreateFloat(from, to, nullptr, TweenFloatSetter::Of(std::forward<Set>(set)), duration, settings);
        else
            return Manager().CreateValue(Traits::Pack(from), Traits::Pack(to), nullptr,
                                         [s = std::forward<Set>(set)](const TweenValue& v) { s(Traits::Unpack(v)); },
                                         duration, settings, Traits::kLanes);
    }

    // From the getter's value when the tween starts to `to`.
    template <class Get, class Set, class T = std::decay_t<std::invoke_result_t<Get&>>>
    static Tween To(Get&& get, Set&& set, std::type_identity_t<T> to, float duration, const TweenSettings& settings = {}) {
        using Traits = TweenTraits<T>;
        InlineFunction<TweenValue()> getter = [g = std::forward<Get>(get)]() { return Traits::Pack(g()); };
        if constexpr (std::is_same_v<T, float> && TweenFloatSetter::kFits<std::decay_t<Set>>)
            return Manager().CreateFloat(0.f, to, std::move(getter), TweenFloatSetter::Of(std::forward<Set>(set)), duration,
                                         settings);
        else
            return Manager().CreateValue(Traits::Pack(T{}), Traits::Pack(to), std::move(getter),
                                         [s = std::forward<Set>(set)](const TweenValue& v) { s(Traits::Unpack(v)); },
                                         duration, settings, Traits::kLanes);
    }

    // Only the alpha of a colour read and written through a getter and a setter.
    template <class Get, class Set>
    static Tween Alpha(Get&& get, Set&& set, float to, float duration, const TweenSettings& settings = {}) {
        return Manager().CreateValue(
            {}, TweenTraits<float>::Pack(to), [g = get]() { return TweenTraits<float>::Pack(Color(g()).a); },
            [g = std::forward<Get>(get), s = std::forward<Set>(set)](const TweenValue& v) {
                Color c = g();
                c.a = v.v[0];
                s(c);
            },
            duration, settings, 1);
    }

    static Sequence CreateSequence(const SequenceSettings& settings = {});

    // World position, one axis or all of it.
    static Tween MoveX(Object& object, float to, float duration, TweenSettings settings = {});
    static Tween MoveY(Object& object, float to, float duration, TweenSettings settings = {});
    static Tween Move(Object& object, Vec3 to, float duration, TweenSettings settings = {});
    static Tween LocalScale(Object& object, Vec3 to, float duration, TweenSettings settings = {});
    static Tween LocalScale(Object& object, float to, float duration, TweenSettings settings = {});
    // Local rotation about z in degrees, not wrapped: 0 to -360 turns once.
    static Tween LocalRotateZ(Object& object, float toDegrees, float duration, TweenSettings settings = {});
};

}  // namespace Duskreach::Engine
