/*
 * Runs the town scene: it loads the saved records, places the character, switches between town
 * areas behind a fade, and sends the player into the tower or back to the title. Events start the
 * longer transitions as routines that spread over several frames. A floor request stores
 * _selectedFloor, which the paid and the free entrance both use afterwards. The flag entering_
 * lets one departure through, and _loadFailed stops the town's own saves once a load has failed.
 * The town record keeps position, area and shop state, and its refresh time decides when offerings
 * are renewed.
 */
#include "meta/town_scene_manager.h"

#include "engine/canvas/canvas.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/json.h"
#include "engine/save/save_system.h"
#include "engine/text/localization.h"
#include "foundation/ads/ads_manager.h"
#include "foundation/shared/current_character.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/request_type.h"
#include "foundation/shared/settings.h"
#include "foundation/shared/ui_action_type.h"
#include "meta/rozuvov_currency.h"
#include "meta/save_problem_notice.h"
#include "combat/character_events.h"
#include "player/character.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fmt/format.h>
#include <string>

namespace Duskreach::Meta {

using Foundation::GameStaticEvents;

namespace {

std::string UiString(std::string_view key) { return Engine::Localization::GetString("UI_Strings", key); }

// ISO 8601 with the local offset, as the record keeps its dates.
std::string LocalIsoTime(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    // strftime writes the offset as +hhmm; ISO 8601 wants +hh:mm.
    const std::string s(text);
    // Text too short to hold an offset is returned as it is, which also keeps size() - 2 from
    // wrapping below zero. The colon matters to ParseIsoTime, which splits hours from minutes
    // there: "+0200" becomes "+02:00".
    if (s.size() < 5) return s;
    return s.substr(0, s.size() - 2) + ":" + s.substr(s.size() - 2);
}

// Accepts a date and time with an optional offset, and returns nothing when fewer than the six
// date and time fields can be read. Fractions of a second are dropped.
std::optional<std::chrono::system_clock::time_point> ParseIsoTime(const std::string& text) {
    int y, mo, d, h, mi;
    double sec;
    char rest[16] = {};
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lf%15s", &y, &mo, &d, &h, &mi, &sec, rest) < 6) return std::nullopt;
    std::tm utc{};
    utc.tm_year = y - 1900;
    utc.tm_mon = mo - 1;
    utc.tm_mday = d;
    utc.tm_hour = h;
    utc.tm_min = mi;
    utc.tm_sec = static_cast<int>(sec);
    // Without a signed offset, as with a trailing Z, this stays 0 and the time is taken as UTC.
    long offset = 0;
    int oh = 0, om = 0;
    if ((rest[0] == '+' || rest[0] == '-') && std::sscanf(rest + 1, "%d:%d", &oh, &om) >= 1)
        offset = (rest[0] == '-' ? -1 : 1) * (oh * 3600L + om * 60L);
    // timegm reads the fields as UTC, so the offset has to come off: 12:00:00+02:00 is 7200
    // seconds ahead and becomes 10:00 UTC.
    return std::chrono::system_clock::from_time_t(timegm(&utc) - offset);
}

}  // namespace

// An empty result means the floor is not an entrance at all, which is different from an entrance
// with a toll of 0.
std::optional<int> TownSceneManager::TollOf(int floor) {
    for (const auto& [f, toll] : kEntranceToll)
        if (f == floor) return toll;
    return std::nullopt;
}

void TownSceneManager::OnCreate() {
    Foundation::Singleton<TownSceneManager>::OnCreate();
    // The finder captures nothing and looks the town up at each call, so it gives an empty answer,
    // not a dangling pointer, when there is no town instance.
    Foundation::townCharacterFinder = [] {
        const TownSceneManager* town = Instance();
        Player::Character* c = town ? town->_currentCharacter.get() : nullptr;
        return Foundation::CurrentCharacter{c, c ? &c->object() : nullptr};
    };
}

void TownSceneManager::OnEnable() {
    Keep(GameStaticEvents::OnGameEvent.Subscribe(this, &TownSceneManager::HandleGameEvent));
    // Area changes and character swaps take several frames, so the event merely starts a routine
    // and returns.
    Keep(GameStaticEvents::OnTeleport.Subscribe([this](ActiveScene scene) { Engine::Routines::Start(*this, HandlePortedActiveScene(scene)); }));
    Keep(GameStaticEvents::OnCharacterSelected.Subscribe(
        [this](const std::string& id) { Engine::Routines::Start(*this, SwapCharacter(id)); }));
}

void TownSceneManager::OnStart() {
    // Set before the load, so that an area in the town record replaces this default.
    SetActiveScene(ActiveScene::MainTown);
    if (playMusic) playMusic();
    // The records are read now: the town record moves the character to its saved place and area.
    Engine::SaveSystem::Load();
    // A failure seen before the town was reached still keeps the town from saving.
    if (Engine::SaveSystem::loadFailed()) ReportLoadFailed();
    // Comes after the load because OnLoad moves spawnPosition to the saved place; a character made
    // earlier would need moving. One that already exists is kept.
    if (!_currentCharacter && instantiateCharacter) _currentCharacter = instantiateCharacter(std::string(), spawnPosition);
    Engine::Routines::Start(*this, Arrive());
    GameStaticEvents::ReleaseLoadingScreenEvent(std::string(Foundation::Settings::townLoadScreen));
}

Engine::Routine TownSceneManager::Arrive() {
    if (Player::Character* c = _currentCharacter.get())
        if (auto* events = c->object().GetComponent<Player::CharacterEvents>()) events->InvokeChangeFaceDirectionEvent(Foundation::FaceDirection::S, {});
    // The screen starts fully covered, stays so for two seconds after the event below, then clears
    // over two more. The waits use unscaled time, so a changed game speed does not alter them.
    if (Engine::CanvasGroup* g = fadeCanvas.get()) g->alpha = 1.f;
    co_await Engine::NextFrame();
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterInstantiated);
    co_await Engine::WaitUnscaledSeconds(2.f);
    co_await Fade(1.f, 0.f, 2.f);
}

void TownSceneManager::HandleGameEvent(std::string_view name) {
    if (name == Foundation::Settings::loadFailed) ReportLoadFailed();
}

// The flag is set on every call, but the popup goes out once, since the failure can be noticed
// both by event and by the check in OnStart.
void TownSceneManager::ReportLoadFailed() {
    _loadFailed = true;
    if (reported_) return;
    reported_ = true;
    GameStaticEvents::InvokeRequestMessageEvent(RequestType::PopupMessage, std::string(SaveProblemNotice::kLoadFailedMessage));
}

// After a failed load the game's state does not reflect the stored records, and saving would write
// that state over them.
void TownSceneManager::SaveUnlessFailed() {
    if (!_loadFailed) Engine::SaveSystem::Save();
}

void TownSceneManager::OnApplicationPause(bool paused) {
    if (paused) SaveUnlessFailed();
}

void TownSceneManager::OnApplicationFocus(bool focused) {
    if (!focused) SaveUnlessFailed();
}

// Quitting follows the same rule as SaveUnlessFailed, with a warning in the log when the save is
// skipped.
void TownSceneManager::OnApplicationQuit() {
    if (_loadFailed) {
        Engine::Log::Warning("Application quit with load failure, data may not be saved properly.");
        return;
    }
    Engine::SaveSystem::Save();
}

// Areas are matched by position, so their order must follow the values of ActiveScene. Every other
// area is switched off, and an empty handle is passed over.
void TownSceneManager::SetActiveScene(ActiveScene scene) {
    _activeScene = scene;
    for (std::size_t i = 0; i < areas.size(); ++i)
        if (Engine::Object* area = areas[i].get()) area->SetActive(static_cast<int>(i) == static_cast<int>(scene));
}

// ---- the way into the tower ------------------------------------------------------------------

void TownSceneManager::RequestEnterDungeon(int floor) {
    const std::optional<int> toll = TollOf(floor);
    if (!toll) {
        Engine::Log::Error("The tower cannot be entered at floor index {0}.", floor);
        return;
    }
    // Stored once the floor is known to be an entrance; EnterDungeon and FreeEntrance act on it
    // when the player answers the request.
    _selectedFloor = floor;
    // Floors are counted from 0 here and shown from 1: indexes 0 and 1, shown as 1 and 2, get the
    // plain request, and index 2 upwards gets the one that names the toll.
    const bool free = floor < 2;
    const std::string third = free ? std::string() : fmt::format("{0}: : <color=#FFD637>{1}</color> Rozuvov", UiString("Toll"), *toll);
    GameStaticEvents::InvokeRequestMessageEvent(free ? RequestType::EnterTower : RequestType::TollRequest,
                                                fmt::format("{0}: <color=#FF363B>{1}</color>\n{2}", UiString("EnterTower"), floor + 1, third));
}

// Checks the purse before anything is announced, so a refusal leaves the player in the town with
// nothing spent. The early return keeps a second confirmation from being charged once the
// departure has begun.
void TownSceneManager::EnterDungeon() {
    if (entering_) return;
    const int toll = TollOf(_selectedFloor).value_or(0);
    if (!Economy::RozuvovCurrency::Instance().CanAfford(toll)) {
        GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage,
                                                    fmt::format("{0}<color=#FF363B>{1}</color>", UiString("InsuffRozuvovFloor"), _selectedFloor + 1));
        return;
    }
    GameStaticEvents::InvokeRozuvovSpentEvent(toll);
    GameStaticEvents::InvokeFloorSkipEvent(_selectedFloor);
    EnterTower(_selectedFloor);
}

void TownSceneManager::FreeEntrance() {
    if (entering_) return;
    // The callback may run long after this method has returned, so it holds a handle and gives up
    // if the town has gone by then.
    auto done = [self = Engine::Handle<TownSceneManager>(this)](bool watched) {
        TownSceneManager* town = self.get();
        if (!town) return;
        if (!watched) {
            GameStaticEvents::InvokeUIActionEvent(Foundation::UIActionType::Error);
            // The advertisement's own message box; the town's when there is no ads manager.
            if (Foundation::AdsManager* ads = Foundation::AdsManager::TryInstance())
                ads->PopupMessage(UiString("LoadAdError"));
            else
                GameStaticEvents::InvokeRequestMessageEvent(RequestType::GenericMessage, UiString("LoadAdError"));
            return;
        }
        GameStaticEvents::InvokeFloorSkipEvent(town->_selectedFloor);
        town->EnterTower(town->_selectedFloor);
    };
    // The hook comes first, then the ads manager; with neither, the callback runs at once as not
    // watched and the player sees the error message.
    if (showRewardedVideo)
        showRewardedVideo(done);
    else if (Foundation::AdsManager* ads = Foundation::AdsManager::TryInstance())
        ads->ShowRewardedVideo(kFreeEntrancePlacement, [done] { done(true); }, [done] { done(false); });
    else
        done(false);
}

// The level is set before the entrance hook runs, so the hook can rely on it. The hook also
// receives whether the records loaded without a failure. Either hook may be unset.
void TownSceneManager::EnterTower(int floor) {
    if (entering_) return;
    entering_ = true;
    if (setDungeonLevel) setDungeonLevel(floor);
    if (enterTower) enterTower(!_loadFailed);
}

// Shares entering_ with the tower entrance, so whichever departure starts first blocks the other.
// The save is made before the scene change is announced, while the town still stands.
void TownSceneManager::QuitToTitle() {
    if (entering_) return;
    entering_ = true;
    SaveUnlessFailed();
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::sceneChanging);
    object().world().scenes().LoadAsync(Foundation::Settings::loginSceneName);
}

// ---- transitions -----------------------------------------------------------------------------

Engine::Routine TownSceneManager::Fade(float from, float to, float seconds) {
    // The handle is resolved again on every frame, because the canvas may disappear while the fade
    // is waiting.
    Engine::Handle<Engine::CanvasGroup> overlay = fadeCanvas;
    const float start = Engine::Time::unscaledTime();
    while (true) {
        // A duration of 0 goes straight to the end value and avoids a division by zero. Half a
        // second into Fade(1, 0, 2), t is 0.25 and alpha 0.75.
        const float t = seconds > 0.f ? std::min(1.f, (Engine::Time::unscaledTime() - start) / seconds) : 1.f;
        if (Engine::CanvasGroup* g = overlay.get()) {
            g->alpha = from + (to - from) * t;
        }
        // Tested after alpha is written, so the end value is applied before the routine finishes.
        if (t >= 1.f) co_return;
        co_await Engine::NextFrame();
    }
}

Engine::Routine TownSceneManager::HandlePortedActiveScene(ActiveScene scene) {
    co_await Fade(0.f, 1.f, 1.f);
    // The areas change while the overlay is opaque, which hides the switch from the player.
    SetActiveScene(scene);
    if (scene == ActiveScene::GuildHall) GameStaticEvents::InvokeGameEvent(Foundation::Settings::guildHallTutorial);
    co_await Engine::WaitUnscaledSeconds(0.5f);
    co_await Fade(1.f, 0.f, 1.f);
}

// The class id is taken by value: the routine goes on after the event has returned, when a
// reference to its argument could be dead.
Engine::Routine TownSceneManager::SwapCharacter(std::string classId) {
    co_await Fade(0.f, 1.f, 1.f);
    Player::Character* old = _currentCharacter.get();
    // The position is read before the old character is destroyed, so the new one appears in the
    // same place.
    const Engine::Vec3 at = old ? old->object().position() : spawnPosition;
    if (old) object().world().Destroy(old->object());
    _currentCharacter = nullptr;
    if (instantiateCharacter) _currentCharacter = instantiateCharacter(classId, at);
    // One frame passes between making the character and announcing it, as in Arrive.
    co_await Engine::NextFrame();
    GameStaticEvents::InvokeGameEvent(Foundation::Settings::characterInstantiated);
    co_await Fade(1.f, 0.f, 2.f);
}

// ---- the town record -------------------------------------------------------------------------

std::string TownSceneManager::OnSave() {
    Engine::Vec3 at = spawnPosition;
    if (const Player::Character* c = _currentCharacter.get()) at = c->object().position();
    // An empty stamp would be unreadable at the next load and would make the shops refresh at
    // once, so the first save fills it in.
    if (lastRefreshTime.empty()) lastRefreshTime = LocalIsoTime(now());
    Engine::Json json = Engine::Json::object();
    json["x"] = at.x;
    json["y"] = at.y;
    json["z"] = at.z;
    json["activeScene"] = static_cast<int>(_activeScene);
    json["itemShopOfferings"] = itemShopOfferings;
    json["gearShopOfferings"] = gearShopOfferings;
    json["itemVendorBudget"] = itemVendorBudget;
    json["gearVendorBudget"] = gearVendorBudget;
    json["lastRefreshTime"] = lastRefreshTime;
    return json.dump();
}

// Empty text means there is nothing to restore, and the defaults stay. Position and area are
// required, so a record without them throws; the shop fields fall back to empty or 0. Any
// exception ends in the log, and the fields after the failing one keep their values.
void TownSceneManager::OnLoad(const std::string& text) {
    if (text.empty()) return;
    try {
        const Engine::Json json = Engine::Json::parse(text);
        const Engine::Vec3 at{json.at("x").get<float>(), json.at("y").get<float>(), json.at("z").get<float>()};
        // Checked before the position is used, so neither the character nor the spawn point
        // receives an infinite or undefined coordinate.
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) throw std::runtime_error("the position is not finite");
        if (Player::Character* c = _currentCharacter.get()) c->object().SetPosition(at);
        // Kept as well as applied, for a character that OnStart creates only after the load.
        spawnPosition = at;
        const int area = json.at("activeScene").get<int>();
        // The number is checked before the cast, since SetActiveScene would switch off every area
        // for a value that matches none.
        if (area < 0 || area > static_cast<int>(ActiveScene::GlyphMaster)) throw std::runtime_error("no such town area");
        SetActiveScene(static_cast<ActiveScene>(area));
        itemShopOfferings = json.value("itemShopOfferings", std::vector<std::string>{});
        gearShopOfferings = json.value("gearShopOfferings", std::vector<std::string>{});
        itemVendorBudget = json.value("itemVendorBudget", 0);
        gearVendorBudget = json.value("gearVendorBudget", 0);
        lastRefreshTime = json.value("lastRefreshTime", std::string());
        const std::optional<std::chrono::system_clock::time_point> rolled = ParseIsoTime(lastRefreshTime);
        // Offerings are renewed when the stamp cannot be read or is an hour old: after 59 minutes
        // they stay, after 60 they change. The new stamp starts the next hour from this load, not
        // from the old stamp.
        if (!rolled || now() - *rolled >= std::chrono::minutes(60)) {
            if (refreshOfferings) refreshOfferings();
            lastRefreshTime = LocalIsoTime(now());
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to deserialize TownSceneManager data: {0}", e.what());
    }
}

}  // namespace Duskreach::Meta
