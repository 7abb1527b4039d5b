/*
 * Keeps a ring of arrows circling the player and spends it on one enemy after a dodge. The dodge
 * handler only records the enemies in range and starts the descent; Tick then drives the cycle:
 * the ring sinks, SelectAndShoot picks the target, the arrows leave one by one, and a cooldown
 * runs before the ring returns. The phase is held in circling_, descending_, nextShot_ (negative
 * when no volley runs) and onCooldown_, which must change together. Each arrow also has its own
 * state, so it can fly on after the cooldown has begun.
 */
#include "passives/blessings/artemis_descent_component.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "passives/blessing_hit.h"
#include "passives/blessings/artemis_descent_passive.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

#include <cmath>

namespace Duskreach::Passives {

namespace {
// Pale gold arrows with a dark rim.
const PieceLook kArrowLook{.shape = Engine::Shape::Triangle, .size = {0.22f, 0.55f}, .fill = {1.f, 0.86f, 0.35f, 1.f}};
// Applied to the y offset alone, which flattens the circle into an ellipse: a radius of 2 reaches
// 2 sideways but about 1.41 up and down.
constexpr float kIsometric = 0.70710677f;

void StepTowardPoint(Engine::Vec3& from, Engine::Vec3 to, float step) {
    const Engine::Vec3 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Landing exactly on the point when the step covers the distance prevents overshoot and a
    // division by zero length. From the origin to (3, 4, 0) with step 2, the length is 5 and the
    // result (1.2, 1.6, 0).
    from = length <= step ? to : from + d * (step / length);
}
}  // namespace

void ArtemisDescentComponent::InitializeArtemisDescentPassive(const ArtemisDescentPassive& passive) {
    character_ = Foundation::Utils::Character();
    // Runs for every grade taken, but subscribes only once; a second subscription would handle
    // each event twice.
    if (!listening_) {
        listening_ = true;
        arrows_.reserve(16);
        enemiesInRange_.reserve(128);
        sb_.reserve(256);
        Keep(Foundation::GameStaticEvents::OnDungeonBuilt.Subscribe(this, &ArtemisDescentComponent::ResetForNewFloor));
        if (Player::Character* c = character_.get())
            if (Combat::CombatEvents* hub = c->combatEvents.get())
                Keep(hub->OnPerformSkill.Subscribe(this, &ArtemisDescentComponent::Events_OnPerformSkill));
    }
    // Used from the next StartCooldown on; a cooldown already running keeps its remaining time.
    cooldown_ = passive.cooldown;
    rangeSqr_ = passive.range * passive.range;
    AddArrows(passive.arrowsNumber, passive);
    // A new grade restarts the circling, but not in the middle of a volley or a cooldown.
    if (!descending_ && !onCooldown_ && nextShot_ < 0) {
        circling_ = true;
        radius_ = offsetFromCenter;
        for (ArtemisArrow& arrow : arrows_) {
            arrow.state = ArtemisArrow::State::Idle;
            if (Engine::Object* o = arrow.piece.get()) o->SetActive(true);
        }
    }
}

// The count is the total to hold, not the number to add: going from 3 to 5 makes two arrows, and a
// count of 3 or less then makes none.
void ArtemisDescentComponent::AddArrows(int count, const ArtemisDescentPassive& passive) {
    // Arrows already held keep the parameters they were given.
    while (static_cast<int>(arrows_.size()) < count) {
        ArtemisArrow& arrow = arrows_.emplace_back();
        Engine::Object& piece = MakePiece(object().world(), "ArtemisArrow", kArrowLook);
        piece.SetPosition(object().position() + rotationPoint);
        arrow.piece = piece;
        arrow.param = passive.arrowParam;
        arrow.conditions = passive.condiParam;
    }
}

void ArtemisDescentComponent::Events_OnPerformSkill(Player::SkillAction action, Engine::Vec3, int) {
    // A dodge during a descent, volley or cooldown is ignored, not queued.
    if (action != Player::SkillAction::Dodge || onCooldown_ || descending_ || nextShot_ >= 0 || !isActiveAndEnabled()) return;
    Player::Character* character = character_.get();
    if (!character) return;
    enemiesInRange_.clear();
    const Engine::Vec3 at = character->object().position();
    // The lease is a temporary that lives until the loop ends, so its buffer is not handed back
    // during the walk. Handles are stored because enemies can vanish before the ring has sunk.
    for (Combat::EnemyEntity* enemy : AliveEnemies())
        if (!EnemyDead(*enemy) && DistanceSqr(enemy->object().position(), at) <= rangeSqr_) enemiesInRange_.emplace_back(enemy);
    // A dodge with nobody in range costs no cooldown.
    if (enemiesInRange_.empty()) return;
    descendingPoint_ = at + rotationPoint + Engine::Vec3{0.f, descendingY, 0.f};
    descendingPoint_.z = 0.f;
    descending_ = true;
    descendTimer_ = 0.f;
}

void ArtemisDescentComponent::PlaceRing(float dt) {
    if (arrows_.empty()) return;
    const Engine::Vec3 anchor = object().position() + rotationPoint;
    if (descending_) {
        const float speed = descendingY / descendingTime;
        // The speed covers descendingY in descendingTime, and the absolute value keeps the step
        // positive for a negative descendingY too.
        StepTowardPoint(centre_, descendingPoint_, std::abs(speed) * dt);
        radius_ -= offsetFromCenter * 12.f / descendingTime * dt;
    } else {
        centre_ = anchor;
        radius_ = offsetFromCenter;
    }
    // Spacing counts all arrows held, so each keeps its slot by index: four arrows stand 90
    // degrees apart, and arrow 1 is at 90 when the base angle is 0.
    const float step = 360.f / static_cast<float>(arrows_.size());
    for (std::size_t i = 0; i < arrows_.size(); ++i) {
        Engine::Object* o = arrows_[i].piece.get();
        if (!o || arrows_[i].state != ArtemisArrow::State::Idle) continue;
        const float a = (baseAngle_ + step * static_cast<float>(i)) * 0.017453292f;
        o->SetPosition({centre_.x + radius_ * std::cos(a), centre_.y + radius_ * std::sin(a) * kIsometric, 0.f});
        // Point down at the ground while the ring sinks, along the circle otherwise.
        o->SetRotationZ(descending_ ? 180.f : (baseAngle_ + step * static_cast<float>(i)));
    }
    baseAngle_ += rotationSpeed * dt;
    if (baseAngle_ >= 360.f) baseAngle_ = 0.f;
}

void ArtemisDescentComponent::SelectAndShoot() {
    circling_ = false;
    Combat::EnemyEntity* best = nullptr;
    float bestHp = 0.f;
    for (const auto& handle : enemiesInRange_) {
        Combat::EnemyEntity* enemy = handle.get();
        if (!enemy || EnemyDead(*enemy) || !enemy->object().activeInHierarchy() || enemy->MaterializingNow()) continue;
        const float hp = static_cast<float>(enemy->health->GetCurrentHp());
        // The highest current health wins, and the strict comparison leaves ties to the earlier
        // enemy: of 40, 90 and 90 the second is taken.
        if (hp > bestHp) {
            bestHp = hp;
            best = enemy;
        }
    }
    // Everyone in range died, vanished or became unfit during the descent. Unlike a dodge with
    // nobody near, this does cost the cooldown.
    if (!best) {
        StartCooldown();
        return;
    }
    // The whole volley shares this one target; arrows still flying when it dies do not pick
    // another.
    target_ = best;
    nextShot_ = 0;
    shotTimer_ = 0.f;
}

void ArtemisDescentComponent::FlyArrows(float dt) {
    Player::Character* character = character_.get();
    for (ArtemisArrow& arrow : arrows_) {
        if (arrow.state != ArtemisArrow::State::Flying) continue;
        Engine::Object* o = arrow.piece.get();
        Combat::EnemyEntity* enemy = target_.get();
        if (!o) continue;
        // The arrow homes on the enemy's aim point; it keeps its last point if the enemy is gone.
        const Engine::Vec3 aim = enemy ? AimPointOf(*enemy) : o->position();
        FaceToward(*o, aim);
        const float left = StepToward(*o, aim, arrow.speed * dt);
        arrow.speed += arrowAcceleration * dt;
        // Within one unit counts as arrived. A vanished target makes the arrow's own position the
        // aim, so it is spent there without damage.
        if (left > 1.f) continue;
        Foundation::GameStaticEvents::InvokeFeedbackEffectActivatedEvent(Foundation::FeedbackEffectType::Shake01);
        if (enemy && !EnemyDead(*enemy)) {
            Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
            // A fresh copy per hit reads the player's bonus at impact and keeps it from piling up
            // in the arrow's stored parameters.
            Combat::DamageParameters copy = BlessingDamageCopy(arrow.param, stats);
            DealBlessingHit(copy, stats, *enemy, Player::PassiveCategory::ArtemisDescent);
            if (Combat::ActionChainManager* chain = Combat::ActionChainManager::Instance()) chain->ActionChained(1);
            // Checked again because the hit just dealt may have killed the enemy.
            if (arrow.conditions && !EnemyDead(*enemy)) arrow.conditions->ApplyStateConditionEffect(HubOf(*enemy), stats);
        }
        arrow.state = ArtemisArrow::State::Spent;
        o->SetActive(false);
    }
}

// Begins when the last arrow is launched, not when it lands, or at once when no target was found.
void ArtemisDescentComponent::StartCooldown() {
    descending_ = false;
    onCooldown_ = true;
    currentCdTimer_ = cooldown_;
    nextShot_ = -1;
}

void ArtemisDescentComponent::Tick() {
    const float dt = Engine::Time::deltaTime();
    if (circling_) PlaceRing(dt);
    // descending_ stays set through the volley; circling_, cleared by SelectAndShoot, is what
    // stops a second selection.
    if (descending_ && circling_) {
        descendTimer_ += dt;
        if (descendTimer_ >= descendingTime) SelectAndShoot();
    }
    if (nextShot_ >= 0) {
        shotTimer_ -= dt;
        // A long frame launches several arrows to catch up. With an interval of 0.1 and a frame of
        // 0.25, the timer goes from -0.25 to 0.05 and three leave. StartCooldown ends the loop by
        // making nextShot_ negative.
        while (nextShot_ >= 0 && shotTimer_ <= 0.f) {
            ArtemisArrow& arrow = arrows_[static_cast<std::size_t>(nextShot_)];
            arrow.state = ArtemisArrow::State::Flying;
            arrow.speed = arrowSpeed;
            ++launched_;
            shotTimer_ += kShotInterval;
            if (++nextShot_ >= static_cast<int>(arrows_.size())) StartCooldown();
        }
    }
    FlyArrows(dt);
    if (onCooldown_) {
        if (currentCdTimer_ > 0.f) currentCdTimer_ -= dt;
        // Tested after the subtraction, so a cooldown of zero ends in the same Tick.
        if (currentCdTimer_ <= 0.f) {
            onCooldown_ = false;
            circling_ = true;
            radius_ = offsetFromCenter;
            for (ArtemisArrow& arrow : arrows_) {
                arrow.state = ArtemisArrow::State::Idle;
                if (Engine::Object* o = arrow.piece.get()) o->SetActive(true);
            }
        }
    }
}

void ArtemisDescentComponent::OnDestroy() {
    for (ArtemisArrow& arrow : arrows_) DropPiece(arrow.piece);
}

// Cancels whatever phase was running, cooldown included. The old enemy list can stay, since the
// next accepted dodge clears it before use.
void ArtemisDescentComponent::ResetForNewFloor() {
    descending_ = false;
    onCooldown_ = false;
    currentCdTimer_ = 0.f;
    nextShot_ = -1;
    circling_ = true;
    radius_ = offsetFromCenter;
    baseAngle_ = 0.f;
    for (ArtemisArrow& arrow : arrows_) {
        arrow.state = ArtemisArrow::State::Idle;
        if (Engine::Object* o = arrow.piece.get()) o->SetActive(true);
    }
}

std::string ArtemisDescentComponent::GetDescription() {
    sb_.clear();
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_ArtemisDescent_02", "Table_Blessings"), arrowsHeld(), cooldown_);
    sb_ += '\n';
    // The statistics text brings its own leading line break, so together with the one above it
    // leaves an empty line.
    sb_ += RunStatisticsLine(Player::PassiveCategory::ArtemisDescent);
    return sb_;
}

}  // namespace Duskreach::Passives
