/*
 * Fills a Move from designer JSON and warms the pools of the abilities it names. from_json sends
 * the two ability members through ReadAbility, which turns an address into a loaded ability, and
 * reads the others straight into their fields. PreloadPoolableObjects works on those loaded
 * pointers, so it does nothing useful before the read.
 */
#include "abilities/move.h"

#include "abilities/ability_factory.h"

#include <string>

namespace Duskreach::Abilities {

// Either pointer may be null, from an absent address or a failed load, and is then skipped.
void Move::PreloadPoolableObjects() const {
    if (ability) ability->PreloadPoolableObjects();
    if (preparationAbility) preparationAbility->PreloadPoolableObjects();
}

namespace {
// An ability named by address; a missing one is logged by the loader and left none.
void ReadAbility(const Engine::Json& json, const char* name, std::shared_ptr<const Ability>& field) {
    std::string address;
    Engine::JsonDetail::ReadMember(json, name, address);
    // An empty address leaves the field as it was, while a failed load overwrites it.
    if (!address.empty()) field = LoadAbility(address);
}
}  // namespace

void from_json(const Engine::Json& json, Move& move) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    ReadAbility(json, "ability", move.ability);
    // With baseWeight 2, levelScaler 0.5 and utilityValue 3, Weight at level 4 gives 4, or 7 while
    // the situation holds.
    ReadMember(json, "baseWeight", move.baseWeight);
    ReadMember(json, "levelScaler", move.levelScaler);
    // Both bounds are inclusive: 3 and 5 admit levels 3, 4 and 5.
    ReadMember(json, "unlockMoveLevel", move.unlockMoveLevel);
    ReadMember(json, "capMoveLevel", move.capMoveLevel);
    ReadMember(json, "moveUtilityType", move.moveUtilityType);
    ReadMember(json, "utilityValue", move.utilityValue);
    ReadMember(json, "reactantOnSelf", move.reactantOnSelf);
    ReadMember(json, "reactantOnPlayer", move.reactantOnPlayer);
    ReadMember(json, "reactionOnSelf", move.reactionOnSelf);
    ReadMember(json, "reactionOnPlayer", move.reactionOnPlayer);
    ReadMember(json, "distanceToTarget", move.distanceToTarget);
    ReadMember(json, "checkGlobalAlliesInRange", move.checkGlobalAlliesInRange);
    // For AlliesHold, -1 asks for no allies at all, while 0 accepts whatever count there is.
    ReadMember(json, "minNumberOfAllies", move.minNumberOfAllies);
    ReadMember(json, "checkGlobalLowHpAlly", move.checkGlobalLowHpAlly);
    ReadMember(json, "lowestHpAllyPercent", move.lowestHpAllyPercent);
    ReadMember(json, "range", move.range);
    ReadMember(json, "hpSelfPercent", move.hpSelfPercent);
    ReadMember(json, "hpPlayerPercent", move.hpPlayerPercent);
    ReadMember(json, "selfPoisonStacks", move.selfPoisonStacks);
    ReadMember(json, "playerPoisonStacks", move.playerPoisonStacks);
    ReadMember(json, "selfDecayStacks", move.selfDecayStacks);
    ReadMember(json, "playerDecayStacks", move.playerDecayStacks);
    ReadMember(json, "selfBleedStacks", move.selfBleedStacks);
    ReadMember(json, "playerBleedStacks", move.playerBleedStacks);
    ReadMember(json, "phaseBurst", move.phaseBurst);
    ReadMember(json, "burstTimes", move.burstTimes);
    ReadMember(json, "needPreparation", move.needPreparation);
    ReadAbility(json, "preparationAbility", move.preparationAbility);
}

}  // namespace Duskreach::Abilities
