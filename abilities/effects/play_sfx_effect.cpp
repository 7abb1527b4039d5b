/*
 * Starts a sound step either directly or as a coroutine on the sound manager. StartEffect checks
 * the user, takes its position and health handle once, and passes them to PlayOnce, Loop or
 * Delayed; Delayed awaits Loop, so both looping paths share one body. The position is fixed at
 * that moment: a user who walks off during the delay leaves the sound where the step began.
 */
#include "abilities/effects/play_sfx_effect.h"

#include "abilities/ability_data.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/settings.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/utils.h"
#include "foundation/settings/setting_queries.h"

namespace Duskreach::Abilities::AbilityEffects {

namespace {

bool Alive(const Engine::Handle<Combat::Health>& health) { return health && !health->IsDead(); }

void PlayOnce(const Foundation::SoundEffectSO& sound, Engine::Vec3 at) {
    if (auto* sounds = Foundation::SoundEffectManager::Instance()) sounds->PlaySoundEffect(&sound, at);
}

// Holds its own copy of the sound and stops only the loop it started.
Engine::Routine Loop(Foundation::SoundEffectSO sound, Engine::Vec3 at, float duration, Engine::Handle<Combat::Health> health) {
    auto* sounds = Foundation::SoundEffectManager::Instance();
    if (!sounds) co_return;
    // Time is looked at only between waits, so a loop can overrun: with a duration of 1.2 the
    // checks at 0, 0.5 and 1.0 pass and the one near 1.5 ends it.
    const float start = Engine::Time::time();
    // The looping routine is given the address of this frame's sound, so Kill has to come before
    // this routine returns.
    Engine::RoutineHandle playing = Engine::Routines::Start(*sounds, sounds->PlaySoundEffectOnLoop(&sound, at));
    while (Alive(health) && Engine::Time::time() - start < duration) co_await Engine::WaitSeconds(PlaySfxEffect::kLoopCheckSeconds);
    playing.Kill();
}

// Takes the step by value: its fields are read after the wait, when the effect that StartEffect
// ran on may no longer exist.
Engine::Routine Delayed(PlaySfxEffect step, Engine::Vec3 at, Engine::Handle<Combat::Health> health) {
    co_await Engine::WaitSeconds(step.delay);
    if (!Alive(health) || !step.sfx) co_return;
    if (!step.sfxOnLoop) {
        PlayOnce(*step.sfx, at);
        co_return;
    }
    co_await Loop(*step.sfx, at, step.loopDuration, health);
}

}  // namespace

bool PlaySfxEffect::Audible(const Engine::Object& user) {
    if (!user.GetComponent<Combat::Health>()) return false;
    const bool enemy = user.CompareTag(Foundation::Settings::enemyTag) || user.CompareTag(Foundation::Settings::bossTag);
    return !enemy || Foundation::IsOn(Foundation::SettingsType::PlayEnemyAttacksSfx);
}

void PlaySfxEffect::StartEffect(const std::shared_ptr<AbilityData>& data, EffectFinished finished) {
    Engine::Object* user = data ? data->GetUser() : nullptr;
    if (user && sfx && Audible(*user)) {
        const Engine::Vec3 at = user->position();
        Engine::Handle<Combat::Health> health = user->GetComponent<Combat::Health>();
        // The routines run on the sound manager, so a user going away is seen, not a killed routine.
        if (auto* sounds = Foundation::SoundEffectManager::Instance()) {
            if (delay > 0.f)
                Engine::Routines::Start(*sounds, Delayed(*this, at, health));
            else if (!sfxOnLoop)
                PlayOnce(*sfx, at);
            else
                Engine::Routines::Start(*sounds, Loop(*sfx, at, loopDuration, health));
        }
    }
    // Reached on each path, also with no data, no sound or a silenced user, so whatever waits for
    // this step goes on.
    if (finished) finished();
}

void PlaySfxEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "sfx", sfx);
    ReadMember(data, "delay", delay);
    ReadMember(data, "sfxOnLoop", sfxOnLoop);
    ReadMember(data, "loopDuration", loopDuration);
}

}  // namespace Duskreach::Abilities::AbilityEffects
