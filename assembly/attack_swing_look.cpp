/*
 * Draws a basic attack as a fan and a blade that are made once and reused for each swing. An
 * auto-attack event sizes both for a melee step or a shot, turns their common pivot to the
 * attack's direction and starts the countdown left_. LateTick then poses them from the time left
 * and hides them when it runs out.
 */
#include "assembly/attack_swing_look.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/utils.h"

namespace Duskreach::Player {

namespace {

// Gives null for an object that is gone or has no sprite renderer, so callers test the result.
Engine::SpriteRenderer* Renderer(const Engine::ObjectHandle& o) {
    Engine::Object* object = o.get();
    return object ? object->GetComponent<Engine::SpriteRenderer>() : nullptr;
}

}  // namespace

void AttackSwingLook::OnCreate() {
    Engine::World& world = object().world();
    // Each part is made only if its handle is empty, so one assigned beforehand is kept. The pivot
    // comes first, being the parent of the other two.
    if (!pivot) {
        Engine::Object& node = world.CreateObject("SwingPivot", &object());
        node.SetLocalPosition({0.f, def_.bodyHeight});
        // On the character's layer: the minimap's camera leaves it out.
        node.SetLayer(object().layer());
        pivot = &node;
    }
    // Under the figure (10), over the floor, the shadow and the rings.
    if (!fan) {
        Engine::Object& o = world.CreateObject("SwingFan", pivot.get(), false);
        o.SetLayer(object().layer());
        o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
            .sprite = {.name = "SwingFan", .shape = Engine::Shape::Sector, .color = def_.fanColour}, .sortingOrder = 8});
        fan = &o;
    }
    if (!blade) {
        // A thin bar from the body outward: its pivot at its inner end, so that it turns about the body.
        Engine::Object& o = world.CreateObject("SwingBlade", pivot.get(), false);
        o.SetLayer(object().layer());
        o.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
            .sprite = {.name = "SwingBlade", .shape = Engine::Shape::Box, .pivot = {0.f, 0.5f}, .color = def_.bladeColour,
                       .outlineColor = {0.35f, 0.3f, 0.2f, 0.8f}, .outlineWidth = 0.02f},
            .sortingOrder = 9});
        blade = &o;
    }
}

void AttackSwingLook::OnEnable() {
    // A hub set from outside wins over the one on this object. With neither, nothing is subscribed
    // and no swing is drawn.
    if (!combatEvents) combatEvents = object().GetComponent<Combat::CombatEvents>();
    if (Combat::CombatEvents* hub = combatEvents.get()) Keep(hub->OnAutoAttack.Subscribe(this, &AttackSwingLook::HandleAutoAttack));
}

void AttackSwingLook::OnDisable() {
    // Clearing the time keeps a swing cut off here from going on when the component is enabled
    // again.
    left_ = 0.f;
    Show(false);
}

void AttackSwingLook::Show(bool visible) {
    if (Engine::Object* o = fan.get()) o->SetActive(visible);
    if (Engine::Object* o = blade.get()) o->SetActive(visible);
}

void AttackSwingLook::HandleAutoAttack(int, Engine::Vec3 direction, float, bool ranged) {
    // Without a direction there is no angle to face; a swing already showing runs on untouched.
    if (direction.xy().Magnitude() <= 1e-5f) return;
    angle_ = Foundation::Utils::GetAngleFromVector(direction);
    ranged_ = ranged;
    const float reach = ranged ? def_.shotReach : def_.meleeReach;
    const float degrees = ranged ? def_.shotDegrees : def_.meleeDegrees;
    if (Engine::SpriteRenderer* sr = Renderer(fan)) {
        Engine::Sprite s = sr->sprite();
        // The fan opens from the middle of its sprite, so its size is twice the reach: 3.4 for a
        // melee reach of 1.7. The blade starts at its inner end and takes the reach itself.
        s.size = {reach * 2.f, reach * 2.f};
        s.sectorDegrees = degrees;
        sr->SetSprite(s);
    }
    if (Engine::SpriteRenderer* sr = Renderer(blade)) {
        Engine::Sprite s = sr->sprite();
        s.size = {reach, ranged ? 0.08f : 0.12f};
        sr->SetSprite(s);
    }
    if (Engine::Object* node = pivot.get()) node->SetLocalRotationZ(angle_);
    // An attack during a swing starts the time afresh. The event's attack speed isn't used: the
    // drawing lasts def_.seconds.
    left_ = def_.seconds;
    Show(true);
    Pose();
}

void AttackSwingLook::LateTick() {
    if (left_ <= 0.f) return;
    // Posing before the time is taken off keeps left_ above zero in Pose, so the sweep and the
    // fade can't overshoot.
    Pose();
    left_ -= Engine::Time::deltaTime();
    if (left_ <= 0.f) Show(false);
}

void AttackSwingLook::Pose() {
    const float t = 1.f - left_ / def_.seconds;  // 0 at the swing's start, 1 at its end
    // With 0.05 of 0.2 seconds left, t is 0.75: a 110 degree fan has the blade at -55 + 110 * 0.75
    // = 27.5 degrees, the fan's alpha at 0.25 and the blade's at 0.475.
    const float half = (ranged_ ? def_.shotDegrees : def_.meleeDegrees) * 0.5f;
    // The blade sweeps across the fan; a shot's flash stays on its line.
    if (Engine::Object* o = blade.get()) o->SetLocalRotationZ(ranged_ ? 0.f : -half + 2.f * half * t);
    if (Engine::SpriteRenderer* sr = Renderer(fan)) sr->SetColor({1.f, 1.f, 1.f, 1.f - t});
    if (Engine::SpriteRenderer* sr = Renderer(blade)) sr->SetColor({1.f, 1.f, 1.f, 1.f - 0.7f * t});
}

}  // namespace Duskreach::Player
