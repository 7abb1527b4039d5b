/*
 * Keeps a stock of swords for the player and spends it in volleys of homing strikes. The attack
 * handler only requests a volley; Tick regrows the stock, launches the requested swords one by one
 * through SpawnSword, redraws the orbs and then moves every sword through appearing, flying and
 * fading in UpdateSwords. Arrive deals the damage, or raises a refund event that comes back to
 * this component as a stored sword. The numbers come from the passive, which has to be applied
 * before any of this has an effect.
 */
#include "passives/blessings/ethereal_swords_component.h"

#include "combat/action_chain_manager.h"
#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/utils.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/text/format.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/reaction_type.h"
#include "foundation/shared/skill_action.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "passives/blessing_hit.h"
#include "passives/blessings/ethereal_swords_passive.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Passives {

namespace {
const PieceLook kSwordLook{.shape = Engine::Shape::Diamond, .size = {0.2f, 0.8f}, .fill = {0.7f, 0.95f, 1.f, 1.f}};
const PieceLook kOrbLook{.shape = Engine::Shape::Circle, .size = {0.2f, 0.2f}, .fill = {0.6f, 0.9f, 1.f, 1.f}};
constexpr float kDegToRad = 0.017453292f;
}  // namespace

void EtherealSwordsComponent::InitialiseEtherealSwordsPassive(const EtherealSwordsPassive& passive) {
    character_ = Foundation::Utils::Character();
    // The component is initialised again for each new grade, so subscriptions are made once; a
    // second one would return two swords for each refund.
    if (!listening_) {
        listening_ = true;
        swords_.reserve(16);
        sb_.reserve(256);
        Keep(Foundation::GameStaticEvents::OnDungeonBuilt.Subscribe(this, &EtherealSwordsComponent::ResetForNewFloor));
        if (Player::Character* c = character_.get()) {
            if (Combat::CombatEvents* hub = c->combatEvents.get())
                Keep(hub->OnAutoAttack.Subscribe(this, &EtherealSwordsComponent::CombatEvents_OnAutoAttack));
            if (Player::CharacterEvents* events = c->characterEvents.get())
                Keep(events->OnEtherealSwordRefunded.Subscribe(this, &EtherealSwordsComponent::OnEtherealSwordRefundedHandler));
        }
    }
    damage_ = passive.damageParameters;
    numberOfSwords_ = std::max(0, passive.numberOfSwords);
    // Kept squared so GetTarget can compare squared distances without a root: a range of 7 becomes
    // 49.
    searchRangeSqr_ = passive.searchRange * passive.searchRange;
    fireRate_ = passive.fireRate;
    spawnRate_ = passive.spawnRate;
    spawnRange_ = passive.spawnRange;
    speed_ = passive.speed;
    acceleration_ = passive.acceleration;
    spawnSwordsNum_ = passive.spawnSwordsNum;
    // One orb per sword the grade can store; the orbit itself is one angle, so a new grade never
    // adds a second turn on top of the first.
    while (static_cast<int>(orbs_.size()) < numberOfSwords_) {
        Engine::Object& orb = MakePiece(object().world(), "EtherealOrb", kOrbLook);
        orb.SetParent(&object(), false);
        orbs_.emplace_back(orb);
    }
    // The stored count survives a change of grade; this redraws it against the new limit.
    StacksVisualUpdate(currentNumberOfSwords_);
}

float EtherealSwordsComponent::GetPassiveDisplayablePercent() const {
    // A full stock has nothing to wait for, and a zero spawnRate_ must not be divided by.
    // Otherwise this is the share of the wait still to run: 1 second into 3 gives about 0.67.
    if (currentNumberOfSwords_ == numberOfSwords_ || spawnRate_ <= 0.f) return 0.f;
    return 1.f - spawnTimer_ / spawnRate_;
}

int EtherealSwordsComponent::swordsInFlight() const {
    return static_cast<int>(std::count_if(swords_.begin(), swords_.end(), [](const Sword& s) {
        // A fading sword has already arrived, so it no longer counts.
        return s.state == Sword::State::Appearing || s.state == Sword::State::Flying;
    }));
}

void EtherealSwordsComponent::StacksVisualUpdate(int stacks) {
    for (std::size_t i = 0; i < orbs_.size(); ++i) {
        Engine::Object* orb = orbs_[i].get();
        if (!orb) continue;
        // The second test matters when a grade stores fewer swords than an earlier one: the orbs
        // already made stay in the list but must remain hidden.
        const bool shown = static_cast<int>(i) < stacks && static_cast<int>(i) < numberOfSwords_;
        if (shown) {
            // The shown orbs share the circle evenly: with three stacks and orbAngle_ at 30, orb 1
            // stands at 120 + 30 = 150 degrees.
            const float a = (360.f / static_cast<float>(stacks) * static_cast<float>(i) + orbAngle_) * kDegToRad;
            orb->SetLocalPosition({std::cos(a) * radius, std::sin(a) * radius * 0.70710677f + 0.5f, 0.f});
        }
        if (orb->activeSelf() != shown) orb->SetActive(shown);
    }
}

void EtherealSwordsComponent::CombatEvents_OnAutoAttack(int, Engine::Vec3, float, bool) {
    if (!isActiveAndEnabled()) return;
    // A new volley needs the wait since the last launch to be over, a sword in stock and no volley
    // still running. Setting the volley timer to zero lets the first sword leave on the next Tick.
    if (fireTimer_ >= fireRate_ && currentNumberOfSwords_ > 0 && volleyLeft_ <= 0) {
        volleyLeft_ = spawnSwordsNum_;
        volleyTimer_ = 0.f;
    }
}

void EtherealSwordsComponent::OnEtherealSwordRefundedHandler() {
    // The clamp drops a refund that arrives when the stock has already regrown to its limit.
    currentNumberOfSwords_ = std::clamp(currentNumberOfSwords_ + 1, 0, numberOfSwords_);
    StacksVisualUpdate(currentNumberOfSwords_);
}

Combat::EnemyEntity* EtherealSwordsComponent::GetTarget(float rangeSqr) const {
    Combat::EnemyEntity* best = nullptr;
    float bestSqr = 0.f;
    const Engine::Vec3 at = object().position();
    for (Combat::EnemyEntity* enemy : AliveEnemies()) {
        // Enemies still materialising are passed over, even when they are the nearest.
        if (EnemyDead(*enemy) || enemy->MaterializingNow()) continue;
        const float d = DistanceSqr(enemy->object().position(), at);
        if (d > rangeSqr) continue;
        // A tie goes to the later enemy of the list.
        if (!best || d <= bestSqr) {
            best = enemy;
            bestSqr = d;
        }
    }
    return best;
}

EtherealSwordsComponent::Sword& EtherealSwordsComponent::FreeSword() {
    // Swords are reused once they have faded. Growing the vector can move its elements, so a
    // reference from here must not be kept past the next call.
    for (Sword& sword : swords_)
        if (sword.state == Sword::State::Free && sword.piece) return sword;
    Sword& sword = swords_.emplace_back();
    sword.piece = MakePiece(object().world(), "EtherealSword", kSwordLook);
    return sword;
}

void EtherealSwordsComponent::SpawnSword() {
    Combat::EnemyEntity* target = GetTarget(searchRangeSqr_);
    // Without a target nothing is spent: the stock and both timers stay as they are, though Tick
    // still takes one sword off the volley.
    if (!target || EnemyDead(*target)) return;
    const Engine::Vec3 t = target->object().position();
    const Engine::Vec3 toPlayer = object().position() - t;
    const float a = std::atan2(toPlayer.y, toPlayer.x) / kDegToRad;
    // The angle points from the target to the player, and the sword appears within half of
    // sectorAngle to either side. For a player directly to the right with a 90 degree sector, the
    // pick lies between -45 and 45 degrees.
    const float pick = Engine::Random::Range(a - sectorAngle * 0.5f, a + sectorAngle * 0.5f) * kDegToRad;
    lastSpawn_ = {t.x + std::cos(pick) * spawnRange_, t.y + std::sin(pick) * spawnRange_, t.z};
    Sword& sword = FreeSword();
    Engine::Object& piece = *sword.piece;
    piece.SetPosition(lastSpawn_);
    // A reused piece still has the alpha its last fade left, so it must be made opaque again.
    if (auto* sr = piece.GetComponent<Engine::SpriteRenderer>()) sr->SetAlpha(1.f);
    piece.SetActive(true);
    FaceToward(piece, AimPointOf(*target));
    // The aim is not set here; UpdateSwords fills it in later in the same Tick, before the sword
    // can fly.
    sword.target = target;
    sword.state = Sword::State::Appearing;
    sword.timer = 0.f;
    sword.speed = speed_;
    // Each launch restarts both waits, so the next volley is timed from the last sword of this one
    // and regrowth starts over.
    fireTimer_ = 0.f;
    spawnTimer_ = 0.f;
    --currentNumberOfSwords_;
}

void EtherealSwordsComponent::Arrive(Sword& sword) {
    Foundation::GameStaticEvents::InvokeFeedbackEffectActivatedEvent(Foundation::FeedbackEffectType::Shake02);
    Combat::EnemyEntity* target = sword.target.get();
    Player::Character* character = character_.get();
    // The target can die or vanish during the flight. The refund goes through the character's
    // event instead of changing the count directly, and OnEtherealSwordRefundedHandler adds the
    // sword back.
    if (!target || EnemyDead(*target)) {
        if (character)
            if (Player::CharacterEvents* events = character->characterEvents.get()) events->InvokeEtherealSwordRefundEvent();
        return;
    }
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    Combat::DamageParameters copy = BlessingDamageCopy(damage_, stats);
    // Only the copy gets the adaptive type; damage_ keeps what the passive supplied for later
    // hits.
    if (stats) copy.damageType = Combat::Utils::AdaptiveDamage(*stats);
    const Combat::DamageResult result = Combat::DamageCalculator::CalculateDamage(copy, stats, target->entityStats.get());
    if (Combat::Health* health = target->health.get()) health->TakeDamage(result);
    if (Combat::ActionChainManager* chain = Combat::ActionChainManager::Instance()) chain->ActionChained(1);
    Foundation::GameStaticEvents::InvokePointsScoredEvent(HitPoints(result.damageAmount));
    Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(target->AsEnemy(), result, Combat::ReactionType::None,
                                                          Player::PassiveCategory::EtherealSwords, Player::SkillAction::None);
}

void EtherealSwordsComponent::UpdateSwords(float dt) {
    for (Sword& sword : swords_) {
        Engine::Object* piece = sword.piece.get();
        if (!piece || sword.state == Sword::State::Free) continue;
        sword.timer += dt;
        Combat::EnemyEntity* target = sword.target.get();
        // The aim follows a target while it exists. After that the last aim stays, so the sword
        // still finishes its flight and reaches Arrive.
        if (target) sword.aim = AimPointOf(*target);
        switch (sword.state) {
            case Sword::State::Appearing:
                if (sword.timer >= kInitialDelay) {
                    sword.state = Sword::State::Flying;
                    sword.timer = 0.f;
                }
                break;
            case Sword::State::Flying: {
                // Within 2 units the sword keeps its heading, so it does not swing round at close
                // range.
                if (DistanceSqr(piece->position(), sword.aim) > 4.f) FaceToward(*piece, sword.aim);
                const float left = StepToward(*piece, sword.aim, sword.speed * dt);
                // Speed grows after the step, so the first step uses the launch speed. Starting at
                // 6 with acceleration 30, it reaches 9 after 0.1 seconds.
                sword.speed += acceleration_ * dt;
                if (left <= 1.f) {
                    // The state changes before Arrive raises its events, so a reset triggered by
                    // one of them would not be overwritten here.
                    sword.state = Sword::State::Fading;
                    sword.timer = 0.f;
                    Arrive(sword);
                }
                break;
            }
            case Sword::State::Fading:
                if (auto* sr = piece->GetComponent<Engine::SpriteRenderer>()) sr->SetAlpha(std::max(0.f, 1.f - sword.timer / kFadeTime));
                if (sword.timer >= kFadeTime) {
                    sword.state = Sword::State::Free;
                    piece->SetActive(false);
                }
                break;
            case Sword::State::Free: break;
        }
    }
}

void EtherealSwordsComponent::Tick() {
    const float dt = Engine::Time::deltaTime();
    if (fireTimer_ < fireRate_) fireTimer_ += dt;
    // The timer also runs while the stock is full; it then just starts over without adding a
    // sword.
    if (spawnTimer_ >= spawnRate_) {
        if (currentNumberOfSwords_ < numberOfSwords_) ++currentNumberOfSwords_;
        spawnTimer_ = 0.f;
    } else {
        spawnTimer_ += dt;
    }
    if (volleyLeft_ > 0) {
        volleyTimer_ -= dt;
        if (volleyTimer_ <= 0.f) {
            // The stock can run out before the volley does, for example with two stored swords and
            // a volley of three; the rest is cancelled.
            if (currentNumberOfSwords_ <= 0) {
                volleyLeft_ = 0;
            } else {
                SpawnSword();
                --volleyLeft_;
                volleyTimer_ = kVolleyInterval;
            }
        }
    }
    orbAngle_ += 360.f / orbTurnSeconds * dt;
    if (orbAngle_ >= 360.f) orbAngle_ -= 360.f;
    // Drawn after regrowth and launches, so the orbs match this frame's final count. UpdateSwords
    // comes last, giving a sword launched above its first aim at once.
    StacksVisualUpdate(currentNumberOfSwords_);
    UpdateSwords(dt);
}

void EtherealSwordsComponent::OnDestroy() {
    for (Sword& sword : swords_) DropPiece(sword.piece);
    for (Engine::ObjectHandle& orb : orbs_) DropPiece(orb);
}

void EtherealSwordsComponent::ResetForNewFloor() {
    // Swords in the air are withdrawn without a hit or a refund; their pieces stay in the list for
    // reuse.
    for (Sword& sword : swords_) {
        sword.state = Sword::State::Free;
        if (Engine::Object* piece = sword.piece.get()) piece->SetActive(false);
    }
    currentNumberOfSwords_ = 0;
    fireTimer_ = 0.f;
    spawnTimer_ = 0.f;
    volleyLeft_ = 0;
    StacksVisualUpdate(0);
}

std::string EtherealSwordsComponent::GetDescription() {
    // The buffer is a member so its storage is kept between calls; the caller gets a copy.
    sb_.clear();
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_EtherealSwords_02", "Table_Blessings"), spawnRate_,
                          numberOfSwords_, fireRate_, spawnSwordsNum_);
    sb_ += '\n';
    sb_ += RunStatisticsLine(Player::PassiveCategory::EtherealSwords);
    return sb_;
}

}  // namespace Duskreach::Passives
