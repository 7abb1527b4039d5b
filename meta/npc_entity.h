#pragma once
// A town character: standing in its area offers it to the interact button, and using it opens
// its screen (by its screen group) or, for a class character of the guild hall, switches to
// that class.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "foundation/shared/hud_category.h"
#include "foundation/shared/i_interactable.h"
#include "foundation/shared/npc_type.h"

#include <functional>
#include <string>

namespace Duskreach::Engine {
class SpriteRenderer;
}

namespace Duskreach::Meta {

class NPCEntity : public Engine::Component, public UI::IInteractable {
public:
    Foundation::NPCType npcType = Foundation::NPCType::None;
    // The screen group it opens; None for a character that opens nothing.
    UI::HudCategory category = UI::HudCategory::None;
    // For a class character, the class it stands for.
    std::string characterId;
    // Its name over its head and on the interact button.
    std::string displayName;
    Engine::Handle<Engine::SpriteRenderer> figure;
    Engine::Color highlightColor{1.f, 0.95f, 0.6f, 1.f};
    Engine::Color defaultColor = Engine::Color::White();

    // Whether the scene has a screen of a group; a character whose screen is not there says so.
    static inline std::function<bool(UI::HudCategory)> screenExists;

    void Interact() override;
    std::string GetInteractableSprite() const override { return displayName; }
    bool IsNpcCharacter() const { return npcType == Foundation::NPCType::CharacterNPC; }
    const std::string& CharacterId() const { return characterId; }
    bool interacting() const { return isInteracting_; }
    bool highlighted() const { return highlighted_; }

    // The player's ground hitbox came into or left its area.
    void PlayerEntered();
    void PlayerLeft();

protected:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    void SetHighlight(bool on);
    bool isInteracting_ = false;
    bool highlighted_ = false;
};

}  // namespace Duskreach::Meta
