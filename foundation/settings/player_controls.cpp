/*
 * Loads the gameplay action set and wraps each of its four maps in a view, whose constructor finds
 * every action by name and pairs it with an interface method. A name here that the definition
 * lacks ends construction with an exception. The views refer into the set, so it is loaded first.
 */
#include "foundation/settings/player_controls.h"

#include "foundation/settings/input_definition.h"

namespace Duskreach::Foundation {

// MapView is constructed first, so Bind already has its map and callback list when the Move
// reference is set.
PlayerControls::MovementActions::MovementActions(ActionMap& map)
    : MapView(map), Move(Bind("Move", &IMovementActions::OnMove)) {}

// All bindings are made here, before an instance can be registered; Add subscribes only to the
// bindings that exist when it runs.
PlayerControls::CombatActions::CombatActions(ActionMap& map)
    : MapView(map),
      Attack(Bind("Attack", &ICombatActions::OnAttack)),
      Dash(Bind("Dash", &ICombatActions::OnDash)),
      SkillA(Bind("SkillA", &ICombatActions::OnSkillA)),
      SkillB(Bind("SkillB", &ICombatActions::OnSkillB)),
      SkillC(Bind("SkillC", &ICombatActions::OnSkillC)),
      SkillD(Bind("SkillD", &ICombatActions::OnSkillD)),
      Cancel(Bind("Cancel", &ICombatActions::OnCancel)),
      Potion1(Bind("Potion1", &ICombatActions::OnPotion1)),
      Potion2(Bind("Potion2", &ICombatActions::OnPotion2)) {}

PlayerControls::AimActions::AimActions(ActionMap& map)
    : MapView(map), AimDirection(Bind("AimDirection", &IAimActions::OnAimDirection)) {}

PlayerControls::CommandsActions::CommandsActions(ActionMap& map)
    : MapView(map),
      Pause(Bind("Pause", &ICommandsActions::OnPause)),
      Inventory(Bind("Inventory", &ICommandsActions::OnInventory)),
      Map(Bind("Map", &ICommandsActions::OnMap)),
      Statistics(Bind("Statistics", &ICommandsActions::OnStatistics)),
      Quests(Bind("Quests", &ICommandsActions::OnQuests)) {}

PlayerControls::PlayerControls(Engine::InputService& input) : asset_(LoadInputDefinition(kDefinitionFile, input)) {
    movement_ = std::make_unique<MovementActions>(asset_->GetMap("Movement"));
    combat_ = std::make_unique<CombatActions>(asset_->GetMap("Combat"));
    aim_ = std::make_unique<AimActions>(asset_->GetMap("Aim"));
    commands_ = std::make_unique<CommandsActions>(asset_->GetMap("Commands"));
}

PlayerControls::~PlayerControls() { Dispose(); }

// Each view drops its subscriptions to actions of the set, so the set goes last. Resetting an
// empty pointer does nothing, so the destructor may follow an explicit call.
void PlayerControls::Dispose() {
    movement_.reset();
    combat_.reset();
    aim_.reset();
    commands_.reset();
    asset_.reset();
}

}  // namespace Duskreach::Foundation
