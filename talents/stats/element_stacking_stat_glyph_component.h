#pragma once
// Stacks of one stat for each application of the element by the player on an enemy, up to a
// maximum; they fall away one by one once the applications stop.
#include "combat/element_type.h"
#include "combat/stat_change.h"
#include "engine/core/object.h"
#include "engine/flow/routine.h"
#include "talents/shown_talent.h"

#include <deque>

namespace Duskreach::Combat {
class Element;
class ElementHandler;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class ElementStackingStatGlyphComponent : public ShownTalent {
public:
    // None accepts every element.
    Combat::ElementType elementApplied = Combat::ElementType::None;
    Combat::Stats statToIncrease = Combat::Stats::NONE;
    float statIncreasePerStack = 0.f;
    float stackDuration = 0.f;
    int maxStacks = 0;
    Engine::ObjectHandle visualEffect;

    Engine::Handle<Combat::EntityStats> applierStats;
    int stacks = 0;
    float currentStackTimer = 0.f;
    std::deque<Combat::StatChange> statChangeStacksQueue;

    void ApplyTalentEffect(int level) override;
    float GetPassiveDisplayable() const override { return static_cast<float>(stacks); }
    float GetPassiveDisplayablePercent() const override { return CooldownFill(currentStackTimer, stackDuration); }

protected:
    float DisplayedCooldown() const override { return stackDuration; }
    void Tick() override;
    void Stop() override;

private:
    friend struct ElementStackDecay;
    void HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier);
    void LoseStack();
    Engine::RoutineHandle decayRoutine_;
};

}  // namespace Duskreach::Glyphs::Effects
