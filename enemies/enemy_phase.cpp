/*
 * Fills an enemy phase from JSON, running the abilities of each move through EnsureActionPerformed
 * before the move is stored, and passes a preload request on to the moves.
 */
#include "enemies/enemy_phase.h"

#include "abilities/ability_factory.h"
#include "enemies/move_completion_check.h"

namespace Duskreach::Enemies {

void EnemyPhase::PreloadPoolableObjects() const {
    for (const auto& move : moveSet)
        if (move) move->PreloadPoolableObjects();
}

void from_json(const Engine::Json& json, EnemyPhase& phase) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    if (auto it = json.find("moveSet"); it != json.end() && it->is_array())
        for (const Engine::Json& entry : *it) {
            auto move = std::make_shared<Abilities::Move>();
            from_json(entry, *move);
            // Done while the move can still be changed: the move set holds pointers to const, so
            // its abilities cannot be replaced through it afterwards.
            move->ability = EnsureActionPerformed(std::move(move->ability), "a phase's move set");
            move->preparationAbility = EnsureActionPerformed(std::move(move->preparationAbility), "a move's preparation");
            phase.moveSet.push_back(std::move(move));
        }
    ReadMember(json, "unlockPhaseLevel", phase.unlockPhaseLevel);
    ReadMember(json, "hasPhaseBurst", phase.hasPhaseBurst);
    ReadMember(json, "phaseBurstCooldown", phase.phaseBurstCooldown);
    ReadMember(json, "afterBurstCooldownTime", phase.afterBurstCooldownTime);
    ReadMember(json, "hasSwitchPhase", phase.hasSwitchPhase);
    std::string address;
    ReadMember(json, "phaseSwitchAction", address);
    // Unlike the moves, which are written in place, this action is named by address. Without one
    // the pointer keeps its value, null on a new phase.
    if (!address.empty()) phase.phaseSwitchAction = EnsureActionPerformed(Abilities::LoadAbility(address), address);
    ReadMember(json, "hpToTransitionToNextPhase", phase.hpToTransitionToNextPhase);
}

}  // namespace Duskreach::Enemies
