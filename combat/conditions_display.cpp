/*
 * Keeps an ordered list of active conditions and copies its front into the icon slots. Events from
 * the combat and motion hubs add, replace or remove entries, and the handlers then redraw the
 * whole row, so the slots hold no state of their own. Additions must pass the gate, which is shut
 * after an enemy's death or while the setting is off, and conditions also ask the entity's
 * handler. Removals skip both checks.
 */
#include "combat/conditions_display.h"

#include "combat/combat_events.h"
#include "combat/condition_handler.h"
#include "combat/motion_events.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/resources/resource_lookups.h"
#include "foundation/settings/setting_queries.h"
#include "foundation/shared/settings_type.h"
#include "foundation/shared/utils.h"

#include <algorithm>

namespace Duskreach::Combat {

namespace {
// Read afresh on each call, so a changed setting counts from the next event or redraw.
bool ShowConditions() { return Foundation::IsOn(Foundation::SettingsType::ShowConditions); }
}  // namespace

void ConditionSlot::SetStacks(int stacks) { conditionStacks = stacks >= 2 ? std::to_string(stacks) : std::string(); }

// An entry is left out if either half of its key matches. With stun, root and a buff on HP_REGEN
// active, asking for others than Stun and STATE_CONDITION gives 1: root shares the stat and is not
// counted.
int ConditionsDisplay::GetConditionsCountOtherThan(ConditionType type, Stats stat) const {
    return static_cast<int>(std::count_if(activeConditions_.begin(), activeConditions_.end(), [&](const auto& e) {
        return e.first.first != type && e.first.second != stat;
    }));
}

// The search for the handler runs once, on the first call, and the raw pointer is then kept. The
// handler therefore has to outlive its use here, and moving the display under another parent does
// not renew it.
bool ConditionsDisplay::CanApplyCondition(ConditionType type) {
    if (!handlerLooked_) {
        // Set before the search, so a failed search is not repeated on later calls.
        handlerLooked_ = true;
        // The entity's root answers; the display sits somewhere below it.
        for (Engine::Object* o = object().parent(); o && !conditionHandler_; o = o->parent())
            for (const auto& c : o->components())
                if (auto* h = dynamic_cast<IConditionHandler*>(c.get())) {
                    conditionHandler_ = h;
                    // Leaves only the component loop; the outer loop then stops because the
                    // pointer is set. The nearest ancestor with a handler wins.
                    break;
                }
    }
    // Without a handler every condition is refused, and the error is logged on each call.
    if (!conditionHandler_) {
        Engine::Log::Error("ConditionHandler is null");
        return false;
    }
    return conditionHandler_->CanApplyCondition(type);
}

bool ConditionsDisplay::GateOpen() const { return !isDead_ && ShowConditions(); }

// The pointer leads into the vector, so it must not be used after an entry is added or erased.
ConditionsDisplay::Entry* ConditionsDisplay::Find(const Key& key) {
    for (auto& [k, e] : activeConditions_)
        if (k == key) return &e;
    return nullptr;
}

// One erase is enough, since entries are added only after Find has missed their key. Those behind
// it move up, which closes the gap in the row.
bool ConditionsDisplay::Remove(const Key& key) {
    auto it = std::find_if(activeConditions_.begin(), activeConditions_.end(), [&](const auto& e) { return e.first == key; });
    if (it == activeConditions_.end()) return false;
    activeConditions_.erase(it);
    return true;
}

// The found flag tells a key that is not in the table from one listed without a sprite; both
// return an empty icon.
std::optional<Engine::Sprite> ConditionsDisplay::IconOf(const Key& key, bool& found) const {
    const Foundation::ConditionIcons& icons = Foundation::GetEntityConditionsDictionary();
    auto it = icons.find(key);
    found = it != icons.end();
    return found ? it->second : std::nullopt;
}

// Duration and value are ignored: the icon stays until a removal event or the entity's death.
void ConditionsDisplay::CombatEvents_OnConditionApplied(ConditionType type, float, float, Engine::Vec3, EntityStats*) {
    if (GateOpen() && CanApplyCondition(type)) UpdateConditionStates(type);
}

void ConditionsDisplay::CombatEvents_OnStackableConditionApplied(ConditionType type, int stacks, float timer) {
    if (GateOpen() && CanApplyCondition(type)) UpdateStackableConditions(type, stacks, timer);
}

// Not gated, so an entry that ends while icons are switched off does not come back when they are
// switched on.
void ConditionsDisplay::CombatEvents_OnConditionRemoved(ConditionType type) {
    Remove({type, Stats::STATE_CONDITION});
    DrawConditions();
}

void ConditionsDisplay::CombatEvents_OnStatChangeDisplayed(Stats stat, float change) {
    if (!GateOpen()) return;
    // The sign picks the key, and a change of 0 counts as a buff. A buff and a debuff on one stat
    // are separate entries.
    const Key key{change < 0.f ? ConditionType::StatDebuff : ConditionType::StatBuff, stat};
    if (!Find(key)) {
        bool found = false;
        std::optional<Engine::Sprite> icon = IconOf(key, found);
        // A stat change without a listed icon is only logged, whereas a state condition is added
        // even with an empty icon.
        if (found)
            activeConditions_.push_back({key, Entry{std::move(icon), 0, 0.f}});
        else
            Engine::Log::Warning("Stat: {}. Change: {}. Exception: no icon for {} {}", ToString(stat), change,
                                 ToString(key.first), ToString(stat));
    }
    DrawConditions();
}

void ConditionsDisplay::CombatEvents_OnStatChangeRemoved(Stats stat) {
    // The event does not say which sign ended, so both keys are removed.
    Remove({ConditionType::StatBuff, stat});
    Remove({ConditionType::StatDebuff, stat});
    DrawConditions();
}

void ConditionsDisplay::MotionEvents_OnMoveSpeedUpdated(float updatedSpeed) {
    if (!GateOpen()) return;
    // Zero counts as a slow. Only a slow asks the handler, so a speed-up shows even when the
    // entity refuses conditions.
    const ConditionType kind = updatedSpeed > 0.f ? ConditionType::MoveSpeedUp : ConditionType::Slow;
    if (kind == ConditionType::Slow && !CanApplyCondition(ConditionType::Slow)) return;
    const Key key{kind, Stats::STATE_CONDITION};
    if (!Find(key)) {
        bool found = false;
        activeConditions_.push_back({key, Entry{IconOf(key, found), 0, 0.f}});
    }
    DrawConditions();
}

void ConditionsDisplay::MotionEvents_OnMoveSpeedReset() {
    Remove({ConditionType::Slow, Stats::STATE_CONDITION});
    Remove({ConditionType::MoveSpeedUp, Stats::STATE_CONDITION});
    DrawConditions();
}

void ConditionsDisplay::CombatEvents_OnDestroy(CombatEvents*, bool isPlayer, int) {
    // Only the enemy spawn event lifts this flag. A player is never marked, so its row can fill
    // again right after being cleared.
    if (!isPlayer) isDead_ = true;
    activeConditions_.clear();
    DrawConditions();
}

void ConditionsDisplay::CombatEvents_OnEnemySpawned(const Enemies::EnemyDetailsSO*) {
    isDead_ = false;
    DrawConditions();
}

void ConditionsDisplay::CombatEvents_OnEnemyUnTargetable(bool, bool invisible) {
    if (!invisible) {
        DrawConditions();
        return;
    }
    // The entries are kept, so a later redraw restores the icons.
    ClearConditionSlots();
    // DrawConditions is skipped here, so the version is raised by hand to let a painter notice the
    // emptied row.
    ++version_;
}

void ConditionsDisplay::UpdateConditionStates(ConditionType type) {
    const Key key{type, Stats::STATE_CONDITION};
    if (!Find(key)) {
        bool found = false;
        activeConditions_.push_back({key, Entry{IconOf(key, found), 0, 0.f}});
    }
    DrawConditions();
}

void ConditionsDisplay::UpdateStackableConditions(ConditionType type, int stacks, float timer) {
    const Key key{type, Stats::STATE_CONDITION};
    bool found = false;
    Entry fresh{IconOf(key, found), stacks, timer};
    // A repeat replaces the count and fill but keeps its place in the row.
    if (Entry* e = Find(key))
        *e = std::move(fresh);
    else
        activeConditions_.push_back({key, std::move(fresh)});
    DrawConditions();
}

void ConditionsDisplay::ClearConditionSlots() {
    for (ConditionSlot& slot : conditionDisplayList) {
        slot.SetStacks(0);
        slot.SetOverlay(0.f);
        slot.shown = false;
    }
}

void ConditionsDisplay::DrawConditions() {
    ClearConditionSlots();
    // Raised before the early return, because switching icons off also changes what must be
    // painted.
    ++version_;
    if (!ShowConditions()) return;
    // With seven entries and five slots the last two are not drawn; they move in as earlier ones
    // are removed.
    const std::size_t n = std::min(activeConditions_.size(), conditionDisplayList.size());
    for (std::size_t i = 0; i < n; ++i) {
        const Entry& e = activeConditions_[i].second;
        ConditionSlot& slot = conditionDisplayList[i];
        slot.SetIcon(e.icon);
        slot.SetStacks(e.stacks);
        slot.SetOverlay(e.fill);
        slot.shown = true;
    }
}

void ConditionsDisplay::OnCreate() {
    ClearConditionSlots();
    // The town fights nobody.
    if (Foundation::Utils::InTownScene()) SetEnabled(false);
}

// Either hub may be absent. The handles are read only here, so a hub assigned later is not heard
// until the next enabling.
void ConditionsDisplay::OnEnable() {
    if (CombatEvents* hub = combatEvents.get()) {
        Keep(hub->OnConditionApplied.Subscribe(this, &ConditionsDisplay::CombatEvents_OnConditionApplied));
        Keep(hub->OnStackableConditionUpdated.Subscribe(this, &ConditionsDisplay::CombatEvents_OnStackableConditionApplied));
        Keep(hub->OnConditionRemoved.Subscribe(this, &ConditionsDisplay::CombatEvents_OnConditionRemoved));
        Keep(hub->OnStatChangeDisplayed.Subscribe(this, &ConditionsDisplay::CombatEvents_OnStatChangeDisplayed));
        Keep(hub->OnStatChangeRemoved.Subscribe(this, &ConditionsDisplay::CombatEvents_OnStatChangeRemoved));
        Keep(hub->OnDestroy.Subscribe(this, &ConditionsDisplay::CombatEvents_OnDestroy));
        Keep(hub->OnEnemySpawned.Subscribe(this, &ConditionsDisplay::CombatEvents_OnEnemySpawned));
        Keep(hub->OnEnemyUnTargetable.Subscribe(this, &ConditionsDisplay::CombatEvents_OnEnemyUnTargetable));
    }
    if (MotionEvents* hub = motionEvents.get()) {
        Keep(hub->OnMoveSpeedUpdated.Subscribe(this, &ConditionsDisplay::MotionEvents_OnMoveSpeedUpdated));
        Keep(hub->OnMoveSpeedReset.Subscribe(this, &ConditionsDisplay::MotionEvents_OnMoveSpeedReset));
    }
}

void ConditionsDisplay::OnStart() { DrawConditions(); }

ConditionsDisplay& ConditionsDisplay::Build(Engine::Object& parent, CombatEvents* combat, MotionEvents* motion) {
    Engine::Object& o = parent.world().CreateObject(kObjectName, &parent);
    auto& display = o.AddComponent<ConditionsDisplay>();
    display.combatEvents = combat;
    display.motionEvents = motion;
    return display;
}

}  // namespace Duskreach::Combat
