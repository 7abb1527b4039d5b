/*
 * Runs a cycle of throws and rest on the player. The search routine picks a random enemy in range,
 * throws a chain from a small pool and waits; once the count is full it hands over to the cooldown
 * routine, which clears the count and starts the search again. Both routines share the throw
 * count, and a new grade clears it and restarts the search as well.
 */
#include "passives/blessings/chains_of_agony_component.h"

#include "combat/ranged_entity.h"
#include "combat/enemy_entity.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_hit.h"
#include "passives/blessings/chain_of_agony.h"
#include "passives/blessings/chains_of_agony_passive.h"
#include "passives/enemies_in_range.h"
#include "player/character.h"

namespace Duskreach::Passives {

using Foundation::GameStaticEvents;

namespace {
constexpr std::size_t kMaxChains = 8;

// Prefers the target point of a ranged entity and falls back to the object's position, so both
// ends of a throw are found the same way.
Engine::Vec3 AimPoint(const Engine::Object& o) {
    const auto* ranged = o.GetComponent<Combat::IRangedEntity>();
    return ranged ? ranged->GetRangedTarget() : o.position();
}
}  // namespace

void ChainsOfAgonyComponent::InitializeChainsOfAgony(const ChainsOfAgonyPassive& passive) {
    // One-time setup for the first grade; a later grade only replaces the values further down.
    if (!listening_) {
        character_ = Foundation::Utils::Character();
        listening_ = true;
        validTargets_.reserve(80);
        description_.reserve(256);
        if (passive.chainImpact) {
            chainImpact_ = *passive.chainImpact;
            hasImpact_ = true;
            GameStaticEvents::InvokePreloadPoolableObjectEvent(chainImpact_.impactVfxPoolKey);
        }
    }
    damageParam_ = passive.damageParam;
    condiParam_ = passive.condiParam;
    nrChains_ = passive.nrChains;
    hitRate_ = passive.hitRate;
    cooldown_ = passive.cooldown;
    chainDuration_ = passive.chainDuration;
    chainLength_ = passive.chainLength;
    chainLaunchSfx_ = passive.chainLaunchSfx;
    // A new grade throws a full cycle of its own at once.
    chainUnleashed_ = 0;
    RestartSearch();
}

void ChainsOfAgonyComponent::RestartSearch() {
    // The old search has to go first: two searches at once would throw at twice the rate and fill
    // the same count.
    searchCoroutine_.Kill();
    searchCoroutine_ = Engine::Routines::Start(*this, SearchRoutine(this));
}

Engine::Routine ChainsOfAgonyComponent::SearchRoutine(Engine::Handle<ChainsOfAgonyComponent> self) {
    while (self) {
        // Tested before each throw. With 3 chains and a hitRate of 0.6 the throws fall at 0, 0.6
        // and 1.2 s, and at 1.8 s the full count starts the cooldown. A step without a target adds
        // nothing and is tried again after the same wait.
        if (self->chainUnleashed_ >= self->nrChains_) {
            Engine::Routines::Start(*self, StartCooldown(self));
            co_return;
        }
        EnemiesInRange(self->object().position(), kSearchRangeSqr, RangeEdge::Inclusive, self->validTargets_);
        if (Combat::EnemyEntity* target = PickRandomEnemy(self->validTargets_)) self->UnleashChain(*target);
        // A throw raises events and may run other code, so the handle is tested again before
        // hitRate_ is read.
        if (!self) co_return;
        co_await Engine::WaitSeconds(self->hitRate_);
    }
}

Engine::Routine ChainsOfAgonyComponent::StartCooldown(Engine::Handle<ChainsOfAgonyComponent> self) {
    self->currentCd_ = self->cooldown_;
    while (self && self->currentCd_ > 0.f) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        self->currentCd_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    // Cleared before the search restarts, which would otherwise find the count full and go
    // straight back to the cooldown.
    self->chainUnleashed_ = 0;
    self->RestartSearch();
}

ChainOfAgony* ChainsOfAgonyComponent::FreeChain() {
    for (auto& handle : chains_)
        if (ChainOfAgony* chain = handle.get(); chain && !chain->object().activeSelf()) return chain;
    // Chains gone with a scene are dropped; the reserve is small and made once.
    std::erase_if(chains_, [](const Engine::Handle<ChainOfAgony>& h) { return !h; });
    // Counted after the dead handles are erased, so vanished chains take no place. With eight
    // chains all in flight the caller gets null.
    if (chains_.size() >= kMaxChains) return nullptr;
    ChainOfAgony& chain = ChainOfAgony::Make(object().world(), chainLength_);
    chains_.emplace_back(&chain);
    return &chain;
}

void ChainsOfAgonyComponent::UnleashChain(Combat::EnemyEntity& target) {
    Player::Character* character = character_.get();
    if (!character) return;
    const Engine::Vec3 from = AimPoint(character->object());
    const Engine::Vec3 to = AimPoint(target.object());
    const float rotation = Foundation::Utils::GetAngleFromVector(to - from);
    ChainOfAgony* chain = FreeChain();
    // No chain to throw: the step does not count.
    if (!chain) return;
    chain->duration = chainDuration_;
    chain->chainLaunchSfx = chainLaunchSfx_;
    Engine::Object& o = chain->object();
    // A reused chain is moved and turned while still switched off, so it does not show up where
    // its last throw ended.
    o.SetPosition(from);
    o.SetRotationZ(rotation);
    o.SetActive(true);
    chain->ThrowChainOfAgony(character->entityStats.get(), damageParam_, condiParam_, hasImpact_ ? &chainImpact_ : nullptr);
    // Counted only once the chain is thrown. The display shows the rest: after 2 of 3 throws it
    // reads 1.
    ++chainUnleashed_;
    GameStaticEvents::InvokeFeedbackEffectActivatedEvent(Foundation::FeedbackEffectType::Shake02);
}

std::string ChainsOfAgonyComponent::GetDescription() {
    description_.clear();
    description_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_ChainAgony_01", "Table_Blessings"), nrChains_, cooldown_);
    if (condiParam_) description_ += condiParam_->GetDescription();
    description_ += RunStatisticsLine(Player::PassiveCategory::ChainsOfAgony);
    return description_;
}

}  // namespace Duskreach::Passives
