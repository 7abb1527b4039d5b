/*
 * Builds up static charge from the player's steps, dodges and basic attacks and spends it all on a
 * chain of shocks. Charge raises the shared counter until it is full. From then on
 * StaticEvents_OnEnemyDamaged waits for a qualifying hit and hands the struck enemy's position to
 * TriggerThundershock, which picks targets and calls DealDamage on each.
 * InitializeThundershockPassive must run first, as it makes the subscriptions and copies the
 * numbers of the grade. The ring above the player mirrors the full state, so code that changes the
 * counter or the trigger also updates the ring.
 */
#include "passives/blessings/thundershock_component.h"

#include "combat/action_chain_manager.h"
#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "combat/motion_events.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "passives/blessing_hit.h"
#include "passives/blessings/thundershock_passive.h"
#include "passives/enemy_copies.h"
#include "passives/summon_piece.h"
#include "player/character.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Passives {

namespace {
const PieceLook kReadyLook{.shape = Engine::Shape::Ring, .size = {0.5f, 0.5f}, .fill = {1.f, 0.95f, 0.3f, 1.f}};
const Engine::Color kBoltColour{0.75f, 0.85f, 1.f, 1.f};
}  // namespace

bool ThundershockComponent::ActivationAction(Player::SkillAction action, Player::PassiveCategory category) {
    using Player::PassiveCategory;
    // A hit without an action counts only for these four categories. Thundershock is not among
    // them, so its own category does not qualify a shock for another release.
    return action != Player::SkillAction::None || category == PassiveCategory::EtherealSwords ||
           category == PassiveCategory::WraithBlades || category == PassiveCategory::ArtemisDescent ||
           category == PassiveCategory::PactWithTheForest;
}

void ThundershockComponent::InitializeThundershockPassive(const ThundershockPassive& passive) {
    character_ = Foundation::Utils::Character();
    // Runs once per component. A later grade skips this block, because a second set of
    // subscriptions would charge twice per step.
    if (!listening_) {
        listening_ = true;
        targets_.reserve(16);
        sb_.reserve(256);
        Keep(Foundation::GameStaticEvents::OnDungeonBuilt.Subscribe(this, &ThundershockComponent::ResetForNewFloor));
        Engine::Object& ready = MakePiece(object().world(), "ThundershockReady", kReadyLook);
        ready.SetParent(&object(), false);
        ready.SetLocalPosition({0.f, 1.3f, 0.f});
        readyVisual_ = ready;
        // The step, dodge and attack hooks are made only here, so the character must exist by the
        // first call.
        if (Player::Character* c = character_.get()) {
            if (Combat::MotionEvents* motion = c->motionEvents.get()) {
                // The lambdas read the gain from the member at each event, so a new grade's
                // numbers apply without subscribing again.
                Keep(motion->OnMotionStep.Subscribe([this] { Charge(statickStacksPerStep_); }));
                Keep(motion->OnDodge.Subscribe([this](float) { Charge(statickStacksPerDash_); }));
            }
            if (Combat::CombatEvents* hub = c->combatEvents.get())
                Keep(hub->OnAutoAttack.Subscribe([this](int, Engine::Vec3, float, bool) { Charge(statickStacksPerAttack_); }));
        }
        Keep(Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(this, &ThundershockComponent::StaticEvents_OnEnemyDamaged));
    }
    damageParameters_ = passive.damageParameters;
    shockParam_ = passive.shockParam;
    numberOfTargets_ = passive.numberOfTargets;
    effectRange_ = passive.effectRange;
    statickStacksTrigger_ = passive.statickStacksTrigger;
    statickStacksPerStep_ = passive.statickStacksPerStep;
    statickStacksPerAttack_ = passive.statickStacksPerAttack;
    statickStacksPerDash_ = passive.statickStacksPerDash;
    // Stored charge survives a change of grade, so the ring is judged again: 100 charge is full at
    // a trigger of 100 but not at 120.
    if (Engine::Object* ready = readyVisual_.get()) ready->SetActive(full());
}

void ThundershockComponent::Charge(int gain) {
    if (!isActiveAndEnabled() || full()) return;
    // Charge above the trigger is lost: 98 plus 5 at a trigger of 100 gives 100.
    statickStacks_ = std::min(statickStacks_ + gain, statickStacksTrigger_);
    if (full())
        if (Engine::Object* ready = readyVisual_.get()) ready->SetActive(true);
}

void ThundershockComponent::StaticEvents_OnEnemyDamaged(Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result,
                                                        Combat::ReactionType, Player::PassiveCategory category,
                                                        Player::SkillAction action) {
    if (!isActiveAndEnabled() || !full() || !ActivationAction(action, category)) return;
    Combat::EnemyEntity* enemy = StruckEnemy(result);
    // If the struck enemy is already dead, the charge stays for the next qualifying hit.
    if (!enemy || EnemyDead(*enemy)) return;
    TriggerThundershock(enemy->object().position());
}

// Picks targets in one pass over AliveEnemies(), measuring each from the last one taken, then
// shocks them in a second loop. A skipped enemy is not tried again. With a range of 4 the first
// jump reaches 4 and later ones 4 * 0.667 = 2.668: from x = 0, an enemy at 3 is taken, the next at
// 6 is 3 away and skipped, and one after it at 5 is 2 away and taken.
void ThundershockComponent::TriggerThundershock(Engine::Vec3 start) {
    targets_.clear();
    Engine::Vec3 point = start;
    float reach = effectRange_;
    for (Combat::EnemyEntity* enemy : AliveEnemies()) {
        if (static_cast<int>(targets_.size()) >= numberOfTargets_) break;
        if (EnemyDead(*enemy)) continue;
        const Engine::Vec3 at = enemy->object().position();
        if (DistanceSqr(at, point) > reach * reach) continue;
        // Held as handles, since a shock may remove an enemy that is still waiting in the list.
        targets_.emplace_back(enemy);
        point = at;
        reach = effectRange_ * kLaterReach;
    }
    // With nobody in reach the charge is kept and the ring stays lit.
    if (targets_.empty()) return;
    // Emptied before the shocks: a hit they set off in turn finds no charge.
    statickStacks_ = 0;
    if (Engine::Object* ready = readyVisual_.get()) ready->SetActive(false);
    Engine::Vec3 from = start;
    // This walks the member targets_, which a nested release would clear, so the charge has to be
    // gone before the first shock.
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Combat::EnemyEntity* enemy = targets_[i].get();
        if (!enemy) continue;
        const Engine::Vec3 to = AimPointOf(*enemy);
        lines_.Show(object().world(), from, to, kBoltColour, 0.1f, 0.3f);
        // Moved on before the damage, so the next bolt starts at this enemy's aim point even if
        // the shock removes it.
        from = to;
        DealDamage(*enemy);
    }
}

void ThundershockComponent::DealDamage(Combat::EnemyEntity& enemy) {
    // Checked again because an earlier shock in the chain may have killed this enemy since it was
    // picked.
    if (EnemyDead(enemy)) return;
    Foundation::GameStaticEvents::InvokeFeedbackEffectActivatedEvent(Foundation::FeedbackEffectType::Shake01);
    Player::Character* character = character_.get();
    Combat::EntityStats* stats = character ? character->entityStats.get() : nullptr;
    // A fresh copy for each target leaves the grade's base numbers untouched.
    Combat::DamageParameters copy = BlessingDamageCopy(damageParameters_, stats);
    DealBlessingHit(copy, stats, enemy, Player::PassiveCategory::Thundershock);
    shockParam_.ApplyStateConditionEffect(HubOf(enemy), stats);
    if (Combat::ActionChainManager* chain = Combat::ActionChainManager::Instance()) chain->ActionChained(1);
}

void ThundershockComponent::Tick() {
    lines_.Tick(Engine::Time::deltaTime());
    // The ready spark bobs above the player.
    if (Engine::Object* ready = readyVisual_.get(); ready && ready->activeSelf())
        ready->SetLocalRotationZ(ready->localRotationZ() + 180.f * Engine::Time::deltaTime());
}

void ThundershockComponent::OnDestroy() {
    DropPiece(readyVisual_);
    lines_.Drop();
}

void ThundershockComponent::ResetForNewFloor() {
    statickStacks_ = 0;
    if (Engine::Object* ready = readyVisual_.get()) ready->SetActive(false);
}

std::string ThundershockComponent::GetDescription() {
    sb_.clear();
    // The arguments must follow the order of the placeholders in the localized text. The range is
    // shown times 100, so 4 reads as 400.
    sb_ += Engine::Format(Foundation::Utils::LocalizeString("Descr_Thundershock_02", "Table_Blessings"), statickStacksPerStep_,
                          statickStacksPerDash_, statickStacksPerAttack_, statickStacksTrigger_, numberOfTargets_,
                          effectRange_ * 100.f);
    sb_ += '\n';
    sb_ += RunStatisticsLine(Player::PassiveCategory::Thundershock);
    return sb_;
}

}  // namespace Duskreach::Passives
