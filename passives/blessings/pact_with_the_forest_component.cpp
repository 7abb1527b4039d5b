/*
 * Runs a summon series and the flight of each spirit's arrow. OnAutoAttack opens a series and
 * places the first spirit at once; Tick then calls SummonStep for the rest, and the step that
 * finds the series spent starts the cooldown. Tick also moves each spirit from Waiting to Arrow to
 * Free, and Land deals the hit at the end. summoning_ and onCooldown_ together close the gate to
 * new attacks. The initializer must run first, since it makes the event subscriptions that feed
 * all this.
 */
#include "passives/blessings/pact_with_the_forest_component.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/utils.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/skill_action.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "passives/blessing_hit.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Passives {

namespace {
// Leaf-green spirits with an amber arrow.
const PieceLook kSpiritLook{.shape = Engine::Shape::Capsule, .size = {0.42f, 0.7f}, .fill = {0.45f, 0.95f, 0.45f, 1.f}};
const PieceLook kArrowLook{.shape = Engine::Shape::Triangle, .size = {0.16f, 0.45f}, .fill = {1.f, 0.75f, 0.3f, 1.f}};
constexpr float kDegToRad = 0.017453292f;
}  // namespace

// Can run again on the same component. Subscriptions and buffer reserves happen once, behind
// subscribed_, so a repeat doesn't register the handlers twice; the settings are overwritten on
// each call. A cooldown already running keeps its remaining time.
void PactWithTheForestComponent::InitializePactWithTheForest(const Combat::DamageParameters& param,
                                                             const Combat::ConditionParameters& condiParam, int summonsPerAttack,
                                                             float cooldown, float sylvanRange) {
    if (!subscribed_) {
        subscribed_ = true;
        character_ = Foundation::Utils::Character();
        spirits_.reserve(16);
        candidates_.reserve(128);
        sb_.reserve(256);
        Keep(Foundation::GameStaticEvents::OnDungeonBuilt.Subscribe(this, &PactWithTheForestComponent::ResetForNewFloor));
        if (Player::Character* c = character_.get())
            if (Combat::CombatEvents* hub = c->combatEvents.get()) Keep(hub->OnAutoAttack.Subscribe(this, &PactWithTheForestComponent::OnAutoAttack));
    }
    param_ = param;
    condiParam_ = condiParam;
    summonsPerAttack_ = summonsPerAttack;
    cooldown_ = cooldown;
    sylvanRange_ = sylvanRange;
}

void PactWithTheForestComponent::OnAutoAttack(int, Engine::Vec3, float, bool) {
    if (!isActiveAndEnabled() || onCooldown_ || summoning_ || AliveEnemies().empty()) return;
    // Set before SummonStep, because that call may clear the flag again when no enemy is in range.
    summoning_ = true;
    summonIndex_ = 0;
    SummonStep();
}

void PactWithTheForestComponent::StartCooldown() {
    summoning_ = false;
    onCooldown_ = true;
    currentCd_ = cooldown_;
}

// Reuses a slot whose spirit is done and whose two pieces still exist, otherwise adds one. The
// returned reference lasts only until spirits_ grows past its capacity, so don't hold it across
// another call.
PactWithTheForestComponent::Spirit& PactWithTheForestComponent::FreeSpirit() {
    for (Spirit& s : spirits_)
        if (s.state == Spirit::State::Free && s.body && s.arrow) return s;
    Spirit& s = spirits_.emplace_back();
    s.body = MakePiece(object().world(), "SylvanSpirit", kSpiritLook);
    s.arrow = MakePiece(object().world(), "SylvanArrow", kArrowLook);
    return s;
}

// Places one spirit or ends the series. With summonsPerAttack_ at 2, spirits appear at 0 s and
// about 0.2 s, and the call at about 0.4 s finds the index at 2 and starts the cooldown.
void PactWithTheForestComponent::SummonStep() {
    AliveEnemies alive;
    if (summonIndex_ >= summonsPerAttack_ || alive.empty()) {
        StartCooldown();
        return;
    }
    Player::Character* character = character_.get();
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    // The damage parameters are fixed here, at the summon, and travel with the spirit; Land passes
    // the stats as they are when the arrow arrives.
    Combat::DamageParameters copy = BlessingDamageCopy(param_, stats);
    if (stats) copy.damageType = Combat::Utils::AdaptiveDamage(*stats);
    const Engine::Vec3 at = object().position();
    candidates_.clear();
    for (Combat::EnemyEntity* enemy : alive)
        if (DistanceSqr(enemy->object().position(), at) <= sylvanRange_ * sylvanRange_) candidates_.push_back(enemy);
    if (candidates_.empty()) {
        // Nobody near: the blessing stays ready.
        summoning_ = false;
        return;
    }
    Combat::EnemyEntity* target = candidates_[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates_.size())))];
    const Engine::Vec3 t = target->object().position();
    // The angle points from the enemy toward the player, in degrees. With a 90 degree cone the
    // spirit stands up to 45 degrees to either side of that line, and with spawnRange 1.8 it is
    // 1.35 to 1.8 units from the enemy.
    const float angle = Foundation::Utils::GetAngleFromVector(at - t);
    const float way = Engine::Random::Range(angle - coneAperture * 0.5f, angle + coneAperture * 0.5f) * kDegToRad;
    const float distance = Engine::Random::Range(0.75f, 1.f) * spawnRange;
    Engine::Vec3 spot{t.x + std::cos(way) * distance, t.y + std::sin(way) * distance, t.z};
    // The room may move the spot, so the cone and distance above hold only for the first proposal.
    if (Foundation::RunController* run = Foundation::RunController::Current(); run && run->GetCurrentRoom())
        spot = run->SuitablePositionInCurrentRoom(spot, spawnRange * 0.5f);
    Spirit& spirit = FreeSpirit();
    spirit.target = target;
    spirit.copy = copy;
    spirit.state = Spirit::State::Waiting;
    spirit.age = 0.f;
    Engine::Object& body = *spirit.body;
    body.SetPosition(spot);
    // Made transparent before activation, so a reused body doesn't show with the alpha left from
    // its last use.
    SetPieceAlpha(body, 0.f);
    body.SetActive(true);
    ++summoned_;
    ++summonIndex_;
    // Assigned rather than added, so time overshot in a long frame is dropped and Tick places at
    // most one spirit a frame.
    summonWait_ = kSummonInterval;
}

// An enemy that is gone or already dead takes nothing, and the action chain doesn't grow. The
// condition needs a survivor of the hit, whereas the damage event also goes out for a killing
// blow.
void PactWithTheForestComponent::Land(Spirit& spirit) {
    Combat::EnemyEntity* enemy = spirit.target.get();
    if (!enemy || EnemyDead(*enemy)) return;
    Player::Character* character = character_.get();
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(spirit.copy, stats, enemy->entityStats.get());
    if (Combat::Health* health = enemy->health.get()) health->TakeDamage(result);
    if (!EnemyDead(*enemy)) condiParam_.ApplyStateConditionEffect(HubOf(*enemy), stats);
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(enemy->AsEnemy(), result, Combat::ReactionType::None,
                                                          Player::PassiveCategory::PactWithTheForest, Player::SkillAction::None);
    if (Combat::ActionChainManager* chain = Combat::ActionChainManager::Instance()) chain->ActionChained(1);
}

void PactWithTheForestComponent::UpdateSpirit(Spirit& spirit, float dt) {
    Engine::Object* body = spirit.body.get();
    Engine::Object* arrow = spirit.arrow.get();
    if (!body || !arrow || spirit.state == Spirit::State::Free) return;
    spirit.age += dt;
    // Alpha climbs over kFadeIn, holds at 1, then falls within 0.2 s after disappearTime. With the
    // defaults, age 0.125 gives 0.5 and age 1.0 gives 0.5 again on the way out.
    SetPieceAlpha(*body, spirit.age < disappearTime ? std::min(1.f, spirit.age / kFadeIn)
                                                     : std::max(0.f, 1.f - (spirit.age - disappearTime) / 0.2f));
    Combat::EnemyEntity* enemy = spirit.target.get();
    if (spirit.state == Spirit::State::Waiting) {
        if (spirit.age < fireTime) return;
        // The arrow starts from the body and takes its first step in this same call, since the
        // code falls through to the flight below.
        arrow->SetPosition(body->position() + Engine::Vec3{0.f, 0.2f, 0.f});
        arrow->SetActive(true);
        spirit.state = Spirit::State::Arrow;
    }
    // The arrow flies to where the enemy's aim point is, dead or alive.
    const Engine::Vec3 aim = enemy ? AimPointOf(*enemy) : arrow->position();
    FaceToward(*arrow, aim);
    // A vanished enemy makes the arrow its own aim, and the enemy test then ends the flight at
    // once, so the slot can't stay busy for a target that no longer exists.
    if (StepToward(*arrow, aim, arrowSpeed * dt) > 1.f && enemy) return;
    arrow->SetActive(false);
    body->SetActive(false);
    spirit.state = Spirit::State::Free;
    Land(spirit);
}

void PactWithTheForestComponent::Tick() {
    const float dt = Engine::Time::deltaTime();
    // Existing spirits advance before SummonStep runs, so one placed in this frame starts ageing
    // in the next.
    for (Spirit& spirit : spirits_) UpdateSpirit(spirit, dt);
    if (summoning_) {
        summonWait_ -= dt;
        if (summonWait_ <= 0.f) SummonStep();
    }
    if (onCooldown_) {
        currentCd_ -= dt;
        if (currentCd_ <= 0.f) {
            // Clamped because the last frame usually overshoots, and the display reads this value
            // directly.
            currentCd_ = 0.f;
            onCooldown_ = false;
        }
    }
}

// The pieces are created in the world rather than under this object, so they are dropped here
// explicitly.
void PactWithTheForestComponent::OnDestroy() {
    for (Spirit& spirit : spirits_) {
        DropPiece(spirit.body);
        DropPiece(spirit.arrow);
    }
}

// Arrows in flight are cancelled without a hit, but their pieces stay pooled. The summon index and
// wait need no reset, because the next accepted attack sets the index and its first spirit sets
// the wait.
void PactWithTheForestComponent::ResetForNewFloor() {
    for (Spirit& spirit : spirits_) {
        spirit.state = Spirit::State::Free;
        if (Engine::Object* body = spirit.body.get()) body->SetActive(false);
        if (Engine::Object* arrow = spirit.arrow.get()) arrow->SetActive(false);
    }
    summoning_ = false;
    onCooldown_ = false;
    currentCd_ = 0.f;
}

std::string PactWithTheForestComponent::GetDescription() {
    sb_.clear();
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_PactForest_01", "Table_Blessings"), summonsPerAttack_, cooldown_);
    sb_ += condiParam_.GetDescription();
    sb_ += RunStatisticsLine(Player::PassiveCategory::PactWithTheForest);
    return sb_;
}

}  // namespace Duskreach::Passives
