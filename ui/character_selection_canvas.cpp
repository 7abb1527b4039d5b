/*
 * Runs the character selection window, which switches between a view of all cards and a details
 * view of one class. Show and Hide fade the whole window through fade_, while view_ holds the
 * running switch between the two views. A new switch kills the one before it, so two routines do
 * not fight over the same alphas. _requestedCharacterId is the class in question: opening details,
 * stepping with the gamepad and unlock requests set it, and UnlockCharacterWithRozuvov reads it.
 * The routines carry a handle to the canvas and check it after waiting, since the canvas may be
 * gone by then.
 */
#include "ui/character_selection_canvas.h"

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/flow/ease.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "player/character_details_so.h"
#include "ui/character_account.h"
#include "ui/character_details_ui.h"
#include "ui/character_selector_ui.h"

#include <algorithm>

namespace Duskreach::UI {

using Foundation::GameStaticEvents;
using Foundation::Utils;

namespace {
// Fades and slides run on unscaled time, so they still play while game time is slowed or stopped.
constexpr Engine::RoutineOptions kUnscaled{.segment = Engine::RoutineSegment::Unscaled};
}

void CharacterSelectionCanvas::OnCreate() {
    if (Engine::Object* window = screen.get()) _canvasGroup = window->GetComponent<Engine::CanvasGroup>();
}

void CharacterSelectionCanvas::OnEnable() {
    // An unlock changes which cards are open and their order, so all cards are set again.
    Keep(GameStaticEvents::OnCharacterUnlocked.Subscribe([this](const std::string&) { SetCharacterSelectors(); }));
    Keep(GameStaticEvents::OnSeeCharacterDetails.Subscribe(this, &CharacterSelectionCanvas::HandleSeeCharacterDetails));
    // A request only notes the class. Nothing is bought until UnlockCharacterWithRozuvov is
    // called.
    Keep(GameStaticEvents::OnCharacterUnlockRequest.Subscribe([this](const std::string& id) { _requestedCharacterId = id; }));
    SetLayer(detailsCanvasGroup, false, 0.f);
    // The cards wait for the class assets, which may not be loaded yet when the canvas is enabled.
    Engine::Routines::Start(*this, Initialise(this));
}

void CharacterSelectionCanvas::OnDisable() { TakeGamepad(false); }

// The router keeps receivers by address: the screen leaves its stack before it can go.
void CharacterSelectionCanvas::TakeGamepad(bool take) {
    // Keeps adds and removes in pairs: a second Show does not register twice, and OnDisable after
    // Hide does not remove twice.
    if (take == hasGamepad_) return;
    hasGamepad_ = take;
    if (take)
        GameStaticEvents::InvokeControllerCommandAddEvent(this);
    else
        GameStaticEvents::InvokeControllerCommandRemoveEvent(this);
}

void CharacterSelectionCanvas::OnButtonDown(ControllerButton button) {
    if (!detailsOpen()) return;
    if (button == ControllerButton::L1Button) StepDetails(-1);
    if (button == ControllerButton::R1Button) StepDetails(1);
}

std::string CharacterSelectionCanvas::GetButtonText(ControllerButton button) {
    if (button == ControllerButton::L1Button) return Utils::LocalizeString("PreviousClass", "Table_Characters");
    if (button == ControllerButton::R1Button) return Utils::LocalizeString("NextClass", "Table_Characters");
    return {};
}

// The neighbour in the order the cards stand, round the ends.
void CharacterSelectionCanvas::StepDetails(int step) {
    // Goes by the children of the cards' parent, not by characterSelectors, because
    // SetCharacterSelectors moves unlocked cards and the array no longer matches the screen.
    std::vector<CharacterSelectorUI*> cards;
    if (!characterSelectors.empty())
        if (CharacterSelectorUI* first = characterSelectors.front().get(); first && first->object().parent())
            for (Engine::Object* child : first->object().parent()->children())
                if (CharacterSelectorUI* card = child->GetComponent<CharacterSelectorUI>()) cards.push_back(card);
    if (cards.empty()) return;
    const auto at = std::find_if(cards.begin(), cards.end(), [&](CharacterSelectorUI* c) { return c->shownId() == _requestedCharacterId; });
    const int count = static_cast<int>(cards.size());
    // If the requested class is on none of the cards, the step counts from the first one.
    const int index = at == cards.end() ? 0 : static_cast<int>(at - cards.begin());
    // In C++ the remainder of a negative number is negative, hence the added count. With 4 cards,
    // stepping back from 0 gives -1, then 3; stepping on from 3 gives 4, then 0.
    CharacterSelectorUI* next = cards[static_cast<std::size_t>(((index + step) % count + count) % count)];
    std::shared_ptr<const Player::CharacterDetailsSO> details = CharacterAccount::Get().GetClass(next->shownId());
    // Returns before anything is touched, so a class that is not loaded leaves the current one on
    // show.
    if (!details) return;
    // The opening or closing may still be under way. It is stopped here, and the lines below set
    // the state a finished opening would have: full alphas and the card at endPositionX.
    view_.Kill();
    _requestedCharacterId = next->shownId();
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Swap);
    if (CharacterSelectorUI* card = selectedUI.get()) card->SetCharacterSelector(*details);
    if (CharacterDetailsUI* text = characterDetails.get()) text->SetCharacterDetails(details);
    SetLayer(detailsCanvasGroup, true, 1.f);
    if (Engine::CanvasGroup* card = characterSelected.get()) {
        card->alpha = 1.f;
        if (auto* rect = card->object().GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition({endPositionX, rect->anchoredPosition().y});
    }
    if (Engine::CanvasGroup* panel = selectedDetailsCanvas.get()) panel->alpha = 1.f;
}

Engine::Routine CharacterSelectionCanvas::Initialise(Engine::Handle<CharacterSelectionCanvas> self) {
    co_await Engine::WaitUntil([] { return CharacterAccount::Get().AssetsLoaded(); });
    if (self) self->SetCharacterSelectors();
}

// Alpha and active state are set together, so a layer that is switched on at alpha 0 can fade in
// without flashing.
void CharacterSelectionCanvas::SetLayer(const Engine::Handle<Engine::CanvasGroup>& layer, bool active, float alpha) {
    if (Engine::CanvasGroup* group = layer.get()) {
        group->alpha = alpha;
        group->object().SetActive(active);
    }
}

bool CharacterSelectionCanvas::detailsOpen() const {
    const Engine::CanvasGroup* details = detailsCanvasGroup.get();
    return details && details->object().activeSelf();
}

void CharacterSelectionCanvas::Show() {
    // Show may be called before OnCreate has found the group, for instance when the screen was
    // assigned later.
    if (!_canvasGroup) OnCreate();
    Engine::Object* window = screen.get();
    if (!window) return;
    // A closing fade left running would end by switching off the window that is being opened.
    fade_.Kill();
    view_.Kill();
    window->SetActive(true);
    TakeGamepad(true);
    // Every opening starts in the cards view.
    SetLayer(detailsCanvasGroup, false, 0.f);
    SetLayer(selectorCanvasGroup, true, 1.f);
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Open);
    if (_canvasGroup) fade_ = Engine::Routines::Start(*this, Utils::FadeCanvasGroup(_canvasGroup, kFadeSeconds, 1.f, 0.f), kUnscaled);
}

void CharacterSelectionCanvas::Hide() {
    if (!_canvasGroup) OnCreate();
    fade_.Kill();
    view_.Kill();
    // The close action is announced only for an open window, so hiding a closed one stays silent.
    if (const Engine::Object* window = screen.get(); window && window->activeSelf())
        GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Close);
    // The gamepad is given back at once, not after the fade, so the buttons no longer step through
    // classes while the window disappears.
    TakeGamepad(false);
    fade_ = Engine::Routines::Start(*this, FadeOut(this), kUnscaled);
}

Engine::Routine CharacterSelectionCanvas::FadeOut(Engine::Handle<CharacterSelectionCanvas> self) {
    co_await Utils::FadeCanvasGroup(self->_canvasGroup, kFadeSeconds, 0.f);
    if (!self) co_return;
    GameStaticEvents::InvokeHideHUD(self->hudCategory);
    self->SetLayer(self->detailsCanvasGroup, false, 0.f);
    // The window goes inactive only after the fade, or the fade would not be seen.
    if (Engine::Object* window = self->screen.get()) window->SetActive(false);
}

void CharacterSelectionCanvas::SetCharacterSelectors() {
    const CharacterAccount& account = CharacterAccount::Get();
    for (const Engine::Handle<CharacterSelectorUI>& handle : characterSelectors) {
        CharacterSelectorUI* card = handle.get();
        if (!card) continue;
        const bool unlocked = account.IsUnlocked(card->CharacterId());
        card->SetCharacterSelector(unlocked);
        // Moving each unlocked card to the end leaves the locked ones in front and keeps the
        // array's order among the unlocked. With A and C locked, A B C D becomes A C D B after B
        // and A C B D after D.
        if (unlocked) card->object().SetAsLastSibling();
    }
}

void CharacterSelectionCanvas::HandleSeeCharacterDetails(const std::string& characterId, Engine::Vec2 position) {
    view_.Kill();
    view_ = Engine::Routines::Start(*this, OpenDetails(this, characterId, position), kUnscaled);
}

// The id is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
Engine::Routine CharacterSelectionCanvas::OpenDetails(Engine::Handle<CharacterSelectionCanvas> self, std::string characterId,
                                                      Engine::Vec2 start) {
    self->_requestedCharacterId = characterId;
    std::shared_ptr<const Player::CharacterDetailsSO> details = CharacterAccount::Get().GetClass(characterId);
    if (!details) co_return;
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Select);
    co_await Utils::FadeCanvasGroup(self->selectorCanvasGroup, kFadeSeconds, 0.f, 1.f);
    if (!self) co_return;
    self->SetLayer(self->selectorCanvasGroup, false, 0.f);
    self->SetLayer(self->detailsCanvasGroup, true, 0.f);
    // The card and texts are filled while the details layer is still at alpha 0, so the former
    // class is not seen.
    if (CharacterSelectorUI* card = self->selectedUI.get()) card->SetCharacterSelector(*details);
    if (CharacterDetailsUI* text = self->characterDetails.get()) text->SetCharacterDetails(details);
    if (Engine::CanvasGroup* panel = self->selectedDetailsCanvas.get()) panel->alpha = 0.f;
    Engine::CanvasGroup* card = self->characterSelected.get();
    if (card) card->alpha = 0.f;
    co_await Utils::FadeCanvasGroup(self->detailsCanvasGroup, kFadeSeconds, 1.f, 0.f);
    if (!self) co_return;
    // The card slides from where the pressed card stood while it fades in.
    Engine::RectTransform* rect = card ? card->object().GetComponent<Engine::RectTransform>() : nullptr;
    for (float t = 0.f;;) {
        if (!self) co_return;
        // Looked up again each frame, as the card may be destroyed between frames. The rect
        // belongs to the same object and is used only while the card is found.
        card = self->characterSelected.get();
        const float slide = std::min(t / kSlideSeconds, 1.f);
        if (rect && card) {
            // InQuad squares the progress, so the card starts slowly: from x 100 to 500, half the
            // time brings it to 200, a quarter of the way. Only x moves; the height is the card's
            // own.
            const float x = start.x + (self->endPositionX - start.x) * Engine::Evaluate(Engine::Ease::InQuad, slide);
            rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
        }
        if (card) card->alpha = std::min(t / kFadeSeconds, 1.f);
        // Tested after the position is written, so the last pass places the card exactly at
        // endPositionX.
        if (slide >= 1.f) break;
        co_await Engine::NextFrame();
        t += Engine::Time::unscaledDeltaTime();
    }
    co_await Utils::FadeCanvasGroup(self->selectedDetailsCanvas, kFadeSeconds, 1.f, 0.f);
}

void CharacterSelectionCanvas::CloseCharacterDetails() {
    view_.Kill();
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Cancel);
    // Takes the place of an opening that has not finished, which would otherwise go on showing the
    // details.
    view_ = Engine::Routines::Start(*this, BackToCards(this), kUnscaled);
}

Engine::Routine CharacterSelectionCanvas::BackToCards(Engine::Handle<CharacterSelectionCanvas> self) {
    co_await Utils::FadeCanvasGroup(self->detailsCanvasGroup, kFadeSeconds, 0.f);
    if (!self) co_return;
    self->SetLayer(self->detailsCanvasGroup, false, 0.f);
    // The cards come back at alpha 0 once the details are gone, so the two views do not overlap.
    self->SetLayer(self->selectorCanvasGroup, true, 0.f);
    co_await Utils::FadeCanvasGroup(self->selectorCanvasGroup, kFadeSeconds, 1.f, 0.f);
}

void CharacterSelectionCanvas::UnlockCharacterWithRozuvov() {
    CharacterAccount& account = CharacterAccount::Get();
    // A class already unlocked ends here, so a repeated press does not charge for it again.
    if (_requestedCharacterId.empty() || account.IsUnlocked(_requestedCharacterId)) return;
    std::shared_ptr<const Player::CharacterDetailsSO> details = account.GetClass(_requestedCharacterId);
    if (!details) return;
    const int price = details->rozuvovUnlockCost;
    const std::string name = Utils::LocalizeString(details->characterID, "Table_Characters");
    // A negative price would pay the player for the class.
    if (price < 0) {
        Engine::Log::Error("Class {} has a negative unlock price {}; it stays locked", details->characterID, price);
        return;
    }
    // The refusal changes nothing in the account; it plays the action and names the class in the
    // message.
    if (!account.CanAfford(price)) {
        GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Unsufficient);
        GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage,
                                                    Utils::LocalizeString("InsuffRozuvov", "Table_Characters") + "\n" + name);
        return;
    }
    GameStaticEvents::InvokeRequestMessageEvent(Meta::RequestType::GenericMessage,
                                                name + "\n" + Utils::LocalizeString("HasBeenUnlocked", "Table_Characters"));
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Purchase);
    // The price is announced as spent before the class is unlocked. The unlock in turn raises
    // OnCharacterUnlocked, through which this canvas sets its cards again.
    GameStaticEvents::InvokeRozuvovSpentEvent(price);
    if (account.unlock) account.unlock(_requestedCharacterId);
}

}  // namespace Duskreach::UI
