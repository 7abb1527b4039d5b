/*
 * Runs a repeating cycle of recharge, search and volley, advanced by Tick. While spiritReady_ is
 * false the timer counts up to the cooldown with the spirit hidden; then the spirit appears and
 * searches until at least one enemy is found. That search fills validTargets_, shooting_ becomes
 * true, and Shoot is called for the entries in turn until DisableSpirit hides the spirit and
 * restarts the timer. Setup supplies the numbers of a grade and may run again for another grade
 * without disturbing a recharge in progress.
 */
#include "passives/blessings/elemental_spirit_component.h"

#include "combat/damage_source.h"
#include "combat/element.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/utils.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "passives/blessing_hit.h"
#include "passives/blessings/elemental_spirit_passive.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

#include <cmath>

namespace Duskreach::Passives {

namespace {
const PieceLook kSpiritLook{.shape = Engine::Shape::Circle, .size = {0.38f, 0.38f}, .fill = {1.f, 1.f, 1.f, 1.f}};
}

void ElementalSpiritComponent::InitialiseElementalSpiritPassive(const ElementalSpiritPassive& passive) {
    character_ = Foundation::Utils::Character();
    // The subscription and the spirit are made once. Taking another grade later comes through here
    // again and must not subscribe twice or add a second spirit.
    if (!initialized_) {
        initialized_ = true;
        validTargets_.reserve(16);
        sb_.reserve(256);
        Keep(Foundation::GameStaticEvents::OnDungeonBuilt.Subscribe(this, &ElementalSpiritComponent::ResetForNewFloor));
        Engine::Object& spirit = MakePiece(object().world(), "ElementalSpirit", kSpiritLook);
        spirit.SetParent(&object(), false);
        spirit_ = spirit;
        // The first appearance waits a full recharge.
        DisableSpirit(0.f);
    }
    damage_ = passive.damageParameters;
    // Stored squared because FindTargetsInRange compares squared distances: a range of 6 becomes
    // 36.
    searchRangeSqr_ = passive.searchRange * passive.searchRange;
    searchInterval_ = passive.searchInterval;
    numberOfTargets_ = passive.numberOfTargets;
    spiritCooldown_ = passive.spiritCooldown;
    // A new grade restarts the search of a ready spirit at once.
    shooting_ = false;
    // The recharge timer is left alone, so progress carries over to the new grade: with 7 s
    // counted and a new cooldown of 6 s, the spirit appears on the next tick.
    searchWait_ = 0.f;
}

float ElementalSpiritComponent::GetPassiveDisplayable() const {
    return DisplayedSeconds(spiritCooldown_ - currentSpiritCDTimer_);
}

float ElementalSpiritComponent::GetPassiveDisplayablePercent() const {
    // The share of the recharge still to go: 2 s counted of 8 gives 0.75. The early return also
    // keeps a zero cooldown out of the division.
    if (spiritReady_ || spiritCooldown_ <= 0.f) return 0.f;
    return 1.f - currentSpiritCDTimer_ / spiritCooldown_;
}

// The refund is the number of seconds already counted when the new recharge begins, so 0 means a
// full wait and 3 of 8 leaves 5 s.
void ElementalSpiritComponent::DisableSpirit(float refund) {
    shooting_ = false;
    if (Engine::Object* spirit = spirit_.get()) spirit->SetActive(false);
    spiritReady_ = false;
    currentSpiritCDTimer_ = refund;
}

// Takes enemies in list order until the count is reached, so they are not necessarily the nearest.
// Distance is measured from the player's side, the component's own object, and not from the
// orbiting spirit.
void ElementalSpiritComponent::FindTargetsInRange() {
    validTargets_.clear();
    const Engine::Vec3 at = object().position();
    for (Combat::EnemyEntity* enemy : AliveEnemies()) {
        if (static_cast<int>(validTargets_.size()) >= numberOfTargets_) break;
        if (EnemyDead(*enemy) || enemy->MaterializingNow()) continue;
        if (DistanceSqr(enemy->object().position(), at) <= searchRangeSqr_) validTargets_.emplace_back(enemy);
    }
}

void ElementalSpiritComponent::Shoot(Combat::EnemyEntity& target) {
    // An empty list falls back to Ignis. The upper bound passed to Range must be exclusive, since
    // size() itself is no valid index.
    const Combat::ElementType type = elements.empty() ? Combat::ElementType::Ignis
                                                      : elements[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(elements.size())))];
    const Combat::Element* element = Combat::Utils::GetElement(type);
    Engine::Object* spirit = spirit_.get();
    const Engine::Vec3 from = spirit ? spirit->position() : object().position();
    const Engine::Vec3 to = AimPointOf(target);
    lasers_.Show(object().world(), from, to, ElementColour(element));
    Player::Character* character = character_.get();
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    // Built anew for each shot from the grade's damage and the current stats object, leaving
    // damage_ as the grade set it.
    const Combat::DamageParameters copy = BlessingDamageCopy(damage_, stats);
    // The element path ignores a target already dead.
    Combat::DamageSource::DealDamage(copy, stats, &target, element, Player::PassiveCategory::ElementalSpirit, Player::SkillAction::None);
    // This count restarts with each volley and feeds the refund in Tick, while totalShots_ keeps
    // running across appearances.
    ++shotsThisAppearance_;
    ++totalShots_;
}

void ElementalSpiritComponent::Tick() {
    const float dt = Engine::Time::deltaTime();
    // Comes before the early return below, so the lasers of the last volley still advance while
    // the spirit is hidden.
    lasers_.Tick(dt);
    if (!spiritReady_) {
        currentSpiritCDTimer_ += dt;
        if (spiritCooldown_ <= currentSpiritCDTimer_) {
            if (Engine::Object* spirit = spirit_.get()) spirit->SetActive(true);
            spiritReady_ = true;
            shooting_ = false;
            searchWait_ = 0.f;
        }
        // A recharge that has just finished falls through, so the spirit orbits and makes its
        // first search in the same tick.
        if (!spiritReady_) return;
    }
    // Orbit and cycle through the element colours while out.
    orbitAngle_ += 360.f / orbitSeconds * dt;
    if (orbitAngle_ >= 360.f) orbitAngle_ -= 360.f;
    if (Engine::Object* spirit = spirit_.get()) {
        const float a = orbitAngle_ * 0.017453292f;
        // The vertical part is flattened and raised by 0.6, giving an ellipse above the player's
        // origin. With a radius of 0.9 the top lies at about 1.24.
        spirit->SetLocalPosition({std::cos(a) * orbitRadius, std::sin(a) * orbitRadius * 0.70710677f + 0.6f, 0.f});
        const float hue = orbitAngle_ / 360.f;
        // The three channels follow the same cosine a third of a turn apart, each staying between
        // 0.2 and 1.
        SetPieceColor(*spirit, {0.6f + 0.4f * std::cos(hue * 6.2831853f), 0.6f + 0.4f * std::cos((hue - 0.333f) * 6.2831853f),
                                0.6f + 0.4f * std::cos((hue - 0.667f) * 6.2831853f), 1.f});
    }
    if (!shooting_) {
        searchWait_ -= dt;
        if (searchWait_ > 0.f) return;
        FindTargetsInRange();
        if (validTargets_.empty()) {
            // With nobody in range the spirit stays out and tries again after the interval; no
            // recharge is spent on an empty search.
            searchWait_ = searchInterval_;
            return;
        }
        shooting_ = true;
        nextShot_ = 0;
        shotWait_ = 0.f;
        shotsThisAppearance_ = 0;
    }
    // The wait is zero right after a successful search, so the first shot leaves in that same
    // tick.
    shotWait_ -= dt;
    if (shotWait_ > 0.f) return;
    if (nextShot_ < validTargets_.size()) {
        // Targets are held by handle because they can vanish between the search and their turn. A
        // lost one is not shot at but still uses up its slot and its delay.
        if (Combat::EnemyEntity* target = validTargets_[nextShot_].get()) Shoot(*target);
        ++nextShot_;
        // Set after the last target too, so the spirit stays visible for another 0.2 s before it
        // hides.
        shotWait_ = kElementApplicationDelay;
        return;
    }
    // This is the number found by the search, not the number shot. A full list whose targets
    // vanish before their turn therefore still takes the full recharge.
    const int found = static_cast<int>(validTargets_.size());
    if (found < numberOfTargets_)
        DisableSpirit(spiritCooldown_ - kRefundPerMissingTarget * static_cast<float>(numberOfTargets_ - shotsThisAppearance_));
    else
        DisableSpirit(0.f);
}

void ElementalSpiritComponent::OnDestroy() {
    DropPiece(spirit_);
    lasers_.Drop();
}

void ElementalSpiritComponent::ResetForNewFloor() {
    // Also clears shooting_, so a volley cut off by the floor change is not resumed; the next
    // search empties the old target list first.
    DisableSpirit(0.f);
    searchWait_ = 0.f;
}

std::string ElementalSpiritComponent::GetDescription() {
    // The buffer is a member and keeps its capacity, so repeated calls can reuse it.
    sb_.clear();
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_ElementalSpirit_02", "Table_Blessings"), spiritCooldown_,
                          numberOfTargets_);
    sb_ += '\n';
    sb_ += RunStatisticsLine(Player::PassiveCategory::ElementalSpirit);
    return sb_;
}

}  // namespace Duskreach::Passives
