/*
 * Keeps a brand level per enemy and turns it into target choice and extra sword damage. The asset
 * reads its tuning from JSON and installs a component, which copies the values and subscribes to
 * damage, defeat and skill events. Damage events raise levels in markedEnemies_; a skill cast
 * picks a target by those levels, starts the cooldown and launches a volley routine, which starts
 * one flight routine per sword. The routines run across frames, so they hold the component by
 * handle and test it again after each wait.
 */
#include "set_effects/final_judgement.h"

#include "combat/combat_events.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/utils.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/text/format.h"
#include "enemies/enemy.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "player/character.h"
#include "set_effects/set_effect_hit.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::SetEffects {

namespace {
float Length(Engine::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
}  // namespace

void GearSetFinalJudgement::ExecutePassiveAbility(Engine::Object& user) const {
    auto* component = Install<GearFinalJudgmentComponent>(user, "FinalJudgementGearSet");
    if (!component) return;
    component->InitializeComponent(*this);
    Announce(component, component, Card(kIdentifier, Passives::PassiveType::Timer));
}

std::string GearSetFinalJudgement::GetDescription() const {
    return "\n" + Engine::Format(Foundation::Utils::LocalizeString(descriptionKey, "Table_GearSets"), cooldown, extraDamageBonus, swordCount) + "\n" +
           judgementParameters.GetDescription();
}

std::shared_ptr<const Gear::GearSetAbility> GearSetFinalJudgement::Read(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    auto asset = std::make_shared<GearSetFinalJudgement>();
    asset->ReadCommon(data);
    ReadMember(data, "judgementParameters", asset->judgementParameters);
    ReadMember(data, "cooldown", asset->cooldown);
    ReadMember(data, "extraDamageBonus", asset->extraDamageBonus);
    ReadMember(data, "speed", asset->speed);
    ReadMember(data, "swordCount", asset->swordCount);
    ReadMember(data, "targetRange", asset->targetRange);
    ReadMember(data, "markSymbols", asset->markSymbols);
    ReadMember(data, "travelRange", asset->travelRange);
    ReadMember(data, "angleAperture", asset->angleAperture);
    // Level 0 takes one symbol, so the highest level is markSymbols - 1: 4 symbols give levels 0
    // to 3, and 2 is the least that leaves a level to reach.
    if (asset->markSymbols < 2) throw std::runtime_error("markSymbols needs a cleared look and at least one level");
    return asset;
}

// Outside a run scene it returns before copying or subscribing, so the component stays idle with
// its zeroed values.
void GearFinalJudgmentComponent::InitializeComponent(const GearSetFinalJudgement& asset) {
    if (!Foundation::Utils::InRunScene()) return;
    character_ = Foundation::Utils::Character();
    judgementParameters_ = asset.judgementParameters.Clone();
    // The damage type is settled once, from the player's stats at install; the swords reuse it and
    // do not choose again.
    if (Combat::EntityStats* player = playerStats()) judgementParameters_.damageType = Combat::Utils::AdaptiveDamage(*player);
    cooldown_ = asset.cooldown;
    extraDamageBonus_ = asset.extraDamageBonus;
    speed_ = asset.speed;
    swordCount_ = asset.swordCount;
    range_ = asset.targetRange;
    etherealMarks_ = std::max(2, asset.markSymbols);
    travelRange_ = asset.travelRange;
    angleAperture_ = asset.angleAperture;
    markedEnemies_.reserve(32);
    Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &GearFinalJudgmentComponent::OnEnemyDamaged));
    Keep(Foundation::GameStaticEvents::OnEnemyDefeated.Subscribe(
        [this](Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats>, int) { OnEnemyDefeated(enemy); }));
    if (Player::Character* c = character())
        if (Combat::CombatEvents* events = c->combatEvents.get())
            Keep(events->OnPerformSkill.Subscribe(this, &GearFinalJudgmentComponent::OnPerformSkill));
}

// An enemy without an entry and one whose brand was cleared both read as 0, so callers need not
// tell them apart.
int GearFinalJudgmentComponent::MarkLevel(const Combat::EnemyEntity* enemy) const {
    for (const Mark& m : markedEnemies_)
        if (m.enemy.get() == enemy) return m.level;
    return 0;
}

void GearFinalJudgmentComponent::OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                                                Player::PassiveCategory category, Player::SkillAction) {
    // Sword damage is totalled here from the amount the event reports, so Sword must not count its
    // own strikes as well.
    if (category == Player::PassiveCategory::JudgementSwords) Count(result.damageAmount);
    if (category != Player::PassiveCategory::EtherealSwords) return;
    Combat::EnemyEntity* enemy = EnemyOf(result.target.get());
    if (!enemy) return;
    for (Mark& m : markedEnemies_)
        if (m.enemy.get() == enemy) {
            // With 4 symbols the level climbs 1, 2, 3 and then stays at 3.
            m.level = std::min(m.level + 1, etherealMarks_ - 1);
            return;
        }
    // Entries whose enemy is gone are dropped before a new one is added, so they do not pile up.
    // This has to come after the loop, because erasing would invalidate its iterators.
    std::erase_if(markedEnemies_, [](const Mark& m) { return !m.enemy; });
    markedEnemies_.push_back({enemy, 1});
}

void GearFinalJudgmentComponent::OnEnemyDefeated(Engine::Handle<Enemies::Enemy> enemy) {
    const Combat::EnemyEntity* entity = enemy.get();
    // The entry stays in the list at level 0, and the next branding hit lifts it to 1. The test of
    // entity keeps an empty handle from matching entries whose enemy is gone.
    for (Mark& m : markedEnemies_)
        if (entity && m.enemy.get() == entity) m.level = 0;
}

// The higher level wins and distance only breaks ties: level 2 at distance 5 beats level 0 at
// distance 1, but loses to another level 2 at distance 3.
Combat::EnemyEntity* GearFinalJudgmentComponent::AcquireTarget() const {
    const Engine::Vec3 centre = object().position();
    const Passives::AliveEnemies alive;
    Combat::EnemyEntity* best = nullptr;
    // Starting below 0 lets an unbranded enemy be chosen when nobody in range carries a brand.
    int bestLevel = -1;
    float bestDistance = 0.f;
    for (Combat::EnemyEntity* enemy : alive) {
        if (!Alive(enemy)) continue;
        if (const auto* e = dynamic_cast<const Enemies::Enemy*>(enemy); e && e->Materializing) continue;
        const float distance = Length(enemy->object().position() - centre);
        if (distance > range_) continue;
        const int level = MarkLevel(enemy);
        if (level > bestLevel || (level == bestLevel && distance < bestDistance)) {
            best = enemy;
            bestLevel = level;
            bestDistance = distance;
        }
    }
    return best;
}

void GearFinalJudgmentComponent::OnPerformSkill(Player::SkillAction action, Engine::Vec3, int) {
    const int a = static_cast<int>(action);
    if (a < 0 || a > 2 || onCooldown_) return;
    Combat::EnemyEntity* target = AcquireTarget();
    // Without a target the cast costs nothing: the cooldown starts only once there is an enemy to
    // throw at.
    if (!target) return;
    cooldownRoutine_.Kill();
    cooldownRoutine_ = Engine::Routines::Start(*this, StartCooldown(this));
    // The volley gets the position and not the enemy, so every sword is aimed at the spot where
    // the target stood at the cast.
    Engine::Routines::Start(*this, ConjureSwords(this, target->object().position()));
}

// Each sword starts on the player's side of the target, turned by up to half the aperture either
// way (60 gives -30 to 30 degrees). The player's position is read anew for each sword, while the
// target point stays fixed.
Engine::Routine GearFinalJudgmentComponent::ConjureSwords(Engine::Handle<GearFinalJudgmentComponent> self, Engine::Vec3 target) {
    for (int i = 0; self && i < self->swordCount_; ++i) {
        const Engine::Vec3 away = self->object().position() - target;
        const float angle = std::atan2(away.y, away.x) * 57.29578f +
                            Engine::Random::Range(-self->angleAperture_ * 0.5f, self->angleAperture_ * 0.5f);
        const float rad = angle / 57.29578f;
        // With travelRange_ 4, the player at (0, 0), the target at (5, 0) and no random turn, the
        // angle is 180 degrees: the sword starts at (3, 0) and ends at (9, 0).
        const Engine::Vec3 from{target.x + self->travelRange_ * 0.5f * std::cos(rad), target.y + self->travelRange_ * 0.5f * std::sin(rad), target.z};
        Engine::Vec3 d = target - from;
        const float length = Length(d);
        // If start and target coincide there is no direction to normalise; a zero vector avoids
        // the division and makes the sword end where it starts.
        d = length > 1e-5f ? Engine::Vec3{d.x / length, d.y / length, d.z / length} : Engine::Vec3{};
        Engine::Routines::Start(*self, Sword(self, from, {target.x + d.x * self->travelRange_, target.y + d.y * self->travelRange_, target.z}));
        co_await Engine::WaitSeconds(GearSetFinalJudgement::kSwordGap);
    }
}

// Strikes are tested before each move, so the start and end points count too. The struck list
// belongs to one sword: it hits an enemy once, but the next sword of the volley may hit the same
// enemy again.
Engine::Routine GearFinalJudgmentComponent::Sword(Engine::Handle<GearFinalJudgmentComponent> self, Engine::Vec3 from, Engine::Vec3 to) {
    std::vector<Engine::Handle<Combat::EnemyEntity>> struck;
    Engine::Vec3 at = from;
    for (;;) {
        if (!self) co_return;
        // Fetched again on every pass, so no raw pointer to the stats is kept across a frame.
        Combat::EntityStats* player = self->playerStats();
        ForEnemiesWithin(at, GearSetFinalJudgement::kSwordReach, 64, [&](Combat::EnemyEntity& enemy) {
            if (std::any_of(struck.begin(), struck.end(), [&](const auto& h) { return h.get() == &enemy; }) || !self) return;
            struck.emplace_back(&enemy);
            // The additions below go to a fresh copy for each enemy; on the shared parameters they
            // would add up from strike to strike.
            Combat::DamageParameters param = self->judgementParameters_.Clone();
            if (player) param.multiplier += player->GetCurrentStat(Combat::Stats::PASSIVE_DAMAGE) + player->GetCurrentStat(Combat::Stats::SKILL_DAMAGE);
            // The level is read at the moment of the strike, so a brand gained while the sword
            // flies counts. With a bonus of 10, level 3 adds 30.
            param.instanceDamageBonus += self->extraDamageBonus_ * static_cast<float>(self->MarkLevel(&enemy));
            self->look.Play(enemy.object().position());
            Strike(param, player, enemy, Player::PassiveCategory::JudgementSwords);
        });
        const Engine::Vec3 left = to - at;
        const float distance = Length(left);
        if (distance <= 1e-4f || !self) co_return;
        co_await Engine::NextFrame();
        if (!self) co_return;
        // Capping the step at the remaining distance lands the sword exactly on its end point,
        // where one last strike pass runs before the routine ends.
        const float step = std::min(distance, self->speed_ * Engine::Time::deltaTime());
        at = {at.x + left.x / distance * step, at.y + left.y / distance * step, at.z + left.z / distance * step};
    }
}

Engine::Routine GearFinalJudgmentComponent::StartCooldown(Engine::Handle<GearFinalJudgmentComponent> self) {
    self->onCooldown_ = true;
    self->currentCdTimer_ = self->cooldown_;
    while (self && self->currentCdTimer_ > 0.f) {
        co_await Engine::NextFrame();
        if (self) self->currentCdTimer_ -= Engine::Time::deltaTime();
    }
    if (!self) co_return;
    // The last frame usually takes the timer below zero, for example 0.010 - 0.016, so it is reset
    // before the display reads it.
    self->currentCdTimer_ = 0.f;
    self->onCooldown_ = false;
}

std::string GearFinalJudgmentComponent::GetDescription() {
    // Uses the values copied at install; the argument order has to fit the placeholders of the
    // localised text.
    sb_ = Engine::Format(Foundation::Utils::LocalizeString("GS_FinalJudgement_01", "Table_GearSets"), cooldown_, extraDamageBonus_, swordCount_);
    sb_ += '\n';
    sb_ += TotalLines();
    return sb_;
}

}  // namespace Duskreach::SetEffects
