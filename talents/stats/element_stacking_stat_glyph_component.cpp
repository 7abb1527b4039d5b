/*
 * Builds up stat stacks from the player's element applications on enemies and lets them decay.
 * HandleElementApplied adds a stack, with its StatChange queued and put on applierStats, and
 * restarts ElementStackDecay; that routine calls LoseStack after each quiet stackDuration until no
 * stack is left. Tick counts down currentStackTimer, which feeds the display and does not drive
 * the decay.
 */
#include "talents/stats/element_stacking_stat_glyph_component.h"

#include "combat/element.h"
#include "combat/element_handler.h"
#include "combat/enemy_entity.h"
#include "combat/entity_stats.h"
#include "engine/core/time.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "talents/talent_rules.h"

namespace Duskreach::Glyphs::Effects {

// The handle is resolved again after the wait, since the component may be gone by then. With
// stackDuration 4 and 3 stacks, the counts after the last application are 2 at 4 seconds, 1 at 8
// and 0 at 12, where the loop ends.
struct ElementStackDecay {
    static Engine::Routine Run(Engine::Handle<ElementStackingStatGlyphComponent> self) {
        while (true) {
            ElementStackingStatGlyphComponent* s = self.get();
            if (!s || s->stacks <= 0) co_return;
            const float wait = s->stackDuration;
            co_await Engine::WaitSeconds(wait);
            if (ElementStackingStatGlyphComponent* after = self.get()) after->LoseStack();
        }
    }
};

void ElementStackingStatGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    applierStats = object().GetComponentInParent<Combat::EntityStats>();
    listening_ += Foundation::GameStaticEvents::OnElementApplied.Subscribe(this, &ElementStackingStatGlyphComponent::HandleElementApplied);
    stacks = 0;
    currentStackTimer = 0.f;
    ShowVisual(visualEffect, false);
}

void ElementStackingStatGlyphComponent::Stop() {
    TalentComponent::Stop();
    decayRoutine_.Kill();
}

void ElementStackingStatGlyphComponent::Tick() {
    if (stacks > 0 && currentStackTimer > 0.f) currentStackTimer -= Engine::Time::deltaTime();
}

void ElementStackingStatGlyphComponent::HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target,
                                                             Combat::EntityStats* applier) {
    if (!element || !target || !IsPlayer(applier)) return;
    if (elementApplied != Combat::ElementType::None && element->elementType != elementApplied) return;
    if (!target->object().GetComponent<Combat::EnemyEntity>()) return;
    if (stacks < maxStacks) {
        const Combat::StatChange change(statToIncrease, statIncreasePerStack, stackDuration);
        statChangeStacksQueue.push_back(change);
        ++stacks;
        if (Combat::EntityStats* stats = applierStats.get()) stats->AddStackableStatChange(change);
        ShowVisual(visualEffect, true);
        currentStackTimer = stackDuration;
    }
    // Runs at maxStacks too, so further applications hold a full set by restarting the wait.
    decayRoutine_.Kill();
    decayRoutine_ = Engine::Routines::Start(ElementStackDecay::Run(this));
}

void ElementStackingStatGlyphComponent::LoseStack() {
    --stacks;
    if (stacks == 0) ShowVisual(visualEffect, false);
    currentStackTimer = stackDuration;
    if (statChangeStacksQueue.empty()) return;
    // The front is the oldest stack; the stored copy takes off what was added, even if
    // statIncreasePerStack has changed since.
    if (Combat::EntityStats* stats = applierStats.get()) stats->DeductStackableStatChange(statChangeStacksQueue.front());
    statChangeStacksQueue.pop_front();
}

}  // namespace Duskreach::Glyphs::Effects
