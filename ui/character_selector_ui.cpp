/*
 * Draws one class on a card and turns its clicks into static events. Both SetCharacterSelector
 * overloads settle _characterId and end in Draw, which also keeps the name and price for the
 * unlock question, so a card has to be drawn before it can ask. The card does not change the
 * account itself: it only sends the request, and the details card redraws when the unlock event
 * arrives.
 */
#include "ui/character_selector_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/image.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/text/format.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/utils.h"
#include "player/character_details_so.h"
#include "ui/character_account.h"

#include <algorithm>

namespace Duskreach::UI {

using Foundation::GameStaticEvents;
using Foundation::Utils;

namespace {
constexpr float kTraitStep = 0.2f;  // a rating of 5 fills the bar

// A rating of 3 gives 3 x 0.2 = 0.6 of the bar. A bar without an image is skipped.
void Fill(const Engine::Handle<Engine::Image>& bar, std::uint8_t rating) {
    if (Engine::Image* image = bar.get()) image->SetFillAmount(static_cast<float>(rating) * kTraitStep);
}
}  // namespace

void CharacterSelectorUI::OnEnable() {
    Keep(GameStaticEvents::OnCharacterUnlocked.Subscribe(this, &CharacterSelectorUI::HandleCharacterUnlocked));
}

void CharacterSelectorUI::HandleCharacterUnlocked(const std::string& id) {
    // The cards of the list are redrawn by the screen; only the details card redraws itself.
    if (!characterId.empty() || id != _characterId) return;
    // The event already says that the class is unlocked, so true is passed without asking the
    // account.
    if (auto details = CharacterAccount::Get().GetClass(_characterId)) Draw(*details, true);
}

// A fixed characterId wins; without one the card stays with the class it had. If the account finds
// no such class, the old drawing remains.
void CharacterSelectorUI::SetCharacterSelector(bool unlocked) {
    if (!characterId.empty()) _characterId = characterId;
    if (auto details = CharacterAccount::Get().GetClass(_characterId)) Draw(*details, unlocked);
}

// Leaves characterId out of it and asks the account for the lock state, where the other overload
// trusts its caller.
void CharacterSelectorUI::SetCharacterSelector(const Player::CharacterDetailsSO& details) {
    _characterId = details.characterID;
    Draw(details, CharacterAccount::Get().IsUnlocked(_characterId));
}

void CharacterSelectorUI::Draw(const Player::CharacterDetailsSO& details, bool unlocked) {
    shownName_ = Utils::LocalizeString(details.characterID, "Table_Characters");
    if (Engine::Text* name = characterName.get()) name->SetText(shownName_);
    if (Engine::Image* icon = characterIcon.get()) icon->SetSprite(details.characterSprite);
    SetTraitBars(details.characterTraits);
    _rozuvovUnlockCost = details.rozuvovUnlockCost;
    if (Engine::Text* price = rozuvovPrice.get()) {
        price->SetText(Utils::FormatExtendedNumber(_rozuvovUnlockCost));
        // The price goes with the unlock button.
        price->object().SetActive(!unlocked);
    }
    if (Engine::Object* badge = unlockedButton.get()) badge->SetActive(unlocked);
    if (Engine::Button* unlock = unlockWithRozuvovButton.get()) unlock->object().SetActive(!unlocked);
    SetElements(details.classElements);
}

void CharacterSelectorUI::SetTraitBars(const Player::CharacterTraits& traits) {
    Fill(offenseTraitBar, traits.offensive);
    Fill(defenseTraitBar, traits.defensive);
    Fill(sustainabilityTraitBar, traits.sustainability);
    Fill(versatilityTraitBar, traits.versatility);
    Fill(mobilityTraitBar, traits.mobility);
}

void CharacterSelectorUI::SetElements(const std::vector<Combat::ElementType>& elements) {
    // Hides as well as shows, since the details card is reused and must drop the icons of the
    // class before.
    for (const ElementIcon& icon : classElements)
        if (Engine::Object* o = icon.elementIcon.get())
            o->SetActive(std::find(elements.begin(), elements.end(), icon.element) != elements.end());
}

void CharacterSelectorUI::SeeCharacterDetails() {
    Engine::Vec2 at{};
    // The position is relative to the card's row, and stays {0, 0} if there is no RectTransform.
    if (const auto* rect = object().GetComponent<Engine::RectTransform>()) at = rect->anchoredPosition();
    GameStaticEvents::InvokeSeeCharacterDetailsEvent(_characterId, at);
}

void CharacterSelectorUI::UnlockWithRozuvovRequest() {
    const std::string text = Engine::Format("{0} {1}?\n{2}: {3} Rozuvov", Utils::LocalizeString("Unlock", "Table_Characters"),
                                            shownName_, Utils::LocalizeString("Cost", "Table_Characters"),
                                            Utils::FormatExtendedNumber(_rozuvovUnlockCost));
    // The question carries only text; the class it is about follows in the second event.
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::UnlockRequestWithRozuvov, text);
    GameStaticEvents::InvokeCharacterUnlockRequestEvent(_characterId);
}

}  // namespace Duskreach::UI
