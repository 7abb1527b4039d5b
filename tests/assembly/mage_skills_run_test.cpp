// The Mage's damaging skills in the run scene, cast through the controls at an enemy of the
// floor's first fighting room.
#include "combat/health.h"
#include "combat/mana.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "assembly/game_manager.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "support/shipped_game.h"
#include "fight_room.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace Duskreach::Foundation {
namespace {

constexpr float kFrame = 1.f / 60.f;

// A spot at the given distance from the point with open floor around it and nothing between.
std::optional<Engine::Vec3> OpenSpotNear(Engine::World& world, Engine::Vec3 point, float distance) {
    auto& physics = world.GetService<Engine::Physics>();
    const Engine::LayerMask walls = Engine::LayerMask::Only(Engine::LayerMask::NameToLayer("Obstacle"));
    for (int k = 0; k < 16; ++k) {
        const float angle = static_cast<float>(k) * 0.3926991f;
        const Engine::Vec2 way{std::cos(angle), std::sin(angle)};
        const Engine::Vec3 spot = point + Engine::Vec3(way * distance);
        if (!physics.Raycast(point.xy(), way, distance + 0.5f, walls).collider && !physics.OverlapCircle(spot.xy(), 1.3f, walls))
            return spot;
    }
    return std::nullopt;
}

TEST(MageSkillsRunTest, EachDamagingSkillHurtsTheEnemyItIsAimedAt) {
    Engine::Random::InitState(1);
    Testing::ShippedGame game;
    Engine::World& world = game.world();
    ASSERT_TRUE(game.EnterTitle());
    game.LoadRun("Mage");
    world.StepFrames(90, kFrame);
    Dungeon::Room* fight = Testing::FirstFightRoom();
    ASSERT_NE(fight, nullptr);
    Player::Character* mage = GameManager::Instance()->GetCharacter();
    ASSERT_NE(mage, nullptr);
    Testing::StandInRoom(*mage, *fight);
    ASSERT_TRUE([&] {
        for (int i = 0; i < 900 && Enemies::Enemy::AliveEnemies().empty(); ++i) world.Step(kFrame);
        return !Enemies::Enemy::AliveEnemies().empty();
    }());
    world.StepFrames(90, kFrame);  // in, and past their materialising
    std::vector<Enemies::Enemy*> enemies = Enemies::Enemy::AliveEnemies();
    ASSERT_FALSE(enemies.empty());
    // The enemies hold still, so that each cast meets the same one where it stands.
    for (Enemies::Enemy* e : enemies)
        if (e->brain) e->brain->SetEnabled(false);
    Enemies::Enemy& target = *enemies.front();
    target.health->SetMaxHealth(100000);
    const Engine::Vec3 at = target.object().position();
    const std::optional<Engine::Vec3> spot = OpenSpotNear(world, at, 3.f);
    ASSERT_TRUE(spot.has_value()) << "open floor near the enemy";

    Engine::InputService& input = world.GetService<Engine::InputService>();
    Engine::ScriptedInputDevice pad(input, Engine::DeviceKind::Gamepad, "TestPad");
    struct Hit {
        int damage = 0;
        Player::SkillAction slot = Player::SkillAction::None;
    };
    std::vector<Hit> hits;
    Engine::Connection listening = GameStaticEvents::OnEnemyDamaged.Subscribe(
        [&](Engine::Handle<Enemies::Enemy> enemy, const Combat::DamageResult& result, Combat::ReactionType, Player::PassiveCategory,
            Player::SkillAction slot) {
            if (enemy.get() == &target) hits.push_back({result.damageAmount, slot});
        });

    struct Case {
        const char* skill;
        Player::SkillAction slot;
        const char* button;
    };
    const Case cases[] = {
        {"Meteor", Player::SkillAction::A, "leftShoulder"},
        {"Arcane Ray", Player::SkillAction::B, "rightShoulder"},
        {"Star Ring", Player::SkillAction::C, "rightTrigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        ASSERT_TRUE(mage->skillManager->HasSkill(c.slot));
        target.health->SetCurrentHp(100000);
        target.object().SetPosition(at);
        mage->object().SetPosition(*spot);
        mage->mana->SetCurrentMp(mage->mana->GetMaxMp());
        world.StepFrames(6, kFrame);
        hits.clear();
        const Engine::Vec3 way = (at - *spot) * (1.f / 3.f);
        pad.Set("rightStick", Engine::Vec2{way.x, way.y});
        pad.Press(c.button);
        world.StepFrames(3, kFrame);
        pad.Release(c.button);
        pad.Set("rightStick", Engine::Vec2{0.f, 0.f});
        world.StepFrames(150, kFrame);
        EXPECT_TRUE(mage->skillManager->IsSkillOnCooldown(c.slot)) << "cast";
        int damage = 0;
        for (const Hit& h : hits) damage += h.slot == c.slot ? h.damage : 0;
        EXPECT_GT(damage, 0) << "the skill's own damage reached the enemy";
        EXPECT_LT(target.health->GetCurrentHp(), 100000);
        world.StepFrames(60, kFrame);
    }
}

}  // namespace
}  // namespace Duskreach::Foundation
