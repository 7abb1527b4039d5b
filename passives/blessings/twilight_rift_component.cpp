/*
 * Gives melee basic attacks a short blink and sends waves out from enemies struck by basic
 * attacks. The event handlers only start things: OnAutoAttack records a blink's ends and duration,
 * and OnEnemyDamaged launches a first wave through SpawnWaves and leaves the rest of the fan in
 * fans_. Tick carries them on, launching the waiting waves, moving the player and running down the
 * cooldown. InitializeTwilightRift must come first, since it subscribes the handlers and copies
 * the grade's numbers.
 */
#include "passives/blessings/twilight_rift_component.h"

#include "combat/character_events.h"
#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/text/format.h"
#include "foundation/shared/face_direction.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/blessing_hit.h"
#include "passives/blessings/twilight_rift_passive.h"
#include "passives/enemy_copies.h"
#include "passives/summon_piece.h"
#include "player/character.h"
#include "player/player_controller.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Passives {

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void TwilightRiftComponent::InitializeTwilightRift(const TwilightRiftPassive& passive) {
    // The subscriptions are made once; a later call only replaces the numbers below and leaves a
    // running cooldown or blink as it is.
    if (!initialized_) {
        initialized_ = true;
        character_ = object().GetComponentInParent<Player::Character>();
        fans_.reserve(8);
        angles_.reserve(16);
        sb_.reserve(256);
        Keep(Foundation::GameStaticEvents::OnDungeonBuilt.Subscribe(this, &TwilightRiftComponent::ResetForNewFloor));
        currentCdTimer_ = 0.f;
        onCooldown_ = false;
        if (Player::Character* c = character_.get())
            if (Combat::CombatEvents* hub = c->combatEvents.get()) Keep(hub->OnAutoAttack.Subscribe(this, &TwilightRiftComponent::OnAutoAttack));
        Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &TwilightRiftComponent::OnEnemyDamaged));
    }
    waveParam_ = passive.damageParameters;
    size_ = passive.size;
    instances_ = passive.instances;
    cooldown_ = passive.waveCooldown;
    waveSpeed_ = passive.waveSpeed;
    waveDistance_ = passive.waveDistance;
    angle_ = passive.angle;
    blinkRange_ = passive.blinkRange;
    blinkDistance_ = passive.blinkDistance;
    blinkSpeed_ = passive.blinkSpeed;
}

Engine::Vec3 TwilightRiftComponent::BlinkDestination(Engine::Vec3 from, Engine::Vec3 d) const {
    // The cast covers just the blink's own length, so an obstacle beyond blinkDistance_ does not
    // shorten it.
    auto& physics = object().world().GetService<Engine::Physics>();
    if (const Engine::RaycastHit hit = physics.Raycast(from.xy(), d.xy(), blinkDistance_, layers))
        return {hit.point.x - 0.5f * d.x, hit.point.y - 0.5f * d.y, -0.5f * d.z};
    return from + d * blinkDistance_;
}

void TwilightRiftComponent::OnAutoAttack(int, Engine::Vec3, float, bool ranged) {
    Player::Character* character = character_.get();
    if (!isActiveAndEnabled() || ranged || !character) return;
    // An attack made during a dodge starts no blink, so the two do not both move the player.
    if (Player::PlayerController* controls = character->playerController.get(); controls && controls->Dodging()) return;
    Combat::CombatEntity* combat = character->combatEntity.get();
    Combat::Health* target = combat ? combat->FindClosestTarget(blinkRange_) : nullptr;
    if (!target) return;
    const Engine::Vec3 from = character->object().position();
    Engine::Vec3 d = target->object().position() - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Dividing by a length near zero would blow up the direction when player and target share a
    // position.
    d = length < 1e-5f ? Engine::Vec3{} : d * (1.f / length);
    // Starts from the current position, so an attack during a blink replaces it from wherever the
    // player has got to.
    blinkFrom_ = from;
    blinkTo_ = BlinkDestination(from, d);
    // Measured to the real end point, so a blink cut short by an obstacle takes less time. A full
    // 1.2 at speed 16 lasts 0.075 s.
    const float way = std::sqrt(DistanceSqr(blinkTo_, blinkFrom_));
    blinkDuration_ = blinkSpeed_ > 0.f ? way / blinkSpeed_ : 0.f;
    // Kept above zero even for a blink without length or speed, because Tick handles a blink only
    // while time is left.
    blinkTime_ = std::max(blinkDuration_, 1e-4f);
    if (Player::CharacterEvents* events = character->characterEvents.get())
        events->InvokeChangeFaceDirectionEvent(Foundation::FaceDirection::S, d.xy());
}

void TwilightRiftComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                           Player::PassiveCategory, Player::SkillAction action) {
    if (!isActiveAndEnabled()) return;
    // Waves are started by basic attacks alone, so hits from skills and hits with no action are
    // ignored.
    if (action != Player::SkillAction::NormalAttack && action != Player::SkillAction::LastComboAttack) return;
    Combat::EnemyEntity* enemy = StruckEnemy(result);
    if (!enemy) return;
    const Engine::Vec3 from = AimPointOf(*enemy);
    // A kill neither checks nor starts the cooldown, so a single wave may still follow at once
    // from the next hit.
    if (EnemyDead(*enemy)) {
        SpawnWaves(from, enemy->object().position(), instances_);
    } else if (!onCooldown_) {
        SpawnWaves(from, enemy->object().position(), 1);
        onCooldown_ = true;
        currentCdTimer_ = cooldown_;
    }
}

void TwilightRiftComponent::SpawnWaves(Engine::Vec3 from, Engine::Vec3 enemyPosition, int n) {
    Player::Character* character = character_.get();
    if (!character || n <= 0) return;
    const Engine::Vec3 away = enemyPosition - character->object().position();
    angles_.clear();
    // Angles are kept in degrees, and the start point is stored by value so that later waves leave
    // from the same spot even if the enemy is gone. An enemy straight above the player gives a
    // main angle of 90.
    Fan fan{.from = from, .mainAngle = std::atan2(away.y, away.x) / kDegToRad, .n = n, .next = 0};
    // The first wave leaves now, the others one per frame.
    LaunchWave(fan, fan.next++);
    // A fan of one is finished by now and is not queued.
    if (fan.next < fan.n) fans_.push_back(fan);
}

void TwilightRiftComponent::LaunchWave(const Fan& fan, int i) {
    Player::Character* character = character_.get();
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    // FanStep spreads the waves around the main angle: with 3 waves, 25 degrees apart, around 90,
    // they leave at 65, 90 and 115. An even count leans to one side, as 4 waves give steps -2, -1,
    // 0 and 1.
    const float a = fan.mainAngle + angle_ * static_cast<float>(FanStep(i, fan.n));
    angles_.push_back(a);
    TwilightWaves::Launch launch{.from = fan.from,
                                 .direction = {std::cos(a * kDegToRad), std::sin(a * kDegToRad), 0.f},
                                 .distance = waveDistance_,
                                 .speed = waveSpeed_,
                                 .size = size_,
                                 .damage = BlessingDamageCopy(waveParam_, stats),
                                 .owner = stats,
                                 .playerOwned = true};
    waves_.Start(object().world(), launch);
    ++launched_;
}

void TwilightRiftComponent::Tick() {
    const float dt = Engine::Time::deltaTime();
    // The index moves on only when the fan stays, since erasing shifts the next fan into this
    // slot. A fan of 3 sends its last two waves on the next two frames.
    for (std::size_t f = 0; f < fans_.size();) {
        Fan& fan = fans_[f];
        LaunchWave(fan, fan.next++);
        if (fan.next >= fan.n)
            fans_.erase(fans_.begin() + static_cast<std::ptrdiff_t>(f));
        else
            ++f;
    }
    waves_.Tick(dt);
    if (blinkTime_ > 0.f) {
        blinkTime_ -= dt;
        // Goes from 0 to 1 over the blink. On the last frame the time left is zero or less, and
        // the clamp puts the player exactly on blinkTo_.
        const float u = blinkDuration_ > 0.f ? std::clamp(1.f - blinkTime_ / blinkDuration_, 0.f, 1.f) : 1.f;
        // Squaring u makes the blink start slowly and end fast: halfway through its time it has
        // covered a quarter of the way.
        if (Player::Character* character = character_.get())
            character->object().SetPosition(blinkFrom_ + (blinkTo_ - blinkFrom_) * (u * u));
    }
    if (onCooldown_) {
        currentCdTimer_ -= dt;
        if (currentCdTimer_ <= 0.f) {
            currentCdTimer_ = 0.f;
            onCooldown_ = false;
        }
    }
}

void TwilightRiftComponent::OnDestroy() { waves_.Drop(); }

void TwilightRiftComponent::ResetForNewFloor() {
    // Dropped first, so no waiting wave of the old floor is launched on the new one.
    fans_.clear();
    waves_.Tick(1e3f);
    onCooldown_ = false;
    currentCdTimer_ = 0.f;
    // Ends a running blink where it is; otherwise Tick would go on pulling the player toward a
    // point on the old floor.
    blinkTime_ = 0.f;
}

std::string TwilightRiftComponent::GetDescription() {
    sb_.clear();
    // Shows the component's current numbers, with distances times 100: a blink of 1.2 reads as
    // 120.
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_TwilightRift_01", "Table_Blessings"), waveDistance_ * 100.f,
                          cooldown_, instances_, blinkDistance_ * 100.f);
    sb_ += '\n';
    sb_ += RunStatisticsLine(Player::PassiveCategory::TwilightRift);
    return sb_;
}

}  // namespace Duskreach::Passives
