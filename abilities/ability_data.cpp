#include "abilities/ability_data.h"

#include "abilities/recycled_allocator.h"
#include "combat/combat_events.h"
#include "combat/condition_parameters.h"
#include "engine/core/connection.h"
#include "engine/core/log.h"
#include "foundation/shared/game_static_events.h"

#include <algorithm>
#include <vector>

namespace Duskreach::Abilities {

using Foundation::GameStaticEvents;

// The contexts still listening, in the order they began, behind one subscription to each event.
// A raise reaches the contexts listening when it began; one that stops listening during it is
// skipped (its entry is blanked and swept after the raise), one that begins waits for the next.
class ContextListeners {
public:
    static ContextListeners* Get() {
        static ContextListeners listeners;
        return alive_ ? &listeners : nullptr;
    }
    ~ContextListeners() { alive_ = false; }

    void Add(AbilityData* data) {
        // Someone may have cleared an event (tests leave the hub as they found it): join again.
        if (!cancelled_.connected()) cancelled_ = GameStaticEvents::OnAbilityCancelled.Subscribe(this, &ContextListeners::Cancelled);
        if (!released_.connected()) released_ = GameStaticEvents::OnAbilityReleased.Subscribe(this, &ContextListeners::Released);
        if (live_.capacity() == 0) live_.reserve(64);
        live_.push_back(data);
    }
    void Remove(const AbilityData* data) {
        auto it = std::find(live_.begin(), live_.end(), data);
        if (it == live_.end()) return;
        if (raising_ > 0) {
            *it = nullptr;
            swept_ = false;
        } else {
            live_.erase(it);
        }
    }

private:
    ContextListeners() = default;

    void Cancelled(Player::SkillAction skill) { Raise(&AbilityData::HandleCancelled, skill); }
    void Released(Player::SkillAction skill) { Raise(&AbilityData::HandleReleased, skill); }
    void Raise(void (AbilityData::*handler)(Player::SkillAction), Player::SkillAction skill) {
        ++raising_;
        const std::size_t count = live_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (AbilityData* data = live_[i]) (data->*handler)(skill);
        if (--raising_ == 0 && !swept_) {
            std::erase(live_, nullptr);
            swept_ = true;
        }
    }

    static inline bool alive_ = true;
    std::vector<AbilityData*> live_;
    int raising_ = 0;
    bool swept_ = true;
    Engine::Connection cancelled_;
    Engine::Connection released_;
};

AbilityData::AbilityData(Engine::Object* userObject, Engine::Vec3 point) : user(userObject), targetPoint(point) {
    if (userObject) userCombatEvents = userObject->GetComponent<Combat::CombatEvents>();
    if (ContextListeners* listeners = ContextListeners::Get()) {
        listeners->Add(this);
        listening_ = true;
    }
}

AbilityData::~AbilityData() { Unsubscribe(); }

Combat::CombatEvents* AbilityData::UserCombatEvents() const {
    Combat::CombatEvents* hub = userCombatEvents.get();
    if (!hub) Engine::Log::Warning("User combat events is null");
    return hub;
}

void AbilityData::Unsubscribe() {
    if (!listening_) return;
    listening_ = false;
    if (ContextListeners* listeners = ContextListeners::Get()) listeners->Remove(this);
}

void AbilityData::HandleCancelled(Player::SkillAction) {
    cancelled = true;
    Unsubscribe();
}

void AbilityData::HandleReleased(Player::SkillAction) { Unsubscribe(); }

std::shared_ptr<AbilityData> MakeAbilityData(Engine::Object* user, Engine::Vec3 targetPoint) {
    return std::allocate_shared<AbilityData>(RecycledAllocator<AbilityData>{}, user, targetPoint);
}

}  // namespace Duskreach::Abilities
