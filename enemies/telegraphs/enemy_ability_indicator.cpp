/*
 * Draws one telegraph from a targeting step. InitialiseIndicator sizes and turns the shape, gives
 * it a material of its own and starts a countdown on that material; LateTick then reads the
 * duration value back and scales the fill by it. The material has to be set before the countdown
 * starts, because the countdown is handed the current one. A spread passes all this on to its
 * sub-indicators, each with its own material and countdown.
 */
#include "enemies/telegraphs/enemy_ability_indicator.h"

#include "enemies/effects/add_targeting_effect.h"
#include "enemies/telegraphs/telegraph_countdown.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Enemies::Telegraphs {

using Enums::TargetingType;

void EnemyAbilityIndicator::OnCreate() {
    if (!indicatorRenderer) indicatorRenderer = object().GetComponentInChildren<Engine::SpriteRenderer>(true);
}

void EnemyAbilityIndicator::SetIndicatorMaterial(const AddTargetingEffect& effect) {
    // Copied, so that the angle and duration written here never reach the material held by the
    // effect.
    indicatorMaterial = effect.indicatorMaterial ? Engine::Material::CopyOf(*effect.indicatorMaterial)
                                                 : std::make_shared<Engine::Material>("Telegraph");
    if (targetingType == TargetingType::Cone) indicatorMaterial->SetFloat(kAngleProperty, effect.coneAngle);
    // Starts the fill empty whatever value the copied material carried; without a positive timer
    // it stays empty.
    indicatorMaterial->SetFloat(kDurationProperty, 0.f);
    if (indicatorRenderer) indicatorRenderer->SetSharedMaterial(indicatorMaterial);
    if (fill)
        if (auto* sprite = fill->GetComponent<Engine::SpriteRenderer>()) sprite->SetSharedMaterial(indicatorMaterial);
}

void EnemyAbilityIndicator::StartCountdown(float timer) {
    countdown_.Kill();
    if (timer > 0.f)
        countdown_ = Engine::Routines::Start(*this, TelegraphCountdown(object(), indicatorMaterial, timer), {.killOnDisable = true});
}

void EnemyAbilityIndicator::InitialiseIndicator(const AddTargetingEffect& effect) {
    object().SetActive(true);
    const Engine::Vec3 at = object().position();
    // Used by the directional shapes only. For LocationAoe the manager has already moved the
    // object onto the target, so this difference is zero.
    const float a = Foundation::Utils::GetAngleFromVector(effect.targetPosition - at);
    const float w = effect.targetingWidth;
    // The view is drawn flat: the camera tilt of a telegraph has nothing to turn here.
    switch (effect.targetingType) {
        // The width acts as a radius on a shape of unit size: 1.5 gives a circle 3 across.
        case TargetingType::SelfAoe:
        case TargetingType::LocationAoe: object().SetLocalScale({2.f * w, 2.f * w, 1.f}); break;
        case TargetingType::Direction:
            object().SetLocalScale({w, effect.targetingRange, 1.f});
            object().SetRotationZ(a - angleOffset);
            break;
        case TargetingType::Cone:
            object().SetLocalScale({2.f * w, 2.f * w, 1.f});
            object().SetRotationZ(a - angleOffset);
            break;
        // The rays fan out evenly about the aim. With a = 0, s = 15 and n = 3 the rotations are
        // -105, -90 and -75, so the rays' local up points at -15, 0 and 15 degrees. Rays from n on
        // are switched off, since an earlier step may have shown more.
        case TargetingType::DirectionSpread: {
            const int n = effect.numberOfInstances;
            const float s = effect.stepAngleSpread;
            for (int k = 0; k < static_cast<int>(subIndicators.size()); ++k) {
                EnemyAbilityIndicator* sub = subIndicators[k].get();
                if (!sub) continue;
                if (k >= n) {
                    sub->object().SetActive(false);
                    continue;
                }
                sub->object().SetActive(true);
                sub->object().SetLocalScale({w, effect.targetingRange, 1.f});
                sub->object().SetRotationZ(a - s * static_cast<float>(n - 1) / 2.f - sub->angleOffset + s * static_cast<float>(k));
                sub->SetIndicatorMaterial(effect);
                sub->StartCountdown(effect.timerToActivation);
            }
            return;
        }
        default: return;
    }
    SetIndicatorMaterial(effect);
    StartCountdown(effect.timerToActivation);
}

void EnemyAbilityIndicator::LateTick() {
    if (!fill || !indicatorMaterial) return;
    const float share = std::clamp(indicatorMaterial->GetFloat(kDurationProperty, 0.f), 0.f, 1.f);
    const bool ray = targetingType == TargetingType::Direction || targetingType == TargetingType::DirectionSpread;
    fill->SetLocalScale(ray ? Engine::Vec3{1.f, share, 1.f} : Engine::Vec3{share, share, 1.f});
}

}  // namespace Duskreach::Enemies::Telegraphs
