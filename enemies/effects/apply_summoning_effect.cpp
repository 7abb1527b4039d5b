/*
 * Summons a drawn list of enemies around a living caster over several frames. StartEffect gives a
 * copy of the effect to a routine on the caster's object and reports completion straight away, so
 * the ability does not wait for the summons. The routine draws the kinds once, waits for them to
 * load, then places them one at a time.
 */
#include "enemies/effects/apply_summoning_effect.h"

#include "abilities/ability_data.h"
#include "enemies/effects/effect_support.h"
#include "enemies/effects/enemy_summoner.h"
#include "enemies/enemy.h"
#include "engine/core/object.h"
#include "engine/flow/routine_scheduler.h"

namespace Duskreach::Enemies::Effects {
namespace {

Engine::Routine Summoning(ApplySummoningEffect self, Engine::Handle<Enemy> summoner) {
    EnemySummoner* source = EnemySummoner::Current();
    if (!source || !summoner || summoner->IsDead()) co_return;
    // No kind of the list may appear on this floor: nothing is summoned.
    std::vector<std::string> drawn = source->DrawKinds(self.summonableEntities, self.enemyCount);
    if (drawn.empty()) co_return;
    co_await source->LoadKinds(drawn);
    for (const std::string& kind : drawn) {
        // Looked up again in each round, because the service or the summoner may have gone during
        // the last wait.
        source = EnemySummoner::Current();
        if (!summoner || summoner->IsDead() || !source) co_return;
        // At 74 alive one more is still placed; at 75 the rest of the list is dropped, not
        // postponed.
        if (source->AliveEnemies() >= ApplySummoningEffect::kMaxAlive) co_return;
        source->Summon(kind, source->SuitablePosition(summoner->object().position(), self.spawnRange));
        // Without a delay the summons are still spread out, one per frame.
        if (self.spawnDelay > 0.f)
            co_await Engine::WaitSeconds(self.spawnDelay);
        else
            co_await Engine::NextFrame();
    }
}

}  // namespace

void ApplySummoningEffect::StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                                       Abilities::AbilityEffects::EffectFinished finished) {
    if (Enemy* enemy = LiveEnemyOf(data ? data->GetUser() : nullptr))
        Engine::Routines::Start(enemy->object(), Summoning(*this, enemy), {.killOnDisable = true});
    if (finished) finished();
}

void ApplySummoningEffect::ReadFields(const Engine::Json& data) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(data, "enemyCount", enemyCount);
    ReadMember(data, "summonableEntities", summonableEntities);
    ReadMember(data, "spawnDelay", spawnDelay);
    ReadMember(data, "spawnRange", spawnRange);
}

}  // namespace Duskreach::Enemies::Effects
