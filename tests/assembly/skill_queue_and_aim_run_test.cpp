// The basic attack and the skill keys in a run as the game builds it, played through the mouse,
// the keyboard and the gamepad: a skill pressed while the character is busy waits for it, an
// attack on the mouse goes where the pointer is, and the skill buttons show the keys of the
// device in hand.
#include "combat/combat_entity.h"
#include "combat/health.h"
#include "combat/mana.h"
#include "enemies/enemy.h"
#include "enemies/enemy_ai.h"
#include "enemies/enemy_creation.h"
#include "enemies/enemy_path_finding.h"
#include "engine/canvas/text.h"
#include "engine/core/world.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input_device.h"
#include "engine/render/camera.h"
#include "assembly/game_manager.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "assembly/attack_swing_look.h"
#include "support/run_fixture.h"
#include "ui/ability_display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Duskreach::Foundation {
namespace {

using Player::SkillAction;

class SkillQueueAndAimRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.EnterTitle();
        game.EnterRun(0);
        character = game.run().GetCharacter();
        ASSERT_NE(character, nullptr);
        book = character->skillManager.get();
        attack = character->combatEntity.get();
        ASSERT_TRUE(book && attack);
        // The scene's first second: the gear fills the mana, the camera settles.
        game.Seconds(1.f);
    }

    void Tap(Engine::ScriptedInputDevice& device, const char* control) {
        device.Press(control);
        game.Frames(1);
        device.Release(control);
        game.Frames(1);
    }
    // The pointer that far from the character on the screen, as the camera shows it now.
    void PointAt(Engine::Vec2 offsetPixels) {
        const Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const Engine::Vec2 at = camera->WorldToScreenPoint(character->object().position().xy());
        mouse.Set("position", Engine::Vec2{at.x + offsetPixels.x, at.y + offsetPixels.y});
        game.Frames(1);
    }

    Testing::RunFixture game{3, true};
    Engine::InputService& input = game.world().GetService<Engine::InputService>();
    Engine::ScriptedInputDevice keyboard{input, Engine::DeviceKind::Keyboard};
    Engine::ScriptedInputDevice mouse{input, Engine::DeviceKind::Mouse};
    Player::Character* character = nullptr;
    Player::CharacterSkillManager* book = nullptr;
    Combat::CombatEntity* attack = nullptr;
};

// The warrior swings with the attack held down and presses R (War Cry) in the middle of the swing:
// the cry is not lost, and comes between that attack and the next one.
TEST_F(SkillQueueAndAimRunTest, ASkillPressedDuringAnAttackIsCastWhenTheAttackEnds) {
    mouse.Press("rightButton");
    game.Frames(2);
    ASSERT_TRUE(attack->InAction());
    ASSERT_EQ(attack->counter(), 1);
    const int mana = character->mana->GetCurrentMp();
    Tap(keyboard, "r");
    ASSERT_TRUE(attack->InAction()) << "pressed while the swing runs";
    EXPECT_TRUE(book->IsSkillBuffered(SkillAction::C)) << "queued, not dropped";
    EXPECT_FALSE(book->IsSkillOnCooldown(SkillAction::C));

    int stepsBeforeCast = -1;
    ASSERT_TRUE(game.StepUntil([&] {
        if (book->IsSkillOnCooldown(SkillAction::C) && stepsBeforeCast < 0) stepsBeforeCast = attack->counter();
        return stepsBeforeCast >= 0;
    }, 1.f)) << "cast once the character is free";
    EXPECT_EQ(stepsBeforeCast, 1) << "before the held attack's next swing";
    EXPECT_LT(character->mana->GetCurrentMp(), mana) << "paid as any cast";
    mouse.Release("rightButton");
}

// Three skills pressed one after another: each waits for the one before, and one that would come
// long after its press is dropped unpaid; the slot is free to press again.
TEST_F(SkillQueueAndAimRunTest, AQueuedSkillThatWaitsTooLongIsDroppedUnpaid) {
    Tap(keyboard, "r");
    ASSERT_TRUE(game.StepUntil([&] { return book->IsSkillOnCooldown(SkillAction::C); }, 0.1f)) << "War Cry at once";
    ASSERT_TRUE(attack->InAction());
    Tap(keyboard, "t");
    Tap(keyboard, "q");
    EXPECT_TRUE(book->IsSkillBuffered(SkillAction::D));
    EXPECT_TRUE(book->IsSkillBuffered(SkillAction::A));
    const int mana = character->mana->GetCurrentMp();

    game.Seconds(book->inputBufferSeconds + 0.2f);
    EXPECT_TRUE(book->IsSkillOnCooldown(SkillAction::D)) << "Bulwark waited out the cry";
    EXPECT_FALSE(book->IsSkillOnCooldown(SkillAction::A)) << "Cleave waited too long";
    EXPECT_FALSE(book->IsSkillBuffered(SkillAction::A));
    EXPECT_EQ(book->QueuedCommands(), 0u);
    // Less what the mana regenerated meanwhile.
    const int paid = mana - character->mana->GetCurrentMp();
    const int bulwark = book->GetCurrentAbilityMpCost(SkillAction::D);
    const int cleave = book->GetCurrentAbilityMpCost(SkillAction::A);
    EXPECT_GT(paid, bulwark / 2);
    EXPECT_LT(paid, bulwark + cleave / 2) << "only Bulwark paid";

    ASSERT_TRUE(game.StepUntil([&] { return !attack->InAction(); }, 3.f));
    Tap(keyboard, "q");
    EXPECT_TRUE(game.StepUntil([&] { return book->IsSkillOnCooldown(SkillAction::A); }, 1.f)) << "pressed again, it casts";
}

// Two goblins close by, one on each side; the attack on the mouse strikes the one the pointer is
// on, whatever way the warrior last walked, and its swing is drawn on that side.
TEST_F(SkillQueueAndAimRunTest, AnAttackOnTheMouseStrikesTheSideThePointerIsOn) {
    std::optional<Enemies::EnemyKind> goblin = Enemies::LoadEnemyKind("Enemies/Goblin");
    ASSERT_TRUE(goblin);
    const auto* swing = character->object().GetComponent<Player::AttackSwingLook>();
    ASSERT_NE(swing, nullptr);
    struct Side {
        float pointerX;
        float angle;
    };
    int spawned = 0;
    for (const Side& side : {Side{200.f, 0.f}, Side{-200.f, 180.f}}) {
        SCOPED_TRACE(side.angle);
        // The last swing's lunge has come to rest.
        Engine::Vec3 last = character->object().position();
        ASSERT_TRUE(game.StepUntil([&] {
            const Engine::Vec3 now = character->object().position();
            const bool still = (now - last).Magnitude() < 1e-4f;
            last = now;
            return still && !attack->InAction();
        }, 3.f));
        // A fresh pair for each side, before they come close. The one away from the pointer is the
        // nearer: the closest-target rule alone would take it.
        const Engine::Vec3 here = character->object().position();
        const float toward = side.pointerX > 0.f ? 1.f : -1.f;
        Enemies::Enemy* struck = Enemies::CreateEnemy(*goblin, here + Engine::Vec3{1.5f * toward, 0.f, 0.f}, ++spawned);
        Enemies::Enemy* spared = Enemies::CreateEnemy(*goblin, here + Engine::Vec3{-1.3f * toward, 0.f, 0.f}, ++spawned);
        ASSERT_TRUE(struck && spared);
        ASSERT_TRUE(game.StepUntil([&] { return struck->health->IsDamageable() && spared->health->IsDamageable(); }, 3.f))
            << "out of their spawn";
        // Held where they were put: a goblin's leap would take it to the other side.
        const Engine::Vec3 now = character->object().position();
        for (auto [enemy, x] : {std::pair{struck, 1.5f * toward}, std::pair{spared, -1.3f * toward}}) {
            enemy->object().GetComponent<Enemies::EnemyAI>()->SetEnabled(false);
            enemy->object().GetComponent<Enemies::EnemyPathFinding>()->SetEnabled(false);
            enemy->object().SetPosition(now + Engine::Vec3{x, 0.f, 0.f});
        }
        game.Frames(1);
        const int struckHp = struck->health->GetCurrentHp();
        const int sparedHp = spared->health->GetCurrentHp();
        PointAt({side.pointerX, 0.f});
        mouse.Press("rightButton");
        game.Frames(1);
        mouse.Release("rightButton");
        EXPECT_TRUE(swing->showing()) << "the swing is drawn";
        EXPECT_NEAR(std::abs(std::remainder(swing->angle() - side.angle, 360.f)), 0.f, 30.f);
        game.Seconds(0.25f);
        EXPECT_LT(struck->health->GetCurrentHp(), struckHp);
        EXPECT_EQ(spared->health->GetCurrentHp(), sparedHp);
        EXPECT_FALSE(swing->showing()) << "gone with the swing";
        struck->object().SetActive(false);
        spared->object().SetActive(false);
    }
}

// The skill buttons name the keys of the device used last: Q E R T at the keyboard and mouse, the
// shoulders and the trigger on a gamepad (which has no button for slot D).
TEST_F(SkillQueueAndAimRunTest, TheSkillButtonsShowTheKeysOfTheDeviceUsedLast) {
    auto labels = [&] {
        std::vector<std::string> out(4);
        for (UI::AbilityDisplay* display : game.world().FindObjectsOfType<UI::AbilityDisplay>())
            if (display->keyText && display->object().activeInHierarchy())
                out[static_cast<std::size_t>(display->skill)] = display->keyText->text();
        return out;
    };
    using Labels = std::vector<std::string>;
    EXPECT_EQ(labels(), (Labels{"Q", "E", "R", "T"}));
    Engine::ScriptedInputDevice pad(input, Engine::DeviceKind::Gamepad);
    pad.Set("leftStick", Engine::Vec2{0.9f, 0.f});
    game.Frames(2);
    EXPECT_EQ(labels(), (Labels{"LB", "RB", "RT", ""}));
    pad.Set("leftStick", Engine::Vec2{});
    game.Frames(1);
    PointAt({50.f, 50.f});
    game.Frames(1);
    EXPECT_EQ(labels(), (Labels{"Q", "E", "R", "T"})) << "the mouse moved";
}

}  // namespace
}  // namespace Duskreach::Foundation
