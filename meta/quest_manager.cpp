/*
 * Turns game-wide events into progress on the quests held in a row of slot views, and drives the
 * sliding panel from which they are rerolled and claimed. Creation loads the designer quests,
 * indexes them by id, builds the slots and only then subscribes; from there each event goes
 * through UpdateQuestProgress, which uses questTypesSet and allCompleted to drop events no slot
 * needs. Those two are derived from the views, so code that changes what a slot holds must call
 * UpdateTypesAndCount afterwards. Panel movement and fades are Motion records stepped in Tick, and
 * their done callbacks carry out the later steps of showing and hiding. Saving writes the slots as
 * JSON, and loading either restores them or, on a later day, draws new ones.
 */
#include "meta/meta_sound.h"
#include "meta/quest_manager.h"

#include "combat/combat_events.h"
#include "combat/enemy_details_so.h"
#include "combat/entity_stats.h"
#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/data_folder.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scenes.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/ease.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/files.h"
#include "engine/save/json_writer.h"
#include "enemies/enemy.h"
#include "foundation/ads/ads_manager.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/damage_result.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/utils.h"
#include "foundation/shared/w_random_selector.h"
#include "meta/quest_item_ui.h"
#include "player/character.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;
using Foundation::Settings;

// Fails as a whole only when the file cannot be read or parsed, or is not an object; the lists are
// then left as they were. A bad entry inside a good file costs just that entry. A missing or
// non-array "quests" still returns true, with an empty list.
bool QuestManager::ReadDesignerData(QuestManager& into, const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = Engine::Files::ReadAllText(file, &error);
    std::optional<Engine::Json> json = text ? Engine::ParseJson(*text, &error) : std::nullopt;
    if (!json || !json->is_object()) {
        Engine::Log::Error("Quest data {} unreadable: {}", file.string(), json ? "not an object" : error);
        return false;
    }
    into.questDataList.clear();
    // A missing count falls back to 3, and values outside 1 to 6 are pulled in: 0 gives 1 slot, 9
    // gives 6.
    into.slotCount = std::clamp(json->value("slots", kDefaultSlots), 1, 6);
    std::set<std::string> ids;
    if (const auto list = json->find("quests"); list != json->end() && list->is_array())
        for (const Engine::Json& entry : *list) {
            try {
                auto quest = std::make_shared<QuestData>(entry.get<QuestData>());
                // Ids must be unique because the dictionary and the save record find a quest by id
                // alone. The first entry with an id wins; a later one is thrown to the catch
                // below, logged and skipped.
                if (!ids.insert(quest->questId).second) throw std::runtime_error("id " + quest->questId + " listed twice");
                into.questDataList.push_back(std::move(quest));
            } catch (const std::exception& e) {
                Engine::Log::Error("Quest in {} skipped: {}", file.string(), e.what());
            }
        }
    return true;
}

void QuestManager::BuildDictionary() {
    questDataDictionary.clear();
    for (const auto& quest : questDataList)
        if (quest) questDataDictionary[quest->questId] = quest;
}

// The order matters: slotCount comes from the data file and sizes the panel, and the reroll
// counters are set up for the slots the panel created. Subscriptions come last, so no event
// reaches a half-built manager.
void QuestManager::OnInstanceCreate() {
    ReadDesignerData(*this, Engine::DataFolder::File(kDataFile));
    BuildDictionary();
    BuildQuestPanel(*this, slotCount);
    for (std::size_t k = 0; k < questItems.size(); ++k) questRerolls[static_cast<int>(k)] = 0;

    listening_ += GameStaticEvents::OnGameEvent.Subscribe(this, &QuestManager::HandleGameEvent);
    // A Tier0 enemy counts twice, once for DefeatEnemies and once for DefeatBosses. The first
    // count needs no live enemy; the second reads its details and is skipped if the handle has
    // gone stale.
    listening_ += GameStaticEvents::OnEnemyDefeated.Subscribe(
        [this](Engine::Handle<Enemies::Enemy> enemy, Engine::Handle<Combat::EntityStats>, int) {
            if (allCompleted) return;
            const bool enemies = questTypesSet.contains(QuestType::DefeatEnemies);
            const bool bosses = questTypesSet.contains(QuestType::DefeatBosses);
            if (!enemies && !bosses) return;
            UpdateQuestProgress(QuestType::DefeatEnemies, 1);
            const Enemies::Enemy* e = enemy.get();
            if (e && e->EnemyDetails && e->EnemyDetails->enemyTier == Enemies::EnemyTier::Tier0)
                UpdateQuestProgress(QuestType::DefeatBosses, 1);
        });
    // One hit can advance several quest types at once. A 120 damage hit from skill A that carries
    // a reaction adds 120 to DealDamage, SkillDamage and ReactionDamage, and also to
    // BlessingDamage if it has a passive category.
    listening_ += GameStaticEvents::OnEnemyDamaged.Subscribe(
        [this](Engine::Handle<Enemies::Enemy>, const Combat::DamageResult& result, Combat::ReactionType reaction,
               Player::PassiveCategory category, Player::SkillAction action) {
            const int d = result.damageAmount;
            UpdateQuestProgress(QuestType::DealDamage, d);
            if (action == Player::SkillAction::A || action == Player::SkillAction::B || action == Player::SkillAction::C)
                UpdateQuestProgress(QuestType::SkillDamage, d);
            if (action == Player::SkillAction::NormalAttack || action == Player::SkillAction::LastComboAttack)
                UpdateQuestProgress(QuestType::BasicAttackDamage, d);
            if (reaction != Combat::ReactionType::None) UpdateQuestProgress(QuestType::ReactionDamage, d);
            if (category != Player::PassiveCategory::None) UpdateQuestProgress(QuestType::BlessingDamage, d);
        });
    // The tag check keeps reactions applied by anything other than the player from counting.
    listening_ += GameStaticEvents::OnReactionTriggered.Subscribe(
        [this](const Combat::Reaction*, Combat::EntityStats* applier, Combat::EntityStats*) {
            if (applier && applier->object().CompareTag("Player")) UpdateQuestProgress(QuestType::ReactionTriggered, 1);
        });
    listening_ += GameStaticEvents::OnAdvanceFloor.Subscribe(
        [this](int, Dungeon::Biome) { UpdateQuestProgress(QuestType::ClimbFloors, 1); });
    listening_ += GameStaticEvents::OnItemPurchased.Subscribe(
        [this](Engine::Handle<Items::InventoryUnit>) { UpdateQuestProgress(QuestType::BuyItems, 1); });
    listening_ += GameStaticEvents::OnItemSold.Subscribe(
        [this](Engine::Handle<Items::InventoryUnit>, int, int quantity) { UpdateQuestProgress(QuestType::SellItems, quantity); });
    listening_ += GameStaticEvents::OnCraftSuccess.Subscribe(
        [this](const Items::CraftingRecipeSO*, int quantity) { UpdateQuestProgress(QuestType::CraftItems, quantity); });
    listening_ += GameStaticEvents::OnLootPicked.Subscribe(
        [this](Engine::Handle<Items::InventoryUnit>) { UpdateQuestProgress(QuestType::CollectItems, 1); });
    listening_ += GameStaticEvents::OnRewardPicked.Subscribe(
        [this](const Dungeon::ArchitectRewardSO*, std::uint8_t) { UpdateQuestProgress(QuestType::PickRewards, 1); });
    listening_ += GameStaticEvents::OnPropDestroyed.Subscribe([this] { UpdateQuestProgress(QuestType::PropsDestroyed, 1); });
}

// The subscribed lambdas capture this, so both sets of connections must be dropped before the
// manager goes away.
void QuestManager::OnInstanceDestroy() {
    character_.Clear();
    listening_.Clear();
}

// A scene change drops the heal and dodge subscriptions of the current character; the next spawn
// in a run scene makes them again. The game-wide subscriptions in listening_ stay for the
// manager's whole life.
void QuestManager::HandleGameEvent(std::string_view name) {
    if (name == Settings::characterInstantiated) {
        HandleCharacterSpawned();
    } else if (name == Settings::sceneChanging) {
        character_.Clear();
    }
}

// Compares against the time of the last draw, not of the last session. A difference of zero days
// or less is not a new day.
bool QuestManager::NewDay() const { return Engine::LocalTime::Now().DaysSince(_lastCheckTime) > 0; }

// The day check comes first, so the panel is placed with the day's quests already in it. Scenes
// other than the town and the run keep the positions chosen last, and only a run listens to the
// character.
void QuestManager::HandleCharacterSpawned() {
    if (NewDay()) RefreshQuests();
    const std::string& scene = object().world().scenes().activeSceneName();
    const bool town = scene == Settings::townSceneName;
    const bool run = scene == Settings::runSceneName;
    if (Engine::RectTransform* rect = mainRect.get(); rect && (town || run)) {
        const Engine::Vec2 show = town ? townSceneShowPos : runSceneShowPos;
        const Engine::Vec2 hide = town ? townSceneHidePos : runSceneHidePos;
        // The whole position is set here because the slide motions change x alone; this is what
        // moves the panel to the height used in this scene, 150 in the town or -40 in a run.
        rect->SetAnchoredPosition(hide);
        showPosX = show.x;
        // The slide ends 50 units beyond the configured hide position, so with the default 300 the
        // panel rests at x 350.
        hidePosX = hide.x + 50.f;
    }
    if (Engine::RectTransform* rect = mainRect.get()) rect->object().SetActive(true);
    HideQuests();
    if (run) ListenToCharacter();
}

// A call made while an earlier one is still waiting replaces it, so the placing runs once. The
// manager is passed as a parameter rather than captured: a coroutine copies its parameters into
// its frame, while captures live in the temporary lambda, which is gone by the time the coroutine
// resumes.
void QuestManager::HandleCharacterSpawnedNextFrame() {
    place_.Kill();
    place_ = Engine::Routines::Start(*this, [](QuestManager* self) -> Engine::Routine {
        co_await Engine::WaitFrames(1);
        self->HandleCharacterSpawned();
    }(this));
}

// Clearing first keeps a second spawn from subscribing twice and counting each heal and dodge
// double. With no character or no event hub, those two quest types simply do not advance.
void QuestManager::ListenToCharacter() {
    character_.Clear();
    Player::Character* character = Foundation::FindCurrentCharacter().character;
    Combat::CombatEvents* hub = character ? character->combatEvents.get() : nullptr;
    if (!hub) return;
    character_ += hub->OnHeal.Subscribe([this](float, int, int amount, Combat::HealType) { UpdateQuestProgress(QuestType::Heal, amount); });
    character_ += hub->OnDamageDodged.Subscribe(
        [this](const Combat::DamageResult& r, bool) { UpdateQuestProgress(QuestType::DodgeDamage, r.damageAmount); });
}

// Null means either an index outside the list or a view that no longer exists, so callers need one
// check for both.
QuestItemUI* QuestManager::Slot(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(questItems.size())) return nullptr;
    return questItems[static_cast<std::size_t>(slot)].get();
}

int QuestManager::Rerolls(int slot) const {
    const auto it = questRerolls.find(slot);
    return it == questRerolls.end() ? 0 : it->second;
}

// Draws with replacement: nothing stops two slots from getting the same quest. Negative weights
// count as zero, and the result is null when there are no designer quests. Each call advances
// random, so the number and order of calls decide what later calls return.
std::shared_ptr<const QuestData> QuestManager::GetRandomQuest() {
    if (questDataList.empty()) return nullptr;
    Foundation::WRandomSelector<std::shared_ptr<const QuestData>> selector;
    for (const auto& quest : questDataList) selector.AddItem(quest, std::max(quest->questWeight, 0.f));
    return selector.ItemAt(random.Range(0.f, selector.totalWeight));
}

void QuestManager::InitializeSlot(int slot, std::shared_ptr<QuestData> quest) {
    if (QuestItemUI* view = Slot(slot)) view->Initialize(std::move(quest));
}

void QuestManager::RefreshQuests() {
    _lastCheckTime = Engine::LocalTime::Now();
    // The seed depends only on the calendar day, so the same day with the same quest list and slot
    // count gives the same draw. The unsigned product wraps around, which is well defined: day
    // number 1 gives seed 2654435762, day number 2 gives 1013904227. The factor is odd, so
    // different 32-bit day numbers give different seeds.
    random.Seed(static_cast<std::uint32_t>(_lastCheckTime.Date().ticks / Engine::DateTime::kTicksPerDay) * 2654435761u + 1u);
    for (int k = 0; k < static_cast<int>(questItems.size()); ++k) {
        const auto quest = GetRandomQuest();
        // The slot gets a clone because the designer quests are shared and const, while progress,
        // claim state and the selected reward belong to one slot.
        InitializeSlot(k, quest ? quest->Clone() : nullptr);
        questRerolls[k] = 0;
    }
    UpdateTypesAndCount();
}

// Rebuilds the event filter and the completed count from the views. A slot without a quest is not
// counted, so it keeps allCompleted false; the check for an empty list is needed because 0 >= 0
// would otherwise report everything as completed.
void QuestManager::UpdateTypesAndCount() {
    questTypesSet.clear();
    questCompletedCount = 0;
    for (const auto& handle : questItems) {
        const QuestItemUI* view = handle.get();
        if (!view || !view->HasQuest()) continue;
        if (view->Completed()) ++questCompletedCount;
        questTypesSet.insert(view->GetQuestType());
    }
    allCompleted = !questItems.empty() && questCompletedCount >= static_cast<int>(questItems.size());
}

// Moves the count on by one without rescanning the slots. questTypesSet stays as it is, since a
// completed quest keeps its type.
void QuestManager::QuestCompleted() {
    ++questCompletedCount;
    allCompleted = questCompletedCount >= static_cast<int>(questItems.size());
}

// Damage events arrive often, so the set lookup rejects types no slot holds before any view is
// touched. Every slot with a matching type receives the full amount, including two slots that drew
// the same quest.
void QuestManager::UpdateQuestProgress(QuestType type, int amount) {
    if (allCompleted || !questTypesSet.contains(type)) return;
    for (const auto& handle : questItems)
        if (QuestItemUI* view = handle.get(); view && view->GetQuestType() == type) view->UpdateProgress(amount);
}

// In the login scene the sound is left out, but the notification mark still starts pulsing.
void QuestManager::QuestCompletedNotice() {
    if (object().world().scenes().activeSceneName() != Settings::loginSceneName) PlaySfx(questCompletedSfx);
    NotifyQuestCompletion();
}

// Setting pulse_ to zero starts the pulse in Tick, or restarts it from transparent if it was
// already running.
void QuestManager::NotifyQuestCompletion() {
    if (Engine::CanvasGroup* mark = questNotificationCanvGr.get()) {
        mark->object().SetActive(true);
        mark->alpha = 0.f;
    }
    pulse_ = 0.f;
}

void QuestManager::PlaySfx(const Foundation::SoundEffectSO& sound) {
    PlayMetaSound(object(), sound);
}

void QuestManager::PlayPopupSfx() { PlaySfx(popupSfx); }
void QuestManager::PlayHideSfx() { PlaySfx(hideSfx); }

// Motions run on unscaled time: the panel also works while the game is paused.
void QuestManager::Start(Motion& motion, float from, float to, float duration, std::function<void(float)> apply,
                         std::function<void()> done) {
    // Overwrites whatever the motion was doing, and the old done callback is dropped without being
    // called. Callers that depend on it must call Finish first, as the panel and scroll methods
    // do. The zero step applies the start value at once, and with a duration of zero it also
    // completes the motion inside this call.
    motion = {.running = true, .from = from, .to = to, .duration = duration, .elapsed = 0.f, .apply = std::move(apply), .done = std::move(done)};
    Step(motion, 0.f);
}

// Jumps to the end value and runs done at once. The extra second puts the elapsed time past the
// end whatever the duration, so rounding cannot leave the motion running.
void QuestManager::Finish(Motion& motion) {
    if (!motion.running) return;
    Step(motion, motion.duration + 1.f);
}

void QuestManager::Step(Motion& motion, float dt) {
    if (!motion.running) return;
    motion.elapsed += dt;
    const float t = motion.duration <= 0.f ? 1.f : std::clamp(motion.elapsed / motion.duration, 0.f, 1.f);
    // OutQuad starts fast and slows down. Sliding in from 350 to -300, at half the duration the
    // eased value is 0.75, so x is 350 - 650 * 0.75 = -137.5.
    if (motion.apply) motion.apply(motion.from + (motion.to - motion.from) * Engine::Evaluate(Engine::Ease::OutQuad, t));
    if (t >= 1.f) {
        // The motion is marked as stopped and done is moved out before the call, because done may
        // start this same motion again; otherwise the restart would be undone or the running
        // function replaced under itself.
        motion.running = false;
        if (auto done = std::move(motion.done)) done();
    }
}

void QuestManager::Tick() {
    const float dt = Engine::Time::unscaledDeltaTime();
    for (Motion* motion : {&panelMotion_, &scrollMotion_, &listFade_, &claimFade_, &slotFade_}) Step(*motion, dt);
    if (pulse_ >= 0.f)
        if (Engine::CanvasGroup* mark = questNotificationCanvGr.get()) {
            pulse_ += dt;
            // The pulse repeats every two seconds, rising in the first and falling in the second.
            // At pulse_ 3.5 the phase is 1.5, which mirrors to 0.5 and gives an alpha of 0.5.
            const float phase = std::fmod(pulse_, 2.f);
            mark->alpha = Engine::Evaluate(Engine::Ease::InOutQuad, phase <= 1.f ? phase : 2.f - phase);
        }
}

namespace {
// The setters hold a handle instead of a pointer, so a motion that outlives its target does
// nothing. The current y is read on each step and kept.
std::function<void(float)> SetX(Engine::Handle<Engine::RectTransform> rect) {
    return [rect](float x) {
        if (Engine::RectTransform* r = rect.get()) r->SetAnchoredPosition({x, r->anchoredPosition().y});
    };
}
std::function<void(float)> SetAlpha(Engine::Handle<Engine::CanvasGroup> group) {
    return [group](float a) {
        if (Engine::CanvasGroup* g = group.get()) g->alpha = a;
    };
}
void SetActive(const Engine::ObjectHandle& object, bool active) {
    if (Engine::Object* o = object.get()) o->SetActive(active);
}
// Fades start from the present alpha, so reversing one halfway does not make the list jump.
float AlphaOf(const Engine::Handle<Engine::CanvasGroup>& group) {
    const Engine::CanvasGroup* g = group.get();
    return g ? g->alpha : 0.f;
}
}  // namespace

void QuestManager::ShowRerollButtonIfAllowed() { SetActive(rerollButton, shown_ && Rerolls(currentQuestIndex) < kMaxRerolls); }

// Finish completes a hide still under way, including its callbacks, so that they cannot later
// switch off what this call shows. It also moves the panel, so the start position must be read
// after it. The list and buttons change only once the panel has arrived.
void QuestManager::ShowQuests() {
    Finish(panelMotion_);
    Engine::RectTransform* rect = mainRect.get();
    shown_ = true;
    Start(panelMotion_, rect ? rect->anchoredPosition().x : showPosX, showPosX, popupDuration, SetX(mainRect), [this] {
        if (Engine::CanvasGroup* g = questCanvGr.get()) {
            g->object().SetActive(true);
            g->interactable = g->blocksRaycasts = true;
        }
        Start(listFade_, AlphaOf(questCanvGr), 1.f, 0.25f, SetAlpha(questCanvGr), nullptr);
        ShowRerollButtonIfAllowed();
        SetActive(showButton, false);
        SetActive(hideButton, true);
    });
}

// Also called on each spawn to put the panel away, so onHidden can fire for a panel that was
// already hidden. Input is cut when the slide ends, before the fade, so a fading list cannot be
// clicked.
void QuestManager::HideQuests() {
    Finish(panelMotion_);
    Engine::RectTransform* rect = mainRect.get();
    shown_ = false;
    Start(panelMotion_, rect ? rect->anchoredPosition().x : hidePosX, hidePosX, hideDuration, SetX(mainRect), [this] {
        if (Engine::CanvasGroup* g = questCanvGr.get()) g->interactable = g->blocksRaycasts = false;
        // Out of sight the list is switched off, so nothing reads its texts.
        Engine::Handle<Engine::CanvasGroup> list = questCanvGr;
        Start(listFade_, AlphaOf(questCanvGr), 0.f, 0.25f, SetAlpha(questCanvGr), [list] {
            if (Engine::CanvasGroup* g = list.get()) g->object().SetActive(false);
        });
        SetActive(rerollButton, false);
        SetActive(showButton, true);
        SetActive(hideButton, false);
        if (Engine::CanvasGroup* claim = claimCanvGr.get()) claim->object().SetActive(false);
        if (onHidden) onHidden();
    });
}

void QuestManager::ScrollQuestListUp() {
    const int n = static_cast<int>(questItems.size());
    if (n == 0) return;
    // Adding n before subtracting keeps the remainder from going negative. With three slots, index
    // 0 wraps to 2, and the list then scrolls to 170 * 2 = 340.
    currentQuestIndex = (currentQuestIndex + n - 1) % n;
    GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Increase);
    Finish(scrollMotion_);
    Engine::RectTransform* list = questListRect.get();
    Engine::Handle<Engine::RectTransform> handle = questListRect;
    Start(scrollMotion_, list ? list->anchoredPosition().y : 0.f, scrollDistance * static_cast<float>(currentQuestIndex), scrollDuration,
          [handle](float y) {
              if (Engine::RectTransform* r = handle.get()) r->SetAnchoredPosition({r->anchoredPosition().x, y});
          },
          [this] { ShowRerollButtonIfAllowed(); });
}

void QuestManager::SrollQuestListDown() {
    const int n = static_cast<int>(questItems.size());
    if (n == 0) return;
    // Up by n - 2 is down by one.
    currentQuestIndex = (currentQuestIndex + 2) % n;
    ScrollQuestListUp();
}

void QuestManager::RerollQuest() {
    const int slot = currentQuestIndex;
    QuestItemUI* view = Slot(slot);
    if (!view || Rerolls(slot) >= kMaxRerolls || view->Claimed()) return;
    PlaySfx(rerollSfx);
    // The draw happens at once; the fade only shows it, so a closed panel cannot lose a reroll.
    const auto quest = GetRandomQuest();
    view->Initialize(quest ? quest->Clone() : nullptr);
    questRerolls[slot] = Rerolls(slot) + 1;
    ShowRerollButtonIfAllowed();
    // A completed but unclaimed quest can be swapped out here, so both the completed count and the
    // set of types may have changed.
    UpdateTypesAndCount();
    Start(slotFade_, 0.f, 1.f, 0.333f, SetAlpha(view->canvGr), nullptr);
}

bool QuestManager::claimRequestOpen() const {
    const Engine::CanvasGroup* claim = claimCanvGr.get();
    return claim && claim->object().activeSelf();
}

void QuestManager::RaiseClaimRequest() {
    QuestItemUI* view = Slot(currentQuestIndex);
    Engine::CanvasGroup* claim = claimCanvGr.get();
    if (!view || !claim || !view->Completed() || view->Claimed()) return;
    PlaySfx(claimRequestSfx);
    claim->alpha = 0.f;
    // The window takes no input until it has fully faded in; the done callback below turns it on.
    claim->interactable = false;
    claim->object().SetActive(true);
    if (Engine::Text* text = claimText.get()) text->SetText(view->GetQuestRewardDescr());
    Engine::Handle<Engine::CanvasGroup> group = claimCanvGr;
    Start(claimFade_, 0.f, 1.f, 0.25f, SetAlpha(claimCanvGr), [group] {
        if (Engine::CanvasGroup* g = group.get()) g->interactable = true;
    });
}

void QuestManager::CloseClaimRequest() {
    PlaySfx(hideSfx);
    Engine::CanvasGroup* claim = claimCanvGr.get();
    if (!claim) return;
    claim->interactable = false;
    Engine::Handle<Engine::CanvasGroup> group = claimCanvGr;
    // Starting over claimFade_ discards the done of an opening fade still running, which would
    // otherwise turn input back on. The object stays active until the fade ends, so
    // claimRequestOpen stays true for that quarter second.
    Start(claimFade_, claim->alpha, 0.f, 0.25f, SetAlpha(claimCanvGr), [group] {
        if (Engine::CanvasGroup* g = group.get()) g->object().SetActive(false);
    });
}

void QuestManager::ClaimQuestReward() {
    QuestItemUI* view = Slot(currentQuestIndex);
    if (!view || !view->Completed() || view->Claimed()) return;
    view->ClaimReward(false);
    RewardClaimed();
}

// The answer may come much later, so the callback holds a handle to the manager and the slot
// number instead of pointers. It checks the quest again on success, so a reward claimed in the
// meantime is not given a second time. On failure the window closes without a fade, a message
// appears, and the quest stays claimable.
void QuestManager::ClaimDoubleReward() {
    const int slot = currentQuestIndex;
    QuestItemUI* view = Slot(slot);
    if (!view || !view->Completed() || view->Claimed()) return;
    Engine::Handle<QuestManager> self = this;
    auto done = [self, slot](bool success) {
        QuestManager* m = self.get();
        if (!m) return;
        if (success) {
            if (QuestItemUI* v = m->Slot(slot); v && v->Completed() && !v->Claimed()) {
                v->ClaimReward(true);
                m->RewardClaimed();
            }
            return;
        }
        GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Error);
        if (Engine::CanvasGroup* claim = m->claimCanvGr.get()) {
            claim->interactable = false;
            claim->object().SetActive(false);
        }
        Foundation::AdsManager::Instance().PopupMessage(Foundation::Utils::LocalizeString("LoadAdError", "UI_Strings"));
    };
    if (showRewardedVideo)
        showRewardedVideo("quest-rewards", done);
    else
        Foundation::AdsManager::Instance().ShowRewardedVideo("quest-rewards", [done] { done(true); }, [done] { done(false); });
}

void QuestManager::RewardClaimed() {
    PlaySfx(claimSfx);
    if (Engine::CanvasGroup* claim = claimCanvGr.get()) {
        claim->interactable = false;
        claim->object().SetActive(false);
    }
    questRerolls[currentQuestIndex] = kMaxRerolls;
    SetActive(rerollButton, false);
    // The mark stops only when every completed quest is claimed. With two completed and one
    // claimed the pulse restarts as a reminder; with two and two it stops and the mark is switched
    // off.
    int completed = 0, claimed = 0;
    for (const auto& handle : questItems)
        if (const QuestItemUI* view = handle.get()) {
            completed += view->Completed() ? 1 : 0;
            claimed += view->Claimed() ? 1 : 0;
        }
    if (completed > 0 && completed == claimed) {
        pulse_ = -1.f;
        if (Engine::CanvasGroup* mark = questNotificationCanvGr.get()) mark->object().SetActive(false);
    } else if (claimed < completed) {
        NotifyQuestCompletion();
    }
}

std::string QuestManager::OnSave() {
    std::string text;
    OnSaveInto(text);
    return text;
}

// Slots without a quest are left out, so the keys may have gaps. The reward is stored in full
// because it was selected for this slot and cannot be looked up again from the quest id. Its type
// is saved as a number, so reordering the enum would change the meaning of existing records.
void QuestManager::OnSaveInto(std::string& out) {
    Engine::JsonWriter w(out);
    w.BeginObject();
    w.Key("timeStamp");
    w.String(_lastCheckTime.ToIso8601());
    w.Key("questsData");
    w.BeginObject();
    for (int k = 0; k < static_cast<int>(questItems.size()); ++k) {
        const QuestItemUI* view = Slot(k);
        if (!view || !view->HasQuest()) continue;
        const QuestData& q = *view->QuestData;
        // Twelve characters hold any 32-bit int, whose longest form has eleven. to_chars writes no
        // terminating zero, so the key's length is taken from the returned pointer.
        char slot[12];
        const auto written = std::to_chars(slot, slot + sizeof slot, k);
        w.Key(std::string_view(slot, static_cast<std::size_t>(written.ptr - slot)));
        w.BeginObject();
        w.Key("questId");
        w.String(q.questId);
        w.Key("progress");
        w.Int(q.Progress);
        w.Key("claimed");
        w.Bool(q.Claimed);
        w.Key("rewardType");
        w.Int(static_cast<int>(q.SelectedReward.rewardType));
        w.Key("rewardQuantity");
        w.Int(q.SelectedReward.rewardQuantity);
        w.Key("itemRewardId");
        w.String(q.SelectedReward.itemId);
        w.Key("soulbinderId");
        w.String(q.SelectedReward.soulbinderId);
        w.Key("rerollCount");
        w.Int(Rerolls(k));
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
}

// Works in two passes, reading into saved and then applying. An exception in the first pass, from
// bad JSON, a missing timestamp or a malformed entry, is logged and leaves both the slots and the
// last draw time untouched.
void QuestManager::OnLoad(const std::string& text) {
    try {
        const Engine::Json record = Engine::Json::parse(text);
        if (!record.is_object()) throw std::runtime_error("the record is not an object");
        const Engine::DateTime stamp = record.at("timeStamp").get<Engine::DateTime>();
        // Everything is read before any slot changes, so a broken entry leaves the slots alone.
        struct Saved {
            int slot;
            std::string id;
            int progress;
            bool claimed;
            QuestReward reward;
            int rerolls;
        };
        std::vector<Saved> saved;
        const auto data = record.find("questsData");
        const bool hasData = data != record.end() && !data->is_null();
        if (hasData) {
            if (!data->is_object()) throw std::runtime_error("questsData is not an object");
            for (const auto& [key, value] : data->items()) {
                std::size_t used = 0;
                const int k = std::stoi(key, &used);
                // stoi accepts a number followed by other text, so a key such as "1a" is caught by
                // comparing the characters used, 1, with the key's length, 2.
                if (used != key.size()) throw std::runtime_error("slot number " + key);
                Saved s{.slot = k,
                        .id = value.at("questId").get<std::string>(),
                        .progress = value.value("progress", 0),
                        .claimed = value.value("claimed", false),
                        .reward = {},
                        .rerolls = std::clamp(value.value("rerollCount", 0), 0, kMaxRerolls)};
                const int kind = value.value("rewardType", 0);
                // The range must be checked before the cast, which would accept any number without
                // complaint.
                if (kind < 0 || kind > 7) throw std::runtime_error("reward kind out of range");
                s.reward.rewardType = static_cast<Dungeon::RewardType>(kind);
                s.reward.rewardQuantity = value.value("rewardQuantity", 0);
                // A missing, null or non-string id becomes an empty string. Both branches of the
                // conditional yield a temporary, and binding it to a const reference keeps it
                // alive to the end of the scope.
                const Engine::Json& item = value.contains("itemRewardId") ? value.at("itemRewardId") : Engine::Json();
                const Engine::Json& binder = value.contains("soulbinderId") ? value.at("soulbinderId") : Engine::Json();
                s.reward.itemId = item.is_string() ? item.get<std::string>() : std::string();
                s.reward.soulbinderId = binder.is_string() ? binder.get<std::string>() : std::string();
                saved.push_back(std::move(s));
            }
        }
        // The stamp has to be in place before NewDay, which compares against it. On a later day
        // the saved quests are dropped and RefreshQuests sets its own stamp.
        _lastCheckTime = stamp;
        if (NewDay()) {
            RefreshQuests();
            return;
        }
        questCompletedCount = 0;
        if (!hasData) return;
        for (const Saved& s : saved) {
            QuestItemUI* view = Slot(s.slot);
            if (!view) continue;  // a slot this panel does not have
            const auto it = questDataDictionary.find(s.id);
            if (it == questDataDictionary.end()) {
                Engine::Log::Error("Quest with ID {} not found in quest data list.", s.id);
                // The quest has since left the designer data, so the slot gets a random one with
                // its rerolls restored instead of staying as it was.
                const auto quest = GetRandomQuest();
                view->Initialize(quest ? quest->Clone() : nullptr);
                questRerolls[s.slot] = 0;
                continue;
            }
            // Starts from a fresh clone and lays the saved state over it. UpdateProgress takes an
            // amount to add, so the saved total goes in as one step, with negative values treated
            // as zero. The claimed flag is set before that, so the view already has it when the
            // progress arrives.
            view->Initialize(it->second->Clone());
            QuestReward reward = s.reward;
            reward.rewardWeight = 0.f;
            view->LoadReward(reward);
            view->SetRewardClaimed(s.claimed);
            view->UpdateProgress(std::max(s.progress, 0));
            questRerolls[s.slot] = s.rerolls;
        }
        UpdateTypesAndCount();
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to deserialize quest data: {}", e.what());
    }
}

}  // namespace Duskreach::Meta
