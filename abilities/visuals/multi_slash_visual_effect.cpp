/*
 * Plays a set of timed slashes as one coroutine per slash and switches the object off when a
 * counter of unfinished slashes runs out. InitializeDamageSkill clears what an earlier use left,
 * hands the skill to each damage source and starts the coroutines; each of them ends in
 * SlashEnded, which lowers running_. OnDisable kills the coroutines and closes the hitboxes.
 * slashRoutines_ and running_ describe the same set of slashes, so they are reset together.
 */
#include "abilities/visuals/multi_slash_visual_effect.h"

#include "abilities/utils.h"
#include "abilities/visuals/element_changeable_vfx.h"
#include "combat/damage_skill_data.h"
#include "combat/damage_source.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"

namespace Duskreach::Abilities::Visuals {

namespace {
// Compared with the squared length of the facing: a direction shorter than about 0.00001 counts as
// none and leaves the rotation as it was.
constexpr float kZeroFacing = 1e-10f;

void Open(const Engine::Handle<Engine::Collider>& collider, bool open) {
    if (Engine::Collider* c = collider.get()) c->SetEnabled(open);
}

// A slash's own look beside its hitbox shows from its first opening to the end of the effect.
void Look(const Engine::Handle<Engine::Collider>& collider, bool shown) {
    if (Engine::Collider* c = collider.get())
        if (auto* look = c->object().GetComponent<Engine::SpriteRenderer>()) look->SetEnabled(shown);
}
}  // namespace

void MultiSlashVisualEffect::OnCreate() {
    for (const SlashLogic& slash : slashLogics) Open(slash.collider, false);
}

Engine::Object* MultiSlashVisualEffect::GetGameObject() { return &object(); }

void MultiSlashVisualEffect::InitializeDamageSkill(Combat::EntityStats* applier, const DamageSkillData& skillData,
                                                    Engine::Vec3 facingDirection) {
    if (ElementChangeableVfx* vfx = elementChangeableVfx.get()) vfx->ApplyElementSkill(skillData.elementType);
    // The tilt of the view is drawn, not simulated: only the facing turns the object.
    if (facingDirection.x * facingDirection.x + facingDirection.y * facingDirection.y + facingDirection.z * facingDirection.z >=
        kZeroFacing)
        object().SetRotationZ(Utils::GetAngleFromVector(facingDirection));
    object().SetActive(true);
    // A use that begins while the last one is still out must drop the old routines, or their
    // SlashEnded calls would lower the new count and end the effect early.
    for (Engine::RoutineHandle& routine : slashRoutines_) routine.Kill();
    slashRoutines_.clear();
    running_ = 0;
    Engine::Handle<MultiSlashVisualEffect> self(this);
    for (const SlashLogic& slash : slashLogics) {
        if (Combat::DamageSource* source = slash.damageSource.get()) {
            source->ResetDamageEffects();
            Utils::SetDamageSource(*source, applier, skillData);
        }
        Open(slash.collider, false);
        // OnDisable closes the hitboxes but leaves the looks shown, so a reused slash has to be
        // hidden again here.
        Look(slash.collider, false);
        ++running_;
        slashRoutines_.push_back(Engine::Routines::Start(
            *this, Slash(self, slash.collider, slash.activationTime, skillData.collisionDuration, skillData.afterCollisionTimer)));
    }
    // With no slashes nothing would ever call SlashEnded, and the object would stay out.
    if (running_ == 0) object().SetActive(false);
}

// Static and fed by handles, so a wait that outlasts the effect or the collider finds an empty
// handle. With times 0.2, 0.3 and 0.5 the hitbox opens at 0.2 s, closes at 0.5 s and the slash
// ends at 1.0 s.
Engine::Routine MultiSlashVisualEffect::Slash(Engine::Handle<MultiSlashVisualEffect> self, Engine::Handle<Engine::Collider> collider,
                                              float activationTime, float collisionDuration, float afterCollisionTimer) {
    if (activationTime > 0.f)
        co_await Engine::WaitSeconds(activationTime);
    else
        co_await Engine::NextFrame();
    Open(collider, true);
    Look(collider, true);
    co_await Engine::WaitSeconds(collisionDuration);
    Open(collider, false);
    co_await Engine::WaitSeconds(afterCollisionTimer);
    if (MultiSlashVisualEffect* effect = self.get()) effect->SlashEnded();
}

void MultiSlashVisualEffect::SlashEnded() {
    if (--running_ <= 0) object().SetActive(false);
}

void MultiSlashVisualEffect::OnDisable() {
    for (Engine::RoutineHandle& routine : slashRoutines_) routine.Kill();
    slashRoutines_.clear();
    running_ = 0;
    for (const SlashLogic& slash : slashLogics) Open(slash.collider, false);
}

}  // namespace Duskreach::Abilities::Visuals
