/*
 * Takes a check run from the login scene into play, a step at a time. StartScripted leaves the
 * component on an object that outlives scene loads, and Tick moves it from Title, which prepares
 * the account and loads the run scene, through Run, which brings the player to the boss room, to
 * Done. Run is passed over unless a boss room was asked for. Blessings are granted beside these
 * steps, since they need a character in play.
 */
#include "app/scripted_start.h"

#include "combat/health.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "assembly/game_manager.h"
#include "assembly/player_account_manager.h"
#include "foundation/shared/settings.h"
#include "gear/gearing_manager.h"
#include "items/equipable_gear.h"
#include "items/gear_equip.h"
#include "items/inventory.h"
#include "items/items.h"
#include "player/character.h"
#include "passives/passive_library.h"
#include "passives/player_passives_manager.h"
#include "player/player_controller.h"

#include <algorithm>

namespace Duskreach::App {

void ScriptedStart::GrantBlessings() {
    Foundation::GameManager* run = Foundation::GameManager::Instance();
    Player::Character* character = run ? run->GetCharacter() : nullptr;
    // Returning before granted_ is set makes Tick try again next frame, until the player can act.
    if (!character || !character->playerController || !character->playerController->inputEnabled()) return;
    auto* passives = character->object().GetComponentInChildren<Passives::PlayerPassivesManager>();
    if (!passives) return;
    // Set before the loop, so a name that is not found is logged once and not on every frame.
    granted_ = true;
    for (const std::string& name : def.blessings) {
        Passives::PassiveRef best;
        // Keeps the highest grade under the name: of grades 1, 3 and 2 the one with 3 is taken.
        for (const auto& passive : Passives::PassiveLibrary::All())
            if (passive->passiveName == name && (!best || passive->passiveGrade > best->passiveGrade)) best = passive;
        if (best)
            passives->AddPassive(best);
        else
            Engine::Log::Error("No blessing named {}", name);
    }
}

// An id that cannot be worn is logged and skipped, and the remaining pieces are still put on.
void ScriptedStart::WearGear() {
    for (const std::string& id : def.gear) {
        const auto gear = Items::Items::TryGetGear(id);
        if (!gear) {
            Engine::Log::Error("No gear piece named {}", id);
            continue;
        }
        // What is worn is a clone with its own instance id, not the piece the lookup returned.
        std::shared_ptr<Items::EquipableGear> piece = gear->Clone();
        piece->AssignNewInstanceId();
        Items::Inventory* slot = Items::EquipmentInventoryOf(*piece);
        if (!slot) {
            Engine::Log::Error("The gear piece {} has no slot to be worn in", id);
            continue;
        }
        // The slot is emptied first, so the piece replaces what was worn; of two pieces for one
        // slot the later wins.
        slot->ClearSlot(0);
        slot->AddItem(*piece, 1);
    }
    // Owned at once, as a piece taken from the shop or the crafter is.
    if (auto* manager = Gear::GearingManager::TryInstance(); manager && !def.gear.empty()) manager->AcquireHeldGear();
}

void ScriptedStart::Tick() {
    Engine::World& world = object().world();
    // Still reached in Done, so blessings are granted in runs without a boss room too.
    if (!granted_ && !def.blessings.empty() && step_ != Step::Title) GrantBlessings();
    switch (step_) {
        case Step::Title: {
            // With the title kept, the class, floor and gear of the definition are not applied;
            // the player's own choices start the run.
            if (!def.skipTitle) {
                step_ = def.bossRoom ? Step::Run : Step::Done;
                return;
            }
            Foundation::PlayerAccountManager& account = Foundation::PlayerAccountManager::Instance();
            // The step stays at Title, so this is asked again each tick until the account's assets
            // are in.
            if (!account.CharacterAssetLoaded) return;
            account.ChangeCharacter(def.className);
            account.SetDungeonLevel(def.floor);
            // Check runs go straight to play: the tower's tour counts as seen.
            account.TowerTutorialDone = true;
            WearGear();
            world.scenes().Load(Foundation::Settings::runSceneName);
            step_ = def.bossRoom ? Step::Run : Step::Done;
            return;
        }
        case Step::Run: {
            Foundation::GameManager* run = Foundation::GameManager::Instance();
            Player::Character* character = run ? run->GetCharacter() : nullptr;
            const Dungeon::DungeonBuilder* builder = Dungeon::DungeonBuilder::Instance();
            if (!character || !builder || !character->playerController || !character->playerController->inputEnabled()) {
                // The count starts over whenever something is missing or input is off, so the
                // frames of settling must follow one another.
                settledFrames_ = 0;
                return;
            }
            // The floor's opening places the player at the entrance; move after it has settled.
            if (++settledFrames_ < kSettleFrames) return;
            Dungeon::Room* boss = nullptr;
            for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary)
                if (room->roomNodeType && room->roomNodeType->isBossRoom) boss = room;
            // The other rooms are marked cleared before RoomEnemiesDefeated is called below; the
            // boss room keeps its own state.
            if (boss)
                for (const auto& [id, room] : builder->dungeonBuilderRoomDictionary)
                    if (room != boss) room->isClearedOfEnemies = true;
            // The floor may still be building.
            if (!boss) {
                // Counts only ticks on which the player has settled but no boss room is found, and
                // gives up past the limit instead of waiting forever.
                if (++waitedFrames_ > kMaxWaitFrames) {
                    Engine::Log::Error("The floor has no boss room to start in.");
                    step_ = Step::Done;
                }
                return;
            }
            // Leaves the step before acting, so the move happens once.
            step_ = Step::Done;
            run->RoomEnemiesDefeated();
            // The middle of the room, half a unit right and three down: bounds of 10 to 30 across
            // and 0 to 20 up give (20.5, 7).
            character->object().SetPosition({(boss->lowerBounds.x + boss->upperBounds.x) / 2.f + 0.5f,
                                             (boss->lowerBounds.y + boss->upperBounds.y) / 2.f - 3.f, 0.f});
            if (def.frail)
                if (auto* health = character->object().GetComponentInChildren<Combat::Health>())
                    health->SetCurrentHp(std::max(1, health->GetMaxHP() / 10));
            return;
        }
        case Step::Done: return;
    }
}

void StartScripted(Engine::World& world, ScriptedStartDef def) {
    Engine::Object& o = world.CreateObject("ScriptedStart");
    world.DontDestroyOnLoad(o);
    // The definition is in place before the login scene is loaded, so the first Tick there already
    // knows what to do.
    o.AddComponent<ScriptedStart>().def = std::move(def);
    world.scenes().Load(Foundation::Settings::loginSceneName);
}

}  // namespace Duskreach::App
