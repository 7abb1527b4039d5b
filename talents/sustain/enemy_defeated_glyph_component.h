/*
 * Declares a talent whose three kill rewards are switched separately but share one cooldown.
 */
#pragma once
// A kill by the player heals, restores mana and grants timed boosts.
#include "combat/stat_change.h"
#include "engine/core/object.h"
#include "talents/shown_talent.h"

#include <vector>

namespace Duskreach::Combat {
class EntityStats;
}

namespace Duskreach::Glyphs::Effects {

class EnemyDefeatedGlyphComponent : public ShownTalent {
public:
    bool healOnKill = false;
    // A flat amount, added to the share of maximum health before rounding, so either part works
    // alone with the other at 0.
    float baseHealAmount = 0.f;
    float healPercentage = 0.f;
    bool gainMpOnKill = false;
    float baseMpGainAmount = 0.f;
    float mpGainPercentage = 0.f;
    bool statBoostOnKill = false;
    std::vector<Combat::StatBoost> statBoosts;
    // One duration for the whole statBoosts list.
    float boostDuration = 0.f;
    float effectCooldown = 0.f;
    // Shown for the heal and the mana gain.
    Engine::ObjectHandle visualEffect;

    void ApplyTalentEffect(int level) override;

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleEnemyDefeated(Engine::Handle<Combat::EntityStats> destroyer);
};

}  // namespace Duskreach::Glyphs::Effects
