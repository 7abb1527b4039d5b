#pragma once
// An enemy move: one ability with the numbers of the weighted choice between moves. The weight
// is baseWeight + levelScaler x level, plus utilityValue while the move's situation holds; the
// move takes part only for levels from unlockMoveLevel to capMoveLevel. Burst moves
// (phaseBurst) are drawn by the boss's burst choice instead.
//
// Designer data: "ability" and "preparationAbility" name ability assets by address, the rest
// are the fields by name.
#include "abilities/ability.h"
#include "abilities/move_utility_type.h"
#include "combat/element_type.h"
#include "engine/save/json.h"
#include "foundation/shared/reaction_type.h"

#include <memory>
#include <vector>

namespace Duskreach::Abilities {

class Move {
public:
    std::shared_ptr<const Ability> ability;
    float baseWeight = 1.f;
    float levelScaler = 0.f;
    int unlockMoveLevel = 1;
    int capMoveLevel = 100;
    MoveUtilityType moveUtilityType = MoveUtilityType::None;
    float utilityValue = 0.f;
    std::vector<Combat::ElementType> reactantOnSelf;
    std::vector<Combat::ElementType> reactantOnPlayer;
    std::vector<Combat::ReactionType> reactionOnSelf;
    std::vector<Combat::ReactionType> reactionOnPlayer;
    // Above 0: the bonus holds while the player is farther than this; 0 or below: while the
    // player is within its absolute value.
    float distanceToTarget = 0.f;
    bool checkGlobalAlliesInRange = false;
    int minNumberOfAllies = 0;
    bool checkGlobalLowHpAlly = false;
    float lowestHpAllyPercent = 0.f;
    float range = 0.f;
    float hpSelfPercent = 100.f;
    float hpPlayerPercent = 100.f;
    int selfPoisonStacks = 1;
    int playerPoisonStacks = 1;
    int selfDecayStacks = 1;
    int playerDecayStacks = 1;
    int selfBleedStacks = 1;
    int playerBleedStacks = 1;
    bool phaseBurst = false;
    int burstTimes = 0;
    bool needPreparation = false;
    std::shared_ptr<const Ability> preparationAbility;

    // The weight with the utility on or off.
    float Weight(int level, bool utilityHolds) const {
        return utilityValue * (utilityHolds ? 1.f : 0.f) + baseWeight + levelScaler * static_cast<float>(level);
    }
    bool InLevelWindow(int level) const { return level >= unlockMoveLevel && level <= capMoveLevel; }
    // Death, spawn and burst moves never join the ordinary weighted draw.
    bool DrawnInNormalChoice() const {
        return moveUtilityType != MoveUtilityType::OnDeath && moveUtilityType != MoveUtilityType::OnSpawn && !phaseBurst;
    }
    // The PlayerDistance test for a player at that distance.
    bool PlayerDistanceHolds(float distance) const {
        return distanceToTarget > 0.f ? distance > distanceToTarget : distance <= -distanceToTarget;
    }
    // The AlliesInRange test for a count of allies: a negative minimum wants none.
    bool AlliesHold(int allies) const { return minNumberOfAllies < 0 ? allies == 0 : allies >= minNumberOfAllies; }

    void PreloadPoolableObjects() const;
};

void from_json(const Engine::Json& json, Move& move);

}  // namespace Duskreach::Abilities
