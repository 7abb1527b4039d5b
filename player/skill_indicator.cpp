/*
 * Sizes, colours and aims one ground shape. InitialiseIndicator scales it from the skill's
 * strategy and gives it a material, then each drag event turns it or, for a circle at a distance,
 * moves its drawn child. SetCancelMaterial switches between the cancel colour and originalColor,
 * which therefore has to follow every change of material. The scales are world sizes only because
 * the sprites are one unit wide and high.
 */
#include "player/skill_indicator.h"

#include "abilities/targeting/cone_targeted.h"
#include "abilities/targeting/direction_spread_targeted.h"
#include "abilities/targeting/targeting_strategy.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "player/indicator_materials.h"

namespace Duskreach::Player {

using Enums::TargetingType;

namespace {
const int kColor = Engine::Shader::PropertyToID("_Color");
const int kConeAngle = Engine::Shader::PropertyToID("_Angle");
}  // namespace

void SkillIndicator::OnCreate() {
    if (!indicatorRenderer) indicatorRenderer = object().GetComponentInChildren<Engine::SpriteRenderer>(true);
    if (Engine::SpriteRenderer* r = indicatorRenderer.get()) originalColor = r->material()->GetColor(kColor);
}

void SkillIndicator::OnEnable() { Keep(Foundation::GameStaticEvents::OnAbilityDrag.Subscribe(this, &SkillIndicator::HandleDrag)); }

void SkillIndicator::InitializeRange(float r) { object().SetLocalScale({2.f * r, 2.f * r, 1.f}); }

void SkillIndicator::SetMaterial(const Abilities::Targeting::TargetingStrategy& strategy) {
    Engine::SpriteRenderer* r = indicatorRenderer.get();
    if (!r) return;
    // The shape gets its own copy, since SetCancelMaterial writes the colour into the material and
    // a shared one would tint other shapes too. An unknown name leaves the present material in
    // place.
    if (std::shared_ptr<Engine::Material> named = IndicatorMaterials::Find(strategy.indicatorMaterial))
        r->SetMaterial(Engine::Material::CopyOf(*named));
    originalColor = r->material()->GetColor(kColor);
}

void SkillIndicator::InitialiseIndicator(const Abilities::Targeting::TargetingStrategy& strategy) {
    // The range ring's type, Self, has no case in the switch below, so this is where it gets its
    // size.
    if (isRange) InitializeRange(strategy.targetingRange);
    const float r = strategy.targetingRange;
    const float w = strategy.targetingWidth;
    switch (strategy.targetingType) {
        case TargetingType::SelfAoe:
            // A range is a radius and the scale a diameter: range 5 needs scale 10. Lines below
            // take the width across and the full range along local y, without doubling.
            object().SetLocalScale({2.f * r, 2.f * r, 1.f});
            SetMaterial(strategy);
            break;
        case TargetingType::Direction:
        case TargetingType::Blink:
            object().SetLocalScale({w, r, 1.f});
            SetMaterial(strategy);
            break;
        case TargetingType::Cone:
            object().SetLocalScale({2.f * r, 2.f * r, 1.f});
            SetMaterial(strategy);
            if (const auto* cone = dynamic_cast<const Abilities::Targeting::ConeTargeted*>(&strategy))
                if (Engine::SpriteRenderer* renderer = indicatorRenderer.get()) {
                    renderer->material()->SetFloat(kConeAngle, cone->angle);
                    // Generated shapes draw the opening from the sprite itself.
                    Engine::Sprite sector = renderer->sprite();
                    // The sprite here is a local copy, so the new opening shows only once
                    // SetSprite hands it back.
                    sector.sectorDegrees = cone->angle;
                    renderer->SetSprite(sector);
                }
            break;
        case TargetingType::LocationAoe:
            object().SetLocalScale({2.f * w, 2.f * w, 1.f});
            SetMaterial(strategy);
            // The circle's size comes from the width; the range is kept for HandleDrag, which uses
            // it as the distance.
            range = r;
            break;
        case TargetingType::DirectionSpread: {
            const auto* fan = dynamic_cast<const Abilities::Targeting::DirectionSpreadTargeted*>(&strategy);
            const int n = fan ? fan->numberOfInstances : 0;
            const float s = fan ? fan->stepAngleSpread : 0.f;
            for (std::size_t j = 0; j < subIndicators.size(); ++j) {
                SkillIndicator* line = subIndicators[j].get();
                if (!line) continue;
                const int index = static_cast<int>(j);
                if (index < n) {
                    line->object().SetLocalScale({w, r, 1.f});
                    // Spreads the lines evenly about the aim. With n = 3, s = 15 and offset -90
                    // they stand at 75, 90 and 105, the middle one on the aimed angle once
                    // HandleDrag has turned the parent.
                    line->object().SetLocalRotationZ(-s * static_cast<float>(n - 1) / 2.f + s * static_cast<float>(index) - angleOffset);
                    line->SetMaterial(strategy);
                    line->object().SetActive(true);
                } else {
                    // An earlier skill may have used more lines. A strategy that is no fan counts
                    // as 0 and hides them all.
                    line->object().SetActive(false);
                }
            }
            break;
        }
        default: break;
    }
}

void SkillIndicator::HandleDrag(Engine::Vec2 direction) {
    const float a = Foundation::Utils::GetAngleFromVector(direction);
    switch (targetingType) {
        case TargetingType::Direction:
        case TargetingType::Cone:
        case TargetingType::Blink:
            // At a = 0 the object turns by 90, which brings local -y onto +x.
            if (!isSubIndicator) object().SetLocalRotationZ(a - angleOffset);
            break;
        case TargetingType::DirectionSpread:
            // No offset here, because each line already carries it. The lines share this type and
            // hear the same event, so without the isSubIndicator test each would overwrite its
            // place in the fan and all would fall together.
            if (!isSubIndicator) object().SetLocalRotationZ(a);
            break;
        case TargetingType::LocationAoe:
            if (Engine::SpriteRenderer* r = indicatorRenderer.get()) {
                const Engine::Vec3 at = object().position();
                // Measured from this object's own position, so repeated drags do not add up. A
                // full upward drag with range 4 moves the circle 4 * 0.707 = 2.83 up, while a
                // sideways one moves it the whole 4.
                r->object().SetPosition({at.x + direction.x * range, at.y + direction.y * kViewTilt * range, at.z});
            }
            break;
        default: break;
    }
}

void SkillIndicator::SetCancelMaterial(bool isCancelling) {
    const Engine::Color c = isCancelling ? cancelColor : originalColor;
    if (subIndicators.empty()) {
        if (Engine::SpriteRenderer* r = indicatorRenderer.get()) r->material()->SetColor(kColor, c);
        return;
    }
    // A fan is drawn by its lines alone, so they all take the colour chosen from the fan's own
    // fields.
    for (const auto& sub : subIndicators)
        if (SkillIndicator* line = sub.get())
            if (Engine::SpriteRenderer* r = line->indicatorRenderer.get()) r->material()->SetColor(kColor, c);
}

}  // namespace Duskreach::Player
