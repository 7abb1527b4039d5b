/*
 * Turns chosen combat events into stacks of stat boosts and lets them run out one at a time.
 * ApplyTalentEffect subscribes a handler for the enabled triggers, and a matching event leads to
 * Stack, which adds one change per boost, records it in statBoostChanges and restarts the decay
 * routine. That routine waits stackDuration between calls to LoseStack, which takes the oldest
 * recorded changes back out. The routine reads currentStacks to know when to end, and keeps its
 * own wait apart from currentStackTimer, which Tick counts down for the display.
 */
#include "talents/stats/stacking_buffs_glyph_component.h"

#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "engine/core/time.h"
#include "foundation/shared/damage_result.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "player/character.h"

#include <algorithm>

namespace Duskreach::Glyphs::Effects {

// With a stackDuration of 5 and three stacks, one stack goes 5, 10 and 15 seconds after the last
// accepted trigger.
struct StackDecay {
    static Engine::Routine Run(Engine::Handle<StackingBuffsGlyphComponent> self) {
        while (true) {
            StackingBuffsGlyphComponent* s = self.get();
            if (!s || s->currentStacks <= 0) co_return;
            const float wait = s->stackDuration;
            co_await Engine::WaitSeconds(wait);
            // The component can be destroyed during the wait, so the handle is resolved again
            // instead of reusing the pointer taken before it.
            if (StackingBuffsGlyphComponent* after = self.get()) after->LoseStack();
        }
    }
};

void StackingBuffsGlyphComponent::ApplyTalentEffect(int) {
    // Subscriptions from an earlier application go first, or one event would add two stacks.
    listening_.Clear();
    Player::Character* c = CacheCharacter();
    Combat::CombatEvents* hub = CharacterHub();
    Player::CharacterEvents* events = c ? c->characterEvents.get() : nullptr;
    if (onDamageTakenStacking && hub)
        listening_ += hub->OnTakeDamage.Subscribe([this](float, int, const Combat::DamageResult& hit) {
            if (hit.damageType == damageType) Stack();
        });
    if (onDamageDealtStacking)
        listening_ += Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& hit, Combat::ReactionType, Player::PassiveCategory,
                   Player::SkillAction) {
                if (hit.damageType == damageType) Stack();
            });
    if (onHealStacking && hub)
        listening_ += hub->OnHeal.Subscribe([this](float, int, int, Combat::HealType type) {
            if (type == healType) Stack();
        });
    if (onMpChangeStacking && events)
        listening_ += events->OnManaChanged.Subscribe([this](int, int change, float, bool displayFeedback) {
            // A change of 0 counts in neither direction, and changes announced without display
            // feedback are ignored.
            if (displayFeedback && (positiveMpChange ? change > 0 : change < 0)) Stack();
        });
    if (onShieldRaisedStacking && hub)
        listening_ += hub->OnShieldRaised.Subscribe([this](int points) {
            if (points > 0) Stack();
        });
    ShowVisual(visualEffect, false);
    currentStacks = 0;
    currentStackTimer = 0.f;
}

void StackingBuffsGlyphComponent::Stop() {
    TalentComponent::Stop();
    decayRoutine_.Kill();
}

void StackingBuffsGlyphComponent::Tick() {
    if (currentStacks > 0 && currentStackTimer > 0.f) currentStackTimer -= Engine::Time::deltaTime();
}

void StackingBuffsGlyphComponent::Stack() {
    Player::Character* c = character.get();
    Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr;
    if (!stats) return;
    if (currentStacks < maxStacks) {
        currentStacks = std::min(currentStacks + 1, maxStacks);
        for (const Combat::StatBoost& boost : statBoosts) {
            const Combat::StatChange change(boost.stat, boost.boostValue, stackDuration);
            statBoostChanges[boost.stat].push_back(change);
            stats->AddStackableStatChange(change);
        }
        ShowVisual(visualEffect, true);
        currentStackTimer = stackDuration;
    }
    // At the maximum only the wait starts over.
    decayRoutine_.Kill();
    // The previous wait has just been killed, so two routines never take stacks side by side. With
    // maxStacks at 0 the new routine ends at once.
    decayRoutine_ = Engine::Routines::Start(StackDecay::Run(this));
}

void StackingBuffsGlyphComponent::LoseStack() {
    --currentStacks;
    if (currentStacks == 0) ShowVisual(visualEffect, false);
    currentStackTimer = stackDuration;
    Player::Character* c = character.get();
    Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr;
    for (const Combat::StatBoost& boost : statBoosts) {
        std::deque<Combat::StatChange>& queue = statBoostChanges[boost.stat];
        // The lookup above creates an empty queue for a stat with nothing recorded, and front()
        // needs an element.
        if (queue.empty()) continue;
        // The record is dropped even when the stats are gone, so the queues keep following the
        // stack count.
        if (stats) stats->DeductStackableStatChange(queue.front());
        queue.pop_front();
    }
}

}  // namespace Duskreach::Glyphs::Effects
