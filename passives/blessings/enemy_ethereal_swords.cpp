/*
 * Turns one event from an enemy's hub into a timed run of projectiles at the player, with orbs
 * over the enemy for the swords still to come. Bound subscribes the handler and Arm reads the
 * tuning and builds the orbs. The handler only loads the shared run state; CopyTick then counts
 * the time, calls FireSword, lowers left_ and redraws the orbs, and calls Disarm once nothing is
 * left.
 */
#include "passives/blessings/enemy_ethereal_swords.h"

#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/fireable.h"
#include "combat/projectile_data.h"
#include "combat/ranged_entity.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/utils.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

#include <cmath>

namespace Duskreach::Passives {

namespace {
// Caps the orbs on show, not the swords fired: a run of ten still counts down from ten.
constexpr int kMostOrbs = 8;
const PieceLook kEnemyOrbLook{.shape = Engine::Shape::Diamond, .size = {0.18f, 0.3f}, .fill = {0.55f, 0.75f, 1.f, 1.f}};
}  // namespace

void EnemyEtherealSwords::Bound(Combat::EnemyEntity& enemy) {
    if (Combat::CombatEvents* hub = HubOf(enemy))
        Keep(hub->OnEnemyEthSwordsActivated.Subscribe(this, &EnemyEtherealSwords::OnEnemyPassiveActivatedHandler));
}

void EnemyEtherealSwords::Arm(const Engine::Json& json) {
    using Engine::JsonDetail::ReadMember;
    // Back to the defaults first, so no value read by an earlier Arm carries over.
    tuning = Tuning{};
    ReadMember(json, "radius", tuning.radius);
    ReadMember(json, "swordSpawnCd", tuning.swordSpawnCd);
    turn_ = 0.f;
    while (orbs_.size() < kMostOrbs) {
        Engine::Object& orb = MakePiece(object().world(), "EnemySwordOrb", kEnemyOrbLook);
        orb.SetParent(&object(), false);
        orbs_.emplace_back(orb);
    }
    // Comes after the loop because it also hides the orbs just made.
    Disarm();
}

void EnemyEtherealSwords::Disarm() {
    active_ = false;
    left_ = 0;
    StacksVisualUpdate(0);
}

void EnemyEtherealSwords::StacksVisualUpdate(int stacks) {
    for (std::size_t i = 0; i < orbs_.size(); ++i) {
        Engine::Object* orb = orbs_[i].get();
        if (!orb) continue;
        const bool shown = static_cast<int>(i) < stacks;
        if (shown) {
            // With four stacks and turn_ at 30, orb 1 stands at 90 + 30 = 120 degrees. Zero stacks
            // show no orb, so the division is not reached.
            const float a = (360.f / static_cast<float>(stacks) * static_cast<float>(i) + turn_) * 0.017453292f;
            orb->SetLocalPosition({std::cos(a) * tuning.radius, std::sin(a) * tuning.radius * 0.70710677f + 1.f, 0.f});
        }
        if (orb->activeSelf() != shown) orb->SetActive(shown);
    }
}

void EnemyEtherealSwords::OnEnemyPassiveActivatedHandler(const Abilities::ProjectileData* swordData, int stacks) {
    if (!Live()) return;
    // The pointer is borrowed and read again at each shot, so the data must outlive the run. A
    // second event replaces the remaining count instead of adding to it.
    swordData_ = swordData;
    left_ = stacks;
    elapsed_ = 0.f;
    active_ = true;
    StacksVisualUpdate(left_);
}

void EnemyEtherealSwords::FireSword() {
    Player::Character* player = Foundation::Utils::Character();
    Combat::EnemyEntity* self = enemy();
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    // Counts attempts: it rises, and CopyTick spends a sword, even when one of the checks below
    // stops the shot.
    ++fired_;
    if (!player || !self || !swordData_ || !pools) return;
    const Combat::EntityStats* stats = self->entityStats.get();
    const Combat::IRangedEntity* ranged = stats ? stats->RangedEntity.get() : nullptr;
    const Engine::Vec3 from = ranged ? ranged->GetFirePoint() : self->object().position();
    const Combat::EntityStats* playerStats = player->entityStats.get();
    Engine::Vec3 d = (playerStats ? AimPointOf(*playerStats) : player->object().position()) - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // With the player practically on the fire point there is no direction, so a zero vector avoids
    // dividing by almost nothing.
    d = length > 0.00001f ? d * (1.f / length) : Engine::Vec3{};
    Engine::Component* pooled = pools->GetFromPool(swordData_->GetKey(), from, std::atan2(d.y, d.x) * 57.29578f);
    Abilities::IFireable* shot = pooled ? pooled->object().GetComponent<Abilities::IFireable>() : nullptr;
    if (!shot) return;
    shot->InitialiseProjectile(swordData_, &self->object(), &player->object(), d, nullptr, Player::SkillAction::None,
                               Player::PassiveCategory::None, nullptr);
}

void EnemyEtherealSwords::CopyTick(float dt) {
    turn_ += 120.f * dt;
    if (turn_ >= 360.f) turn_ -= 360.f;
    if (!active_) return;
    if (left_ <= 0) {
        Disarm();
        return;
    }
    // Tested before dt is added: with a wait of 0.35 and ticks of 0.1, the first sword leaves on
    // the fifth tick, when elapsed_ is 0.4.
    if (elapsed_ >= tuning.swordSpawnCd) {
        FireSword();
        --left_;
        elapsed_ = 0.f;
    }
    StacksVisualUpdate(left_);
    elapsed_ += dt;
}

void EnemyEtherealSwords::OnDestroy() {
    for (Engine::ObjectHandle& orb : orbs_) DropPiece(orb);
}

}  // namespace Duskreach::Passives
