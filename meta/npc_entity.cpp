/*
 * Turns the player's approach to an NPC into game events. A collider with the ground hitbox tag
 * entering the trigger announces this entity and highlights it, and its leaving withdraws both.
 * Interact chooses by NPC type between selecting a character, doing nothing and asking for a HUD
 * screen.
 */
#include "meta/npc_entity.h"

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/game_static_events.h"
#include "engine/text/localization.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/settings.h"

#include <fmt/format.h>
#include "foundation/shared/ui_action_type.h"

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;
using Foundation::NPCType;

void NPCEntity::OnTriggerEnter(Engine::Collider& other) {
    if (other.CompareTag(Foundation::Settings::groundHitbox)) PlayerEntered();
}

void NPCEntity::OnTriggerExit(Engine::Collider& other) {
    if (other.CompareTag(Foundation::Settings::groundHitbox)) PlayerLeft();
}

void NPCEntity::PlayerEntered() {
    GameStaticEvents::InvokeInteractionEvent(npcType, this);
    SetHighlight(true);
}

void NPCEntity::PlayerLeft() {
    // None with a null entity replaces the announcement made on entering, so listeners must accept
    // null.
    GameStaticEvents::InvokeInteractionEvent(NPCType::None, nullptr);
    SetHighlight(false);
    isInteracting_ = false;
}

void NPCEntity::SetHighlight(bool on) {
    highlighted_ = on;
    if (Engine::SpriteRenderer* f = figure.get()) f->SetColor(on ? highlightColor : defaultColor);
}

void NPCEntity::Interact() {
    isInteracting_ = true;
    switch (npcType) {
        case NPCType::CharacterNPC:
            GameStaticEvents::InvokeCharacterSelectedEvent(characterId);
            GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::CharacterChanged);
            // Returns before the category is looked at, so a character NPC opens no screen even if
            // it has one set.
            return;
        case NPCType::None:
        case NPCType::Porter:
            return;
        default:
            break;
    }
    if (category == UI::HudCategory::None) return;
    // The check is optional: with screenExists unset the screen is requested directly. A screen
    // reported as absent brings a message with the NPC's name instead.
    if (screenExists && !screenExists(category)) {
        GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage,
                                                    fmt::format("{0}: {1}", displayName, Engine::Localization::GetString("UI_Strings", "NothingToShowYet")));
        return;
    }
    GameStaticEvents::InvokeShowHUD(category);
    // Only these three types send the Open action from here; other types with a category just
    // request their screen.
    if (npcType == NPCType::GuildReceptionist || npcType == NPCType::Statistics || npcType == NPCType::Achievements)
        GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Open);
}

}  // namespace Duskreach::Meta
