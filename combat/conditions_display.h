#pragma once
// The row of condition icons an entity carries: true conditions, timed stat changes and move
// speed changes, each one icon in the order it arrived. It is fed by the entity's hubs and
// redraws its slots from scratch on every change; the HUD paints the slots over the entity.
// Nothing new is shown after the entity dies until it spawns again.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "foundation/shared/condition_type.h"
#include "foundation/shared/stats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Duskreach::Enemies {
class EnemyDetailsSO;
}

namespace Duskreach::Combat {

class CombatEvents;
class MotionEvents;
class EntityStats;
class IConditionHandler;

// One icon of the row, as drawn.
struct ConditionSlot {
    bool shown = false;
    std::optional<Engine::Sprite> conditionIcon;
    // The stack count, written from 2 up.
    std::string conditionStacks;
    float overlay = 0.f;

    void SetStacks(int stacks);
    void SetIcon(const std::optional<Engine::Sprite>& sprite) { conditionIcon = sprite; }
    void SetOverlay(float timer) { overlay = timer; }
};

class ConditionsDisplay : public Engine::Component {
public:
    static constexpr const char* kObjectName = "ConditionsDisplay";
    static constexpr int kDefaultSlots = 5;

    using Key = std::pair<ConditionType, Stats>;
    struct Entry {
        std::optional<Engine::Sprite> icon;
        int stacks = 0;
        float fill = 0.f;
    };

    std::vector<ConditionSlot> conditionDisplayList = std::vector<ConditionSlot>(kDefaultSlots);
    Engine::Handle<CombatEvents> combatEvents;
    Engine::Handle<MotionEvents> motionEvents;

    // Entries other than kind type and stat stat (both must differ).
    int GetConditionsCountOtherThan(ConditionType type, Stats stat) const;
    int GetUniqueConditionsCount() const { return static_cast<int>(activeConditions_.size()); }
    bool CanApplyCondition(ConditionType type);
    bool isDead() const { return isDead_; }
    const std::vector<std::pair<Key, Entry>>& activeConditions() const { return activeConditions_; }
    // Grows on every redraw, so a painter can skip rows that did not change.
    std::uint32_t version() const { return version_; }

    void CombatEvents_OnConditionApplied(ConditionType type, float duration, float value, Engine::Vec3 direction, EntityStats* applier);
    void CombatEvents_OnStackableConditionApplied(ConditionType type, int stacks, float timer);
    void CombatEvents_OnConditionRemoved(ConditionType type);
    void CombatEvents_OnStatChangeDisplayed(Stats stat, float change);
    void CombatEvents_OnStatChangeRemoved(Stats stat);
    void MotionEvents_OnMoveSpeedUpdated(float updatedSpeed);
    void MotionEvents_OnMoveSpeedReset();
    void CombatEvents_OnDestroy(CombatEvents* events, bool isPlayer, int points);
    void CombatEvents_OnEnemySpawned(const Enemies::EnemyDetailsSO* details);
    void CombatEvents_OnEnemyUnTargetable(bool untargetable, bool invisible);

    void UpdateConditionStates(ConditionType type);
    void UpdateStackableConditions(ConditionType type, int stacks, float timer);
    void DrawConditions();
    void ClearConditionSlots();

    // The display object under parent, wired to the entity's hubs.
    static ConditionsDisplay& Build(Engine::Object& parent, CombatEvents* combat, MotionEvents* motion);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    bool GateOpen() const;
    Entry* Find(const Key& key);
    bool Remove(const Key& key);
    std::optional<Engine::Sprite> IconOf(const Key& key, bool& found) const;

    std::vector<std::pair<Key, Entry>> activeConditions_;
    IConditionHandler* conditionHandler_ = nullptr;
    bool handlerLooked_ = false;
    bool isDead_ = false;
    std::uint32_t version_ = 0;
};

}  // namespace Duskreach::Combat
