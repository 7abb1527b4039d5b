#pragma once
// The player the passive and set-effect benchmarks fight with: what a character needs to take
// hits, spend mana and run passives, without a template or a scene set-up. `body` runs after the
// event hubs (a physics body, a layer), `extra` after the character.
#include "combat/character_events.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/motion_events.h"
#include "combat/stamina.h"
#include "engine/core/world.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "player/character_crowd_control_states.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"

#include <string>

namespace Duskreach::Bench {

using ObjectStep = void (*)(Engine::Object&);

inline Engine::Object& InstantiateBenchPlayer(Engine::World& world, ObjectStep body = nullptr, ObjectStep extra = nullptr) {
    return world.Instantiate({"Player", [body, extra](Engine::Object& o) {
                                  o.SetTag(std::string(Foundation::Settings::playerTag));
                                  o.AddComponent<Combat::CombatEvents>();
                                  o.AddComponent<Player::CharacterEvents>();
                                  o.AddComponent<Combat::MotionEvents>();
                                  if (body) body(o);
                                  o.AddComponent<Combat::EntityStats>();
                                  o.AddComponent<Combat::Health>();
                                  o.AddComponent<Combat::Mana>();
                                  o.AddComponent<Combat::Stamina>();
                                  o.AddComponent<Player::PlayerController>();
                                  o.AddComponent<Player::CharacterSkillManager>();
                                  o.AddComponent<Player::CharacterCrowdControlStates>();
                                  o.AddComponent<Player::Character>();
                                  if (extra) extra(o);
                              }});
}

}  // namespace Duskreach::Bench
