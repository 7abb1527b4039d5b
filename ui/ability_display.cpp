/*
 * Keeps one slot's button in step with the player's character through two channels. Events drive
 * what changes at a moment: aiming, toggling, a phase's icon and its timer. Tick reads the rest
 * afresh from the skill manager: cooldown, cost, name, key and recast ring. BindCharacter joins
 * the two by attaching to the character's events once it exists, and it clears iconShown_ so that
 * Tick draws the first icon. A display with isDash set leaves Tick early and ignores the phase
 * events, so its icon comes from the controller's DodgeAbility alone.
 */
#include "ui/ability_display.h"

#include "abilities/ability.h"
#include "combat/character_events.h"
#include "engine/assets/assets.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/tweens.h"
#include "engine/input/input_service.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/settings/player_controls.h"
#include "foundation/resources/sprite_atlas.h"
#include "foundation/resources/sprite_atlas_requests_manager.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"
#include "ui/control_labels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace Duskreach::UI {

namespace {

constexpr float kEmptyAlpha = 0.3f;

using Engine::Color;
using Engine::Shape;

// Each channel is a clamped ramp over six segments of the wheel, then lifted to 0.35..1 so that no
// hue comes out dark. For h = 0 the ramps give 1, 0, 0 and the colour is (1, 0.35, 0.35); for h =
// 1/3 they give 0, 1, 0, hence (0.35, 1, 0.35).
Engine::Color Hue(float h) {
    // A bright colour round the wheel, h in 0..1.
    const float r = std::clamp(std::fabs(h * 6.f - 3.f) - 1.f, 0.f, 1.f);
    const float g = std::clamp(2.f - std::fabs(h * 6.f - 2.f), 0.f, 1.f);
    const float b = std::clamp(2.f - std::fabs(h * 6.f - 4.f), 0.f, 1.f);
    return {0.35f + 0.65f * r, 0.35f + 0.65f * g, 0.35f + 0.65f * b, 1.f};
}

}  // namespace

// Clamped at zero so that a timer that has run slightly past its end reads "0.0" and not a
// negative number; 2.34 reads "2.3".
std::string AbilityDisplay::CooldownLabel(float seconds) { return fmt::format("{:.1f}", std::max(seconds, 0.f)); }

Engine::Sprite AbilityDisplay::IconOf(const Abilities::Ability& ability) {
    const std::string& name = ability.GetIcon();
    // If any step fails, be it no name, no atlas or no such sprite, control falls through to the
    // drawn icon below, so the caller gets a sprite in every case.
    if (!name.empty())
        if (Engine::AssetRef asset = Engine::Assets::Load(Foundation::SpriteAtlasRequestsManager::kUiAtlas).shared())
            if (auto atlas = Foundation::SpriteAtlas::FromAsset(*asset))
                if (const Engine::Sprite* sprite = atlas->GetSprite(name)) return *sprite;
    // No picture of its own: a look of its own, the same for the same name.
    std::uint32_t hash = 2166136261u;
    // An FNV-1a hash, which relies on 32-bit unsigned wraparound. The cast to unsigned char keeps
    // letters beyond ASCII from hashing differently where char is signed. The name "A" gives
    // 3289118412: modulo 6 that is 0, the diamond, and its upper bits modulo 360 give 78, so the
    // hue is 78/360.
    for (const char ch : ability.abilityName) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    static constexpr std::array<Shape, 6> kShapes{Shape::Diamond, Shape::Triangle, Shape::Sector, Shape::Ring, Shape::Box, Shape::Capsule};
    return Engine::Sprite{.name = ability.abilityName.empty() ? std::string("Icon") : ability.abilityName,
                          .shape = kShapes[hash % kShapes.size()],
                          .size = {0.62f, 0.62f},
                          .color = Hue(static_cast<float>((hash >> 8) % 360u) / 360.f),
                          .outlineColor = {0.05f, 0.05f, 0.1f, 0.9f},
                          .outlineWidth = 0.04f,
                          .ringThickness = 0.4f,
                          .sectorDegrees = 250.f};
}

std::string AbilityDisplay::KeyLabel() const {
    const Player::Character* c = Foundation::Utils::Character();
    const Player::PlayerController* controller = c ? c->playerController.get() : nullptr;
    Foundation::PlayerControls* controls = controller ? controller->controls() : nullptr;
    const auto* input = object().world().FindService<Engine::InputService>();
    // Controls exist only once a character with a controller does, so until then the label is
    // empty and Tick simply asks again.
    if (!controls || !input) return {};
    auto& combat = controls->Combat();
    const Engine::InputAction* action = nullptr;
    switch (skill) {
        case Player::SkillAction::A: action = &combat.SkillA; break;
        case Player::SkillAction::B: action = &combat.SkillB; break;
        case Player::SkillAction::C: action = &combat.SkillC; break;
        case Player::SkillAction::D: action = &combat.SkillD; break;
        default: break;
    }
    return action ? ActionLabel(*action, input->lastUsedKind()) : std::string();
}

bool AbilityDisplay::joystickShown() const {
    const Engine::Image* background = joystickBackground.get();
    return background && background->object().activeSelf();
}

void AbilityDisplay::OnEnable() {
    using Foundation::GameStaticEvents;
    Keep(GameStaticEvents::OnStartAbilityTargeting.Subscribe(this, &AbilityDisplay::OnStartAbilityTargeting));
    Keep(GameStaticEvents::OnAbilityReleased.Subscribe([this](Player::SkillAction) { ShowJoystick(false); }));
    Keep(GameStaticEvents::OnAbilityCancelled.Subscribe([this](Player::SkillAction) { ShowJoystick(false); }));
    Keep(GameStaticEvents::OnToggleableAbilityActivated.Subscribe(this, &AbilityDisplay::OnToggleableAbilityActivated));
    // Cleared before binding, since BindCharacter returns early for a character it already holds
    // and would then not subscribe to its events.
    character_ = nullptr;
    BindCharacter();
}

void AbilityDisplay::OnStart() {
    // The parts below are otherwise written only when an event arrives or Tick runs, so they need
    // a neutral state to begin with.
    ShowJoystick(false);
    if (Engine::Object* mark = toggleableEffect.get()) mark->SetActive(false);
    if (Engine::Image* fill = skillPhaseOverlay.get()) fill->SetFillAmount(0.f);
    if (Engine::Text* text = cooldownTimer.get()) text->SetText({});
}

void AbilityDisplay::OnDisable() {
    StopSpin();
    character_ = nullptr;
}

// The HUD may come before the character: the player's hub is taken once it is there.
void AbilityDisplay::BindCharacter() {
    Player::Character* c = Foundation::Utils::Character();
    // Tick calls this on each pass; the comparison keeps it from subscribing again to the same
    // character's events.
    if (!c || c == character_.get()) return;
    character_ = c;
    // Makes Tick draw the icon anew from this character's skill or dodge, in place of the one left
    // by the previous character.
    iconShown_ = false;
    if (Player::CharacterEvents* events = c->characterEvents.get()) {
        Keep(events->OnSkillPhaseChanged.Subscribe(this, &AbilityDisplay::OnSkillPhaseChanged));
        Keep(events->OnSkillPhaseTimerChanged.Subscribe(this, &AbilityDisplay::OnSkillPhaseTimerChanged));
    }
}

void AbilityDisplay::ShowJoystick(bool shown) const {
    // Background and knob switch together, and a part already in the wanted state is left alone,
    // so repeated calls from the release and cancel events cost little.
    for (const auto& part : {joystickBackground, joystickKnob})
        if (Engine::Image* image = part.get(); image && image->object().activeSelf() != shown) image->object().SetActive(shown);
}

void AbilityDisplay::ShowIcon(const Abilities::Ability* ability) const {
    Engine::Image* icon = abilityIcon.get();
    if (!icon) return;
    // Without an ability the sprite is removed and the image made fully transparent as well.
    icon->SetSprite(ability ? std::optional<Engine::Sprite>(IconOf(*ability)) : std::nullopt);
    icon->SetAlpha(ability ? 1.f : 0.f);
}

// Aiming with another slot also hides this joystick, so at most the display of the aiming slot
// shows one.
void AbilityDisplay::OnStartAbilityTargeting(Player::SkillAction slot) { ShowJoystick(slot == skill); }

void AbilityDisplay::OnToggleableAbilityActivated(const std::string&, bool isOn, Player::SkillAction slot) {
    Engine::Object* mark = toggleableEffect.get();
    if (!mark || slot != skill) return;
    // Stopped for both on and off, so a second "on" in a row replaces the running turn instead of
    // adding another.
    StopSpin();
    mark->SetActive(isOn);
    if (!isOn) return;
    // Each turn starts again from upright.
    mark->SetLocalRotationZ(0.f);
    // A full turn at constant speed ends where it began, so the restart at 0 after -360 degrees
    // shows no jump.
    toggleableTween_ = Engine::Tweens::LocalRotateZ(*mark, -360.f, kSpinSeconds,
                                                    {.ease = Engine::Ease::Linear, .loops = -1, .loopType = Engine::LoopType::Restart,
                                                     .owner = toggleableEffect});
}

void AbilityDisplay::StopSpin() {
    toggleableTween_.Kill();
    toggleableTween_.Reset();
}

void AbilityDisplay::OnSkillPhaseChanged(Player::SkillAction slot, const Abilities::Ability* ability) {
    if (slot != skill || isDash) return;
    ShowIcon(ability);
    // A null ability clears the icon and also the flag, which lets the next Tick put back the
    // slot's current ability if the slot has a skill.
    iconShown_ = ability != nullptr;
}

void AbilityDisplay::OnSkillPhaseTimerChanged(Player::SkillAction slot, float fraction) {
    if (slot != skill || isDash) return;
    if (Engine::Image* fill = skillPhaseOverlay.get()) fill->SetFillAmount(std::clamp(fraction, 0.f, 1.f));
}

void AbilityDisplay::Tick() {
    BindCharacter();
    const Player::Character* c = character_.get();
    if (isDash) {
        // The dodge's ability comes with the class.
        const Player::PlayerController* controller = c ? c->playerController.get() : nullptr;
        // Looked up until the ability is there, then left alone until BindCharacter meets another
        // character.
        if (!iconShown_ && controller && controller->DodgeAbility) {
            ShowIcon(controller->DodgeAbility.get());
            iconShown_ = true;
        }
        return;
    }
    const Player::CharacterSkillManager* book = c ? c->skillManager.get() : nullptr;
    // True only with a non-null book, so every use of book below is guarded by it; when false,
    // texts are emptied, the sweep is cleared and the face is dimmed.
    const bool has = book && book->HasSkill(skill);
    // Only the first icon is drawn here; later phases bring their own through OnSkillPhaseChanged.
    if (!iconShown_ && has) {
        ShowIcon(book->GetCurrentAbility(skill));
        iconShown_ = true;
    }
    if (Engine::Image* image = face.get()) image->SetAlpha(has ? 1.f : kEmptyAlpha);
    const float fraction = has ? book->GetCDTimeFraction(skill) : 0.f;
    if (Engine::Image* fill = abilityOverlay.get()) fill->SetFillAmount(std::clamp(fraction, 0.f, 1.f));
    if (Engine::Text* text = cooldownTimer.get())
        text->SetText(has && book->IsSkillOnCooldown(skill) ? CooldownLabel(book->GetCDTimeRemaining(skill)) : std::string());
    if (Engine::Text* text = costText.get()) text->SetText(has ? fmt::format("{}", book->GetCurrentAbilityMpCost(skill)) : std::string());
    if (Engine::Text* text = nameText.get()) {
        const Abilities::Ability* ability = has ? book->GetCurrentAbility(skill) : nullptr;
        text->SetText(ability ? ability->abilityName : std::string());
    }
    if (Engine::Text* text = keyText.get()) text->SetText(KeyLabel());
    // Any phase other than Base counts as an open recast.
    if (Engine::Image* ring = recastRing.get())
        ring->SetAlpha(has && book->GetSkillPhase(skill) != Player::SkillPhaseIndex::Base ? 1.f : 0.f);
}

}  // namespace Duskreach::UI
