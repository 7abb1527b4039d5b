#pragma once
// The interact button: shown while the player stands by a town character or porter. It names
// what is near; tapping it, E on the keyboard or the gamepad's west button uses it. One press
// opens one screen: the button waits until a screen has closed before it works again.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/flow/routine.h"
#include "foundation/shared/hud_category.h"
#include "foundation/shared/npc_type.h"

#include <string_view>

namespace Duskreach::Engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::UI {

class IInteractable;

class InteractableUI : public Engine::Component {
public:
    static constexpr const char* kKey = "e";
    static constexpr const char* kPadButton = "buttonWest";

    Engine::Handle<Engine::Text> interactableIcon;
    Engine::Handle<Engine::Button> interactButton;

    void Interact();
    IInteractable* current() const { return interactable_; }
    bool shown() const { return interactable_ != nullptr; }

protected:
    void OnEnable() override;
    void OnStart() override;
    void Tick() override;

private:
    void HandleInteraction(Foundation::NPCType type, IInteractable* interactable);
    void HandleGameEvent(std::string_view name);
    Engine::CanvasGroup* Group();
    void SetNonInteractable();
    void SetButtonEnabled(bool on);
    Engine::Routine ClearSoon();

    Engine::Handle<Engine::CanvasGroup> canvasGroup_;
    IInteractable* interactable_ = nullptr;
    bool buttonEnabled_ = false;
    bool screenOpened_ = false;
};

// The interact button's canvas, at the bottom of the screen.
InteractableUI& BuildInteractableUI(Engine::Object& root);

}  // namespace Duskreach::UI
