/*
 * Pairs each event with a static raiser that passes its arguments straight to the handlers. The
 * handlers run inside the raiser's call, so a raise made by a handler finishes before the outer
 * one goes on, and slow work in a handler holds up the raiser. The hub stores no past raises: a
 * handler that subscribes late has to fetch the current state itself. Payloads come as plain
 * values, as handles, or as references and raw pointers, and the last kind is the one to take care
 * with when a handler wants to keep something.
 */
#pragma once
// The game-wide event hub: subsystems announce happenings to each other through it without
// holding references to each other. Every event is a process-wide handler list (see
// engine/core/event.h): Subscribe appends and returns the scoped connection, and the raiser calls
// the handlers in subscription order over the list as it was when the raise began, skipping
// those disconnected since.
// A raise with no handler does nothing and allocates nothing.
//
// Events about one entity do not come through here; they use that entity's own hubs.
//
// What can die before a handler looks at it (an enemy, a room of a floor that gets replaced, an
// inventory stack) travels as an Engine::Handle: a handler that keeps it, or reads it after a
// frame, finds none instead of a dangling pointer. A handle is two words and a raise still
// allocates nothing.
#include "foundation/shared/biome.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "foundation/shared/feedback_effect_type.h"
#include "foundation/shared/npc_type.h"
#include "foundation/shared/settings_type.h"
#include "foundation/shared/ui_action_type.h"
#include "foundation/shared/potion_type.h"
#include "foundation/shared/achievement_type.h"
#include "foundation/shared/active_scene.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/passive_category.h"
#include "foundation/shared/skill_action.h"
#include "foundation/shared/button_states.h"
#include "foundation/shared/hud_category.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {
// Forward declarations are enough here because the hub just passes pointers, references and
// handles along. A handler that looks inside one of these types has to include that type's own
// header.
class Object;
struct Sprite;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
class EntityStats;
class Element;
class ElementHandler;
class Reaction;
struct DamageResult;
// An enum class declared without a base has int underneath, which agrees with the ": int" in
// condition_type.h. That makes it a complete type, so it can be passed by value without its list
// of values.
enum class ConditionType;
enum class ReactionType;
}  // namespace Duskreach::Combat
namespace Duskreach::Abilities {
class DamageSkillData;
}
namespace Duskreach::Enemies {
class Enemy;
}
namespace Duskreach::Dungeon {
class Room;
class ArchitectRewardSO;
}  // namespace Duskreach::Dungeon
namespace Duskreach::Passives {
class IPassiveDisplayable;
class PassiveAbility;
}  // namespace Duskreach::Passives
namespace Duskreach::Gear {
class IGearSetRemovable;
class GearInstance;
}  // namespace Duskreach::Gear
namespace Duskreach::Items {
class InventoryUnit;
class CraftingRecipeSO;
class GearCatalyst;
class RefinerSlotUI;
class SoulBinder;
}  // namespace Duskreach::Items
namespace Duskreach::Glyphs {
class GlyphPathSO;
class GlyphNodeSO;
class GlyphNodeUI;
}  // namespace Duskreach::Glyphs
namespace Duskreach::UI {
class IInteractable;
class IControllerCommand;
}  // namespace Duskreach::UI
namespace Duskreach::Meta {
class AchievementSO;
class AchievementStage;
}  // namespace Duskreach::Meta

namespace Duskreach::Foundation {

// Answers a loading-screen request with the picture, once it is available.
using LoadScreenCallback = std::function<void(const Engine::Sprite*)>;

// The raisers check nothing: a null pointer, an empty handle or a negative amount reaches the
// handlers as it was given. Raising one event does not raise a related one either, so a raiser
// that wants both heard has to make both calls.
class GameStaticEvents {
public:
    // Everything in the class is static, so there is nothing to create.
    GameStaticEvents() = delete;

    // The string channel. Handlers compare the name whole and case-sensitively with the names
    // they know (Settings) and ignore the rest.
    static inline Engine::Event<std::string_view> OnGameEvent;
    // The view does not own its characters. A handler that keeps the name has to copy it into a
    // string.
    static void InvokeGameEvent(std::string_view message) { OnGameEvent.Invoke(message); }

    // Run, floor and rooms.
    static inline Engine::Event<> OnDungeonBuilt;
    // Carries no floor, so handlers have to get the finished one elsewhere.
    static void InvokeDungeonBuiltEvent() { OnDungeonBuilt.Invoke(); }
    static inline Engine::Event<int, Dungeon::Biome> OnAdvanceFloor;
    // The biome comes with the floor number, so a handler need not work it out from the number.
    static void InvokeAdvanceFloorEvent(int floorNum, Dungeon::Biome floorBiome) { OnAdvanceFloor.Invoke(floorNum, floorBiome); }
    static inline Engine::Event<> OnBossCleared;
    static void InvokeBossClearedEvent() { OnBossCleared.Invoke(); }
    static inline Engine::Event<Engine::Handle<Enemies::Enemy>> OnBossSpawned;
    static void InvokeBossSpawnedEvent(Engine::Handle<Enemies::Enemy> enemy) { OnBossSpawned.Invoke(enemy); }
    static inline Engine::Event<int> OnBossRoomEnter;
    // This is a count, not the bosses themselves. OnBossSpawned carries the boss, one handle in
    // each raise.
    static void InvokeBossRoomEnter(int numOfBosses) { OnBossRoomEnter.Invoke(numOfBosses); }
    static inline Engine::Event<Engine::Handle<Dungeon::Room>> OnRoomChanged;
    // The room has to be resolved from the handle when it is used, and a handler that kept it must
    // expect none.
    static void InvokeRoomChangedEvent(Engine::Handle<Dungeon::Room> room) { OnRoomChanged.Invoke(room); }
    static inline Engine::Event<Engine::Handle<Dungeon::Room>> OnRoomCleared;
    static void InvokeRoomClearedEvent(Engine::Handle<Dungeon::Room> room) { OnRoomCleared.Invoke(room); }
    static inline Engine::Event<> OnEnterCombat;
    static void InvokeEnterCombatEvent() { OnEnterCombat.Invoke(); }
    static inline Engine::Event<> OnDungeonMapToggled;
    static void InvokeMapToggledEvent() { OnDungeonMapToggled.Invoke(); }
    static inline Engine::Event<Dungeon::Biome> OnBiomeShifted;
    // Has the same payload as OnBiomeChanged but a handler list of its own. Connecting to the
    // wrong one of the two compiles without complaint.
    static void InvokeBiomeShiftedEvent(Dungeon::Biome newBiome) { OnBiomeShifted.Invoke(newBiome); }
    static inline Engine::Event<Dungeon::Biome> OnBiomeChanged;
    static void InvokeBiomeChangedEvent(Dungeon::Biome newBiome) { OnBiomeChanged.Invoke(newBiome); }
    static inline Engine::Event<> OnPropDestroyed;
    static void InvokePropDestroyedEvent() { OnPropDestroyed.Invoke(); }
    static inline Engine::Event<Engine::Handle<Enemies::Enemy>> OnEnemySpawned;
    static void InvokeEnemySpawnedEvent(Engine::Handle<Enemies::Enemy> enemy) { OnEnemySpawned.Invoke(enemy); }
    static inline Engine::Event<Engine::Handle<Enemies::Enemy>, Engine::Handle<Combat::EntityStats>, int> OnEnemyDefeated;
    // The points are just reported to the handlers here. OnPointsScored is a separate raise.
    static void InvokeEnemyDefeatedEvent(Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats> destroyer, int points) { OnEnemyDefeated.Invoke(enemy, destroyer, points); }
    static inline Engine::Event<> OnEnemySelfDestructed;
    // Does not say which enemy it was, and does not raise OnEnemyDefeated. A handler that counts
    // both has to subscribe to both.
    static void InvokeEnemySelfDestructedEvent() { OnEnemySelfDestructed.Invoke(); }
    static inline Engine::Event<int> OnPointsScored;
    static void InvokePointsScoredEvent(int points) { OnPointsScored.Invoke(points); }
    static inline Engine::Event<std::int64_t> OnScoreChanged;
    // The value is 64 bits wide, unlike the int of OnPointsScored: 2147483648 fits here but not in
    // a 32-bit int. Handlers should keep it in a 64-bit variable.
    static void InvokeScoreChangedEvent(std::int64_t points) { OnScoreChanged.Invoke(points); }

    // Architect rewards and their retrace.
    static inline Engine::Event<const std::vector<const Dungeon::ArchitectRewardSO*>&> OnRewardsSelected;
    // The vector is passed by reference and belongs to the raiser's side. A handler that needs the
    // choice after the raise has to copy the vector, which copies the pointers and not the
    // rewards.
    static void InvokeRewardsSelectedEvent(const std::vector<const Dungeon::ArchitectRewardSO*>& rewards) { OnRewardsSelected.Invoke(rewards); }
    static inline Engine::Event<> OnShowArchitectRewards;
    // Carries no rewards, so a handler that needs the list must already have it, for instance from
    // OnRewardsSelected.
    static void InvokeShowArchitectRewardsEvent() { OnShowArchitectRewards.Invoke(); }
    static inline Engine::Event<const Dungeon::ArchitectRewardSO*, std::uint8_t> OnRewardPicked;
    // The index is one byte. A larger number is cut down on the way in without a check: 256
    // arrives as 0.
    static void InvokeRewardPickedEvent(const Dungeon::ArchitectRewardSO* reward, std::uint8_t index) { OnRewardPicked.Invoke(reward, index); }
    static inline Engine::Event<const Dungeon::ArchitectRewardSO*, bool, bool> OnRetraceRewardSelected;
    // Two bools stand side by side, isPassive first and staged second. Swapping them compiles, so
    // check the order at the call and in the handler.
    static void InvokeRetraceRewardSelectedEvent(const Dungeon::ArchitectRewardSO* reward, bool isPassive, bool staged) { OnRetraceRewardSelected.Invoke(reward, isPassive, staged); }
    static inline Engine::Event<const Dungeon::ArchitectRewardSO*> OnRetraceRewardInfoEvent;
    // Here the event itself has a name ending in Event, as do OnDamageUpgradeEvent,
    // OnPassiveSlotRemoveEvent and OnGlyphPathRefundEvent. Those are the members to subscribe to,
    // and the ones starting with Invoke are the raisers.
    static void InvokeRetraceRewardInfoEvent(const Dungeon::ArchitectRewardSO* reward) { OnRetraceRewardInfoEvent.Invoke(reward); }

    // Combat, elements and reactions.
    static inline Engine::Event<int> OnActionChained;
    // Has the same signature as OnReactionChained, so the int alone does not tell a shared handler
    // which chain it belongs to.
    static void InvokeActionChainedEvent(int stacks) { OnActionChained.Invoke(stacks); }
    static inline Engine::Event<int> OnReactionChained;
    static void InvokeReactionChainedEvent(int stacks) { OnReactionChained.Invoke(stacks); }
    static inline Engine::Event<const Combat::Element*, Combat::ElementHandler*, Combat::EntityStats*> OnElementApplied;
    // The target comes before the applier, the reverse of OnReactionTriggered. The pointers are
    // plain ones, so a handler that keeps them is not told when the object behind them goes away.
    static void InvokeElementAppliedEvent(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier) { OnElementApplied.Invoke(element, target, applier); }
    static inline Engine::Event<const Combat::Element*, const Combat::Element*, Combat::ElementHandler*> OnElementRemoved;
    // Both elements have the same type, reactant first and reagent second, so a swapped call is
    // not caught by the compiler.
    static void InvokeElementRemovedEvent(const Combat::Element* reactant, const Combat::Element* reagent, Combat::ElementHandler* handler) { OnElementRemoved.Invoke(reactant, reagent, handler); }
    static inline Engine::Event<const Combat::Reaction*, Combat::EntityStats*, Combat::EntityStats*> OnReactionTriggered;
    // The applier comes before the target and both are EntityStats pointers. A swapped call
    // compiles and credits the reaction to the wrong side.
    static void InvokeReactionTriggeredEvent(const Combat::Reaction* reaction, Combat::EntityStats* applier, Combat::EntityStats* target) { OnReactionTriggered.Invoke(reaction, applier, target); }
    static inline Engine::Event<const Combat::Element*, Combat::ElementHandler*> OnDestroyWithReactant;
    static void InvokeDestroyWithReactantEvent(const Combat::Element* element, Combat::ElementHandler* handler) { OnDestroyWithReactant.Invoke(element, handler); }
    static inline Engine::Event<const Combat::DamageResult&, float, bool> OnCharacterDamaged;
    // The hit is passed by reference. A handler may copy it to keep it, since it holds handles and
    // plain values, but its caster may be none.
    static void InvokeCharacterDamagedEvent(const Combat::DamageResult& damageResult, float hpPercent, bool isShieldActive) { OnCharacterDamaged.Invoke(damageResult, hpPercent, isShieldActive); }
    static inline Engine::Event<Combat::ConditionType, int> OnPlayerConditionApplied;
    static void InvokePlayerConditionAppliedEvent(Combat::ConditionType conditionType, int stacks) { OnPlayerConditionApplied.Invoke(conditionType, stacks); }
    static inline Engine::Event<Engine::Handle<Enemies::Enemy>, const Combat::DamageResult&, Combat::ReactionType, Player::PassiveCategory, Player::SkillAction> OnEnemyDamaged;
    // Each argument has to be supplied, so a hit without a reaction, passive or skill still needs
    // some value in those places. The enemy arrives as an Enemy handle, while the hit's own target
    // is an EntityStats handle.
    static void InvokeEnemyDamagedEvent(Engine::Handle<Enemies::Enemy> enemy, const Combat::DamageResult& damageResult, Combat::ReactionType reaction, Player::PassiveCategory passiveCategory, Player::SkillAction skillAction) { OnEnemyDamaged.Invoke(enemy, damageResult, reaction, passiveCategory, skillAction); }
    static inline Engine::Event<FeedbackEffectType> OnFeedbackEffectActivated;
    // None is not filtered out: it reaches the handlers like the other effects, and they have to
    // cope with it.
    static void InvokeFeedbackEffectActivatedEvent(FeedbackEffectType effectType) { OnFeedbackEffectActivated.Invoke(effectType); }

    // Skills and aiming.
    static inline Engine::Event<Player::SkillAction> OnStartAbilityTargeting;
    // The hub does not remember which skill is being aimed. Handlers match a later release,
    // execution or cancel to this start by the skill value.
    static void InvokeStartAbilityTargetingEvent(Player::SkillAction skill) { OnStartAbilityTargeting.Invoke(skill); }
    static inline Engine::Event<> OnHoverCancelButton;
    // Names no skill, so a handler has to know from an earlier event which one is being aimed.
    static void InvokeHoverCancelButtonEvent() { OnHoverCancelButton.Invoke(); }
    static inline Engine::Event<Player::SkillAction> OnAbilityReleased;
    // The raiser is spelled "Realeased" and the event "Released", so a search for one spelling
    // misses the other.
    static void InvokeAbilityRealeasedEvent(Player::SkillAction skill) { OnAbilityReleased.Invoke(skill); }
    static inline Engine::Event<Player::SkillAction> OnAbilityExecuted;
    static void InvokeAbilityExecutedEvent(Player::SkillAction skill) { OnAbilityExecuted.Invoke(skill); }
    static inline Engine::Event<Player::SkillAction> OnAbilityCancelled;
    static void InvokeAbilityCancelledEvent(Player::SkillAction skill) { OnAbilityCancelled.Invoke(skill); }
    static inline Engine::Event<Engine::Vec2> OnAbilityDrag;
    // The direction is passed on as given, neither normalised nor limited in length, and it comes
    // without its skill.
    static void InvokeAbilityDragEvent(Engine::Vec2 direction) { OnAbilityDrag.Invoke(direction); }
    static inline Engine::Event<const std::string&, bool, Player::SkillAction> OnToggleableAbilityActivated;
    // A raise with isOn false does not also raise OnAbilityToggledOff. The two have separate
    // handler lists.
    static void InvokeToggleableAbilityEvent(const std::string& toggleableName, bool isOn, Player::SkillAction skill) { OnToggleableAbilityActivated.Invoke(toggleableName, isOn, skill); }
    static inline Engine::Event<Player::SkillAction> OnAbilityToggledOff;
    static void InvokeAbilityToggledOffEvent(Player::SkillAction skill) { OnAbilityToggledOff.Invoke(skill); }
    static inline Engine::Event<const std::string&, const Abilities::DamageSkillData*> OnDamageUpgradeEvent;
    static void InvokeDamageUpgradeEvent(const std::string& identifier, const Abilities::DamageSkillData* damageUpgrade) { OnDamageUpgradeEvent.Invoke(identifier, damageUpgrade); }
    static inline Engine::Event<const std::string&> OnPreloadPoolableObject;
    // The key is a reference to the raiser's string. A handler that finishes its loading after the
    // raise has to copy it first.
    static void InvokePreloadPoolableObjectEvent(const std::string& prefabKey) { OnPreloadPoolableObject.Invoke(prefabKey); }

    // Passives and gear sets.
    static inline Engine::Event<Gear::IGearSetRemovable*> OnGearSetActivated;
    // The pointer is not const, so handlers can act on the component and not just read it.
    static void InvokeGearSetActivatedEvent(Gear::IGearSetRemovable* gearSetComponent) { OnGearSetActivated.Invoke(gearSetComponent); }
    static inline Engine::Event<Passives::IPassiveDisplayable*, const Passives::PassiveAbility*> OnPassiveDisplay;
    // Takes the same arguments as OnPassiveAbilityDisplay, in the same order. The name of the
    // event is all that tells the two apart.
    static void InvokePassiveDisplayEvent(Passives::IPassiveDisplayable* passiveComponent, const Passives::PassiveAbility* passive) { OnPassiveDisplay.Invoke(passiveComponent, passive); }
    static inline Engine::Event<Passives::IPassiveDisplayable*, const Passives::PassiveAbility*> OnPassiveAbilityDisplay;
    static void InvokePassiveAbilityDisplayEvent(Passives::IPassiveDisplayable* passiveComponent, const Passives::PassiveAbility* passive) { OnPassiveAbilityDisplay.Invoke(passiveComponent, passive); }
    static inline Engine::Event<const std::string&> OnPassiveSlotRemoveEvent;
    // The passive is identified by name alone, so a handler has to find its own slot from the
    // string.
    static void InvokePassiveSlotRemoveEvent(const std::string& passiveName) { OnPassiveSlotRemoveEvent.Invoke(passiveName); }
    static inline Engine::Event<> OnPassiveAbilityLimitBreak;
    static void InvokePassiveAbilityLimitBreakEvent() { OnPassiveAbilityLimitBreak.Invoke(); }
    static inline Engine::Event<> OnPassiveStatLimitBreak;
    // Separate from OnPassiveAbilityLimitBreak, and like it without a payload.
    static void InvokePassiveStatLimitBreakEvent() { OnPassiveStatLimitBreak.Invoke(); }
    static inline Engine::Event<Player::PassiveCategory> OnPassivePicked;
    static void InvokePassivePickedEvent(Player::PassiveCategory passiveCategory) { OnPassivePicked.Invoke(passiveCategory); }
    static inline Engine::Event<const std::string&, const std::string&, Passives::IPassiveDisplayable*, UI::ButtonStates, Engine::Object*> OnShowPassiveTooltip;
    // The name comes before the id and both are strings, so a swap goes unnoticed by the compiler.
    // One event serves all the button states, and a handler has to look at buttonState to tell
    // them apart.
    static void InvokeShowPassiveTooltipEvent(const std::string& name, const std::string& id, Passives::IPassiveDisplayable* passiveComponent, UI::ButtonStates buttonState, Engine::Object* tooltipTr) { OnShowPassiveTooltip.Invoke(name, id, passiveComponent, buttonState, tooltipTr); }

    // Items, potions and Rozuvov.
    static inline Engine::Event<Engine::Handle<Items::InventoryUnit>> OnLootPicked;
    static void InvokeLootPickedEvent(Engine::Handle<Items::InventoryUnit> item) { OnLootPicked.Invoke(item); }
    static inline Engine::Event<Items::PotionType, int> OnPotionPickup;
    static void InvokePotionPickupEvent(Items::PotionType potion, int qty) { OnPotionPickup.Invoke(potion, qty); }
    static inline Engine::Event<Items::PotionType> OnPotionUsed;
    static void InvokePotionUsedEvent(Items::PotionType potion) { OnPotionUsed.Invoke(potion); }
    static inline Engine::Event<int> OnRozuvovGained;
    // The four Rozuvov events share one signature, a single int. Raising this one does not raise
    // OnRozuvovBalanceChanged.
    static void InvokeRozuvovGainedEvent(int amount) { OnRozuvovGained.Invoke(amount); }
    static inline Engine::Event<int> OnRozuvovSpent;
    // The sign is not checked or changed here, so raiser and handlers have to agree on how
    // spending is expressed.
    static void InvokeRozuvovSpentEvent(int amount) { OnRozuvovSpent.Invoke(amount); }
    static inline Engine::Event<int> OnRozuvovBalanceChanged;
    static void InvokeRozuvovBalanceChangedEvent(int amount) { OnRozuvovBalanceChanged.Invoke(amount); }
    static inline Engine::Event<int> OnRozuvovPicked;
    static void InvokeRozuvovPickedEvent(int amount) { OnRozuvovPicked.Invoke(amount); }
    static inline Engine::Event<Engine::Handle<Items::InventoryUnit>> OnItemSelected;
    static void InvokeItemSelectedEvent(Engine::Handle<Items::InventoryUnit> item) { OnItemSelected.Invoke(item); }
    static inline Engine::Event<Engine::Handle<Items::InventoryUnit>> OnItemPurchased;
    static void InvokeItemPurchasedEvent(Engine::Handle<Items::InventoryUnit> item) { OnItemPurchased.Invoke(item); }
    static inline Engine::Event<Engine::Handle<Items::InventoryUnit>, int, int> OnItemSold;
    // The price comes before the quantity and both are int: a price of 50 with a quantity of 3 is
    // raised as (item, 50, 3).
    static void InvokeItemSoldEvent(Engine::Handle<Items::InventoryUnit> item, int price, int sellQty) { OnItemSold.Invoke(item, price, sellQty); }

    // Crafting, refining and gear.
    static inline Engine::Event<const Items::CraftingRecipeSO*> OnRecipeSelected;
    // OnShowRecipeTree and OnGearMaterialSelect carry the same recipe pointer, so a handler that
    // serves more than one of them cannot tell from the argument which was raised.
    static void InvokeRecipeSelectedEvent(const Items::CraftingRecipeSO* recipe) { OnRecipeSelected.Invoke(recipe); }
    static inline Engine::Event<const Items::CraftingRecipeSO*, int> OnCraftSuccess;
    static void InvokeCraftSuccessEvent(const Items::CraftingRecipeSO* recipe, int quantity) { OnCraftSuccess.Invoke(recipe, quantity); }
    static inline Engine::Event<const Items::CraftingRecipeSO*> OnShowRecipeTree;
    static void InvokeShowRecipeTreeEvent(const Items::CraftingRecipeSO* recipe) { OnShowRecipeTree.Invoke(recipe); }
    static inline Engine::Event<const Items::CraftingRecipeSO*> OnGearMaterialSelect;
    static void InvokeGearMaterialSelectEvent(const Items::CraftingRecipeSO* recipe) { OnGearMaterialSelect.Invoke(recipe); }
    static inline Engine::Event<const std::string&> OnBlueprintAcquired;
    static void InvokeBlueprintAcquiredEvent(const std::string& blueprintId) { OnBlueprintAcquired.Invoke(blueprintId); }
    static inline Engine::Event<Engine::Handle<Items::InventoryUnit>> OnCraftNodeSelected;
    static void InvokeCraftNodeSelectedEvent(Engine::Handle<Items::InventoryUnit> item) { OnCraftNodeSelected.Invoke(item); }
    static inline Engine::Event<Gear::GearInstance*, int> OnGearInstanceSelected;
    // The gear is a plain pointer here, not a handle like the inventory stacks. A handler that
    // keeps it has no way to see that it has gone.
    static void InvokeGearInstanceSelectedEvent(Gear::GearInstance* gearInstance, int index) { OnGearInstanceSelected.Invoke(gearInstance, index); }
    static inline Engine::Event<Engine::Handle<Items::GearCatalyst>, Engine::Handle<Items::RefinerSlotUI>> OnGearCatalystSelected;
    // The two handles are resolved separately, so one may come out as none while the other is
    // still there. Test both.
    static void InvokeGearCatalystSelectedEvent(Engine::Handle<Items::GearCatalyst> catalyst, Engine::Handle<Items::RefinerSlotUI> slot) { OnGearCatalystSelected.Invoke(catalyst, slot); }
    static inline Engine::Event<int> OnGearBonusSelected;
    // Just an index: the handler has to know from elsewhere which gear it refers to.
    static void InvokeGearBonusSelectedEvent(int index) { OnGearBonusSelected.Invoke(index); }
    static inline Engine::Event<Engine::Handle<Items::SoulBinder>> OnSoulbinderSelected;
    static void InvokeSoulbinderSelectedEvent(Engine::Handle<Items::SoulBinder> soulBinder) { OnSoulbinderSelected.Invoke(soulBinder); }
    static inline Engine::Event<const std::string&> OnGearAscended;
    // The gear is named by its guid and not by pointer, so the handler looks it up. The string has
    // to be copied to outlast the raise.
    static void InvokeGearAscendedEvent(const std::string& gearGuid) { OnGearAscended.Invoke(gearGuid); }
    static inline Engine::Event<> OnGearLoaded;
    static void InvokeGearLoadedEvent() { OnGearLoaded.Invoke(); }
    static inline Engine::Event<> OnGearChanged;
    // Does not say what changed, so handlers have to read the gear again.
    static void InvokeGearChangedEvent() { OnGearChanged.Invoke(); }
    static inline Engine::Event<int> OnProcessGearExperience;
    // Takes whole points, unlike OnProcessGlyphExperience, which takes a float. A fraction passed
    // here is dropped: 2.7 arrives as 2.
    static void InvokeProcessGearExperienceEvent(int points) { OnProcessGearExperience.Invoke(points); }
    static inline Engine::Event<float> OnGearExpGained;
    // A float holds whole numbers exactly up to 16777216, and larger amounts may be rounded.
    static void InvokeGearExpGainedEvent(float points) { OnGearExpGained.Invoke(points); }
    static inline Engine::Event<const std::string&, int> OnGearLevelUp;
    static void InvokeGearLevelUpEvent(const std::string& gearGuid, int newLevel) { OnGearLevelUp.Invoke(gearGuid, newLevel); }

    // Glyphs and the two tree canvases.
    static inline Engine::Event<> OnGlyphsLoaded;
    static void InvokeGlyphsLoadedEvent() { OnGlyphsLoaded.Invoke(); }
    static inline Engine::Event<const Glyphs::GlyphPathSO*> OnGlyphPathRefundEvent;
    // Concerns a single path. OnGlyphsRefundAll is a separate event without a payload, and raising
    // it does not raise this one for the paths.
    static void InvokeGlyphPathRefundEvent(const Glyphs::GlyphPathSO* glyphPath) { OnGlyphPathRefundEvent.Invoke(glyphPath); }
    static inline Engine::Event<Glyphs::GlyphNodeUI*> OnGlyphNodeSelected;
    // Carries the node's UI object, while OnGlyphPointAssigned carries a const GlyphNodeSO, so one
    // handler cannot take both.
    static void InvokeGlyphNodeSelectedEvent(Glyphs::GlyphNodeUI* glyphNode) { OnGlyphNodeSelected.Invoke(glyphNode); }
    static inline Engine::Event<const Glyphs::GlyphNodeSO*> OnGlyphPointAssigned;
    static void InvokeGlyphPointAssignedEvent(const Glyphs::GlyphNodeSO* glyphNode) { OnGlyphPointAssigned.Invoke(glyphNode); }
    static inline Engine::Event<> OnGlyphsRefundAll;
    static void InvokeGlyphsRefundAllEvent() { OnGlyphsRefundAll.Invoke(); }
    static inline Engine::Event<float> OnProcessGlyphExperience;
    static void InvokeProcessGlyphExperienceEvent(float points) { OnProcessGlyphExperience.Invoke(points); }
    static inline Engine::Event<> OnGlyphsExpUpdated;
    // Carries no amount, so handlers have to read the new experience from wherever it is held.
    static void InvokeGlyphsExpUpdatedEvent() { OnGlyphsExpUpdated.Invoke(); }
    static inline Engine::Event<Engine::Vec2> OnPointDownEmpty;
    // The point is not converted here, so raiser and handlers have to use the same coordinate
    // space.
    static void InvokePointDownEmptyEvent(Engine::Vec2 point) { OnPointDownEmpty.Invoke(point); }
    static inline Engine::Event<bool> OnCanvasDragging;
    // One event serves both ends of a drag. A handler that ignores the flag would treat the end as
    // another start.
    static void InvokeCanvasDraggingEvent(bool isDragging) { OnCanvasDragging.Invoke(isDragging); }

    // Characters, town, interface and settings.
    static inline Engine::Event<const std::string&> OnCharacterUnlocked;
    // AccountStaticEvents has an event of the same name with its own handler list, and a
    // subscriber there does not hear the raises made here.
    static void InvokeCharacterUnlockedEvent(const std::string& characterId) { OnCharacterUnlocked.Invoke(characterId); }
    static inline Engine::Event<const std::string&> OnCharacterSelected;
    static void InvokeCharacterSelectedEvent(const std::string& characterId) { OnCharacterSelected.Invoke(characterId); }
    static inline Engine::Event<const std::string&, Engine::Vec2> OnSeeCharacterDetails;
    static void InvokeSeeCharacterDetailsEvent(const std::string& characterId, Engine::Vec2 anchoredPosition) { OnSeeCharacterDetails.Invoke(characterId, anchoredPosition); }
    static inline Engine::Event<const std::string&> OnCharacterUnlockRequest;
    // A request does not announce the unlock. That takes a raise of OnCharacterUnlocked.
    static void InvokeCharacterUnlockRequestEvent(const std::string& characterId) { OnCharacterUnlockRequest.Invoke(characterId); }
    static inline Engine::Event<NPCType, UI::IInteractable*> OnInteraction;
    static void InvokeInteractionEvent(NPCType npcType, UI::IInteractable* interactable) { OnInteraction.Invoke(npcType, interactable); }
    static inline Engine::Event<Engine::Object*, Meta::ActiveScene, const std::string&> OnTryDestinationTeleport;
    // The event is named OnTryDestinationTeleport, with a "Try" that the raiser's name lacks. It
    // does not raise OnTeleport, which is a separate call.
    static void InvokeDestinationTeleportEvent(Engine::Object* target, Meta::ActiveScene scene, const std::string& destination) { OnTryDestinationTeleport.Invoke(target, scene, destination); }
    static inline Engine::Event<Meta::ActiveScene> OnTeleport;
    static void InvokeTeleportEvent(Meta::ActiveScene scene) { OnTeleport.Invoke(scene); }
    static inline Engine::Event<int> OnFloorSkip;
    static void InvokeFloorSkipEvent(int floors) { OnFloorSkip.Invoke(floors); }
    static inline Engine::Event<UI::HudCategory> OnShowHUD;
    // Showing and hiding have the same signature but separate lists, so a handler connected to the
    // wrong one compiles and does the reverse.
    static void InvokeShowHUD(UI::HudCategory category) { OnShowHUD.Invoke(category); }
    static inline Engine::Event<UI::HudCategory> OnHideHUD;
    static void InvokeHideHUD(UI::HudCategory category) { OnHideHUD.Invoke(category); }
    static inline Engine::Event<UIActionType> OnUIAction;
    static void InvokeUIActionEvent(UIActionType uiAction) { OnUIAction.Invoke(uiAction); }
    static inline Engine::Event<Meta::RequestType, const std::string&> OnRequestMessage;
    static void InvokeRequestMessageEvent(Meta::RequestType requestType, const std::string& name) { OnRequestMessage.Invoke(requestType, name); }
    static inline Engine::Event<Meta::AchievementType, int, int> OnAchievementProgress;
    // The achievement type is an enum, but the last two arguments are both int, progress first:
    // (achievementType, 5, 2) means progress 5 and type 2.
    static void InvokeAchievementProgressEvent(Meta::AchievementType achievementType, int progress, int type) { OnAchievementProgress.Invoke(achievementType, progress, type); }
    static inline Engine::Event<const Meta::AchievementSO*, Meta::AchievementStage*, int> OnAchievementUnlocked;
    // The achievement is const but the stage pointer is not, so a handler can change the stage
    // that later handlers of the same raise will see.
    static void InvokeAchievementUnlockedEvent(const Meta::AchievementSO* achievement, Meta::AchievementStage* achievementStage, int stage) { OnAchievementUnlocked.Invoke(achievement, achievementStage, stage); }
    static inline Engine::Event<SettingsType, int> OnSettingsValueChanged;
    // A bool converts to int without a warning being required, so a toggle raised here by mistake
    // arrives as 0 or 1 at the value handlers and never reaches those of OnSettingsToggled.
    static void InvokeSettingsValueChangedEvent(SettingsType type, int value) { OnSettingsValueChanged.Invoke(type, value); }
    static inline Engine::Event<SettingsType, bool> OnSettingsToggled;
    // The reverse slip loses more: a slider value of 5 passed here becomes true.
    static void InvokeSettingsToggledEvent(SettingsType type, bool toggle) { OnSettingsToggled.Invoke(type, toggle); }
    static inline Engine::Event<UI::IControllerCommand*> OnControllerCommandAdd;
    static void InvokeControllerCommandAddEvent(UI::IControllerCommand* command) { OnControllerCommandAdd.Invoke(command); }
    static inline Engine::Event<UI::IControllerCommand*> OnControllerCommandRemove;
    // A handler that kept the pointer from OnControllerCommandAdd learns here to drop it, so raise
    // this while the command still exists.
    static void InvokeControllerCommandRemoveEvent(UI::IControllerCommand* command) { OnControllerCommandRemove.Invoke(command); }
    static inline Engine::Event<UI::IInteractable*> OnHoverInteractable;
    static void InvokeHoverInteractableEvent(UI::IInteractable* interactable) { OnHoverInteractable.Invoke(interactable); }

    // Loading screens: the atlas manager answers a request with the picture once it is loaded.
    static inline Engine::Event<const std::string&, const LoadScreenCallback&> OnLoadScreenRequest;
    // Both arguments are references that may end with the raise, so a handler that loads the
    // picture later has to copy the name and the callback. Whatever the callback captures must
    // then live until the answer comes. With no handler subscribed, the callback is not called at
    // all, so the requester should not count on an answer.
    static void RequestLoadScreenEvent(const std::string& name, const LoadScreenCallback& callback) { OnLoadScreenRequest.Invoke(name, callback); }
    static inline Engine::Event<const std::string&> OnLoadScreenRelease;
    // Gives the picture up by name, without a callback, so the requester has to remember the name
    // it asked for.
    static void ReleaseLoadingScreenEvent(const std::string& name) { OnLoadScreenRelease.Invoke(name); }
};

}  // namespace Duskreach::Foundation
