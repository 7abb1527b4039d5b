// Every interface action and inventory happening plays its shipped tone, and the silent ones
// stay silent.
#include "ui/ui_sound_effect_player.h"

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "foundation/audio/sound_effect.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/pools/pool_manager.h"
#include "foundation/shared/game_static_events.h"
#include "items/inventory_events.h"
#include "items/inventory_unit.h"

#include <gtest/gtest.h>

namespace Duskreach::UI {
namespace {

using Foundation::UIActionType;
using Items::InventoryEvents;

class UISoundEffectPlayerTest : public ::testing::Test {
protected:
    // InitializeOnLoad runs for the three classes before an object is made. The template is
    // registered before the pool that names its type, and the pool is set up before the manager
    // and the player are added. The step at the end gives the components a frame before a test
    // raises an event.
    UISoundEffectPlayerTest() {
        Foundation::PoolManager::InitializeOnLoad();
        Foundation::SoundEffectManager::InitializeOnLoad();
        UISoundEffectPlayer::InitializeOnLoad();
        Foundation::SoundEffect::RegisterTemplate();
        Foundation::PoolManager& pools = world.CreateObject("Pools").AddComponent<Foundation::PoolManager>();
        Foundation::PoolManager::Pool row;
        // The key and the type come from the constants of the sound classes, so the pool and its
        // user cannot drift apart.
        row.poolAddress = Foundation::SoundEffectManager::kPoolKey;
        row.poolSize = 8;
        row.componentType = Foundation::SoundEffect::kTypeName;
        row.preloadPrefab = true;
        pools.poolArray = {row};
        world.CreateObject("Sounds").AddComponent<Foundation::SoundEffectManager>();
        world.CreateObject("UISounds").AddComponent<UISoundEffectPlayer>();
        world.Step(0.02f);
    }
    // The same three calls as in the constructor, made while the world still exists, since members
    // are destroyed after this body.
    ~UISoundEffectPlayerTest() override {
        Foundation::PoolManager::InitializeOnLoad();
        Foundation::SoundEffectManager::InitializeOnLoad();
        UISoundEffectPlayer::InitializeOnLoad();
    }
    // The clips started since the last call ("" for a sound without a clip).
    std::vector<std::string> Played() {
        // Finds the active sound objects, notes their clips and switches them off. Reading
        // therefore empties the list: without the switching off, the next call would report the
        // same sounds again.
        std::vector<std::string> clips;
        for (Engine::AudioSource* s : world.FindObjectsOfType<Engine::AudioSource>()) {
            // Leaves out audio sources that are no sound effects, and sound objects that are idle.
            if (!s->object().GetComponent<Foundation::SoundEffect>() || !s->object().activeSelf()) continue;
            clips.push_back(s->clip() ? s->clip()->name() : "");
            s->object().SetActive(false);
        }
        return clips;
    }
    using Clips = std::vector<std::string>;

    Engine::World world;
};

TEST_F(UISoundEffectPlayerTest, EveryActionPlaysItsOwnToneAndNoneAndUseNothing) {
    const std::pair<UIActionType, const char*> table[] = {
        {UIActionType::None, nullptr},
        {UIActionType::Open, "Sfx/UiOpen"},
        {UIActionType::Close, "Sfx/UiClose"},
        {UIActionType::Use, nullptr},
        {UIActionType::Equip, "Sfx/UiEquip"},
        {UIActionType::Unequip, "Sfx/UiUnequip"},
        {UIActionType::Drop, "Sfx/UiDrop"},
        {UIActionType::Move, "Sfx/UiMove"},
        {UIActionType::Select, "Sfx/UiSelect"},
        {UIActionType::Click, "Sfx/UiClick"},
        {UIActionType::Error, "Sfx/UiError"},
        {UIActionType::Confirm, "Sfx/UiConfirm"},
        {UIActionType::Cancel, "Sfx/UiCancel"},
        {UIActionType::Swap, "Sfx/UiSwap"},
        {UIActionType::Purchase, "Sfx/UiPurchase"},
        // The same sound as a skill refused for lack of mana.
        {UIActionType::Unsufficient, "Sfx/NotEnoughMana"},
        {UIActionType::OpenBenchwork, "Sfx/UiOpenBenchwork"},
        {UIActionType::CloseBenchwork, "Sfx/UiCloseBenchwork"},
        {UIActionType::CharacterChanged, "Sfx/UiCharacterChanged"},
        {UIActionType::Increase, "Sfx/UiIncrease"},
        {UIActionType::Decrease, "Sfx/UiDecrease"},
        {UIActionType::Sale, "Sfx/UiSale"},
        {UIActionType::Success, "Sfx/UiSuccess"},
        {UIActionType::Failure, "Sfx/UiFailure"},
    };
    // A null clip means that no sound may start. That differs from a sound without a clip, which
    // Played reports as an empty name and which would fail here.
    for (const auto& [action, clip] : table) {
        Foundation::GameStaticEvents::InvokeUIActionEvent(action);
        EXPECT_EQ(Played(), clip ? Clips{clip} : Clips{}) << Engine::EnumName(action);
    }
}

TEST_F(UISoundEffectPlayerTest, InventoryHappeningsAreVoicedAndOnlyTheBagSoundsItsWindow) {
    // Played is called after each event up to the bag's closing, so a tone is tied to the event
    // just raised.
    InventoryEvents::OnSelected.Invoke({}, "Main", 0);
    EXPECT_EQ(Played(), Clips{"Sfx/UiSelect"});
    InventoryEvents::OnMoved.Invoke("Main");
    EXPECT_EQ(Played(), Clips{"Sfx/UiMove"});
    InventoryEvents::OnItemEquipped.Invoke("Gear");
    EXPECT_EQ(Played(), Clips{"Sfx/UiEquip"});
    InventoryEvents::OnDropped.Invoke("Bag");
    EXPECT_EQ(Played(), Clips{"Sfx/UiDrop"});
    InventoryEvents::OnError.Invoke("Bag");
    EXPECT_EQ(Played(), Clips{"Sfx/UiError"});
    // The bag has its own pair of tones, different from those of the Open and Close actions.
    InventoryEvents::OnOpened.Invoke("Bag");
    EXPECT_EQ(Played(), Clips{"Sfx/UiBagOpen"});
    InventoryEvents::OnClosed.Invoke("Bag");
    EXPECT_EQ(Played(), Clips{"Sfx/UiBagClose"});
    // Both are raised before the one check, so a sound from either of them would be seen.
    InventoryEvents::OnOpened.Invoke("Main");
    InventoryEvents::OnClosed.Invoke("Main");
    EXPECT_EQ(Played(), Clips{});
}

TEST_F(UISoundEffectPlayerTest, AUsedItemPlaysItsOwnSoundWhenItAsksForOne) {
    // custom alone makes the choice: while it is off, the item's own sound is ignored even when it
    // is set, and the interface's tone is played.
    struct Case {
        bool custom;
        const char* own;
        Clips played;
    };
    const Case cases[] = {
        {false, "", {"Sfx/UiUse"}},
        {false, "Sfx/UiClick", {"Sfx/UiUse"}},
        {true, "Sfx/UiClick", {"Sfx/UiClick"}},
        // Asked for its own and has none: silence, not the interface's sound.
        {true, "", {}},
    };
    for (const Case& c : cases) {
        // Made anew in each round, so no setting carries over, and handed over by address; it
        // lives until the sound has been read.
        Items::InventoryUnit item;
        item.useCustomSoundEffect = c.custom;
        item.useSoundEffect = c.own;
        InventoryEvents::OnItemUsed.Invoke(&item);
        EXPECT_EQ(Played(), c.played) << c.custom << " " << c.own;
    }
}

}  // namespace
}  // namespace Duskreach::UI
