/*
 * Plays one volley of arrows for each accepted event from the enemy's hub. The handler stores the
 * damage and count, shows the arrows and the ground mark and starts the clock elapsed_. CopyTick
 * then drives everything: Circle places the waiting arrows, the clock fixes the aim and starts the
 * release, and Fly moves released arrows until they land. When the last has landed the flags are
 * cleared and another event can be accepted. Arrow pieces stay in arrows_ between volleys and are
 * reused.
 */
#include "passives/blessings/enemy_artemis_descent.h"

#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/shared/utils.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Passives {

namespace {
// Blood-red arrows and a red ground mark: an enemy's, never mistaken for the player's gold ring.
const PieceLook kEnemyArrowLook{.shape = Engine::Shape::Triangle, .size = {0.2f, 0.5f}, .fill = {1.f, 0.3f, 0.25f, 1.f}};
const PieceLook kMarkLook{.shape = Engine::Shape::Ring, .size = {3.f, 2.1f}, .fill = {1.f, 0.25f, 0.2f, 0.7f}};
}  // namespace

void EnemyArtemisDescent::Bound(Combat::EnemyEntity& enemy) {
    // An enemy without a hub gets no subscription, so no volley is ever started for it.
    if (Combat::CombatEvents* hub = HubOf(enemy))
        Keep(hub->OnEnemyArtemisDescentActivated.Subscribe(this, &EnemyArtemisDescent::OnEnemyPassiveActivatedHandler));
}

void EnemyArtemisDescent::Arm(const Engine::Json& json) {
    using Engine::JsonDetail::ReadMember;
    // Back to the defaults before reading, so no value from an earlier Arm carries over.
    tuning = Tuning{};
    ReadMember(json, "offsetFromCenter", tuning.offsetFromCenter);
    ReadMember(json, "rotationSpeed", tuning.rotationSpeed);
    ReadMember(json, "descendingTime", tuning.descendingTime);
    ReadMember(json, "descendingY", tuning.descendingY);
    ReadMember(json, "shootTimer", tuning.shootTimer);
    ReadMember(json, "targetAcquireTime", tuning.targetAcquireTime);
    ReadMember(json, "arrowSpeed", tuning.arrowSpeed);
    ReadMember(json, "arrowAcceleration", tuning.arrowAcceleration);
    if (!indicator_) indicator_ = MakePiece(object().world(), "EnemyArrowMark", kMarkLook);
    // Clears whatever an earlier life left behind and hides the mark just made; it stays hidden
    // until an event arrives.
    Disarm();
}

void EnemyArtemisDescent::Disarm() {
    aiming_ = circling_ = descending_ = fixed_ = false;
    // A value of -1 means no arrows are being released; 0 and up is the index of the next one to
    // go.
    nextShot_ = -1;
    // Goes through the whole pool, not just the first arrowNum_ entries.
    for (ArtemisArrow& arrow : arrows_) {
        arrow.state = ArtemisArrow::State::Spent;
        if (Engine::Object* o = arrow.piece.get()) o->SetActive(false);
    }
    if (Engine::Object* mark = indicator_.get()) mark->SetActive(false);
}

void EnemyArtemisDescent::OnEnemyPassiveActivatedHandler(const Combat::DamageParameters& arrowParam, int arrowNum) {
    Player::Character* player = Foundation::Utils::Character();
    // aiming_ stays true until the last arrow has landed, so an event raised during a volley is
    // dropped, not queued.
    if (!Live() || !player || aiming_) return;
    // Cloned because the arrows land in later ticks, long after this call and its reference
    // argument.
    arrowParam_ = arrowParam.Clone();
    // A negative count becomes zero. Such a volley shows only the mark and ends by itself once the
    // aim is fixed and the release has begun.
    arrowNum_ = std::max(0, arrowNum);
    descending_ = false;
    fixed_ = false;
    // The pool grows to the largest volley so far and never shrinks. In a smaller volley the
    // surplus arrows remain spent and hidden.
    while (static_cast<int>(arrows_.size()) < arrowNum_) {
        ArtemisArrow& arrow = arrows_.emplace_back();
        arrow.piece = MakePiece(object().world(), "EnemyArtemisArrow", kEnemyArrowLook);
    }
    targetPosition_ = player->object().position();
    if (Engine::Object* mark = indicator_.get()) {
        mark->SetPosition(targetPosition_);
        mark->SetActive(true);
    }
    for (int i = 0; i < arrowNum_; ++i) {
        arrows_[static_cast<std::size_t>(i)].state = ArtemisArrow::State::Idle;
        if (Engine::Object* o = arrows_[static_cast<std::size_t>(i)].piece.get()) o->SetActive(true);
    }
    aiming_ = true;
    circling_ = true;
    elapsed_ = 0.f;
    radius_ = tuning.offsetFromCenter;
}

void EnemyArtemisDescent::Circle(float dt) {
    const Engine::Vec3 anchor = object().position() + Engine::Vec3{0.f, 1.5f, 0.f};
    if (descending_) {
        // descendingY is the distance covered in descendingTime: -1 over 0.3 s gives about -3.33
        // units per second. The centre now moves on its own and no longer follows the enemy. The
        // lower bound on the time avoids a division by zero.
        centre_.y += tuning.descendingY / std::max(tuning.descendingTime, 1e-3f) * dt;
        radius_ -= tuning.offsetFromCenter * 12.f / std::max(tuning.descendingTime, 1e-3f) * dt;
    } else {
        centre_ = anchor;
        radius_ = tuning.offsetFromCenter;
    }
    const float step = arrowNum_ > 0 ? 360.f / static_cast<float>(arrowNum_) : 0.f;
    for (int i = 0; i < arrowNum_; ++i) {
        ArtemisArrow& arrow = arrows_[static_cast<std::size_t>(i)];
        Engine::Object* o = arrow.piece.get();
        // Released arrows are moved by Fly alone; placing them here as well would pull them back
        // to the ring.
        if (!o || arrow.state != ArtemisArrow::State::Idle) continue;
        // The angle depends on the arrow's index, so the others keep their places when one leaves.
        // Four arrows stand 90 degrees apart.
        const float a = (baseAngle_ + step * static_cast<float>(i)) * 0.017453292f;
        o->SetPosition({centre_.x + radius_ * std::cos(a), centre_.y + radius_ * std::sin(a) * 0.70710677f, 0.f});
    }
    baseAngle_ += tuning.rotationSpeed * dt;
    if (baseAngle_ >= 360.f) baseAngle_ = 0.f;
}

void EnemyArtemisDescent::Fly(ArtemisArrow& arrow, float dt) {
    Engine::Object* o = arrow.piece.get();
    Player::Character* player = Foundation::Utils::Character();
    // Without a player the arrow keeps its flying state, which also keeps the volley from ending.
    if (!o || !player) return;
    // Until the aim is fixed the arrow homes on the player; after that it heads for the marked
    // point, even if it was released earlier.
    const Engine::Vec3 aim = fixed_ ? targetPosition_ : player->object().position();
    FaceToward(*o, aim);
    const float left = StepToward(*o, aim, arrow.speed * dt);
    arrow.speed += tuning.arrowAcceleration * dt;
    // Within one unit of the aim counts as landed. From here on the arrow is spent whether or not
    // it hurts anyone.
    if (left > 1.f) return;
    arrow.state = ArtemisArrow::State::Spent;
    o->SetActive(false);
    const Engine::Vec3 p = player->object().position();
    // Measured from the aim point, not from the arrow. Once the aim is fixed, a player more than
    // 1.5 units from the mark is missed.
    const float dx = p.x - aim.x, dy = p.y - aim.y;
    Combat::Health* health = player->health.get();
    if (!health || health->IsDead() || dx * dx + dy * dy > kStrikeRadius * kStrikeRadius || player->DamageImmune()) return;
    health->TakeDamage(Combat::DamageCalculator::CalculateDamage(arrowParam_, enemyStats(), player->entityStats.get()));
    ++strikes_;
}

void EnemyArtemisDescent::CopyTick(float dt) {
    if (circling_) Circle(dt);
    if (aiming_) {
        elapsed_ += dt;
        Player::Character* player = Foundation::Utils::Character();
        if (elapsed_ < tuning.targetAcquireTime) {
            if (player) targetPosition_ = player->object().position();
            if (Engine::Object* mark = indicator_.get()) mark->SetPosition(targetPosition_);
        } else {
            // Where the arrows land is fixed from now on.
            fixed_ = true;
        }
        // With the defaults the release starts at 0.6 s but the aim is fixed only at 1 s, so the
        // first arrows leave while the mark still follows the player. The descending_ check makes
        // this start happen once per volley.
        if (elapsed_ >= tuning.shootTimer && !descending_) {
            descending_ = true;
            nextShot_ = 0;
            shotTimer_ = 0.f;
        }
    }
    if (nextShot_ >= 0) {
        shotTimer_ -= dt;
        // At most one arrow leaves per tick, the first at once because the timer starts at zero. A
        // long frame does not release several together.
        if (shotTimer_ <= 0.f && nextShot_ < arrowNum_) {
            ArtemisArrow& arrow = arrows_[static_cast<std::size_t>(nextShot_++)];
            arrow.state = ArtemisArrow::State::Flying;
            arrow.speed = tuning.arrowSpeed;
            shotTimer_ = ArtemisDescentComponent::kShotInterval;
        }
        if (nextShot_ >= arrowNum_) nextShot_ = -1;
    }
    bool flying = false;
    for (ArtemisArrow& arrow : arrows_)
        if (arrow.state == ArtemisArrow::State::Flying) {
            Fly(arrow, dt);
            // Checked again after Fly, since the arrow may have landed during this very step.
            flying = flying || arrow.state == ArtemisArrow::State::Flying;
        }
    // All four conditions are needed: a volley that lands before targetAcquireTime still waits for
    // the aim to be fixed, and a gap between two releases must not count as the end.
    if (descending_ && fixed_ && nextShot_ < 0 && !flying) {
        aiming_ = circling_ = descending_ = false;
        if (Engine::Object* mark = indicator_.get()) mark->SetActive(false);
    }
}

void EnemyArtemisDescent::OnDestroy() {
    for (ArtemisArrow& arrow : arrows_) DropPiece(arrow.piece);
    DropPiece(indicator_);
}

}  // namespace Duskreach::Passives
