/*
 * Plays the title, the town and the way into the tower through a scripted keyboard, reading the
 * visible buttons to know how far it has come. StartWorld and StopWorld bracket one world, while
 * the temporary folder outlives both, so Restart brings up a second world on the first one's
 * saves. Tap, Choose and WalkTo all send their keys through Press and Release, which log each one
 * with its frame. Game and store events gather in one list that Count searches.
 */
#include "support/title_fixture.h"

#include "support/screen_reader.h"

#include "engine/assets/assets.h"
#include "engine/canvas/button.h"
#include "engine/canvas/focus_navigator.h"
#include "engine/core/data_folder.h"
#include "engine/save/files.h"
#include "engine/text/localization.h"
#include "engine/save/save_system.h"
#include "engine/save/save_store.h"
#include "engine/save/user_folder.h"
#include "engine/save/json.h"
#include "assembly/game_scenes.h"
#include "foundation/shared/game_static_events.h"
#include "assembly/login_manager.h"
#include "foundation/shared/settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

namespace Duskreach::Testing {

using Foundation::GameStaticEvents;

TitleFixture::TitleFixture() {
    // The consent question counts as answered, as in every test program's own player folder.
    folder_.Write("player/preferences.json", R"({"HasSetGDPRConsent":1,"GDPRConsent":0})");
    StartWorld();
}
TitleFixture::~TitleFixture() { StopWorld(); }

void TitleFixture::StartWorld() {
    // The global services are emptied and pointed at this fixture's folder before the world is
    // made, so code that runs while the scenes register already finds them in place.
    Engine::DataFolder::Set({});
    Engine::Assets::Reset();
    Engine::Localization::Reset();
    Engine::SaveSystem::Reset();
    Engine::SaveSystem::SetFile(storeFile());
    Engine::UserFolder::Set(folder_ / "player");
    world_ = std::make_unique<Engine::World>();
    Foundation::GameScenes::Register(*world_);
    keyboard_ = std::make_unique<Engine::ScriptedInputDevice>(world_->GetService<Engine::InputService>(),
                                                              Engine::DeviceKind::Keyboard, "Scripted keyboard");
    // Both listeners capture this and append to the same list. The store's names get a prefix, so
    // a store event has to be counted with "store:" in front and can't be taken for a game event
    // of the same name.
    listening_ += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) { events_.emplace_back(name); });
    listening_ += Engine::SaveSystem::OnStoreEvent().Subscribe([this](const std::string& name) { events_.push_back("store:" + name); });
}

void TitleFixture::StopWorld() {
    // Listeners stop first, so nothing raised during the teardown is recorded. The keyboard was
    // built on the world's input service and has to go before the world does.
    listening_.Clear();
    keyboard_.reset();
    world_.reset();
    Engine::SaveSystem::Reset();
    Engine::SaveSystem::SetFile({});
    Engine::UserFolder::Set({});
    Engine::Assets::Reset();
    Engine::Localization::Reset();
}

void TitleFixture::Start() { world_->scenes().Load(Foundation::Settings::loginSceneName); }

bool TitleFixture::StartInTown() {
    Start();
    // title() is null until the login manager exists, so it is checked before its buttons are
    // asked about.
    if (!StepUntil([&] { return title() && title()->buttonsShown(); })) return false;
    Tap("enter");
    if (!StepUntil([&] { return activeScene() == Foundation::Settings::townSceneName; })) return false;
    Frames(10);
    return true;
}

void TitleFixture::Restart() {
    world_->NotifyApplicationQuit();  // as the program does when its window closes
    StopWorld();
    // Counts and logged frames after a restart belong to the new world alone; events raised by the
    // quit are dropped too.
    events_.clear();
    keyLog_ = {};
    StartWorld();
}

void TitleFixture::Frames(int count) { world_->StepFrames(count, kFrame); }

bool TitleFixture::StepUntil(const std::function<bool()>& test, float maxSeconds) {
    const int limit = static_cast<int>(maxSeconds / kFrame);
    // The test runs before each step and once more after the last, so a condition that already
    // holds costs no frame and one met by the final step still counts.
    for (int i = 0; i < limit; ++i) {
        if (test()) return true;
        world_->Step(kFrame);
    }
    return test();
}

void TitleFixture::Tap(std::string_view key) {
    Press(key);
    // One frame passes with the key down and one with it up, so two taps of the same key are seen
    // as two presses.
    Frames(1);
    Release(key);
    Frames(1);
}

void TitleFixture::Press(std::string_view key) {
    // The frame is the one reached before the next step. The first value is 1 for down and 0 for
    // up, which GiveKey turns back into a press or a release.
    keyLog_.entries.push_back({world_->clock().frameCount, std::string(key), 1.f, 0.f});
    keyboard_->Press(key);
}

void TitleFixture::Release(std::string_view key) {
    keyLog_.entries.push_back({world_->clock().frameCount, std::string(key), 0.f, 0.f});
    keyboard_->Release(key);
}

// Goes through Press and Release, so a replayed key is logged again in this fixture's own log.
void TitleFixture::GiveKey(const InputLogEntry& entry) {
    if (entry.x != 0.f)
        Press(entry.control);
    else
        Release(entry.control);
}

// Empty both when nothing has the focus and when the focus is on something other than a visible
// button.
std::string TitleFixture::Focused() {
    const Engine::Selectable* focus = world_->GetService<Engine::FocusNavigator>().focused();
    if (!focus) return {};
    for (const SeenButton& b : VisibleButtons(*world_))
        if (static_cast<const Engine::Selectable*>(b.button) == focus) return b.label;
    return {};
}

bool TitleFixture::Choose(std::string_view label, int maxTabs) {
    auto same = [](std::string_view a, std::string_view b) {
        // Letter case is ignored. The casts matter for bytes above 127, which tolower may not be
        // given as negative values.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y)); });
    };
    // The focus is looked at before the first tab and after each one: with maxTabs 2, up to three
    // times.
    for (int i = 0; i <= maxTabs; ++i) {
        const Engine::Selectable* focus = world_->GetService<Engine::FocusNavigator>().focused();
        bool shown = false;
        // Several buttons may share the label, so the search goes on past one without the focus.
        for (const SeenButton& b : VisibleButtons(*world_)) {
            if (!same(b.label, label)) continue;
            shown = true;
            if (static_cast<const Engine::Selectable*>(b.button) == focus) {
                Tap("enter");
                Frames(2);
                return true;
            }
        }
        // Tabbing can't reach a label that isn't on the screen, so this fails at once.
        if (!shown) return false;
        Tap("tab");
    }
    return false;
}

void TitleFixture::SkipTourOffer() {
    const std::string follow = Engine::Localization::GetString("UI_Strings", "FollowTutorial");
    if (FindVisibleButton(*world_, follow).has_value()) {
        Tap("escape");
        Frames(20);
    }
}

bool TitleFixture::WalkTo(std::string_view objectName, std::string_view prompt, float maxSeconds) {
    SkipTourOffer();
    const std::string shown = "E: " + std::string(prompt);
    std::string held;
    // Sends only the difference between the keys held and the keys wanted. Going from "dw" to "d"
    // releases w and leaves d down without a second press, so the log gains one entry. Both loops
    // need the old set, which is why it is replaced last.
    auto hold = [&](std::string keys) {
        for (char k : held)
            if (keys.find(k) == std::string::npos) Release(std::string(1, k));
        for (char k : keys)
            if (held.find(k) == std::string::npos) Press(std::string(1, k));
        held = std::move(keys);
    };
    int backingOff = 0;
    const std::string follow = Engine::Localization::GetString("UI_Strings", "FollowTutorial");
    const bool reached = StepUntil([&] {
        if (FindVisibleButton(*world_, shown)) return true;
        // A tour offered on the way (a porter into the guild hall): skipped as well.
        if (FindVisibleButton(*world_, follow)) {
            // The walking keys are let go before the skip steps its own frames, or the player
            // would walk on through them. Those frames come on top of maxSeconds.
            hold("");
            SkipTourOffer();
            return false;
        }
        const Engine::Object* target = world_->Find(objectName);
        const Engine::Object* player = world_->Find("Player");
        if (!target || !player) return false;
        const Engine::Vec3 d = target->position() - player->position();
        // Standing on it without the prompt (the town placed the player there): step out and back.
        if (backingOff > 0 || (std::abs(d.x) < 0.4f && std::abs(d.y) < 0.4f)) {
            // The frame that sets 40 and the forty that count it down make 41 frames of walking
            // down. The prompt is tested earlier in each frame, so its appearance ends this early.
            backingOff = backingOff > 0 ? backingOff - 1 : 40;
            hold("s");
            return false;
        }
        std::string keys;
        // Each axis is left alone within 0.3, which stops the player from swinging around the
        // target's line: an offset of (0.5, -0.2) gives only "d". Past the 0.4 box above, at least
        // one axis is beyond 0.3, so some key is held.
        if (d.x > 0.3f) keys += 'd';
        if (d.x < -0.3f) keys += 'a';
        if (d.y > 0.3f) keys += 'w';
        if (d.y < -0.3f) keys += 's';
        hold(keys);
        return false;
    }, maxSeconds);
    // Reached or timed out, no walking key stays down for what the caller does next.
    hold("");
    Frames(2);
    return reached;
}

bool TitleFixture::WalkToCharacter(std::string_view key, std::string_view prompt, std::string_view porter, std::string_view porterPrompt) {
    const std::string name = "Character_" + std::string(key);
    // A character the world doesn't hold yet is looked for beyond the porter, whose passage gets
    // 150 frames. WalkTo looks the name up anew each frame, so one that appears later is still
    // found.
    if (!world_->Find(name)) {
        if (!WalkTo(porter, porterPrompt)) return false;
        Tap("e");
        Frames(150);
    }
    return WalkTo(name, prompt);
}

bool TitleFixture::EnterTowerFromTown() {
    if (!StepUntil([&] { return activeScene() == "TownScene"; })) return false;
    if (!WalkTo("Character_ShipCaptain", "Ship captain")) return false;
    Tap("e");
    const std::string first = Engine::Localization::GetString("UI_Strings", "Floor") + " 1";
    if (!StepUntil([&] { return FindVisibleButton(*world_, first).has_value(); }, 3.f)) return false;
    Tap("enter");  // the first floor's button has the focus
    Frames(5);
    Tap("enter");  // and the question's Yes
    // Both are needed: the scene's name shows that the tower is active, the event that a floor is
    // being played.
    return StepUntil([&] { return activeScene() == "MainGameScene"; }) &&
           StepUntil([&] { return Count(Foundation::Settings::playingDungeonLevel) > 0; });
}

Foundation::LoginManager* TitleFixture::title() const { return world_->FindObjectOfType<Foundation::LoginManager>(); }

std::string TitleFixture::activeScene() const { return world_->scenes().activeSceneName(); }

int TitleFixture::Count(std::string_view name) const {
    return static_cast<int>(std::count(events_.begin(), events_.end(), name));
}

void TitleFixture::WriteStore(const std::string& text) const { Engine::Files::WriteAtomically(storeFile(), text); }

bool TitleFixture::WriteAccount(const Foundation::PlayerAccountData& account,
                                const std::vector<std::pair<std::string, std::string>>& records) const {
    // The account goes under the key that StoredAccount looks up; the other records are already
    // text and are stored as given.
    Engine::SaveStore store(storeFile());
    store.Set(Engine::SaveStore::kSceneIndependent, "TestPlayerID", Engine::ToJsonText(account));
    for (const auto& [key, text] : records) store.Set(Engine::SaveStore::kSceneIndependent, key, text);
    return store.Write();
}

Foundation::PlayerAccountData TitleFixture::ReturningAccount(std::vector<std::string> classes) {
    Foundation::PlayerAccountData account;
    // The first class is copied before the list is moved from. An empty list gives Warrior as the
    // current class with nothing unlocked.
    account.currentCharacterId = classes.empty() ? "Warrior" : classes.front();
    account.unlockedCharacters = std::move(classes);
    account.firstLoad = false;
    return account;
}

std::optional<Foundation::PlayerAccountData> TitleFixture::StoredAccount() const {
    // Reads the file through a store of its own, so it sees what has been written rather than what
    // the running game holds in memory. An unreadable file, an absent record and text that doesn't
    // parse all give nullopt.
    Engine::SaveStore store(storeFile());
    if (store.Read() != Engine::SaveStore::ReadResult::Read) return std::nullopt;
    std::optional<std::string> text = store.Get(Engine::SaveStore::kSceneIndependent, "TestPlayerID");
    Foundation::PlayerAccountData record;
    if (!text || !Engine::FromJsonText(*text, record)) return std::nullopt;
    return record;
}

}  // namespace Duskreach::Testing
