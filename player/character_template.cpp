#include "player/character_template.h"

#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/experience.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "foundation/settings.h"
#include "player/character.h"
#include "combat/character_events.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"

namespace Duskreach::Player {

Engine::ObjectTemplate CharacterTemplate() {
    return {"Player", [](Engine::Object& o) {
                o.SetTag(std::string(Foundation::Settings::playerTag));
                o.AddComponent<Combat::CombatEvents>();
                o.AddComponent<CharacterEvents>();
                o.AddComponent<Combat::EntityStats>();
                o.AddComponent<Combat::Health>();
                o.AddComponent<Combat::Mana>();
                o.AddComponent<Combat::Experience>();
                o.AddComponent<PlayerController>();
                o.AddComponent<CharacterSkillManager>();
                o.AddComponent<Character>();
            }};
}

}  // namespace Duskreach::Player
