/*
 * Fills one choice card, keeps its button locked for a short moment and announces the pick through
 * the character's events. The caller runs InitializeSkillUpgrade first and then one of the two Set
 * methods, which store the slot, the index and the payload that UpgradeSkill later sends. The
 * stored modification pointer decides which event goes out, and SetSkillUpgrade does not clear it,
 * so skipping the reset would let an old modification win. The selection events come back to each
 * subscribed card, and that is how one pick locks the others.
 */
#include "ui/skill_upgrade_display.h"

#include "combat/character_events.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/image.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/text/format.h"
#include "foundation/resources/game_resources.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/utils.h"
#include "player/character.h"
#include "player/skill_modification_so.h"
#include "player/skill_upgrade_so.h"
#include "foundation/resources/resource_lookups.h"

namespace Duskreach::UI {

using Foundation::Utils;
using Player::SkillUpgradeType;

namespace {

void Show(Engine::Text* text, bool on) {
    if (text) text->object().SetActive(on);
}

void Write(Engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// An empty name falls back to the "Upgrade" sprite, so a card without its own icon still shows
// one.
Engine::Sprite Icon(const std::string& name) {
    return Engine::Sprite{.name = name.empty() ? "Upgrade" : name, .shape = Engine::Shape::Diamond, .size = {1.f, 1.f},
                          .color = {1.f, 0.95f, 0.8f, 1.f}};
}

// What an upgrade of the type raises, as the stats table names it; the card's value follows it.
const char* StatKey(SkillUpgradeType type) {
    switch (type) {
        case SkillUpgradeType::BaseDamage: return "BaseDmg";
        case SkillUpgradeType::Cooldown: return "CDRED";
        case SkillUpgradeType::MpCost: return "SKILLCOSTRED";
        case SkillUpgradeType::CriticalChance: return "CRIT";
        case SkillUpgradeType::CriticalDamage: return "CRITDMG";
        case SkillUpgradeType::DamageBonus: return "DMGBONUS";
        case SkillUpgradeType::PhysicalDamageBonus: return "PHYSDMGBN";
        case SkillUpgradeType::MagicDamageBonus: return "MAGDMGBN";
        case SkillUpgradeType::ReactionDamageBonus: return "REACTION_DMG_BONUS";
        case SkillUpgradeType::ReagentDamageBonus: return "REAGENT_DMG_BONUS";
        // Types without a stat line return null, and the caller then shows the card's name
        // instead.
        default: return nullptr;
    }
}

}  // namespace

void SkillUpgradeDisplay::OnCreate() {
    // The group is looked up once and may be null. The window fades the cards that were not chosen
    // through it, and InitializeSkillUpgrade restores its alpha.
    canvasGroup_ = object().GetComponent<Engine::CanvasGroup>();
    if (Engine::Button* button = upgradeButton.get()) button->SetInteractable(false);
}

void SkillUpgradeDisplay::SetCharacter(Player::Character* character) {
    // The early return keeps repeated calls with the same character from subscribing the card
    // twice.
    if (character_.get() == character) return;
    character_ = character;
    Player::CharacterEvents* events = character ? character->characterEvents.get() : nullptr;
    if (!events) return;
    // Each card listens for the choice made on any card of the same character. Both kinds of
    // selection set selected_, after which UpgradeSkill returns at its first check.
    Keep(events->OnSkillUpgradeSelected.Subscribe([this](Player::SkillAction, Player::SkillUpgrade, std::uint8_t) { Selected(); }));
    Keep(events->OnSkillModificationSelected.Subscribe(
        [this](Player::SkillAction, const Player::SkillModificationSO*, std::uint8_t) { Selected(); }));
}

// Hiding a card cancels its countdown and locks it, so it cannot come back already clickable. It
// has to be armed again after it is shown, which both Set methods do.
void SkillUpgradeDisplay::OnDisable() {
    armIn_ = -1.f;
    if (Engine::Button* button = upgradeButton.get()) button->SetInteractable(false);
}

void SkillUpgradeDisplay::Tick() {
    // A negative value means no countdown is running.
    if (armIn_ < 0.f) return;
    // Real time: the window may pause the run.
    armIn_ -= Engine::Time::unscaledDeltaTime();
    if (armIn_ <= 0.f) {
        // Going back to -1 makes the unlock happen once per arming instead of on each later tick.
        armIn_ = -1.f;
        if (Engine::Button* button = upgradeButton.get()) button->SetInteractable(true);
    }
}

// Calling this again restarts the full delay. A click meant for whatever was on screen before the
// card appeared finds the button locked.
void SkillUpgradeDisplay::ArmButton() {
    if (Engine::Button* button = upgradeButton.get()) button->SetInteractable(false);
    armIn_ = kInteractableDelay;
}

// Returns the card to a blank state, undoing the scale and alpha that the window's closing
// animation leaves behind. It does not touch index_ or selected_, which the Set methods overwrite.
void SkillUpgradeDisplay::InitializeSkillUpgrade() {
    skillAction_ = Player::SkillAction::None;
    skillUpgrade_ = {};
    skillModification_ = nullptr;
    object().SetLocalScale({1.f, 1.f, 1.f});
    if (Engine::CanvasGroup* group = canvasGroup_.get()) group->alpha = 1.f;
    if (Engine::Image* icon = upgradeIcon.get()) icon->SetSprite(std::nullopt);
    // The name label is not in this list because both kinds of card use it; the other labels are
    // shown again only by the path that needs them.
    for (Engine::Text* text : {upgradeDescription.get(), upgradeDescriptionText.get(), upgradeValueText.get(), malusDescriptionText.get(),
                               malusValueText.get()})
        Show(text, false);
}

// Used for a direct modification and for an upgrade card that carries one. Only the long
// description is shown, so the value and malus labels stay hidden from the last reset.
void SkillUpgradeDisplay::SetModificationDetails(const Player::SkillModificationSO& m) {
    if (Engine::Image* icon = upgradeIcon.get()) icon->SetSprite(Icon(m.GetModificationIcon()));
    Write(upgradeName.get(), Utils::LocalizeString(m.modificationNameKey, "Table_SkillUpgrades"));
    Show(upgradeDescription.get(), true);
    Write(upgradeDescription.get(), Utils::LocalizeString(m.descriptionKey, "Table_SkillUpgrades") + " " + m.descriptionValue);
}

void SkillUpgradeDisplay::SetSkillUpgrade(Player::SkillAction action, const Player::SkillUpgrade& upgrade, std::uint8_t index) {
    skillAction_ = action;
    // The upgrade is copied, so the list that offered it need not outlive this call; the assets it
    // points to must.
    skillUpgrade_ = upgrade;
    index_ = index;
    selected_ = false;
    const Player::SkillUpgradeSO* card = upgrade.upgradeSO;
    if (card) {
        // The range test relies on the four modification types being adjacent in the enum. A card
        // of such a type without a modification takes the plain branch below.
        if (card->type >= SkillUpgradeType::ModificationUpgrade01 && card->type <= SkillUpgradeType::ModificationUpgrade04 &&
            card->GetModification()) {
            // skillModification_ stays null here, so picking this card still sends the upgrade
            // event and not the modification one.
            SetModificationDetails(*card->GetModification());
        } else {
            Show(upgradeDescriptionText.get(), true);
            Show(upgradeValueText.get(), true);
            const std::string name = Utils::LocalizeString(card->upgradeNameKey, "Table_SkillUpgrades");
            Write(upgradeName.get(), name);
            if (Engine::Image* icon = upgradeIcon.get()) icon->SetSprite(Icon(card->icon));
            // The name says which card it is; the line under it says what it raises.
            const char* stat = StatKey(card->type);
            Write(upgradeDescriptionText.get(), stat ? Utils::LocalizeString(stat, "Table_Stats") : name);
            // Base damage is a flat number and the rest are percentages: 12 reads "+12" for base
            // damage, while 7.5 reads "+7.5%" for cooldown.
            Write(upgradeValueText.get(), card->type == SkillUpgradeType::BaseDamage ? Engine::Format("+{0:N0}", upgrade.upgradeValue)
                                                                                     : Engine::Format("+{0:N1}%", upgrade.upgradeValue));
            if (card->hasMalusEffect && upgrade.malus) {
                Show(malusDescriptionText.get(), true);
                Show(malusValueText.get(), true);
                Write(malusDescriptionText.get(), Utils::LocalizeString(upgrade.malus->upgradeNameKey, "Table_SkillUpgrades"));
                // The malus picks its unit from its own type, so a "+5.0%" card can carry a flat
                // "-20".
                Write(malusValueText.get(), upgrade.malus->malusType == SkillUpgradeType::BaseDamage
                                                ? Engine::Format("-{0:N0}", upgrade.malusValue)
                                                : Engine::Format("-{0:N1}%", upgrade.malusValue));
            }
        }
        if (Engine::Image* background = backgroundImage.get()) background->SetColor(Foundation::GetRarityColor(card->rarity));
    }
    ArmButton();
}

// Keeps only the pointer, so the modification must stay alive until the pick is sent. The
// background takes one fixed colour here, not a rarity colour.
void SkillUpgradeDisplay::SetSkillModification(Player::SkillAction action, const Player::SkillModificationSO* modification,
                                               std::uint8_t index) {
    skillModification_ = modification;
    skillAction_ = action;
    index_ = index;
    selected_ = false;
    if (modification) SetModificationDetails(*modification);
    if (Engine::Image* background = backgroundImage.get()) background->SetColor(modificationColor);
    ArmButton();
}

void SkillUpgradeDisplay::UpgradeSkill() {
    if (selected_) return;
    // Set before the events go out, so a handler that leads back here finds the card already used.
    selected_ = true;
    Player::Character* character = character_.get();
    Player::CharacterEvents* events = character ? character->characterEvents.get() : nullptr;
    if (events) {
        if (skillModification_)
            events->InvokeSkillModificationSelectedEvent(skillAction_, skillModification_, index_);
        else
            events->InvokeSkillUpgradeSelectedEvent(skillAction_, skillUpgrade_, index_);
        // Sent after the selection for both kinds of card. The window's own selection handler only
        // starts a countdown, so skillAction_ still holds the slot at this point.
        events->InvokeSkillPointAssignedEvent(skillAction_);
    }
    if (Foundation::SoundEffectManager* sfx = Foundation::SoundEffectManager::Instance())
        sfx->PlaySoundEffect(&Foundation::GameResources::Instance().skillUpgradeSoundEffect);
    if (Engine::Button* button = upgradeButton.get()) button->SetInteractable(false);
}

}  // namespace Duskreach::UI
