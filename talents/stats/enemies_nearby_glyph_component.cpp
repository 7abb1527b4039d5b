/*
 * Scales stat boosts with the number of distinct objects in range. ApplyTalentEffect prepares the
 * buffers and starts the Detection routine, which calls Detect, waits detectTickInterval and
 * repeats while the component exists. Detect touches the stats when the count differs from
 * previous_, swapping the old change in added_ for the new one.
 */
#include "talents/stats/enemies_nearby_glyph_component.h"

#include "combat/entity_stats.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/physics/collider.h"
#include "player/character.h"
#include "talents/talent_rules.h"

#include <algorithm>

namespace Duskreach::Glyphs::Effects {

namespace {

Engine::Routine Detection(Engine::Handle<EnemiesNearbyGlyphComponent> self) {
    while (EnemiesNearbyGlyphComponent* s = self.get()) {
        s->Detect();
        const float wait = s->detectTickInterval;
        co_await Engine::WaitSeconds(wait);
    }
}

}  // namespace

void EnemiesNearbyGlyphComponent::ApplyTalentEffect(int) {
    listening_.Clear();
    CacheCharacter();
    // A negative maximum is raised to 0 before the cast, as -1 would become a huge size.
    buffer_.assign(static_cast<std::size_t>(std::max(maxDetectionNumber, 0)), nullptr);
    // A restart takes back what the last start had in place before it counts again.
    Player::Character* c = character.get();
    if (Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr)
        for (const std::optional<Combat::StatChange>& change : added_)
            if (change) stats->DeductStackableStatChange(*change);
    // Detect indexes added_ by statBoosts, so both need the same length; adding a boost later
    // calls for another ApplyTalentEffect.
    added_.assign(statBoosts.size(), std::nullopt);
    previous_ = 0;
    // Ends with this object.
    detection_.Kill();
    detection_ = Engine::Routines::Start(object(), Detection(this));
}

void EnemiesNearbyGlyphComponent::Detect() {
    const auto found = OverlapInto(object().world(), object().position(), detectionRange, layerMask, buffer_);
    currentEnemiesInRange = static_cast<int>(found.size());
    int count = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        // One object may have several colliders in found: 5 colliders on 3 objects give a count of
        // 3.
        const Engine::Object* o = &found[i]->object();
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j) seen = &found[j]->object() == o;
        if (!seen) ++count;
    }
    if (count == previous_) return;
    Player::Character* c = character.get();
    if (Combat::EntityStats* stats = c ? c->entityStats.get() : nullptr)
        for (std::size_t i = 0; i < statBoosts.size(); ++i) {
            // A boostValue of 2 gives 6 at 3 objects and 8 at 4; the 6 must come off first or the
            // sum would be 14.
            if (added_[i]) stats->DeductStackableStatChange(*added_[i]);
            added_[i].emplace(statBoosts[i].stat, static_cast<float>(count) * statBoosts[i].boostValue, 0.f);
            stats->AddStackableStatChange(*added_[i]);
        }
    previous_ = count;
}

}  // namespace Duskreach::Glyphs::Effects
