/*
 * Centres an area on the user and shifts it by the player's last movement direction, using the
 * targeting range as the area's radius.
 */
#include "abilities/targeting/self_aoe_targeted.h"

#include "abilities/ability_data.h"
#include "abilities/ability_player.h"
#include "engine/core/object.h"
#include "foundation/shared/utils.h"

#include <fmt/format.h>

namespace Duskreach::Abilities::Targeting {

void SelfAoeTargeted::WriteResult(AbilityData& data, const IAbilityPlayer& player) {
    const Engine::Object* user = data.GetUser();
    // The user's position comes first and the player's is the fallback. From (2, 3, 1) with a last
    // movement of (0, -1) the point becomes (2, 2, 1); the origin's z is kept.
    const Engine::Vec3 origin = user ? user->position() : player.AbilityPlayerObject().position();
    const Engine::Vec2 last = player.LastMoveDirection();
    data.targetPoint = {origin.x + last.x, origin.y + last.y, origin.z};
    data.abilityRange = targetingRange;
}

std::string SelfAoeTargeted::GetDescription() const {
    return "\n" + Foundation::Utils::LocalizeString("AreaRadius", "Table_SkillUpgrades") + ": " +
           fmt::format("<color=#4BFF4A>{}</color>\n", targetingRange * 100.f);
}

}  // namespace Duskreach::Abilities::Targeting
