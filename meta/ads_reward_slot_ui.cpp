/*
 * Plays the reveal of one reward slot. SetReward stores the reward, draws its icon and label under
 * an opaque cover and starts FadeBurn, which thins the cover frame by frame, then colours the
 * frame, hides the cover and reports back. The fade reads the slot's stored copy, so the caller's
 * reward need not outlive the call.
 */
#include "meta/ads_reward_slot_ui.h"

#include "engine/canvas/image.h"
#include "engine/core/object.h"
#include "engine/canvas/text.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/resources/resource_lookups.h"

#include <algorithm>

namespace Duskreach::Meta {

void AdsRewardSlotUI::SetReward(const AdsRewardSO& reward, std::function<void()> revealed) {
    // An earlier reveal left the cover inactive and nearly transparent, so both are reset.
    if (Engine::Image* cover = rewardCover.get()) {
        cover->object().SetActive(true);
        cover->SetColor(Engine::Color{0.12f, 0.10f, 0.16f, 1.f});
    }
    reward_ = reward;
    hasReward_ = true;
    burnDuration_ = reward.BurnDuration();
    SetUpRewardUI();
    // A fade still running must stop first, or two of them would set the alpha of the same cover.
    burn_.Kill();
    burn_ = Engine::Routines::Start(*this, FadeBurn(this, burnDuration_, std::move(revealed)));
}

// No art: the slot shows the reward's kind as a coloured shape and its name.
void AdsRewardSlotUI::SetUpRewardUI() {
    Engine::Color kind{0.85f, 0.85f, 0.85f, 1.f};
    std::string text = reward_.name;
    // The first flag that is set decides colour and text, so a reward with several kinds shows
    // just one. Amounts 50 and 100 read "50-100 Rozuvov".
    if (reward_.itemReward) kind = {0.45f, 0.75f, 0.95f, 1.f};
    else if (reward_.rozuvovReward) kind = {0.98f, 0.82f, 0.25f, 1.f}, text = std::to_string(reward_.rozuvovAmountMin) + "-" +
                                                                            std::to_string(reward_.rozuvovAmountMax) + " Rozuvov";
    else if (reward_.soulbinderReward) kind = {0.75f, 0.45f, 0.95f, 1.f};
    else if (reward_.catalyst) kind = {0.45f, 0.95f, 0.55f, 1.f};
    else if (reward_.gearReward) kind = {0.95f, 0.55f, 0.40f, 1.f};
    if (Engine::Image* icon = rewardIcon.get()) icon->SetColor(kind);
    if (Engine::Text* t = label.get()) t->SetText(text);
}

// Takes everything by value because a coroutine outlives the call that starts it. The slot is
// looked up again after each wait, as it may have been destroyed meanwhile; the fade then ends
// without calling revealed.
Engine::Routine AdsRewardSlotUI::FadeBurn(Engine::Handle<AdsRewardSlotUI> self, float seconds, std::function<void()> revealed) {
    float elapsed = 0.f;
    while (elapsed < seconds) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        AdsRewardSlotUI* slot = self.get();
        if (!slot) co_return;
        const float t = std::clamp(elapsed / seconds, 0.f, 1.f);
        if (Engine::Image* cover = slot->rewardCover.get()) {
            Engine::Color c = cover->color();
            // Halfway through, t is 0.5 and alpha still 0.75, so most of the fading falls in the
            // second half.
            c.a = 1.f - t * t;  // ease in
            cover->SetColor(c);
        }
    }
    AdsRewardSlotUI* slot = self.get();
    if (!slot) co_return;
    if (Engine::Image* f = slot->frame.get()) f->SetColor(Foundation::GetRarityColor(slot->reward_.rarity));
    if (Engine::Image* cover = slot->rewardCover.get()) cover->object().SetActive(false);
    if (revealed) revealed();
}

}  // namespace Duskreach::Meta
