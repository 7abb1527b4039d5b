#include "player/character_template.h"

#include "foundation/settings.h"
#include "player/character.h"
#include "player/character_events.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"

namespace Duskreach::Player {

Engine::ObjectTemplate CharacterTemplate() {
    return {"Player", [](Engine::Object& o) {
                o.SetTag(std::string(Foundation::Settings::playerTag));
                o.AddComponent<CharacterEvents>();
                o.AddComponent<PlayerController>();
                o.AddComponent<CharacterSkillManager>();
                // Last, so that it finds its siblings when it is created.
                o.AddComponent<Character>();
            }};
}

}  // namespace Duskreach::Player
