/*
 * Restores health or mana to the current character when used, and reads its settings from JSON.
 * PotionStore calls Use on a copy and does its own counting, so nothing here lowers a quantity.
 */
#include "items/potion.h"

#include "engine/assets/designer_field.h"

#include "combat/health.h"
#include "combat/heal_type.h"
#include "combat/impact_effect_so.h"
#include "combat/mana.h"
#include "engine/assets/assets.h"
#include "engine/core/object.h"
#include "foundation/shared/utils.h"
#include "player/character.h"

#include <cmath>

namespace Duskreach::Items {

int Potion::RestoredPoints(float restoreAmount, int maximum) {
    const float points = restoreAmount * static_cast<float>(maximum) * 0.01f;
    // Casting NaN or infinity to int is undefined, so such a product counts as zero points.
    if (!std::isfinite(points)) return 0;
    // 25 percent of 90 is 22.5 and gives 22; 25 percent of 110 is 27.5 and gives 28.
    return static_cast<int>(std::nearbyint(points));  // the default rounding mode: ties to even
}

// The result is true even without a character or a matching component, so it does not tell whether
// points were restored.
bool Potion::Use() {
    Player::Character* character = Foundation::Utils::Character();
    if (!character) return true;
    if (useVfx) useVfx->PlayImpactVfx(character->object().position());
    if (potionType == PotionType::HealthPotion) {
        if (Combat::Health* health = character->health.get())
            health->Heal(static_cast<float>(RestoredPoints(restoreAmount, health->GetMaxHP())), Combat::HealType::PotionHeal);
    } else if (Combat::Mana* mana = character->mana.get()) {
        mana->GainMana(RestoredPoints(restoreAmount, mana->GetMaxMp()));
    }
    return true;
}

void Potion::ReadFields(const Engine::Json& data) {
    ActionItem::ReadFields(data);
    potionType = Engine::DesignerField(data, "potionType", potionType);
    restoreAmount = Engine::DesignerField(data, "restoreAmount", restoreAmount);
    const std::string vfx = Engine::DesignerField(data, "useVfx", std::string());
    // An empty path keeps the effect that is already set.
    if (!vfx.empty()) useVfx = Engine::Assets::Load(vfx).As<Abilities::ImpactEffectSO>();
}

}  // namespace Duskreach::Items
