/*
 * Redraws the player's body from its present state after the tick's other work. Each late tick
 * tints the body, turns it on its side or back up, and moves the facing mark around it. The state
 * is read afresh from health, crowd control and the animator, and only the standing size is
 * remembered between ticks.
 */
#include "player/character_look.h"

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/condition_type.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "player/animate_character.h"
#include "player/character.h"
#include "combat/health.h"
#include "player/character_crowd_control_states.h"

#include <cmath>

namespace Duskreach::Player {

using Foundation::Settings;

void CharacterLook::OnCreate() {
    character_ = object().GetComponent<Character>();
    animate_ = object().GetComponent<AnimateCharacter>();
    if (!facingMark) {
        // As a child of the body the mark moves along with it, so only its local offset has to be
        // set later.
        Engine::Object& mark = object().world().CreateObject("FacingMark", &object());
        mark.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
            .sprite = {.name = "FacingMark", .shape = Engine::Shape::Triangle, .size = {0.22f, 0.22f},
                       .color = {1.f, 0.95f, 0.6f, 0.95f}, .outlineColor = {0.1f, 0.1f, 0.14f, 1.f}, .outlineWidth = 0.02f},
            .sortingOrder = 11});
        facingMark = &mark;
    }
}

// The order is the priority: a dead body is grey whatever else holds it, and one both frozen and
// stunned shows the frozen tint.
Engine::Color CharacterLook::CurrentTint() const {
    const Character* c = character_.get();
    if (!c) return Engine::Color::White();
    if (c->health && c->health->IsDead()) return def_.fallenTint;
    if (const CharacterCrowdControlStates* cc = c->crowdControlStates.get(); cc && cc->CcedBy(Combat::ConditionType::Freeze))
        return def_.frozenTint;
    if (const Engine::Animator* a = c->animator.get()) {
        if (a->GetBool(Settings::isStunned)) return def_.stunnedTint;
        if (a->GetBool(Settings::isKnockedback)) return def_.knockedbackTint;
        if (a->GetBool(Settings::dodge)) return def_.dodgingTint;
    }
    return Engine::Color::White();
}

void CharacterLook::LateTick() {
    Character* c = character_.get();
    if (!c) return;
    const AnimateCharacter* animate = animate_.get();
    const bool down = animate && animate->isDead;
    if (Engine::SpriteRenderer* body = c->sprite.get()) {
        body->SetColor(CurrentTint());
        UpdatePosture(*body, down);
    }
    Engine::Object* mark = facingMark.get();
    // Set before the early return below, so the mark is hidden on death and shown again after the
    // revive.
    if (mark) mark->SetActive(!down);
    if (!animate || !mark || down) return;
    Engine::Vec3 facing = animate->CurrentFacingDirection();
    const float angle = Foundation::Utils::GetAngleFromVector(facing);
    // At 0 degrees the mark sits at (0.5, 0.25) with the default distance, at 90 degrees at (0,
    // 0.6): the 0.7 flattens the circle.
    const float radians = angle * 3.14159265f / 180.f;
    // The pivot sits at the feet: the mark circles the body's middle.
    mark->SetLocalPosition({std::cos(radians) * def_.markDistance, 0.25f + std::sin(radians) * def_.markDistance * 0.7f});
    mark->SetLocalRotationZ(angle - 90.f);  // the triangle points up
}

void CharacterLook::UpdatePosture(Engine::SpriteRenderer& body, bool down) {
    // Acts only on a change; otherwise the sides would be swapped again on every tick.
    if (down == lying()) return;
    if (down) {
        // On its side: the upright figure's width and height change places.
        // A body drawn at its sprite's own size goes back to it, so a later sprite keeps its size.
        const Engine::Vec2 standing = body.size();
        const bool ownSize = standing.x == body.sprite().size.x && standing.y == body.sprite().size.y;
        standingSize_ = ownSize ? Engine::Vec2{} : standing;
        body.SetSize({standing.y, standing.x});
    } else {
        // The size is present here: the check at the top lets a standing body through only while
        // it is still lying.
        body.SetSize(*standingSize_);
        standingSize_.reset();
    }
}

}  // namespace Duskreach::Player
