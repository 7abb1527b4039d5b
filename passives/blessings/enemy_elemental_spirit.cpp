/*
 * Drives a spirit that goes round its enemy through three timed phases: idle, preparation and
 * cooldown. CopyTick advances the lasers, the orbit and one shared timer, and calls Shoot when
 * preparation ends. Shoot draws the laser, hides the spirit and damages the player if the laser
 * ends close enough; the end of the cooldown shows the spirit again. Arm and Disarm put the cycle
 * back to its start, while the spirit piece itself is kept and reused.
 */
#include "passives/blessings/enemy_elemental_spirit.h"

#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/utils.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

#include <cmath>

namespace Duskreach::Passives {

namespace {
// A darker, redder spirit than the player's, so the two never read alike.
const PieceLook kEnemySpiritLook{.shape = Engine::Shape::Diamond, .size = {0.34f, 0.42f}, .fill = {1.f, 0.45f, 0.35f, 1.f}};
}

// A target beyond range is pulled back along the same line: from the origin toward (10, 0) with
// range 7 the end is (7, 0). The tiny limit keeps coinciding points out of the division.
Engine::Vec3 EnemyElementalSpirit::LaserEnd(Engine::Vec3 from, Engine::Vec3 target, float range) {
    const float d = std::sqrt(DistanceSqr(from, target));
    if (d <= range || d <= 1e-6f) return target;
    return from + (target - from) * (range / d);
}

void EnemyElementalSpirit::Arm(const Engine::Json& json) {
    using Engine::JsonDetail::ReadMember;
    // Back to the defaults before reading, so no value from an earlier Arm carries over.
    tuning = Tuning{};
    ReadMember(json, "elements", tuning.elements);
    ReadMember(json, "elementLaserParam", tuning.elementLaserParam);
    ReadMember(json, "idleStateDuration", tuning.idleStateDuration);
    ReadMember(json, "prepStateDuration", tuning.prepStateDuration);
    ReadMember(json, "cooldown", tuning.cooldown);
    ReadMember(json, "range", tuning.range);
    ReadMember(json, "radius", tuning.radius);
    // Made on the first Arm only; later ones find the handle filled and merely show the spirit
    // again.
    if (!spirit_) {
        Engine::Object& spirit = MakePiece(object().world(), "EnemyElementalSpirit", kEnemySpiritLook);
        spirit.SetParent(&object(), false);
        spirit_ = spirit;
    }
    // Every life of the body starts the cycle afresh.
    phase_ = Phase::Idle;
    timer_ = 0.f;
    orbit_ = 0.f;
    if (Engine::Object* spirit = spirit_.get()) spirit->SetActive(true);
}

void EnemyElementalSpirit::Disarm() {
    if (Engine::Object* spirit = spirit_.get()) spirit->SetActive(false);
    lasers_.Tick(1e3f);
    phase_ = Phase::Idle;
    timer_ = 0.f;
}

void EnemyElementalSpirit::Shoot() {
    Player::Character* player = Foundation::Utils::Character();
    Engine::Object* spirit = spirit_.get();
    // Nothing is shot or hidden in this case, yet CopyTick still moves on to the cooldown.
    if (!player || !spirit) return;
    const Combat::ElementType type =
        tuning.elements.empty() ? Combat::ElementType::Ignis
                                : tuning.elements[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(tuning.elements.size())))];
    const Combat::Element* element = Combat::Utils::GetElement(type);
    const Engine::Vec3 from = spirit->position();
    Combat::EntityStats* playerStats = player->entityStats.get();
    // Aims at the player's aim point, or at the plain position when there are no stats to take it
    // from.
    lastEnd_ = LaserEnd(from, playerStats ? AimPointOf(*playerStats) : player->object().position(), tuning.range);
    lasers_.Show(object().world(), from, lastEnd_, ElementColour(element), 0.12f, 0.3f);
    spirit->SetActive(false);
    // Counts lasers shot, including those that miss or meet an immune player.
    ++shots_;
    Combat::Health* health = player->health.get();
    const Engine::Vec3 p = player->object().position();
    const float dx = p.x - lastEnd_.x, dy = p.y - lastEnd_.y;
    // Only the laser's end strikes, not its length. With range 7 and radius 0.8, a player aimed at
    // by position is hit at 7.5 units, 0.5 past the end, but missed at 8.
    if (!health || health->IsDead() || dx * dx + dy * dy > tuning.radius * tuning.radius || player->DamageImmune()) return;
    health->TakeDamage(Combat::DamageCalculator::CalculateDamage(tuning.elementLaserParam, enemyStats(), playerStats));
}

void EnemyElementalSpirit::CopyTick(float dt) {
    lasers_.Tick(dt);
    timer_ += dt;
    // Orbits twice as fast while it prepares.
    orbit_ += (phase_ == Phase::Prep ? 360.f : 180.f) * dt;
    // A full turn takes 2 s, or 1 s during preparation. The angle keeps advancing through the
    // cooldown, so the hidden spirit reappears further along its path.
    if (orbit_ >= 360.f) orbit_ -= 360.f;
    if (Engine::Object* spirit = spirit_.get()) {
        const float a = orbit_ * 0.017453292f;
        spirit->SetLocalPosition({std::cos(a) * 0.7f, std::sin(a) * 0.5f + 0.9f, 0.f});
    }
    // With the defaults a round lasts 1.6 + 0.8 + 2.5 = 4.9 s plus what each phase overruns its
    // limit, because the timer restarts from zero. At most one phase change happens per tick.
    switch (phase_) {
        case Phase::Idle:
            if (timer_ >= tuning.idleStateDuration) {
                phase_ = Phase::Prep;
                timer_ = 0.f;
            }
            break;
        case Phase::Prep:
            if (timer_ >= tuning.prepStateDuration) {
                Shoot();
                phase_ = Phase::Cooldown;
                timer_ = 0.f;
            }
            break;
        case Phase::Cooldown:
            if (timer_ >= tuning.cooldown) {
                phase_ = Phase::Idle;
                timer_ = 0.f;
                if (Engine::Object* spirit = spirit_.get()) spirit->SetActive(true);
            }
            break;
    }
}

void EnemyElementalSpirit::OnDestroy() {
    DropPiece(spirit_);
    lasers_.Drop();
}

}  // namespace Duskreach::Passives
