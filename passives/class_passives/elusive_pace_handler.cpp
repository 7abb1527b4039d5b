/*
 * Drives the passive from events on the player's character. One setup call finds the character and
 * subscribes, the other supplies the buff bundle, the sight range and the starting values; until
 * the second has run there is no bundle to apply and the range is zero. Game events raise the mark
 * count and the marked damage during play. The marks themselves live on a handler attached to each
 * enemy, so this class keeps no list of them and walks the living enemies again whenever it places
 * or lifts marks.
 */
#include "passives/class_passives/elusive_pace_handler.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/enemy_entity.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/utils.h"
#include "passives/alive_enemies.h"
#include "passives/class_passives/eagle_mark_handler.h"
#include "passives/enemy_copies.h"
#include "player/character.h"

namespace Duskreach::Passives {

void ElusivePaceHandler::InitializePassiveComponent() {
    character_ = object().GetComponentInParent<Player::Character>();
    Player::Character* character = character_.get();
    // The flag is set only once a character is found, so a call without one can be repeated later,
    // while a repeat after success does not subscribe twice.
    if (listening_ || !character) return;
    listening_ = true;
    if (Combat::CombatEvents* hub = character->combatEvents.get()) {
        Keep(hub->OnAutoAttack.Subscribe(this, &ElusivePaceHandler::OnAutoAttack));
        Keep(hub->OnPerformSkill.Subscribe(this, &ElusivePaceHandler::OnPerformSkill));
    }
    if (Player::CharacterEvents* events = character->characterEvents.get())
        Keep(events->OnBuffsEnded.Subscribe(this, &ElusivePaceHandler::UnMarkAllEnemies));
    Keep(Foundation::GameStaticEvents::OnGameEvent.Subscribe(this, &ElusivePaceHandler::OnGameEvent));
}

void ElusivePaceHandler::InitializePassiveAbility(const Combat::BuffParameters* buffs, float eagleSightRange) {
    // Only the pointer is kept, so the bundle must outlive this handler. The count and damage
    // below restart from their base values, dropping upgrades gained before this call.
    buffParameters_ = buffs;
    numberOfMarks_ = 1;
    markedDamage_ = initialMarkedDamage;
    eagleSightRangeSqr_ = eagleSightRange * eagleSightRange;
}

void ElusivePaceHandler::OnAutoAttack(int counter, Engine::Vec3, float, bool) {
    // Counts 3, 6 and 9 pass, 4 and 5 do not.
    if (counter % 3 != 0) return;
    if (buffParameters_) buffParameters_->ActivateEffects(character_.get());
    if (Engine::Object* vfx = windTrailsVfx.get()) vfx->SetActive(true);
}

void ElusivePaceHandler::OnPerformSkill(Player::SkillAction skill, Engine::Vec3, int) {
    if (skill == Player::SkillAction::C && numberOfMarks_ > 0) MarkEnemy();
}

void ElusivePaceHandler::MarkEnemy() {
    const Player::Character* character = character_.get();
    if (!character) return;
    const Engine::Vec3 player = character->object().position();
    const AliveEnemies alive;
    int placed = 0;
    for (Combat::EnemyEntity* enemy : alive) {
        if (placed >= numberOfMarks_) return;
        if (EnemyDead(*enemy)) continue;
        EagleMarkHandler* mark = EnemyCopy<EagleMarkHandler>(enemy->object());
        // An enemy that already carries a mark does not use up the quota, so a second cast reaches
        // further down the list.
        if (!mark || mark->IsMarked()) continue;
        const Engine::Vec3 d = mark->object().position() - player;
        // Both sides are squared, which spares a square root: a range of 10 is stored as 100.
        // Height counts too, and an enemy exactly at the range is still marked.
        if (d.x * d.x + d.y * d.y + d.z * d.z > eagleSightRangeSqr_) continue;
        mark->ActivateMark();
        ++placed;
    }
}

void ElusivePaceHandler::UnMarkAllEnemies(Player::SkillAction) {
    const AliveEnemies alive;
    for (Combat::EnemyEntity* enemy : alive)
        if (EagleMarkHandler* mark = EnemyCopy<EagleMarkHandler>(enemy->object()); mark && mark->IsMarked()) mark->DeactivateMark();
}

void ElusivePaceHandler::OnGameEvent(std::string_view name) {
    if (name == addEagleMark) ++numberOfMarks_;
    // With the default fields one upgrade takes 10 to 15 percent, which GetMarkedDamage returns as
    // 0.15.
    if (name == eagleMarkMod) markedDamage_ += markedDamageIncrease;
}

std::string ElusivePaceHandler::GetDescription() {
    using Foundation::Utils;
    std::string text = Utils::LocalizeString("Modifications", "Table_SkillUpgrades") + "\n\n";
    if (buffParameters_) text += buffParameters_->GetDescription() + "\n";
    text += numberOfMarks_ > 0 ? Engine::Format(Utils::LocalizeString("Ranger_MarksEnemies", "Table_Characters"), numberOfMarks_)
                               : Utils::LocalizeString("Ranger_NoMark", "Table_Characters");
    text += "\n" + Engine::Format("{1}: <color=#4BFF4A>{0:N1}%</color>", markedDamage_, Utils::LocalizeString("Ranger_AdditionalDmgMark", "Table_Characters"));
    return text;
}

}  // namespace Duskreach::Passives
