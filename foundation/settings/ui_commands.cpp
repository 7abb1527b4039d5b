/*
 * Loads the interface command set and binds its single map the way PlayerControls does: one lookup
 * by name and one interface method per action. An action that the definition lacks makes the
 * constructor throw. The view is built after the set and released before it.
 */
#include "foundation/settings/ui_commands.h"

#include "foundation/settings/input_definition.h"

namespace Duskreach::Foundation {

using I = UICommands::ICommandsActions;

// Name, method and member must agree on each line; a swapped pair would still compile, because the
// methods share one signature.
UICommands::CommandsActions::CommandsActions(Engine::InputActionMap& map)
    : MapView(map),
      LeftStick(Bind("LeftStick", &I::OnLeftStick)),
      RightStick(Bind("RightStick", &I::OnRightStick)),
      AButton(Bind("AButton", &I::OnAButton)),
      BButton(Bind("BButton", &I::OnBButton)),
      XButton(Bind("XButton", &I::OnXButton)),
      YButton(Bind("YButton", &I::OnYButton)),
      Up(Bind("Up", &I::OnUp)),
      Down(Bind("Down", &I::OnDown)),
      Right(Bind("Right", &I::OnRight)),
      Left(Bind("Left", &I::OnLeft)),
      Start(Bind("Start", &I::OnStart)),
      Select(Bind("Select", &I::OnSelect)),
      LT1(Bind("LT1", &I::OnLT1)),
      LT2(Bind("LT2", &I::OnLT2)),
      LT3(Bind("LT3", &I::OnLT3)),
      RT1(Bind("RT1", &I::OnRT1)),
      RT2(Bind("RT2", &I::OnRT2)),
      RT3(Bind("RT3", &I::OnRT3)) {}

UICommands::UICommands(Engine::InputService& input) : asset_(LoadInputDefinition(kDefinitionFile, input)) {
    commands_ = std::make_unique<CommandsActions>(asset_->GetMap("Commands"));
}

UICommands::~UICommands() { Dispose(); }

// The order matters: the view's subscriptions belong to actions that go with the set.
void UICommands::Dispose() {
    commands_.reset();
    asset_.reset();
}

}  // namespace Duskreach::Foundation
