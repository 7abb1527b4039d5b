/*
 * Runs a reward wheel from payment to grant. Currency or a rewarded video pays for a spin and sets
 * spinning_, which bars closing and further spins until the outline stops. StartSpinSequence then
 * reveals a set of rewards or reuses the ring as it stands, and SpinOutline moves the outline and
 * grants what it stops on. Configure has to run before OnLoad, because saved rewards are only
 * names, looked up in the maps it builds. The coroutines hold a handle to the wheel and resolve it
 * again after each wait, since the wheel may be gone by then.
 */
#include "meta/ads_rewards_ui.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/wall_clock.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/utils.h"
#include "foundation/shared/w_random_selector.h"
#include "items/town_payments.h"
#include "meta/ads_reward_slot_ui.h"
#include "meta/rozuvov_currency.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;
using Foundation::UIActionType;

namespace {

constexpr float kFadeSeconds = 0.25f;

// The period's start as ISO 8601 with its offset (UTC here), and back.
std::string IsoTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // gmtime_r fills the fields in UTC, which is what makes the fixed +00:00 below true. Second 0
    // gives 1970-01-01T00:00:00+00:00.
    gmtime_r(&t, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min, tm.tm_sec);
    return std::string(text) + "+00:00";
}

std::int64_t ParseIsoTime(const std::string& text) {
    std::tm tm{};
    int sign = 0, offH = 0, offM = 0;
    char zone = 0;
    // sscanf returns how many fields it read: 6 without a zone, 7 with a lone Z, 9 with a full
    // offset. The first two are taken as UTC.
    const int read = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                                 &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &zone, &offH, &offM);
    if (read < 6) throw std::runtime_error("not a date and time: " + text);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    std::int64_t seconds = static_cast<std::int64_t>(timegm(&tm));
    if (read >= 8 && (zone == '+' || zone == '-')) {
        sign = zone == '+' ? 1 : -1;
        // Local time is ahead of UTC for a plus offset, so the offset is taken away:
        // 1970-01-01T02:00:00+02:00 is 7200 - 7200 = 0.
        seconds -= sign * (offH * 3600 + offM * 60);
    }
    return seconds;
}

void Write(const Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.get()) t->SetText(value);
}

// Varies a value by up to a quarter either way, so 900 gives 675 to 1125.
float Around(float v) { return Engine::Random::Range(0.75f * v, 1.25f * v); }

}  // namespace

void AdsRewardsUI::Configure(AdsRewardsDef def) {
    def_ = std::move(def);
    rewardsByRarity_.clear();
    rewardsById_.clear();
    // Groups that repeat a rarity are merged into one list. Names have to be unique over all
    // groups, because a later reward replaces an earlier one of the same name in rewardsById_, and
    // a save is restored through that map.
    for (const auto& group : def_.rewards) {
        auto& list = rewardsByRarity_[group.rarity];
        list.insert(list.end(), group.rewards.begin(), group.rewards.end());
        for (const AdsRewardSO& r : group.rewards) rewardsById_[r.name] = r;
    }
}

int AdsRewardsUI::SpinCost(int spins, int incrementalCost) {
    if (spins < 4) return 0;
    const double factor = std::nearbyint(std::pow(2.0, spins - 4));
    // Worked out in double because int would overflow. At 100 a step, 4 spins cost 100, 5 cost 200
    // and 28 cost 1677721600; 29 would cost 3355443200 and is capped before the cast, which is
    // undefined for a value out of range.
    const double cost = factor * static_cast<double>(incrementalCost);
    return cost >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : static_cast<int>(cost);
}

void AdsRewardsUI::OnStart() {
    currentIndex_ = 0;
    if (Engine::Object* w = window.get()) w->SetActive(false);
    if (Engine::CanvasGroup* g = adsRewardsCanvasGroup.get()) {
        g->alpha = 0.f;
        g->blocksRaycasts = false;
    }
    UpdateSpinText();
    timer_ = Engine::Routines::Start(*this, TimerTick(this));
}

void AdsRewardsUI::OpenAdsRewardsWindow() {
    // Comes first so that an expired period already shows a count of zero and a free spin when the
    // window appears.
    ResetSpins();
    if (Engine::Object* w = window.get()) w->SetActive(true);
    UpdateSpinText();
    PlaceOutline();
    fade_.Kill();
    // The old fade is killed first, or two routines would write the same alpha. Unscaled time lets
    // the fade run while game time is stopped.
    fade_ = Engine::Routines::Start(*this, Fade(this, 1.f, false), {.segment = Engine::RoutineSegment::Unscaled});
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Open);
}

bool AdsRewardsUI::CloseAdsRewardsWindow() {
    if (spinning_) return false;
    // Input is cut at once, while the window itself stays active until the fade has ended.
    if (Engine::CanvasGroup* g = adsRewardsCanvasGroup.get()) g->blocksRaycasts = false;
    fade_.Kill();
    fade_ = Engine::Routines::Start(*this, Fade(this, 0.f, true), {.segment = Engine::RoutineSegment::Unscaled});
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Close);
    return true;
}

void AdsRewardsUI::SpinRewards() {
    if (PayCost()) StartSpinSequence();
}

void AdsRewardsUI::WatchAdAndSpin() {
    if (spinning_) return;
    // Held from the request on, so neither a second spin nor the close button gets in while
    // the video plays.
    spinning_ = true;
    Engine::Handle<AdsRewardsUI> self = this;
    Items::TownPayments::ShowRewardedVideo(
        kVideoPlacement,
        [self] {
            // The wheel may have been destroyed while the video played, and a spin starts only if
            // the hold taken above is still in place.
            if (AdsRewardsUI* w = self.get(); w && w->spinning_) w->StartSpinSequence();
        },
        [self] {
            if (AdsRewardsUI* w = self.get()) w->spinning_ = false;
            Items::TownPayments::VideoFailed();
        });
}

// Takes the price last set by UpdateSpinText, which is the one on display. On success it also sets
// spinning_, so the caller must go on to StartSpinSequence. A call during a spin is refused
// silently; a missing currency instance and a refused payment both bring up the message.
bool AdsRewardsUI::PayCost() {
    if (spinning_) return false;
    Economy::RozuvovCurrency* currency = Economy::RozuvovCurrency::TryInstance();
    if (currency && currency->RemoveRozuvov(currentCost_)) {
        spinning_ = true;
        return true;
    }
    GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage,
                                                Foundation::Utils::LocalizeString("InsuffRozuvovRoll", "UI_Strings"));
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Error);
    return false;
}

void AdsRewardsUI::StartSpinSequence() {
    // Must run before the count goes up, because the choice of a new set depends on the number of
    // spins already made.
    SelectShowRewardsAndSpin();
    currentSpins_ = currentSpins_ == std::numeric_limits<int>::max() ? currentSpins_ : currentSpins_ + 1;
    UpdateSpinText();
}

void AdsRewardsUI::UpdateSpinText() {
    // The cost is stored here as well as shown, and PayCost charges it, so code that changes
    // currentSpins_ has to call this method afterwards.
    currentCost_ = SpinCost(currentSpins_, def_.incrementalCost);
    Write(spinsText, Foundation::Utils::LocalizeString(def_.rollCountKey, "UI_Strings") + ": " + std::to_string(currentSpins_));
    Write(costText, Foundation::Utils::LocalizeString(def_.rollCostKey, "UI_Strings") + ": " + std::to_string(currentCost_));
}

void AdsRewardsUI::ResetSpins() {
    const std::int64_t now = Engine::WallClock::Now();
    // The period runs from the reset that began it, and its last second still belongs to it: 7200
    // seconds keep the count, 7201 clear it. A clock set back gives a negative difference and also
    // keeps the count.
    if (now - lastSpinTime_ <= kPeriodSeconds) return;
    lastSpinTime_ = now;
    currentSpins_ = 0;
    UpdateSpinText();
}

// Makes two weighted draws for each slot, first a rarity and then a reward within it. The slots
// are drawn independently, so one reward can appear more than once.
std::vector<AdsRewardSO> AdsRewardsUI::SelectRewards() const {
    Foundation::WRandomSelector<Gear::Rarity> rarities;
    for (const auto& w : def_.rarityWeights) rarities.AddItem(w.rarity, static_cast<float>(w.weight));
    std::vector<AdsRewardSO> set;
    for (std::size_t i = 0; i < adsRewardSlots.size(); ++i) {
        const auto group = rewardsByRarity_.find(rarities.GetRandomItem());
        if (group == rewardsByRarity_.end() || group->second.empty()) {
            Engine::Log::Error("The reward wheel has no reward of a rarity it can draw.");
            // The set gets shorter than the ring and later rewards move down a place: with 8 slots
            // and one failed draw it holds 7. Users of rewards_ therefore check the index against
            // its size.
            continue;
        }
        Foundation::WRandomSelector<std::size_t> pick;
        for (std::size_t r = 0; r < group->second.size(); ++r) pick.AddItem(r, static_cast<float>(group->second[r].weight));
        set.push_back(group->second[pick.GetRandomItem()]);
    }
    return set;
}

void AdsRewardsUI::SelectShowRewardsAndSpin() {
    const int n = currentSpins_;
    // With a setting of 3, spins made at counts 0, 3 and 6 draw a new set, and those at 1 and 2
    // keep the ring. The test for a positive setting also keeps the remainder from dividing by
    // zero.
    const bool newSet = n == 0 || (def_.numberSpinsToReset > 0 && n % def_.numberSpinsToReset == 0);
    const bool savedSet = loaded_ && !rewards_.empty();
    // A ring that shows nothing yet (no set this visit, none saved) needs a set too.
    const bool shown = !rewards_.empty() && !loaded_ && std::all_of(adsRewardSlots.begin(), adsRewardSlots.end(), [](const auto& s) {
        return s.get() && s->reward();
    });
    // A due new set wins over a saved one. Otherwise a saved set is revealed once, and a ring
    // already on show goes straight to the outline.
    if (newSet || (!savedSet && !shown)) {
        rewards_ = SelectRewards();
        RevealAll();
    } else if (savedSet) {
        RevealAll();
    } else {
        spin_ = Engine::Routines::Start(*this, SpinOutline(this));
    }
}

void AdsRewardsUI::RevealAll() {
    // Has to be zero before the loop, since slots without a reward report from inside it.
    fadeBurnCount_ = 0;
    // The saved set counts as shown from here on, so the next spin does not reveal it again.
    loaded_ = false;
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Select);
    Engine::Handle<AdsRewardsUI> self = this;
    for (std::size_t i = 0; i < adsRewardSlots.size(); ++i)
        if (AdsRewardSlotUI* slot = adsRewardSlots[i].get(); slot && i < rewards_.size())
            slot->SetReward(rewards_[i], [self] {
                if (AdsRewardsUI* wheel = self.get()) wheel->CheckFadeBurnEnd();
            });
        else
            CheckFadeBurnEnd();
}

void AdsRewardsUI::CheckFadeBurnEnd() {
    // Each slot reports once. In a ring of 8 the first seven calls return here and the eighth
    // starts the outline.
    if (++fadeBurnCount_ < static_cast<int>(adsRewardSlots.size())) return;
    fadeBurnCount_ = 0;
    spin_ = Engine::Routines::Start(*this, SpinOutline(this));
}

void AdsRewardsUI::PlaceOutline() {
    Engine::RectTransform* outline = outlineTr.get();
    if (!outline || currentIndex_ >= static_cast<int>(adsRewardSlots.size())) return;
    if (AdsRewardSlotUI* slot = adsRewardSlots[static_cast<std::size_t>(currentIndex_)].get())
        if (auto* rect = slot->object().GetComponent<Engine::RectTransform>()) outline->SetAnchoredPosition(rect->anchoredPosition());
}

// The winner is not picked beforehand: it follows from the random start slot, the varied times and
// speeds, and the frame times that decide how many hops fit in.
Engine::Routine AdsRewardsUI::SpinOutline(Engine::Handle<AdsRewardsUI> self) {
    AdsRewardsUI* w = self.get();
    if (!w || w->adsRewardSlots.empty()) {
        if (w) w->spinning_ = false;
        co_return;
    }
    const int count = static_cast<int>(w->adsRewardSlots.size());
    w->currentIndex_ = Engine::Random::Range(0, count);
    // Used only before the first wait. The values go into locals because def_ belongs to the
    // wheel, which may be destroyed later.
    const AdsRewardsDef& d = w->def_;
    const float times[3] = {Around(d.initialTime), Around(d.cruiseTime), Around(d.endTime)};
    const float s1 = Around(d.initialSpeed), s2 = Around(d.maxSpeed), s3 = Around(2.f * d.maxSpeed);
    // Each phase runs from one entry to the next. With the default values and no variation that is
    // 900 to 2600, 2600 to 5200, then 5200 down to 90.
    const float speeds[4] = {s1, s2, s3, 0.1f * s1};
    co_await Engine::WaitSeconds(0.75f);
    if (!(w = self.get())) co_return;
    w->PlaceOutline();
    for (int phase = 0; phase < 3; ++phase) {
        const float time = times[phase];
        float elapsed = 0.f;
        // The test comes before each hop, so the last hop may end after the phase's time.
        while (elapsed < time) {
            if (!(w = self.get())) co_return;
            const float t = time > 0.f ? std::clamp(elapsed / time, 0.f, 1.f) : 1.f;
            // Set once per hop, so the speed is constant between two slots. Halfway through a
            // first phase from 900 to 2600 it is 1750.
            w->outlineSpeed_ = speeds[phase] + (speeds[phase + 1] - speeds[phase]) * t;
            const int from = w->currentIndex_;
            // Moved on before the outline travels, so during a hop currentIndex_ names the slot
            // ahead. The remainder closes the ring: in a ring of 8, slot 7 leads to 0.
            w->currentIndex_ = (w->currentIndex_ + 1) % count;
            Engine::Vec2 a{}, b{};
            if (auto* slot = w->adsRewardSlots[static_cast<std::size_t>(from)].get())
                if (auto* r = slot->object().GetComponent<Engine::RectTransform>()) a = r->anchoredPosition();
            if (auto* slot = w->adsRewardSlots[static_cast<std::size_t>(w->currentIndex_)].get())
                if (auto* r = slot->object().GetComponent<Engine::RectTransform>()) b = r->anchoredPosition();
            const float distance = std::hypot(b.x - a.x, b.y - a.y);
            float travelled = 0.f;
            // The body runs at least once, so even a hop of no distance waits a frame and adds to
            // elapsed. Without that wait such a hop would loop forever.
            do {
                co_await Engine::NextFrame();
                if (!(w = self.get())) co_return;
                const float dt = Engine::Time::deltaTime();
                elapsed += dt;
                // The floor of 1 keeps the outline moving at very low speeds, so that the hop can
                // end.
                travelled += std::max(w->outlineSpeed_, 1.f) * dt;
                const float f = distance > 0.f ? std::min(travelled / distance, 1.f) : 1.f;
                if (Engine::RectTransform* outline = w->outlineTr.get()) outline->SetAnchoredPosition({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
            } while (travelled < distance);
            GameStaticEvents::InvokeUIActionEvent(UIActionType::Move);
        }
    }
    if (!(w = self.get())) co_return;
    // Released before the reward and the event, so that a handler of either can close the window
    // without being refused.
    w->spinning_ = false;
    if (w->currentIndex_ < static_cast<int>(w->rewards_.size())) w->rewards_[static_cast<std::size_t>(w->currentIndex_)].ProcessReward();
    GameStaticEvents::InvokeUIActionEvent(UIActionType::Success);
}

Engine::Routine AdsRewardsUI::TimerTick(Engine::Handle<AdsRewardsUI> self) {
    while (AdsRewardsUI* w = self.get()) {
        const std::int64_t left = kPeriodSeconds - (Engine::WallClock::Now() - w->lastSpinTime_);
        // A start 3475 seconds ago leaves 3725, shown as 01:02:05. The upper bound catches a clock
        // that stands before the period's start.
        if (left >= 0 && left <= kPeriodSeconds) {
            char text[48];
            std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(left / 3600), static_cast<int>(left / 60 % 60),
                          static_cast<int>(left % 60));
            Write(w->refreshTimerText, text);
        } else {
            // The period is over; the next opening starts a new one.
            Write(w->refreshTimerText, "00:00:00");
        }
        co_await Engine::WaitUnscaledSeconds(1.f);
    }
}

Engine::Routine AdsRewardsUI::Fade(Engine::Handle<AdsRewardsUI> self, float to, bool deactivate) {
    AdsRewardsUI* w = self.get();
    if (!w) co_return;
    Engine::CanvasGroup* group = w->adsRewardsCanvasGroup.get();
    // Starting from the present alpha lets a fade that interrupts another carry on without a jump.
    const float from = group ? group->alpha : to;
    float elapsed = 0.f;
    while (elapsed < kFadeSeconds) {
        co_await Engine::NextFrame();
        if (!(w = self.get())) co_return;
        elapsed += Engine::Time::unscaledDeltaTime();
        if ((group = w->adsRewardsCanvasGroup.get())) group->alpha = from + (to - from) * std::min(elapsed / kFadeSeconds, 1.f);
    }
    if (!(w = self.get())) co_return;
    if ((group = w->adsRewardsCanvasGroup.get())) {
        group->alpha = to;
        // Clicks are let through to the window only when a fade-in has finished.
        group->blocksRaycasts = to > 0.f;
    }
    if (deactivate)
        if (Engine::Object* win = w->window.get()) win->SetActive(false);
}

std::string AdsRewardsUI::OnSave() {
    Engine::Json json = Engine::Json::object();
    json["spins"] = currentSpins_;
    Engine::Json names = Engine::Json::array();
    // Only names are written; the rest of each reward comes from the definition when the record is
    // loaded.
    for (const AdsRewardSO& r : rewards_) names.push_back(r.name);
    json["rewards"] = names;
    json["lastSpinTime"] = IsoTime(lastSpinTime_);
    return json.dump();
}

void AdsRewardsUI::OnLoad(const std::string& text) {
    try {
        const Engine::Json json = Engine::Json::parse(text);
        currentSpins_ = std::max(0, json.at("spins").get<int>());
        lastSpinTime_ = ParseIsoTime(json.at("lastSpinTime").get<std::string>());
        // Built aside, so a name that fails halfway never leaves a partial set in rewards_.
        std::vector<AdsRewardSO> set;
        for (const auto& name : json.at("rewards")) {
            const auto it = rewardsById_.find(name.get<std::string>());
            // One unknown name rejects the whole set; leaving it out would shift the rewards after
            // it to other slots.
            if (it == rewardsById_.end()) throw std::runtime_error("no reward is named " + name.get<std::string>());
            set.push_back(it->second);
        }
        rewards_ = std::move(set);
        loaded_ = true;
        UpdateSpinText();
        // If the period ended since the save, the count drops to 0, and the next spin draws a new
        // set in place of the loaded one.
        ResetSpins();
    } catch (const std::exception& e) {
        loaded_ = false;
        rewards_.clear();
        Engine::Log::Error("Error loading AdsRewards data: {}", e.what());
    }
}

}  // namespace Duskreach::Meta
