/*
 * Tests build abilities with MakeAbility, wrap them with MakeSkill and pass the skills to
 * PlayerRig, whose constructor assembles the components, initialises the character and steps one
 * frame. From then on a test moves time with Frames or Seconds and reaches the parts through short
 * accessors. These dereference what the character refers to, so they are meant for use once the
 * character is set up. Aims and effects report back through callbacks, which is how a test decides
 * when a cast may go on.
 */
#pragma once
// A player object with the parts the controls, the skill book and crowd control work with, and
// abilities whose aim and effects a test finishes by hand.
#include "abilities/ability.h"
#include "abilities/ability_data.h"
#include "abilities/ability_effect.h"
#include "abilities/targeting/targeting_strategy.h"
#include "combat/character_events.h"
#include "combat/combat_entity.h"
#include "combat/combat_events.h"
#include "combat/entity_stats.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "combat/motion_events.h"
#include "combat/stamina.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/sprite_renderer.h"
#include "foundation/shared/settings.h"
#include "player/character.h"
#include "player/character_crowd_control_states.h"
#include "player/character_details_so.h"
#include "player/character_skill_manager.h"
#include "player/character_skill_so.h"
#include "player/player_controller.h"

#include <memory>
#include <vector>

namespace Duskreach::Testing {

// Finishes the aim at once, or, held, when the test says.
class ManualStrategy : public Abilities::Targeting::TargetingStrategy {
public:
    // While this is set, StartTargeting stores the callback in pending and returns, so the aim
    // stays open until the test calls pending. A second held start replaces the stored callback,
    // and the first one is then lost.
    bool held = false;
    Abilities::Targeting::TargetingFinished pending;
    void StartTargeting(const std::shared_ptr<Abilities::AbilityData>&, Player::SkillAction,
                        Abilities::Targeting::TargetingFinished finished) override {
        if (held)
            pending = std::move(finished);
        else
            finished();
    }
    // The copy takes over held and pending as they are at that moment. Afterwards the two are
    // separate, so a test must finish the aim on the strategy that was actually started.
    std::shared_ptr<TargetingStrategy> Clone() const override { return std::make_shared<ManualStrategy>(*this); }
};

// Reports completion at once, and counts its starts.
class CountingEffect : public Abilities::AbilityEffects::AbilityEffect {
public:
    // Counts up before the callback runs, so code called from there already sees the new start.
    int started = 0;
    void StartEffect(const std::shared_ptr<Abilities::AbilityData>&, Abilities::AbilityEffects::EffectFinished finished) override {
        ++started;
        finished();
    }
};

// The effect pointer is moved into the ability, so a test that wants to read the count keeps its
// own copy of it. With heldAim the ability waits for the test after its aim has started; without
// it the aim finishes inside StartTargeting.
inline std::shared_ptr<Abilities::Ability> MakeAbility(float cost, float cooldown, std::shared_ptr<CountingEffect> effect,
                                                       bool heldAim = false) {
    auto ability = std::make_shared<Abilities::Ability>();
    auto strategy = std::make_shared<ManualStrategy>();
    strategy->held = heldAim;
    ability->targetingStrategy = strategy;
    ability->abilityEffects = {std::move(effect)};
    ability->cost = cost;
    ability->cooldownTime = cooldown;
    return ability;
}

// With no phases given, the skill has its base ability alone. Otherwise the phases keep the order
// of the list, and the second member of each entry is null.
inline std::shared_ptr<const Player::CharacterSkillSO> MakeSkill(Player::SkillAction slot, std::shared_ptr<const Abilities::Ability> base,
                                                                std::vector<std::shared_ptr<const Abilities::Ability>> phases = {}) {
    auto skill = std::make_shared<Player::CharacterSkillSO>();
    skill->skillAction = slot;
    skill->baseAbility = std::move(base);
    // The list was passed by value, so moving the pointers out of it does not touch the caller's
    // abilities.
    for (auto& phase : phases) skill->skillPhases.push_back({std::move(phase), nullptr});
    return skill;
}

struct PlayerRig {
    static constexpr float kFrame = 1.f / 60.f;

    Engine::World world;
    Player::CharacterDetailsSO details;
    // Both pointers are borrowed: the object lives in the world, so they must not be used once it
    // has been destroyed there.
    Engine::Object* object = nullptr;
    Player::Character* character = nullptr;

    explicit PlayerRig(std::vector<std::shared_ptr<const Player::CharacterSkillSO>> skills = {}) {
        details.characterID = "Rig";
        details.skillSet = std::move(skills);
        // A quarter of a second is 15 frames at the rig's frame length.
        details.dodgeDuration = 0.25f;
        object = &world.Instantiate({"Player", [](Engine::Object& o) {
                                         o.SetTag(std::string(Foundation::Settings::playerTag));
                                         o.AddComponent<Combat::CombatEvents>();
                                         o.AddComponent<Player::CharacterEvents>();
                                         o.AddComponent<Combat::MotionEvents>();
                                         // Without gravity the body does not fall between frames,
                                         // so a change of position comes from something a test set
                                         // going.
                                         o.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.gravityScale = 0.f});
                                         o.AddComponent<Engine::CircleCollider>(Engine::CircleColliderDef{.radius = 0.25f});
                                         o.AddComponent<Engine::SpriteRenderer>();
                                         o.AddComponent<Combat::EntityStats>();
                                         o.AddComponent<Combat::Health>();
                                         o.AddComponent<Combat::Mana>();
                                         o.AddComponent<Combat::Stamina>();
                                         o.AddComponent<Player::PlayerController>();
                                         o.AddComponent<Player::CharacterSkillManager>();
                                         o.AddComponent<Player::CharacterCrowdControlStates>();
                                         o.AddComponent<Player::Character>();
                                         o.AddComponent<Combat::CombatEntity>();
                                     }});
        character = object->GetComponent<Player::Character>();
        character->InitializeCharacter(details);
        // The details carry no stat progression, so hit points and mana are given fixed values
        // here for tests to count on. This comes after InitializeCharacter, so that the set-up
        // cannot overwrite them.
        character->health->SetHealth(100);
        mana().SetMpPoints(100);
        // Lets the components run their first frame before a test acts on them.
        Frames(1);
    }

    void Frames(int count) { world.StepFrames(count, kFrame); }
    // Adding 0.5 rounds to the nearest frame. For 1.1 s the division gives about 66; should it
    // land just below, plain truncation would step 65 frames and a timer could end one frame late.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    Player::CharacterSkillManager& book() { return *character->skillManager; }
    Player::PlayerController& controller() { return *character->playerController; }
    Player::CharacterCrowdControlStates& cc() { return *character->crowdControlStates; }
    Combat::Mana& mana() { return *character->mana; }
    Combat::CombatEvents& hub() { return *character->combatEvents; }
    Player::CharacterEvents& events() { return *character->characterEvents; }
    Combat::MotionEvents& motion() { return *character->motionEvents; }
};

}  // namespace Duskreach::Testing
