#include "combat/impact_effect_so.h"

#include "engine/core/object.h"
#include "foundation/pool_manager.h"

namespace Duskreach::Abilities {

void ImpactEffectSO::PlayImpactVfx(Engine::Vec3 position) const {
    if (impactVfxPoolKey.empty()) return;
    Foundation::PoolManager* pools = Foundation::PoolManager::Instance();
    if (!pools) return;
    if (Engine::Component* vfx = pools->GetFromPool(impactVfxPoolKey, position)) vfx->object().SetActive(true);
}

}  // namespace Duskreach::Abilities
