/*
 * Redraws one skill button from the character's skill manager on each tick. Nothing is cached:
 * character, manager and input device are looked up anew, so a late or replaced character and a
 * change of device show on the next tick. Without a skill in the slot, the texts fed by the skill
 * are emptied and the fills go to zero instead of keeping old values.
 */
#include "ui/skill_button_display.h"

#include "abilities/ability.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "foundation/player_controls.h"
#include "foundation/utils.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "ui/control_labels.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace Duskreach::UI {

namespace {
constexpr float kEmptyAlpha = 0.3f;
}

// A negative remainder is raised to zero: 2.34 gives "2.3" and -0.2 gives "0.0".
std::string SkillButtonDisplay::CooldownLabel(float seconds) { return fmt::format("{:.1f}", std::max(seconds, 0.f)); }

// Walks from character to controller to controls, and any missing link gives an empty label. The
// slot picks the input action, and the device used last picks which of its bindings is named.
std::string SkillButtonDisplay::KeyLabel() const {
    const Player::Character* c = Foundation::Utils::Character();
    const Player::PlayerController* controller = c ? c->playerController.get() : nullptr;
    Foundation::PlayerControls* controls = controller ? controller->controls() : nullptr;
    const auto* input = object().world().FindService<Engine::InputService>();
    if (!controls || !input) return {};
    auto& combat = controls->Combat();
    const Engine::InputAction* action = nullptr;
    switch (slot) {
        case Player::SkillAction::A: action = &combat.SkillA; break;
        case Player::SkillAction::B: action = &combat.SkillB; break;
        case Player::SkillAction::C: action = &combat.SkillC; break;
        case Player::SkillAction::D: action = &combat.SkillD; break;
        default: break;
    }
    return action ? ActionLabel(*action, input->lastUsedKind()) : std::string();
}

void SkillButtonDisplay::Tick() {
    const Player::Character* c = Foundation::Utils::Character();
    const Player::CharacterSkillManager* book = c ? c->skillManager.get() : nullptr;
    // True only with a non-null manager, so testing it first guards the calls on book below.
    const bool has = book && book->HasSkill(slot);
    if (Engine::Image* image = face.get()) image->SetAlpha(has ? 1.f : kEmptyAlpha);
    const float fraction = has ? book->GetCDTimeFraction(slot) : 0.f;
    if (Engine::Image* fill = cooldownFill.get()) fill->SetFillAmount(std::clamp(fraction, 0.f, 1.f));
    if (Engine::Text* text = cooldownText.get())
        text->SetText(has && book->IsSkillOnCooldown(slot) ? CooldownLabel(book->GetCDTimeRemaining(slot)) : std::string());
    if (Engine::Text* text = costText.get())
        text->SetText(has ? fmt::format("{}", book->GetCurrentAbilityMpCost(slot)) : std::string());
    if (Engine::Text* text = nameText.get()) {
        // The current ability can still be null for a slot that has a skill, so it gets its own
        // check.
        const Abilities::Ability* ability = has ? book->GetCurrentAbility(slot) : nullptr;
        text->SetText(ability ? ability->abilityName : std::string());
    }
    if (Engine::Text* text = keyText.get()) text->SetText(KeyLabel());
    // Any phase other than Base counts as an open recast and shows the ring.
    if (Engine::Image* ring = recastRing.get())
        ring->SetAlpha(has && book->GetSkillPhase(slot) != Player::SkillPhaseIndex::Base ? 1.f : 0.f);
}

}  // namespace Duskreach::UI
