/*
 * Runs the timed modes that the character's events switch on. OnStart leads through SetUp to
 * Subscribe, after which activation events start routines and named game events switch on upgrades
 * for them. Mode lowers HP, holds the player undamageable until its countdown ends, then restores
 * the state and may hand the HP given up to EndShield. Mode and Invincibility both switch the same
 * damageable state on Health, so their order matters; HealBlock is independent of them.
 */
#include "passives/class_passives/deathbound.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/condition_damage_handler.h"
#include "combat/enemy_entity.h"
#include "combat/health.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "passives/passive_announcer.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

void Deathbound::OnStart() { Engine::Routines::Start(*this, SetUp(this)); }

Engine::Routine Deathbound::SetUp(Engine::Handle<Deathbound> self) {
    if (Engine::Object* vfx = self->vfxPrefab.get()) vfx->SetActive(false);
    co_await Engine::NextFrame();
    if (!self) co_return;
    if (!self->character_) self->character_ = Foundation::Utils::Character();
    self->Subscribe();
}

// Does nothing without a character or when already subscribed, so a second call can't make the
// handlers run twice per event.
void Deathbound::Subscribe() {
    Player::Character* character = character_.get();
    if (subscribed_ || !character) return;
    subscribed_ = true;
    if (Player::CharacterEvents* hub = character->characterEvents.get()) {
        Keep(hub->OnDeathboundActivated.Subscribe(this, &Deathbound::OnDeathboundActivated));
        Keep(hub->OnInvincibilityActivated.Subscribe(this, &Deathbound::OnInvincibilityActivated));
        Keep(hub->OnBlockHealActivated.Subscribe(this, &Deathbound::OnBlockHealActivated));
    }
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &Deathbound::OnGameEvent));
}

void Deathbound::OnDisable() {
    deathboundCoroutine_.Kill();
    invincibilityCoroutine_.Kill();
    healBlockCoroutine_.Kill();
    subscribed_ = false;
}

// Upgrades are switched on here and stay on; OnDisable leaves them as they are. The pact is looked
// at when a mode starts, the immunity on every frame of it and the shield at its end, so the last
// two still count when gained midway.
void Deathbound::OnGameEvent(std::string_view name) {
    if (name == onDeathboundEndShield)
        shieldOnEnd_ = true;
    else if (name == crimsonPact)
        crimsonPactActive_ = true;
    else if (name == perfectImmunity)
        perfectImmunityActive_ = true;
}

void Deathbound::OnDeathboundActivated(float time) {
    deathboundTime_ = time;
    deathboundActive_ = true;
    // A new activation replaces the running mode, whose ending is then skipped: it raises no
    // shield and doesn't make the player damageable. The time has to be stored before the start,
    // because Mode takes its countdown from it.
    deathboundCoroutine_.Kill();
    deathboundCoroutine_ = Engine::Routines::Start(*this, Mode(this));
    if (dummyPassiveAbility) AnnouncePassive(this, dummyPassiveAbility, false);
    if (crimsonPactActive_) ApplyCrimsonPact();
}

Engine::Routine Deathbound::Mode(Engine::Handle<Deathbound> self) {
    Player::Character* character = self->character_.get();
    Combat::Health* health = character ? character->health.get() : nullptr;
    if (!health) co_return;
    // With a maximum of 1000, a share of 0.1 and 640 HP, level is 100, 540 is noted as given up
    // and HP becomes 101. A player at 60 HP is raised to 101 instead; the amount is then -40, and
    // the check at the end raises no shield for it.
    const int level = static_cast<int>(static_cast<float>(health->GetMaxHP()) * self->hpPercentSet);
    self->hpGivenUp_ = health->GetCurrentHp() - level;
    health->SetCurrentHp(level + 1);
    self->currentCooldown_ = self->deathboundTime_;
    if (Engine::Object* vfx = self->vfxPrefab.get()) vfx->SetActive(true);
    // The state is set again every frame because an Invincibility window begun before the mode may
    // run out during it and make the player damageable; the next pass undoes that. The handle is
    // tested before each pass, since the component may be gone after the wait.
    while (self && self->currentCooldown_ > 0.f) {
        if (Player::Character* c = self->character_.get()) {
            if (Combat::Health* h = c->health.get()) h->UnDamageable();
            if (self->perfectImmunityActive_) c->SetPerfectImmunity(true);
        }
        self->currentCooldown_ -= Engine::Time::deltaTime();
        co_await Engine::NextFrame();
    }
    if (!self) co_return;
    Player::Character* c = self->character_.get();
    if (Combat::Health* h = c ? c->health.get() : nullptr) h->Damageable();
    self->currentCooldown_ = 0.f;
    if (Engine::Object* vfx = self->vfxPrefab.get()) vfx->SetActive(false);
    if (self->dummyPassiveAbility) WithdrawPassive(self->dummyPassiveAbility->passiveName);
    self->deathboundActive_ = false;
    // The amount is passed by value, so a later mode that rewrites hpGivenUp_ doesn't alter a
    // shield already standing. No handle is kept either: neither a new mode nor OnDisable kills
    // this routine through one, and several shields can overlap, with shieldStanding_ holding
    // their sum.
    if (self->shieldOnEnd_ && self->hpGivenUp_ > 0) Engine::Routines::Start(*self, EndShield(self, self->hpGivenUp_));
    if (self->perfectImmunityActive_ && c) c->SetPerfectImmunity(false);
}

Engine::Routine Deathbound::EndShield(Engine::Handle<Deathbound> self, int amount) {
    Player::Character* character = self->character_.get();
    Combat::CombatEvents* hub = character ? character->combatEvents.get() : nullptr;
    if (!hub) co_return;
    hub->InvokeShieldRaisedEvent(amount);
    self->shieldStanding_ += amount;
    co_await Engine::WaitSeconds(self->shieldTime);
    if (!self) co_return;
    character = self->character_.get();
    hub = character ? character->combatEvents.get() : nullptr;
    const Combat::Health* health = character ? character->health.get() : nullptr;
    if (!hub || !health) co_return;
    // Only what is left of this shield: hits may have worn it down, and other shields (a
    // blessing's, a gear set's) are not this mode's to take.
    const int left = std::min(amount, health->GetCurrentShield());
    // The event takes a negative amount to lower the shield. If 540 was raised and the player has
    // 200 left, 200 is taken, while shieldStanding_ drops by the full 540 it was given.
    if (left > 0) hub->InvokeShieldRaisedEvent(-left);
    self->shieldStanding_ -= amount;
}

// Strips bleed from the living enemies and turns the total into one stat change lasting as long as
// the mode. Enemies with 4 and 2 stacks give 6, times a value per stack of 1 makes 6. When nobody
// bleeds, no stat event is raised.
void Deathbound::ApplyCrimsonPact() {
    int sum = 0;
    const AliveEnemies alive;
    for (Combat::EnemyEntity* enemy : alive) {
        Combat::ConditionDamageHandler* conditions = enemy->object().GetComponent<Combat::ConditionDamageHandler>();
        if (!conditions || !conditions->HasCondition(Combat::ConditionType::Bleed)) continue;
        int stacks = 0;
        conditions->RemoveConditionStacks(Combat::ConditionType::Bleed, stacks, false);
        sum += stacks;
    }
    Player::Character* character = character_.get();
    if (sum > 0 && character)
        if (Combat::CombatEvents* hub = character->combatEvents.get())
            hub->InvokeStatChangeAppliedEvent(crimsonPactStat, crimsonPactValuePerStack * static_cast<float>(sum), deathboundTime_);
}

void Deathbound::OnInvincibilityActivated(float duration) {
    // A window started during the mode would end by making the player damageable, so the request
    // is dropped; the mode already covers it.
    if (deathboundActive_) return;
    // The former window must be killed or its earlier end would cut the new one short. A 2 second
    // window renewed after 1.5 seconds thus ends at 3.5. Heal blocking restarts in the same way.
    invincibilityCoroutine_.Kill();
    invincibilityCoroutine_ = Engine::Routines::Start(*this, Invincibility(this, duration));
}

Engine::Routine Deathbound::Invincibility(Engine::Handle<Deathbound> self, float duration) {
    Player::Character* character = self->character_.get();
    if (Combat::Health* h = character ? character->health.get() : nullptr) h->UnDamageable();
    co_await Engine::WaitSeconds(duration);
    if (!self) co_return;
    character = self->character_.get();
    if (Combat::Health* h = character ? character->health.get() : nullptr) h->Damageable();
}

void Deathbound::OnBlockHealActivated(float duration) {
    healBlockCoroutine_.Kill();
    healBlockCoroutine_ = Engine::Routines::Start(*this, HealBlock(this, duration));
}

Engine::Routine Deathbound::HealBlock(Engine::Handle<Deathbound> self, float duration) {
    Player::Character* character = self->character_.get();
    if (Combat::Health* h = character ? character->health.get() : nullptr) h->SetHealingBlocker(true);
    co_await Engine::WaitSeconds(duration);
    if (!self) co_return;
    character = self->character_.get();
    if (Combat::Health* h = character ? character->health.get() : nullptr) h->SetHealingBlocker(false);
}

// The share is shown as a percentage, 0.1 as 10. Without an ability to take the text from, the
// result is an empty string.
std::string Deathbound::GetDescription() {
    if (!dummyPassiveAbility) {
        Engine::Log::Error("Dummy passive ability is not set for Deathbound.");
        return {};
    }
    return Engine::Format(Foundation::Utils::LocalizeString(dummyPassiveAbility->description, "Table_Characters"), hpPercentSet * 100.f);
}

}  // namespace Duskreach::Passives
