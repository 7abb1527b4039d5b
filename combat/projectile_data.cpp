#include "combat/projectile_data.h"

#include "combat/impact_effect_so.h"
#include "engine/core/log.h"
#include "foundation/game_static_events.h"
#include "foundation/utils.h"

namespace Duskreach::Abilities {

std::string ProjectileData::GetKey() const { return Foundation::Utils::GetRandomElement(projectileKeys); }

void ProjectileData::PreloadPoolableObject() const {
    if (projectileKeys.empty()) {
        Engine::Log::Warning("A projectile has no pool keys to preload.");
        return;
    }
    for (const std::string& key : projectileKeys) Foundation::GameStaticEvents::InvokePreloadPoolableObjectEvent(key);
}

void from_json(const Engine::Json& json, ProjectileData& data) {
    using Engine::JsonDetail::ReadMember;
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "projectileKeys", data.projectileKeys);
    ReadMember(json, "damageParameters", data.damageParameters);
    if (auto it = json.find("impactEffect"); it != json.end() && it->is_object()) {
        auto effect = std::make_shared<ImpactEffectSO>();
        ReadMember(*it, "impactVfxPoolKey", effect->impactVfxPoolKey);
        data.impactEffect = std::move(effect);
    }
    ReadMember(json, "piercing", data.piercing);
    ReadMember(json, "destroyOnImpact", data.destroyOnImpact);
}

}  // namespace Duskreach::Abilities
