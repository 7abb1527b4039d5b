/*
 * Runs the figure that offers rewards and floor changes: game events decide when it appears,
 * where, and as which type. Outside a retrace an appearance goes through SummonArchitect, which
 * for a reward master fills the offer before the figure is set up; the figure's range callback
 * then opens or closes the panel, whose actions announce the rewards or start the next floor. The
 * drawn rarity is shared state: DrawArchitectRarity must run before SelectRewards, which picks by
 * it. The draws share one generator, copied anew when a dungeon is built, so their order affects
 * later results.
 */
#include "dungeon/tower_architect.h"

#include "dungeon/architect_avatar.h"
#include "dungeon/architect_spawner.h"
#include "dungeon/biome_manager.h"
#include "dungeon/dungeon_builder.h"
#include "dungeon/room.h"
#include "dungeon/room_node_type.h"
#include "engine/assets/assets.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/focus_scope.h"
#include "engine/input/input_service.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/run_controller.h"
#include "foundation/shared/settings.h"
#include "foundation/audio/sound_effect_manager.h"
#include "foundation/shared/utils.h"
#include "foundation/shared/w_random_selector.h"
#include "player/character.h"
#include "player/character_skill_manager.h"
#include "player/player_controller.h"

#include <algorithm>

namespace Duskreach::Dungeon {

using Foundation::GameStaticEvents;
using Foundation::RunController;
using Foundation::Settings;

namespace {

// The entrance waits this long for its marker before the figure stands by the player instead.
constexpr float kEntranceWait = 3.f;

RewardRef MakeReward(const ArchitectRewardRecord& r, PassiveDefinitionRef passive = nullptr) {
    auto reward = std::make_shared<ArchitectRewardSO>();
    // A record without an id gets one from its kind's number, such as "Reward0", so two unnamed
    // records of one kind share an id. The offer compares objects, not ids.
    reward->rewardID = r.rewardID.empty() ? std::string("Reward") + std::to_string(static_cast<int>(r.rewardType)) : r.rewardID;
    reward->chestRewardIcon = r.chestRewardIcon;
    reward->rewardType = r.rewardType;
    reward->itemId = r.itemId;
    reward->quantity = r.quantity;
    reward->maxQuantity = r.maxQuantity;
    reward->passiveAbility = std::move(passive);
    reward->souldbinderId = r.souldbinderId;
    reward->rozuvovTier = r.rozuvovTier;
    reward->minRozuvovAmount = r.minRozuvovAmount;
    reward->maxRozuvovAmount = r.maxRozuvovAmount;
    reward->rewardWeight = r.rewardWeight;
    return reward;
}

std::vector<RewardRef> MakeRewards(const std::vector<ArchitectRewardRecord>& records) {
    std::vector<RewardRef> out;
    for (const ArchitectRewardRecord& r : records) out.push_back(MakeReward(r));
    return out;
}

// A designer list where a repeated key keeps its last value in the place it was first listed:
// use(key, value) once per key, in that order. The lists are short; nothing is built for them.
template <class Row, class Key, class Value, class Use>
void ForEachKeyLastValue(const std::vector<Row>& rows, Key Row::*key, Value Row::*value, Use use) {
    // Rows (A, 5), (B, 2), (A, 9) call use(A, 9) and then use(B, 2): the later A is skipped as
    // already seen, and its value was picked up at the first A.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Key& k = rows[i].*key;
        if (std::any_of(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(i), [&](const Row& r) { return r.*key == k; }))
            continue;
        Value v = rows[i].*value;
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (rows[j].*key == k) v = rows[j].*value;
        use(k, v);
    }
}

}  // namespace

// Picks an item by a random point between 0 and the total weight. An empty selector gives a
// default value and takes nothing from the generator, so a caller that needs a real item checks
// Count first.
template <class T>
T TowerArchitect::Draw(const Foundation::WRandomSelector<T>& selector) {
    if (selector.Count() == 0) return T{};
    return selector.ItemAt(random_.Range(0.f, selector.totalWeight));
}

void TowerArchitect::OnCreate() {
    Singleton<TowerArchitect>::OnCreate();
    // The base class may have marked this object for destruction; stopping here keeps a duplicate
    // from loading settings or replacing the passive catalog finder.
    if (object().destroying()) return;  // a duplicate
    // The asset is read only while both tables are empty, so values set before creation are kept.
    if (architectRarities.empty() && rewardTiers.empty() && Engine::Assets::Exists(kSettingsAddress)) {
        if (auto settings = Engine::Assets::Load(kSettingsAddress).As<TowerArchitectSettings>())
            ApplySettings(*settings);
        else
            Engine::Log::Error("TowerArchitect: {} could not be read.", kSettingsAddress);
    }
    uniqueRewardCollection_.clear();
    // Being in the map makes a kind unique, and the value says whether it has been taken. Kinds
    // outside the map are ignored by SetUniqueReward.
    for (RewardType type : uniqueRewards) uniqueRewardCollection_[type] = false;
    // The finder captures nothing and asks for the instance at each call, so it holds no pointer
    // to this object.
    Player::passiveCatalogFinder = []() -> Player::IPassiveCatalog* { return TowerArchitect::Instance(); };
}

void TowerArchitect::ApplySettings(const TowerArchitectSettings& settings) {
    rewardsNumber = settings.rewardsNumber;
    architectRarities = settings.architectRarities;
    rewardTiers = settings.rewardTiers;
    uniqueRewards = settings.uniqueRewards;
    itemRewards = MakeRewards(settings.itemRewards);
    rozuvovTiers = MakeRewards(settings.rozuvovTiers);
    soulBinderRewards = MakeRewards(settings.soulBinderRewards);
    skillPointReward = MakeReward(settings.skillPointReward);
    blessingAbilitiesBreaker = MakeReward(settings.blessingAbilitiesBreaker);
    blessingStatsBreaker = MakeReward(settings.blessingStatsBreaker);
    passiveRewardWeight = settings.passiveRewardWeight;
    architectAvatarData = settings.architectAvatarData;
    // New settings may name other unique kinds, so the taken marks start over; RestoreLimitBreaks
    // has to come after this to have an effect.
    uniqueRewardCollection_.clear();
    for (RewardType type : uniqueRewards) uniqueRewardCollection_[type] = false;
}

void TowerArchitect::OnEnable() {
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &TowerArchitect::HandleGameEvent));
    Keep(GameStaticEvents::OnPassiveAbilityLimitBreak.Subscribe(this, &TowerArchitect::OnPassiveLimitBroken));
    Keep(GameStaticEvents::OnPassiveStatLimitBreak.Subscribe(this, &TowerArchitect::OnStatLimitBroken));
    Keep(GameStaticEvents::OnDungeonBuilt.Subscribe(this, &TowerArchitect::OnDungeonBuilt));
    Keep(GameStaticEvents::OnRoomChanged.Subscribe(this, &TowerArchitect::OnRoomChanged));
    Keep(GameStaticEvents::OnRoomCleared.Subscribe(this, &TowerArchitect::OnRoomCleared));
    Keep(GameStaticEvents::OnBossCleared.Subscribe(this, &TowerArchitect::OnBossCleared));
    Keep(GameStaticEvents::OnRewardPicked.Subscribe(this, &TowerArchitect::OnRewardPicked));
    // Leaving a floor withdraws whatever belongs to it: a first offer not yet placed, the open
    // panel and the figure. Clearing playable_ makes a later retrace wait for the next floor to be
    // in play.
    Keep(GameStaticEvents::OnAdvanceFloor.Subscribe([this](int, Biome) {
        firstOfferPending_ = false;
        playable_ = false;
        InInteractionRange(false);
        if (ArchitectAvatar* a = architectAvatar.get()) a->ResetArchitectAvatar();
    }));
    // The shift is just remembered here. ShowPanel turns it into a second button, and
    // AdvanceToBiomeChangedFloor uses it up.
    Keep(GameStaticEvents::OnBiomeShifted.Subscribe([this](Biome biome) {
        hasBiomeShifted_ = true;
        shiftingBiome_ = biome;
    }));
}

void TowerArchitect::OnStart() {
    if (ArchitectAvatar* a = architectAvatar.get()) {
        // Data already set on the figure wins over the architect's own.
        if (a->architectAvatarData.empty()) a->architectAvatarData = architectAvatarData;
        Engine::Handle<TowerArchitect> self(this);
        // The callback is stored in another object and may be called after this one is gone, hence
        // the handle in place of this.
        a->onPlayerInRange = [self](bool inRange) {
            if (TowerArchitect* t = self.get()) t->InInteractionRange(inRange);
        };
        a->Hide();
    }
    // A retrace may have been asked for before this start; its window lives on the screen, which
    // is then left as it is.
    if (Engine::Object* screen = rewardScreen.get(); screen && !retracing_) screen->SetActive(false);
    HidePanel();
}

void TowerArchitect::Tick() {
    // At the figure, Enter or the d-pad's up hands the keys to the panel; Escape gives them back.
    if (interactable_ && interactionKeys && !interactionKeys->enabled())
        if (const Engine::InputService* input = object().world().FindService<Engine::InputService>();
            input && (input->GetKeyDown("enter") || input->WasPressedThisFrame(Engine::DeviceKind::Gamepad, "dpad/up")))
            if (const Engine::CanvasGroup* panel = interactionUI.get(); panel && panel->object().activeInHierarchy())
                interactionKeys->SetEnabled(true);
    if (!firstOfferPending_) return;
    const DungeonBuilder* builder = DungeonBuilder::Instance();
    const Room* entrance = builder ? builder->GetEntranceRoom() : nullptr;
    // The wait is counted only while a first offer is pending, and OnDungeonBuilt sets it back to
    // 0.
    firstOfferWaited_ += Engine::Time::deltaTime();
    const bool timedOut = firstOfferWaited_ >= kEntranceWait;
    // Until the time is up only the entrance's marker will do. After 3 seconds the player's
    // position is accepted as well.
    std::optional<Engine::Vec3> at = SpawnPosition(entrance, timedOut);
    if (!at) {
        // No position yet just means another try next frame; after the timeout the offer is given
        // up so that the attempt does not repeat.
        if (!timedOut) return;
        firstOfferPending_ = false;
        Engine::Log::Warning("The first reward of the run has nowhere to stand.");
        return;
    }
    // Cleared before the summons, so the first offer is made once.
    firstOfferPending_ = false;
    SummonArchitect(*at, ArchitectType::RewardMaster, architectRarity, true);
}

// ---- events ---------------------------------------------------------------------------------------

void TowerArchitect::HandleGameEvent(std::string_view name) {
    if (name == Settings::retraceRewards) {
        retracing_ = true;
        // With no reward screen to take the skipped floors' rewards, there is nothing to wait for:
        // the run must not stay without controls.
        if (!rewardScreen || !rewardScreen->GetComponent<IRetraceWindow>()) {
            FinishRetrace();
            return;
        }
        const RunController* run = RunController::Current();
        // A repeated request replaces the running retrace, so two routines never wait for the same
        // window.
        retrace_.Kill();
        retrace_ = Engine::Routines::Start(*this, RetraceRewards(run ? run->GetCurrentFloor() : 1));
    } else if (name == Settings::disposeRetracer) {
        // With the flag down, FinishRetrace does nothing afterwards, so a routine still waiting
        // leaves the game state and the controls alone.
        retracing_ = false;
        if (Engine::Object* screen = rewardScreen.get()) {
            if (IRetraceWindow* window = screen->GetComponent<IRetraceWindow>())
                window->Dispose();
            else
                screen->world().Destroy(*screen);
        }
    } else if (name == Settings::closeArchitectRewards) {
        // ShowRewards hid the panel; closing the rewards without a pick brings it back if the
        // player is still at the figure.
        if (interactable_) ShowPanel();
    } else if (name == Settings::playingDungeonLevel) {
        // RetraceRewards waits for this flag before it places the figure.
        playable_ = true;
    } else if (name == Settings::rewardsRetraced) {
        rewardsRetraced_ = true;
    } else if (name == Settings::zenithFloorReached) {
        zenithFloor_ = true;
    }
}

void TowerArchitect::OnDungeonBuilt() {
    // The offers draw from a stream of their own, taken from the floor's without drawing from
    // it: a run with or without a first offer builds and plays the same floors.
    random_ = Engine::Random::Generator();
    // One value is dropped from the copy, so the first draw here is not the next value of the
    // floor's own generator.
    random_.NextUInt();
    // This has to follow the new generator and come before a first offer, which Tick summons with
    // the rarity drawn here.
    DrawArchitectRarity();
    const RunController* run = RunController::Current();
    const bool saved = hasSavedRun && hasSavedRun();
    // A first offer belongs to a fresh run: floor 1, no saved run and no retrace under way.
    if (run && run->GetCurrentFloor() == 1 && !saved && !retracing_) {
        firstOfferPending_ = true;
        firstOfferWaited_ = 0.f;
    }
}

void TowerArchitect::OnRoomChanged(Engine::Handle<Room> handle) {
    const Room* room = handle.get();
    // Only a boss room that is already cleared passes, so coming back to it brings the floor
    // figure again; the fight's own end is handled by OnBossCleared.
    if (!room || !room->roomNodeType || !room->roomNodeType->isBossRoom || !room->isClearedOfEnemies) return;
    const std::optional<Engine::Vec3> at = SpawnPosition(room, true);
    Engine::Handle<TowerArchitect> self(this);
    // The summons is handed to the figure's reset, so it captures a handle and the position found
    // now and tests the handle when it is called.
    auto summon = [self, at] {
        if (TowerArchitect* t = self.get()) t->SummonFloorArchitect(at);
    };
    // Without a figure there is no reset to go through, and the summons runs at once.
    if (ArchitectAvatar* a = architectAvatar.get())
        a->ResetArchitectAvatar(summon);
    else
        summon();
}

void TowerArchitect::OnRoomCleared(Engine::Handle<Room> handle) {
    const Room* room = handle.get();
    if (!room || !room->roomNodeType || !room->roomNodeType->isChestRoom) return;
    // The rarity comes first because the offer made by SummonArchitect takes its tier from it. The
    // draw is made even when no position is found.
    DrawArchitectRarity();
    if (const std::optional<Engine::Vec3> at = SpawnPosition(room, true))
        SummonArchitect(*at, ArchitectType::RewardMaster, architectRarity, false);
}

void TowerArchitect::OnBossCleared() {
    DrawArchitectRarity();
    const RunController* run = RunController::Current();
    // With no run or no room, the search goes straight to the player's position.
    if (const std::optional<Engine::Vec3> at = SpawnPosition(run ? run->GetCurrentRoom() : nullptr, true))
        SummonArchitect(*at, ArchitectType::RewardMaster, architectRarity, false);
}

void TowerArchitect::OnRewardPicked(const ArchitectRewardSO* reward, std::uint8_t) {
    // Kinds not listed as unique pass through here without effect, so no test is needed.
    if (reward) SetUniqueReward(reward->rewardType, true);
    const RunController* run = RunController::Current();
    const Room* room = run ? run->GetCurrentRoom() : nullptr;
    const bool boss = room && room->roomNodeType && room->roomNodeType->isBossRoom;
    ArchitectAvatar* a = architectAvatar.get();
    HidePanel();
    if (boss) {
        // The figure's position is read before the reset, so the floor figure can take the same
        // place. Without a figure SummonFloorArchitect looks for a position itself.
        const std::optional<Engine::Vec3> at = a ? std::optional<Engine::Vec3>(a->object().position()) : std::nullopt;
        Engine::Handle<TowerArchitect> self(this);
        auto summon = [self, at] {
            if (TowerArchitect* t = self.get()) t->SummonFloorArchitect(at);
        };
        if (a)
            a->ResetArchitectAvatar(summon);
        else
            summon();
        // In a boss room the despawn sound is left out, because the floor figure follows with its
        // own spawn sound.
        return;
    }
    PlaySfx(architectDespawnSfx);
    if (a) a->ResetArchitectAvatar();
}

void TowerArchitect::SummonFloorArchitect(std::optional<Engine::Vec3> at) {
    // No room is passed, so this can only find the player.
    if (!at) at = SpawnPosition(nullptr, true);
    if (!at) return;
    // A floor figure has no rarity and makes no offer: SummonArchitect selects rewards for a
    // reward master alone.
    SummonArchitect(*at, zenithFloor_ ? ArchitectType::Floor99Master : ArchitectType::FloorArchitect, Gear::Rarity::None, false);
}

std::optional<Engine::Vec3> TowerArchitect::SpawnPosition(const Room* room, bool fallBackToPlayer) const {
    // The room's marker takes precedence; a room without one counts the same as no room.
    if (room)
        if (const ArchitectSpawner* spawner = FindArchitectSpawner(*room)) return spawner->position();
    if (!fallBackToPlayer) return std::nullopt;
    const Foundation::CurrentCharacter current = Foundation::FindCurrentCharacter();
    if (!current.object) return std::nullopt;
    const Engine::Vec3 p = current.object->position();
    // One unit above the player, so the figure does not stand on the same spot.
    return Engine::Vec3{p.x, p.y + 1.f, p.z};
}

// ---- the figure and its panel -------------------------------------------------------------------

void TowerArchitect::SummonArchitect(Engine::Vec3 position, ArchitectType type, Gear::Rarity rarity, bool firstReward) {
    // The type is stored first because ShowPanel chooses the buttons by it.
    architectType_ = type;
    // The offer is drawn at the summons, not when the panel opens, so walking away and back does
    // not change it.
    if (type == ArchitectType::RewardMaster) SelectRewards(rewardsNumber, firstReward);
    // A player already in range keeps the open panel; otherwise it is closed until the figure
    // reports the player.
    if (!interactable_) HidePanel();
    if (ArchitectAvatar* a = architectAvatar.get()) {
        a->object().SetPosition(position);
        a->SetArchitectAvatar(type, rarity);
    }
    PlaySfx(architectSpawnSfx);
}

void TowerArchitect::InInteractionRange(bool inRange) {
    interactable_ = inRange;
    // Hiding first resets the buttons and the keys, so the panel is built again from the present
    // type and biome.
    HidePanel();
    if (inRange) ShowPanel();
}

void TowerArchitect::HidePanel() {
    // The keys go off with the panel, so a hidden panel cannot hold the input focus.
    if (Engine::FocusScope* keys = interactionKeys.get()) keys->SetEnabled(false);
    for (const Engine::ObjectHandle& b : {rewardMasterButton, floorArchitectButton, floorArchitectBiomeChangeButton})
        if (Engine::Object* o = b.get()) o->SetActive(false);
    if (Engine::CanvasGroup* panel = interactionUI.get()) {
        panel->alpha = 0.f;
        panel->interactable = false;
        panel->blocksRaycasts = false;
        panel->object().SetActive(false);
    }
}

void TowerArchitect::ShowPanel() {
    const bool master = architectType_ == ArchitectType::RewardMaster;
    const bool floor = architectType_ == ArchitectType::FloorArchitect || architectType_ == ArchitectType::Floor99Master;
    // Other types, such as the reward retracer, have no panel, and it stays hidden.
    if (!master && !floor) return;
    auto place = [](const Engine::ObjectHandle& h, bool active, Engine::Vec2 at) {
        Engine::Object* o = h.get();
        if (!o) return;
        o->SetActive(active);
        if (auto* rect = o->GetComponent<Engine::RectTransform>()) rect->SetAnchoredPosition(at);
    };
    place(rewardMasterButton, master, defaultPosition);
    // The advance button starts at the default place; it is moved below only when a biome change
    // is offered next to it.
    place(floorArchitectButton, floor, defaultPosition);
    const BiomeManager* biomes = BiomeManager::Instance();
    if (Engine::Text* t = biomeText.get())
        t->SetText(biomes ? Foundation::Utils::LocalizeString(BiomeName(biomes->currentBiome), "UI_Strings") : "");
    // The figure for the zenith floor is left out: it shows the advance button but no biome
    // change.
    const bool biomeOffer = hasBiomeShifted_ && architectType_ == ArchitectType::FloorArchitect;
    place(floorArchitectBiomeChangeButton, biomeOffer, advanceFloorButtonPosition);
    if (biomeOffer) {
        place(floorArchitectButton, true, biomChangeButtonPosition);
        if (Engine::Text* t = biomeChangeText.get()) t->SetText(Foundation::Utils::LocalizeString(BiomeName(shiftingBiome_), "UI_Strings"));
    }
    if (Engine::Text* t = biomeChangeText.get()) t->object().SetActive(biomeOffer);
    if (Engine::Text* t = biomeText.get()) t->object().SetActive(floor);
    if (Engine::CanvasGroup* panel = interactionUI.get()) {
        panel->object().SetActive(true);
        panel->alpha = 1.f;
        panel->interactable = true;
        panel->blocksRaycasts = true;
    }
}

void TowerArchitect::ShowRewards() {
    // The range is tested again here, as the player may have left since the button was shown.
    if (!interactable_ || architectType_ != ArchitectType::RewardMaster) return;
    GameStaticEvents::InvokeShowArchitectRewardsEvent();
    HidePanel();
}

void TowerArchitect::AdvanceFloor() {
    if (!interactable_) return;
    HidePanel();
    PlaySfx(advanceFloorSfx);
    if (RunController* run = RunController::Current()) run->StartAdvanceFloor(false);
}

void TowerArchitect::AdvanceToBiomeChangedFloor() {
    if (!interactable_ || !hasBiomeShifted_) return;
    HidePanel();
    PlaySfx(biomeChangeSfx);
    // The shift is used up before the advance starts, so it cannot be taken twice. The plain
    // AdvanceFloor leaves it standing.
    hasBiomeShifted_ = false;
    if (RunController* run = RunController::Current()) run->StartAdvanceFloor(true);
}

void TowerArchitect::PlaySfx(const Foundation::SoundEffectSO& sound) const {
    if (Foundation::SoundEffectManager* sfx = Foundation::SoundEffectManager::Instance()) sfx->PlaySoundEffect(&sound);
}

// ---- retrace --------------------------------------------------------------------------------------

void TowerArchitect::FinishRetrace() {
    // Both the shortcut without a screen and the end of the routine come here; only a call with
    // the retrace still open gives the controls back.
    if (!retracing_) return;
    retracing_ = false;
    if (RunController* run = RunController::Current()) {
        run->gameState = Foundation::GameState::PlayingLevel;
        run->EnableCharacterControls();
    }
}

Engine::Routine TowerArchitect::RetraceRewards(int floor) {
    // A mark left from an earlier retrace would end the second wait at once.
    rewardsRetraced_ = false;
    // The player and the figure are placed only once the floor is in play, so the position read
    // next is the one on that floor.
    co_await Engine::WaitUntil([this] { return playable_; });
    const Foundation::CurrentCharacter current = Foundation::FindCurrentCharacter();
    if (current.object) {
        const Engine::Vec3 p = current.object->position();
        if (ArchitectAvatar* a = architectAvatar.get()) {
            architectType_ = ArchitectType::RewardRetracer;
            // Three units above the player, with a type that opens no panel.
            a->object().SetPosition({p.x, p.y + 3.f, p.z});
            a->SetArchitectAvatar(ArchitectType::RewardRetracer, Gear::Rarity::None);
        }
    }
    if (Engine::Object* screen = rewardScreen.get())
        if (IRetraceWindow* window = screen->GetComponent<IRetraceWindow>()) window->Show(floor);
    // The run waits for the window with the controls off, whatever the floor's start gave back.
    if (current.character)
        if (Player::PlayerController* controller = current.character->playerController.get()) controller->SetEnableCharacter(false);
    // The wait also ends when the screen is destroyed, since no answer could come from it then.
    co_await Engine::WaitUntil([this] { return rewardsRetraced_ || !rewardScreen; });
    FinishRetrace();
    PlaySfx(architectDespawnSfx);
    if (ArchitectAvatar* a = architectAvatar.get()) a->ResetArchitectAvatar();
}

// ---- passives ---------------------------------------------------------------------------------

void TowerArchitect::AddPassiveAbility(const PassiveDefinitionRef& passive) {
    if (!passive) return;
    if (const auto it = passiveDictionary_.find(passive->PassiveId()); it != passiveDictionary_.end()) {
        // Saved runs name grades by id: a second grade under the same id would be restored as
        // whichever came first, so the data must be mended, not guessed at.
        if (it->second != passive)
            Engine::Log::Error("Passive id {} is used by both {} grade {} and {} grade {}; the second is ignored.",
                               passive->PassiveId(), it->second->PassiveName(), it->second->PassiveGrade(),
                               passive->PassiveName(), passive->PassiveGrade());
        return;
    }
    passiveDictionary_[passive->PassiveId()] = passive;
    // The slot kind decides both the reward type and the pool. A passive with id X becomes the
    // reward "Passive_X", with the weight common to all passives.
    const bool statBoost = passive->FillsStatBoostSlot();
    const ArchitectRewardRecord record = RewardOfKind("Passive_" + passive->PassiveId(),
                                                      statBoost ? RewardType::StatBoost : RewardType::PassiveAbility, passiveRewardWeight);
    (statBoost ? statBoostRewards : passiveAbilityRewards).push_back(MakeReward(record, passive));
}

PassiveDefinitionRef TowerArchitect::GetPassiveAbility(const std::string& passiveID) const {
    if (const auto it = passiveDictionary_.find(passiveID); it != passiveDictionary_.end()) return it->second;
    Engine::Log::Warning("The architect knows no passive with id {}.", passiveID);
    return nullptr;
}

void TowerArchitect::SetUniqueReward(RewardType type, bool value) {
    // Setting a kind that is not in the map must not add it, because FilterRewardTypes takes
    // presence there as leave to offer it.
    if (const auto it = uniqueRewardCollection_.find(type); it != uniqueRewardCollection_.end()) it->second = value;
}

void TowerArchitect::RestoreLimitBreaks(bool passiveLimitBroken, bool statLimitBroken) {
    // True means already broken, so the matching reward is no longer offered.
    SetUniqueReward(RewardType::PassiveLimitBreak, passiveLimitBroken);
    SetUniqueReward(RewardType::StatsLimitBreak, statLimitBroken);
}

const Player::IPassiveOffers* TowerArchitect::PlayerPassives() const {
    // The character is looked up at each call rather than kept. No character or no passives gives
    // null, which the filters read as nothing to offer.
    const Foundation::CurrentCharacter current = Foundation::FindCurrentCharacter();
    return current.object ? current.object->GetComponentInChildren<Player::IPassiveOffers>() : nullptr;
}

bool TowerArchitect::FilterPassiveAbility(const Player::IPassiveDefinition& passive) const {
    const Player::IPassiveOffers* passives = PlayerPassives();
    if (!passives || !passives->CanAquirePassive(passive)) return false;
    // A grade of 0 means the passive is not held.
    const int held = passives->CheckPassiveGrade(passive);
    const bool freeSlot =
        passive.FillsStatBoostSlot() ? passives->CheckStatBoostPassiveCount() : passives->CheckExecutablePassiveCount();
    // Only a new passive needs a free slot, and it starts at grade 1. A held one is raised a step
    // at a time: held at 3, only grade 4 passes.
    if (held == 0) return freeSlot && passive.PassiveGrade() == 1;
    // Grade 8 is the last: a name held at 8 is never offered again.
    return held <= 7 && passive.PassiveGrade() == held + 1;
}

bool TowerArchitect::FilterRewardTypes(RewardType type) const {
    switch (type) {
        case RewardType::SkillPoint: {
            const Foundation::CurrentCharacter current = Foundation::FindCurrentCharacter();
            const auto* skills = current.object ? current.object->GetComponentInChildren<Player::CharacterSkillManager>() : nullptr;
            return skills && !skills->SkillLimitReached();
        }
        case RewardType::PassiveAbility: {
            const Player::IPassiveOffers* passives = PlayerPassives();
            return passives && passives->CheckTotalPassiveAbilityGrades();
        }
        case RewardType::StatBoost: {
            const Player::IPassiveOffers* passives = PlayerPassives();
            return passives && passives->CheckTotalStaBoostGrades();
        }
        case RewardType::Soulbinder:
            // None is ruled out by name, and the rarity then has to rank above Uncommon in the
            // enum's order.
            return architectRarity != Gear::Rarity::None && static_cast<int>(architectRarity) > static_cast<int>(Gear::Rarity::Uncommon);
        case RewardType::PassiveLimitBreak:
        case RewardType::StatsLimitBreak: {
            const auto it = uniqueRewardCollection_.find(type);
            // A limit break is offered while it is listed as unique and not yet taken; one that is
            // not listed is never offered.
            return it != uniqueRewardCollection_.end() && !it->second;
        }
        case RewardType::InventoryItem:
        case RewardType::Rozuvov:
            return true;
    }
    // Reached only by a value outside the listed kinds.
    return false;
}

// ---- the offer ------------------------------------------------------------------------------------

Gear::Rarity TowerArchitect::DrawArchitectRarity() {
    const RunController* run = RunController::Current();
    // Tables count from 0 while floors count from 1; without a run the first floor's weights
    // apply.
    const int index = (run ? run->GetCurrentFloor() : 1) - 1;
    Foundation::WRandomSelector<Gear::Rarity>& selector = raritySelector_;
    // SelectItemReward uses the same selector, so it is emptied before each use.
    selector.Clear();
    for (const ArchitectRarity& r : architectRarities) {
        if (r.chanceByFloor.empty()) continue;
        // Floors past the table keep its last weights.
        const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), r.chanceByFloor.size() - 1);
        if (r.chanceByFloor[at] > 0.f) selector.AddItem(r.rarity, r.chanceByFloor[at]);
    }
    // Common stands in when no rarity has a weight for this floor.
    architectRarity = selector.Count() > 0 ? Draw(selector) : Gear::Rarity::Common;
    return architectRarity;
}

const RewardTier* TowerArchitect::CurrentTier() const {
    // The first tier listed for a rarity is the one used.
    for (const RewardTier& tier : rewardTiers)
        if (tier.tierRarity == architectRarity) return &tier;
    return nullptr;
}

bool TowerArchitect::InOffer(const ArchitectRewardSO* reward) const {
    // The comparison is by address: a reward is in the offer when it is the same object, whatever
    // its id.
    return std::any_of(rewards_.begin(), rewards_.end(), [&](const RewardRef& r) { return r.get() == reward; });
}

void TowerArchitect::SelectRewardTypes(int number, bool firstReward) {
    rewardTypes_.clear();
    if (firstReward) {
        // The first offer of a run is passives throughout, with no tier needed. A negative number
        // becomes 0 before the cast.
        rewardTypes_.assign(static_cast<std::size_t>(std::max(number, 0)), RewardType::PassiveAbility);
        return;
    }
    const RewardTier* tier = CurrentTier();
    if (!tier) {
        Engine::Log::Error("Reward Tier not found");
        // The kinds stay empty here, and SelectRewards then fills the offer with items.
        return;
    }
    // A repeated kind keeps its last weight, in the place it was first listed.
    Foundation::WRandomSelector<RewardType>& selector = typeSelector_;
    selector.Clear();
    ForEachKeyLastValue(tier->rewardTypeWeights, &RewardTypeWeight::rewardType, &RewardTypeWeight::weight,
                        [&](RewardType type, int weight) {
                            // Unavailable kinds are left out before the draw, so the others share
                            // the whole chance: of weights 50, 30 and 20, losing the 50 leaves 60
                            // % and 40 %.
                            if (weight > 0 && FilterRewardTypes(type)) selector.AddItem(type, static_cast<float>(weight));
                        });
    if (selector.Count() == 0) return;
    // Kinds that come once per offer can run out; the draws are bounded and the offer is shorter.
    for (int draws = 0; static_cast<int>(rewardTypes_.size()) < number && draws < kMaxDraws; ++draws) {
        const RewardType type = Draw(selector);
        const bool single = type == RewardType::SkillPoint || type == RewardType::Soulbinder || type == RewardType::Rozuvov;
        // A repeated single kind costs a draw but adds nothing. A repeated limit break does pass
        // here; SelectRewards drops the second copy and an item can take its place.
        if (single && std::find(rewardTypes_.begin(), rewardTypes_.end(), type) != rewardTypes_.end()) continue;
        rewardTypes_.push_back(type);
    }
    if (static_cast<int>(rewardTypes_.size()) < number)
        Engine::Log::Warning("The {} reward tier could fill only {} of {} kinds.", static_cast<int>(architectRarity), rewardTypes_.size(), number);
}

RewardRef TowerArchitect::SelectItemReward() {
    const RewardTier* tier = CurrentTier();
    // The first draw settles the rarity and a second one picks an item of that rarity, so many
    // items of one rarity do not make it likelier.
    Foundation::WRandomSelector<Gear::Rarity>& rarities = raritySelector_;
    rarities.Clear();
    if (tier)
        ForEachKeyLastValue(tier->rewardChances, &RarityChance::itemRarity, &RarityChance::chance, [&](Gear::Rarity rarity, float chance) {
            if (chance > 0.f) rarities.AddItem(rarity, chance);
        });
    Foundation::WRandomSelector<RewardRef>& selector = itemSelector_;
    auto poolOf = [&](std::optional<Gear::Rarity> rarity) {
        selector.Clear();
        for (const RewardRef& r : itemRewards) {
            if (!r || InOffer(r.get()) || r->rewardWeight <= 0.f) continue;
            // An item needs a known rarity even when any rarity will do; without the lookup none
            // qualifies and the result is null.
            const std::optional<Gear::Rarity> itemRarityOf = itemRarity ? itemRarity(r->itemId) : std::nullopt;
            if (!itemRarityOf) continue;
            if (rarity && *itemRarityOf != *rarity) continue;
            selector.AddItem(r, r->rewardWeight);
        }
    };
    // A tier without usable chances, or no tier at all, draws from the items of all rarities.
    poolOf(rarities.Count() > 0 ? std::optional(Draw(rarities)) : std::nullopt);
    // None of the drawn rarity left: any item still out of the offer serves.
    if (selector.Count() == 0) poolOf(std::nullopt);
    return selector.Count() > 0 ? Draw(selector) : nullptr;
}

RewardRef TowerArchitect::SelectPassiveAbilityReward(const std::vector<RewardRef>& pool) {
    const Player::IPassiveOffers* passives = PlayerPassives();
    Foundation::WRandomSelector<RewardRef>& selector = passiveSelector_;
    selector.Clear();
    for (const RewardRef& r : pool) {
        if (!r || !r->passiveAbility || InOffer(r.get()) || !FilterPassiveAbility(*r->passiveAbility)) continue;
        // A passive already held counts double: at weight 10, its next grade enters with 20 and a
        // new passive with 10.
        const bool held = passives && passives->CheckPassiveGrade(*r->passiveAbility) > 0;
        selector.AddItem(r, r->rewardWeight * (held ? 2.f : 1.f));
    }
    if (selector.Count() > 0) return Draw(selector);
    // While few blessings are built, a stat boost takes a blessing's place before an item does.
    if (&pool == &passiveAbilityRewards) {
        for (const RewardRef& r : statBoostRewards)
            if (r && r->passiveAbility && !InOffer(r.get()) && FilterPassiveAbility(*r->passiveAbility)) {
                // The selector is empty at this point, so the stat boosts are weighed only against
                // each other, by the same rule.
                const bool held = passives && passives->CheckPassiveGrade(*r->passiveAbility) > 0;
                selector.AddItem(r, r->rewardWeight * (held ? 2.f : 1.f));
            }
        if (selector.Count() > 0) return Draw(selector);
    }
    Engine::Log::Warning("No passive reward can be offered; an item takes its place.");
    return SelectItemReward();
}

const std::vector<RewardRef>& TowerArchitect::SelectRewards(int number, bool firstReward) {
    // The offer is emptied first because InOffer, used by each selection below, reads it while it
    // grows.
    rewards_.clear();
    SelectRewardTypes(number, firstReward);
    auto add = [this](RewardRef reward) {
        // Empty results and rewards already in the offer are dropped here, which leaves a gap for
        // the items to fill.
        if (reward && !InOffer(reward.get())) rewards_.push_back(std::move(reward));
    };
    for (std::size_t i = 0; i < rewardTypes_.size() && static_cast<int>(i) < number; ++i) {
        switch (rewardTypes_[i]) {
            case RewardType::SkillPoint: add(skillPointReward); break;
            case RewardType::InventoryItem: add(SelectItemReward()); break;
            case RewardType::PassiveAbility: add(SelectPassiveAbilityReward(passiveAbilityRewards)); break;
            case RewardType::StatBoost: add(SelectPassiveAbilityReward(statBoostRewards)); break;
            case RewardType::Soulbinder: {
                RewardRef found;
                for (const RewardRef& r : soulBinderRewards)
                    if (r && itemRarity && itemRarity(r->souldbinderId) == architectRarity) {
                        found = r;
                        break;
                    }
                if (!found) Engine::Log::Error("No soul binder reward of rarity {}.", static_cast<int>(architectRarity));
                add(found);
                break;
            }
            case RewardType::Rozuvov: {
                RewardRef found;
                for (const RewardRef& r : rozuvovTiers)
                    if (r && r->rozuvovTier == architectRarity) {
                        found = r;
                        break;
                    }
                if (!found) Engine::Log::Error("No Rozuvov reward of rarity {}.", static_cast<int>(architectRarity));
                add(found);
                break;
            }
            case RewardType::PassiveLimitBreak: add(blessingAbilitiesBreaker); break;
            case RewardType::StatsLimitBreak: add(blessingStatsBreaker); break;
        }
    }
    // Item rewards fill the offer up; when they run dry the offer stays shorter.
    for (int tries = 0; static_cast<int>(rewards_.size()) < number && tries < kMaxDraws; ++tries) {
        RewardRef item = SelectItemReward();
        if (!item) break;
        add(std::move(item));
    }
    // Never an empty offer: a skill point always serves.
    if (rewards_.empty() && number > 0) {
        Engine::Log::Error("The reward offer found nothing to give; a skill point stands in.");
        add(skillPointReward);
    }
    announced_.clear();
    // These are bare pointers into the offer; they hold until the next selection clears it, unless
    // the reward is owned elsewhere.
    for (const RewardRef& r : rewards_) announced_.push_back(r.get());
    // The announcement comes last, so listeners get the finished offer with the fillers in it.
    GameStaticEvents::InvokeRewardsSelectedEvent(announced_);
    return rewards_;
}

}  // namespace Duskreach::Dungeon
