/*
 * Opens a repelling circle around the player when a hit lands, and closes it after a set time. The
 * damage event starts one routine for the opening and closing and another for the cooldown, while
 * a tween drives the look and the collider's radius together. The collider's enabled flag is the
 * open state, and the physics callback pushes enemies only while it is set. Initialisation has to
 * run first, since it creates the collider and the look and subscribes to the event.
 */
#include "passives/blessings/distortion_field_component.h"

#include "combat/enemy_entity.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_sound.h"
#include "passives/blessings/blessing_look.h"
#include "passives/blessings/distortion_field_passive.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

namespace {
constexpr Engine::Color kFieldColor{0.55f, 0.35f, 0.95f, 1.f};
// The tween's alpha of 0 to 1 is multiplied by this, so a fully faded-in field shows at 0.35 and
// the scene stays visible through it.
constexpr float kLookAlpha = 0.35f;
}  // namespace

void DistortionFieldComponent::InitializeDistortionFieldPassive(const DistortionFieldPassive& passive) {
    // Collider, look and subscription are made once. A later grade only replaces the values below;
    // subscribing again would answer each hit twice.
    if (!initialized_) {
        initialized_ = true;
        object().SetLayer(Engine::LayerMask::NameToLayer("PlayerHitbox"));
        collider_ = object().GetComponent<Engine::CircleCollider>();
        // An added collider starts with radius 0, as the tween sets the real radius on its first
        // step.
        if (!collider_) collider_ = &object().AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.f, .isTrigger = true});
        // Diameter 2 at scale 1: the look's scale is the field's radius.
        Engine::Object& look = MakeBlessingLook(object(), "DistortionFieldLook", Engine::Shape::Circle, 2.f, kFieldColor, 2);
        fieldLook_ = &look;
        fieldRenderer_ = look.GetComponent<Engine::SpriteRenderer>();
        collider_->SetEnabled(false);
        Keep(GameStaticEvents::OnCharacterDamaged.Subscribe(this, &DistortionFieldComponent::StaticEvents_OnCharacterDamaged));
    }
    fieldDuration_ = passive.fieldDuration;
    cooldown_ = passive.cooldown;
    repelForce_ = passive.repelForce;
    expansionDuration_ = passive.expansionDuration;
    startScale_ = passive.startScale;
    endScale_ = passive.endScale;
    expansionEase_ = passive.expansionEase;
    fadeDuration_ = passive.fadeDuration;
    fadeEase_ = passive.fadeEase;
    activationSfx_ = passive.activationSfx;
    pushSfx_ = passive.pushSfx;
}

bool DistortionFieldComponent::open() const { return collider_ && collider_->enabled(); }
float DistortionFieldComponent::radius() const { return collider_ ? collider_->radius() : 0.f; }

void DistortionFieldComponent::StaticEvents_OnCharacterDamaged(const Combat::DamageResult& result, float, bool) {
    // Hits without a caster do not open the field.
    if (onCooldown_ || !result.caster) return;
    // Damage of these four types leaves the field closed and costs no cooldown.
    switch (result.damageType) {
        case Combat::DamageType::Poison:
        case Combat::DamageType::Bleed:
        case Combat::DamageType::Decay:
        case Combat::DamageType::Burn: return;
        default: break;
    }
    Engine::Routines::Start(*this, OpenDistortionField(this));
}

Engine::Routine DistortionFieldComponent::OpenDistortionField(Engine::Handle<DistortionFieldComponent> self) {
    PlayBlessingSound(self->activationSfx_);
    // The cooldown counts from the opening, not from the closing: with a cooldown of 10 s and a
    // field of 3 s, the field can open again 7 s after it starts to close.
    Engine::Routines::Start(*self, StartCooldown(self));
    if (Engine::Object* look = self->fieldLook_.get()) look->SetActive(true);
    if (self->collider_) self->collider_->SetEnabled(true);
    self->TweenField(true, false);
    // The opening tween runs during this wait, so fieldDuration_ includes the expansion. The
    // closing tween comes on top of it.
    co_await Engine::WaitSeconds(self->fieldDuration_);
    if (!self) co_return;
    self->TweenField(false, true);
}

void DistortionFieldComponent::TweenField(bool open, bool closeWhenDone) {
    // Only one tween may run, as two would write different scales and radii in the same frame.
    tween_.Kill();
    // Durations, scales and eases are passed by value, so a grade that arrives during the tween
    // does not bend its curve. Closing swaps the two scales.
    tween_ = Engine::Routines::Start(*this, Tween(this, open, closeWhenDone, expansionDuration_, fadeDuration_,
                                                  open ? startScale_ : endScale_, open ? endScale_ : startScale_, expansionEase_,
                                                  fadeEase_));
}

Engine::Routine DistortionFieldComponent::Tween(Engine::Handle<DistortionFieldComponent> self, bool open, bool closeWhenDone,
                                                float expansion, float fade, float from, float to, Engine::Ease expansionEase,
                                                Engine::Ease fadeEase) {
    float elapsed = 0.f;
    // Scale and alpha each have their own length, and the tween lasts as long as the longer. With
    // an expansion of 0.3 s and a fade of 0.5 s, at 0.4 s the scale is finished while the fade
    // stands at 0.8.
    const float total = std::max(expansion, fade);
    while (self) {
        // A length of zero counts as finished at once and avoids a division by zero.
        const float e = expansion > 0.f ? std::min(elapsed / expansion, 1.f) : 1.f;
        const float f = fade > 0.f ? std::min(elapsed / fade, 1.f) : 1.f;
        const float scale = from + (to - from) * Engine::Evaluate(expansionEase, e);
        const float fadeT = Engine::Evaluate(fadeEase, f);
        const float alpha = open ? fadeT : 1.f - fadeT;
        if (Engine::Object* look = self->fieldLook_.get()) look->SetLocalScale({scale, scale, scale});
        if (Engine::SpriteRenderer* r = self->fieldRenderer_.get()) r->SetAlpha(alpha * kLookAlpha);
        // The radius follows the look's scale in the same step, so the pushing area matches the
        // circle on screen.
        if (Engine::CircleCollider* c = self->collider_.get()) c->SetRadius(scale);
        // Tested after the values are applied, so the last pass writes the exact end scale and
        // alpha before the loop ends.
        if (elapsed >= total) break;
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
    }
    // An opening tween leaves the field on. A closing one switches it off only here, so enemies
    // are still pushed while it shrinks.
    if (!self || !closeWhenDone) co_return;
    if (Engine::Object* look = self->fieldLook_.get()) look->SetActive(false);
    if (self->collider_) self->collider_->SetEnabled(false);
}

Engine::Routine DistortionFieldComponent::StartCooldown(Engine::Handle<DistortionFieldComponent> self) {
    // Set before the first wait, so that further hits during the countdown are turned away.
    self->onCooldown_ = true;
    self->currentCdTimer_ = self->cooldown_;
    while (self && self->currentCdTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        self->currentCdTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    self->onCooldown_ = false;
}

void DistortionFieldComponent::OnTriggerStay(Engine::Collider& other) {
    if (!open()) return;
    Engine::Object& o = other.object();
    // Bosses are neither pushed nor do they set off the push sound.
    if (o.CompareTag(Foundation::Settings::bossTag)) return;
    if (Combat::EnemyEntity* enemy = o.GetComponent<Combat::EnemyEntity>()) PushBack(*enemy);
}

void DistortionFieldComponent::PushBack(Combat::EnemyEntity& enemy) {
    const float now = Engine::Time::time();
    // One clock serves the pushes on all enemies: after a sound at 1.0 s the next can come at 1.25
    // s, however many are pushed in between.
    if (now - lastPushSound_ >= kPushSoundInterval) {
        lastPushSound_ = now;
        ++pushSounds_;
        PlayBlessingSound(pushSfx_);
    }
    Engine::Rigidbody* body = enemy.object().GetComponent<Engine::Rigidbody>();
    if (!body) return;
    // Scaled by mass so that light and heavy enemies speed up alike: with a repelForce_ of 10,
    // masses 1 and 5 get forces of 10 and 50, both an acceleration of 10.
    const float force = repelForce_ * body->mass();
    Engine::Vec3 d = enemy.object().position() - object().position();
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // An enemy exactly on the centre has no direction to be pushed in, and dividing by its zero
    // length would give invalid numbers. It gets no push in this step.
    if (length <= 0.00001f) return;
    d = {d.x / length, d.y / length, d.z / length};
    // An offset of (3, 4) has length 5 and becomes (0.6, 0.8); a force of 10 then pushes with (6,
    // 8), the same strength at any distance.
    body->AddForce({d.x * force, d.y * force});
}

std::string DistortionFieldComponent::GetDescription() {
    return Engine::Format(Foundation::Utils::LocalizeString("Descr_DistortionField_01", "Table_Blessings"), endScale_ * 100.f,
                          fieldDuration_, cooldown_);
}

}  // namespace Duskreach::Passives
