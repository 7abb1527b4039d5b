#pragma once
// A player in the run scene with stats, and enemy stand-ins the passives see as the room's living
// enemies: enough for a passive to be executed, to hear hits and to strike back.
#include "../player/player_rig.h"
#include "combat/damage_calculator.h"
#include "combat/enemy_entity.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "passives/alive_enemies.h"
#include "support/fighting_entity.h"

#include <deque>
#include <vector>

namespace Duskreach::Testing {

// Has no Enemies::Enemy behind it, so code that asks for one gets null and must work from the
// EnemyEntity.
class EnemyStandIn : public Combat::EnemyEntity {
public:
    Engine::Handle<Enemies::Enemy> AsEnemy() override { return nullptr; }
};

struct StruckHit {
    // Found through the result's target stats; null when the result has no target or the target's
    // object has no EnemyEntity.
    Combat::EnemyEntity* enemy = nullptr;
    Combat::DamageResult result;
    Player::PassiveCategory category = Player::PassiveCategory::None;
    Player::SkillAction action = Player::SkillAction::None;
};

struct PassiveRig {
    PlayerRig rig;
    Combat::EntityStatsProgressionSO playerTable = MakeLevelTable(
        {{Combat::Stats::HP, {1000}}, {Combat::Stats::ATK, {200}}, {Combat::Stats::MAG, {50}}, {Combat::Stats::XP_LVLUP, {100}}});
    Combat::EntityStatsProgressionSO enemyTable = MakeLevelTable({{Combat::Stats::HP, {100000}}});
    // A deque keeps the bodies already made in place when another is added, where a vector could
    // move them.
    std::deque<FightingEntity> bodies;
    std::vector<EnemyStandIn*> enemies;
    std::vector<StruckHit> hits;
    Engine::Connection recording;

    // The hooks set in the constructor capture nothing and reach the rig through this pointer, so
    // a second rig would take them over from the first.
    static inline PassiveRig* current = nullptr;

    PassiveRig() {
        current = this;
        Engine::World& world = rig.world;
        // Must come before the load below, so that the player is kept through the change of scene.
        world.DontDestroyOnLoad(*rig.object);
        // The scene's builder does nothing; the tests add the enemies they need themselves.
        world.scenes().Register(std::string(Foundation::Settings::runSceneName), [](Engine::World&) {});
        world.scenes().Load(Foundation::Settings::runSceneName);
        Foundation::runCharacterFinder = [] {
            Player::Character* c = current ? current->rig.character : nullptr;
            return Foundation::CurrentCharacter{c, c ? &c->object() : nullptr};
        };
        Passives::aliveEnemiesSource = [](std::vector<Combat::EnemyEntity*>& into) {
            if (!current) return;
            for (EnemyStandIn* e : current->enemies)
                if (e->object().activeInHierarchy()) into.push_back(e);
        };
        rig.character->entityStats->InitializeEntityStats(&playerTable, 1);
        recording = Foundation::GameStaticEvents::OnEnemyDamaged.Subscribe(
            [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType,
                   Player::PassiveCategory category, Player::SkillAction action) {
                // The enemy is looked up from the result because the event's handle is null for
                // the hits PlayerHits reports.
                Combat::EntityStats* target = result.target.get();
                hits.push_back({target ? target->object().GetComponent<Combat::EnemyEntity>() : nullptr, result, category, action});
            });
        rig.Frames(1);
    }
    ~PassiveRig() {
        Foundation::runCharacterFinder = nullptr;
        Passives::aliveEnemiesSource = nullptr;
        current = nullptr;
    }

    EnemyStandIn& Enemy(Engine::Vec3 at) {
        // With 100000 hit points, default hits of 10 come nowhere near killing the enemy in the
        // middle of a test.
        FightingEntity& body = bodies.emplace_back(MakeFightingEntity(rig.world, {.table = &enemyTable, .hitPoints = 100000, .name = "Enemy"}));
        body.object->SetPosition(at);
        auto& enemy = body.object->AddComponent<EnemyStandIn>();
        // The component is added by hand, so it has to be given the body's health and stats before
        // hits can name it as a target.
        enemy.health = body.health;
        enemy.entityStats = body.stats;
        enemies.push_back(&enemy);
        return enemy;
    }

    // A hit of the player's on the enemy, reported as the player's skills report theirs.
    void PlayerHits(Combat::EnemyEntity& enemy, Player::SkillAction action, int amount = 10) {
        Combat::DamageResult result(rig.character->entityStats.get(), enemy.entityStats.get(), amount, Combat::DamageType::Physical,
                                    false, false, false);
        // Raises the event alone and does not itself take the amount from the enemy's health.
        Foundation::GameStaticEvents::InvokeEnemyDamagedEvent(nullptr, result, Combat::ReactionType::None, Player::PassiveCategory::None, action);
    }

    // The pointers lead into hits and hold only until the next hit is recorded or the list is
    // cleared.
    std::vector<const StruckHit*> HitsOf(Player::PassiveCategory category) const {
        std::vector<const StruckHit*> out;
        for (const StruckHit& h : hits)
            if (h.category == category) out.push_back(&h);
        return out;
    }
    Combat::EntityStats* playerStats() const { return rig.character->entityStats.get(); }
};

}  // namespace Duskreach::Testing
