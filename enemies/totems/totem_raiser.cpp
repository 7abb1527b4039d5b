/*
 * Gives SpawnTotemEffect the callback that raises a totem. A raise loads the assets the effect
 * names, picks the beam's end on the boss, then creates the body and initialises it in that order.
 */
#include "enemies/totems/totem_raiser.h"

#include "combat/entity_stats_progression_so.h"
#include "combat/impact_effect_so.h"
#include "enemies/boss_ai.h"
#include "enemies/effects/spawn_totem_effect.h"
#include "enemies/enemy.h"
#include "enemies/totems/boss_totem.h"
#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "foundation/resources/sound_effect_so.h"

#include <map>
#include <memory>
#include <string>

namespace Duskreach::Enemies::Totems {
namespace {

// Totems keep raw pointers to their stats and charge sound, so the raiser holds what it loaded
// for as long as the program runs; there are a handful of such assets.
template <class T>
const T* LoadNamed(const std::string& address, const char* what) {
    // A static in a template exists once per T, so stats and sounds have separate maps and a
    // shared address cannot return the wrong type.
    static std::map<std::string, std::shared_ptr<const T>> held;
    // An empty address means the effect names no such asset and is no error. A missing one is
    // logged and not remembered, so it is looked up again at the next raise.
    if (address.empty()) return nullptr;
    if (auto it = held.find(address); it != held.end()) return it->second.get();
    if (!Engine::Assets::Exists(address)) {
        Engine::Log::Error("SpawnTotemEffect: no {} at {}", what, address);
        return nullptr;
    }
    std::shared_ptr<const T> asset = Engine::Assets::Load(address).As<T>();
    held.emplace(address, asset);
    return asset.get();
}

}  // namespace

void InstallAsTotemRaiser() {
    Effects::SpawnTotemEffect::SetRaiser([](BossAI& boss, Engine::Vec3 point, const Effects::SpawnTotemEffect& effect) {
        const auto* stats = LoadNamed<Combat::EntityStatsProgressionSO>(effect.totemStats, "totem stats");
        const auto* sound = LoadNamed<Foundation::SoundEffectSO>(effect.chargeSoundEffect, "charge sound");
        std::shared_ptr<const Abilities::ImpactEffectSO> impact =
            effect.impactEffect.empty() ? nullptr : Abilities::LoadImpactEffect(effect.impactEffect);
        Engine::Object& user = boss.object();
        const Enemy* unit = user.GetComponent<Enemy>();
        // Without a fire point the beam ends at the boss object itself.
        Engine::Object* end = unit && unit->FirePoint ? unit->FirePoint.get() : &user;
        BossTotem& totem = BossTotem::Create(user.world(), point);
        // The two null materials keep the look that Create gave the body and beam.
        totem.InitializeTotem(boss, end, nullptr, nullptr, stats, std::move(impact), effect.totemLifetime, sound);
        return true;
    });
}

}  // namespace Duskreach::Enemies::Totems
