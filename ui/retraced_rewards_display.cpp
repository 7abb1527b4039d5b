/*
 * Deals rewards into offer cards, lets the player move them to staging cards and back, and grants
 * the staged ones on confirmation. A clicked card hides itself and raises the retrace-selected
 * event; the window's OnSelected answers by showing the matching card in the opposite row. An
 * offer card keeps its reward while hidden, which is how the window finds it again, whereas a
 * staging card drops its own. Show must run first to clear and fill the rows, and ConfirmSelection
 * ends in Finish, which destroys the window.
 */
#include "ui/retraced_rewards_display.h"

#include "dungeon/reward_retrace.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "passives/passive_ability.h"
#include "passives/player_passives_manager.h"

#include <algorithm>
#include <fmt/format.h>

namespace Duskreach::UI {

using Foundation::GameStaticEvents;

// ---- one card -------------------------------------------------------------------------------------

void RetracedReward::SetReward(const Dungeon::RewardRef& reward) {
    // A null reward, or one without a passive, gives an empty text, but the card is still shown.
    // With onlyGradeText the name's line stays blank and the grade sits on the second line.
    reward_ = reward;
    const auto* passive = reward ? reward->passiveAbility.get() : nullptr;
    if (Engine::Text* t = description.get())
        t->SetText(passive ? fmt::format("{}\n{}", onlyGradeText ? "" : passive->PassiveName(), passive->PassiveGrade()) : "");
    object().SetActive(true);
    SetClickable(true);
}

void RetracedReward::Clear() {
    reward_.reset();
    SetClickable(false);
    object().SetActive(false);
}

// The flag is kept apart from the button because OnClick checks it, so a card without a Button
// component still obeys it.
void RetracedReward::SetClickable(bool clickable) {
    isClickable_ = clickable;
    if (auto* button = object().GetComponent<Engine::Button>()) button->SetInteractable(clickable);
}

void RetracedReward::OnClick() {
    if (!isClickable_ || !reward_) return;
    // A local copy keeps the reward alive through the event, since a staged card resets its own
    // reference before the raw pointer is passed on. The card is also hidden before the event,
    // because the handler counts shown staging cards.
    const Dungeon::RewardRef reward = reward_;
    SetClickable(false);
    object().SetActive(false);
    if (staged) reward_.reset();
    GameStaticEvents::InvokeRetraceRewardSelectedEvent(reward.get(), isPassive, staged);
}

// ---- the window -----------------------------------------------------------------------------------

void RetracedRewardsDisplay::OnEnable() {
    Keep(GameStaticEvents::OnRetraceRewardSelected.Subscribe(this, &RetracedRewardsDisplay::OnSelected));
}

void RetracedRewardsDisplay::Show(int floor) {
    object().SetActive(true);
    // Staged picks from an earlier Show go too, so the window opens with nothing chosen.
    for (auto* row : {&passiveRewards, &statsRewards, &stagedPassives, &stagedStats})
        for (const auto& h : *row)
            if (RetracedReward* card = h.get()) card->Clear();
    CloseConfirmWindow();
    DetermineRewards(floor);
    // The previous fade is stopped first, or two routines would write the same alpha.
    fade_.Kill();
    fade_ = Engine::Routines::Start(*this, FadeIn());
}

void RetracedRewardsDisplay::Dispose() { object().world().Destroy(object()); }

// Without an architect the rows stay as Show left them, cleared.
void RetracedRewardsDisplay::DetermineRewards(int floor) {
    const Dungeon::TowerArchitect* architect = Dungeon::TowerArchitect::Instance();
    if (!architect) {
        Engine::Log::Error("The retrace has no architect to take its pools from.");
        return;
    }
    auto fill = [&](const std::vector<Dungeon::RewardRef>& pool, int minimum, std::vector<Engine::Handle<RetracedReward>>& cards) {
        const std::vector<Dungeon::RewardRef> found = Dungeon::RewardRetrace::SelectRewards(pool, Dungeon::RewardRetrace::NamesOf(pool), floor);
        // Never past the cards the row has.
        const int slots = Dungeon::RewardRetrace::SlotCount(minimum, floor, static_cast<int>(found.size()), static_cast<int>(cards.size()));
        for (int i = 0; i < static_cast<int>(cards.size()); ++i)
            if (RetracedReward* card = cards[static_cast<std::size_t>(i)].get()) {
                // Slots must not exceed found.size(), as found is indexed by it. With 3 slots and
                // 5 cards, cards 0 to 2 get rewards and cards 3 and 4 are cleared.
                if (i < slots)
                    card->SetReward(found[static_cast<std::size_t>(i)]);
                else
                    card->Clear();
            }
    };
    fill(architect->passiveAbilityRewards, minPassiveRewards, passiveRewards);
    fill(architect->statBoostRewards, minStatsRewards, statsRewards);
}

Engine::Routine RetracedRewardsDisplay::FadeIn() {
    Engine::CanvasGroup* group = canvasGroup.get();
    if (group) group->interactable = false;
    // Unscaled time lets the fade run while the game's time scale is zero.
    const float start = Engine::Time::unscaledTime();
    for (;;) {
        const float t = std::clamp((Engine::Time::unscaledTime() - start) / kFade, 0.f, 1.f);
        // The handle is read again on each pass because the group may be gone after a wait. At 0.1
        // s, t is 0.1 / 0.25 = 0.4; the write comes before the exit test, so the last alpha is
        // exactly 1.
        if (Engine::CanvasGroup* g = canvasGroup.get()) g->alpha = t;
        if (t >= 1.f) break;
        co_await Engine::NextFrame();
    }
    if (Engine::CanvasGroup* g = canvasGroup.get()) g->interactable = true;
}

// Moves a reward between the two rows of its kind: a clicked offer goes to the first hidden
// staging card, a clicked staged reward reopens its offer card.
void RetracedRewardsDisplay::OnSelected(const Dungeon::ArchitectRewardSO* reward, bool isPassive, bool staged) {
    if (!reward) return;
    auto& offers = isPassive ? passiveRewards : statsRewards;
    auto& staging = isPassive ? stagedPassives : stagedStats;
    if (!staged) {
        // Find the shared definition through the offer card that showed it.
        Dungeon::RewardRef ref;
        for (const auto& h : offers)
            if (RetracedReward* c = h.get(); c && c->reward().get() == reward) ref = c->reward();
        for (const auto& h : staging)
            if (RetracedReward* c = h.get(); c && !c->shown()) {
                c->SetReward(ref);
                break;
            }
    } else {
        for (const auto& h : offers)
            if (RetracedReward* c = h.get(); c && c->reward() && c->reward()->rewardID == reward->rewardID) {
                // Passing the card its own reward changes nothing it holds; it shows the card
                // again and rewrites its text.
                c->SetReward(c->reward());
                break;
            }
    }
    RefreshClickable(isPassive);
}

int RetracedRewardsDisplay::StagedCount(bool passive) const {
    int n = 0;
    for (const auto& h : passive ? stagedPassives : stagedStats)
        if (const RetracedReward* c = h.get(); c && c->shown() && c->reward()) ++n;
    return n;
}

void RetracedRewardsDisplay::RefreshClickable(bool passive) {
    // With three staged, 3 < 4 keeps the offers open; the fourth locks them until one is returned.
    // Hidden offers are skipped, so they stay unclickable.
    const bool room = StagedCount(passive) < kStaged;
    for (const auto& h : passive ? passiveRewards : statsRewards)
        if (RetracedReward* c = h.get(); c && c->shown()) c->SetClickable(room);
}

// Includes offers that are currently staged, since their hidden cards still hold the reward.
std::vector<Dungeon::RewardRef> RetracedRewardsDisplay::Offered(bool passive) const {
    std::vector<Dungeon::RewardRef> out;
    for (const auto& h : passive ? passiveRewards : statsRewards)
        if (const RetracedReward* c = h.get(); c && c->reward()) out.push_back(c->reward());
    return out;
}

void RetracedRewardsDisplay::OpenConfirmWindow() {
    if (Engine::CanvasGroup* g = confirmCanvGr.get()) {
        g->object().SetActive(true);
        g->alpha = 1.f;
        g->interactable = true;
        g->blocksRaycasts = true;
    }
}

void RetracedRewardsDisplay::CloseConfirmWindow() {
    if (Engine::CanvasGroup* g = confirmCanvGr.get()) {
        g->interactable = false;
        g->blocksRaycasts = false;
        g->alpha = 0.f;
        g->object().SetActive(false);
    }
}

void RetracedRewardsDisplay::ConfirmSelection() {
    const Foundation::CurrentCharacter current = Foundation::FindCurrentCharacter();
    auto* passives = current.object ? current.object->GetComponentInChildren<Passives::PlayerPassivesManager>() : nullptr;
    // Blessing then stat boost at each place, over the cards the rows have.
    const std::size_t rows = std::max(stagedPassives.size(), stagedStats.size());
    // Two blessings and one stat boost are granted as blessing 0, boost 0, blessing 1. Hidden or
    // empty cards are passed over.
    for (std::size_t i = 0; i < rows; ++i)
        for (const auto* row : {&stagedPassives, &stagedStats}) {
            if (i >= row->size()) continue;
            const RetracedReward* c = (*row)[i].get();
            if (!c || !c->shown() || !c->reward()) continue;
            const auto passive = std::dynamic_pointer_cast<const Passives::PassiveAbility>(c->reward()->passiveAbility);
            // A missing passives manager or a reward that is not a PassiveAbility is logged and
            // skipped; the loop goes on and the window still closes.
            if (passives && passive)
                passives->AddPassive(passive);
            else
                Engine::Log::Error("The retraced reward {} cannot be granted.", c->reward()->rewardID);
        }
    CloseConfirmWindow();
    fade_.Kill();
    fade_ = Engine::Routines::Start(*this, Finish());
}

Engine::Routine RetracedRewardsDisplay::Finish() {
    // Input goes off before the fade-out, so the cards cannot be changed while the window
    // disappears.
    if (Engine::CanvasGroup* g = canvasGroup.get()) g->interactable = false;
    const float start = Engine::Time::unscaledTime();
    for (;;) {
        const float t = std::clamp((Engine::Time::unscaledTime() - start) / kFade, 0.f, 1.f);
        if (Engine::CanvasGroup* g = canvasGroup.get()) g->alpha = 1.f - t;
        if (t >= 1.f) break;
        co_await Engine::NextFrame();
    }
    // Raised before Dispose, which destroys the object this routine was started on.
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::rewardsRetraced);
    Dispose();
}

}  // namespace Duskreach::UI
