#pragma once
// The game as the program starts it, headless: the three scenes on the source tree's data, a
// save store and a player folder of its own (achievements, preferences) in a temporary folder,
// kept across a restart, and the title scene loaded. Every string event and store
// event is recorded in order; store events as "store:" + name.
#include "engine/input/scripted_input_device.h"
#include "assembly/player_account_data.h"
#include "engine/core/connection.h"
#include "engine/core/world.h"
#include "support/input_log.h"
#include "support/temp_folder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Duskreach::Foundation {
class LoginManager;
}

namespace Duskreach::Testing {

class TitleFixture {
public:
    static constexpr float kFrame = 1.f / 60.f;

    TitleFixture();
    ~TitleFixture();
    TitleFixture(const TitleFixture&) = delete;
    TitleFixture& operator=(const TitleFixture&) = delete;

    Engine::World& world() { return *world_; }
    // A keyboard that the scripts press keys on.
    Engine::ScriptedInputDevice& keyboard() { return *keyboard_; }
    // Loads the title scene, as the program does at start.
    void Start();
    // Start, then Enter on the title as a returning player does; true once the town is shown.
    bool StartInTown();
    // Quits (the application-quit notification), ends the process and starts a new one on the
    // same save file (not yet on the title).
    void Restart();

    void Frames(int count);
    bool StepUntil(const std::function<bool()>& test, float maxSeconds = 30.f);
    // Presses a key for one frame.
    void Tap(std::string_view key);
    // A key down or up on the scripted keyboard; these, Tap and the walks are written to the key
    // log as they are given (frames of the world clock).
    void Press(std::string_view key);
    void Release(std::string_view key);
    // The keys given in this process (a restart starts a new log).
    const InputLog& keyLog() const { return keyLog_; }
    // Gives a logged key change again.
    void GiveKey(const InputLogEntry& entry);
    // The label of the button that has the keyboard's focus (drawn with the focus frame); empty
    // when none has it.
    std::string Focused();
    // Tabs the focus to the shown button of that label and presses Enter on it; false when
    // the focus never reaches it.
    bool Choose(std::string_view label, int maxTabs = 80);
    // A first visit offers the town's tour: a player in a hurry skips it with Escape (nothing
    // happens when none is offered). WalkTo does this first.
    void SkipTourOffer();
    // In the town: walks with the movement keys towards the drawn object of that name (a
    // "Character_" or "Porter_" object) until the interact button names prompt; false if it
    // never does.
    bool WalkTo(std::string_view objectName, std::string_view prompt, float maxSeconds = 20.f);
    // In the town: walks to the character "Character_" + key, through the porter named first
    // when its area is not the one shown (letting the porter's fade pass); the prompt names it.
    bool WalkToCharacter(std::string_view key, std::string_view prompt, std::string_view porter, std::string_view porterPrompt);
    // In the town: walks to the ship captain, asks for the first floor and answers yes, all
    // with keys; true once the run's first floor plays.
    bool EnterTowerFromTown();

    Foundation::LoginManager* title() const;
    std::string activeScene() const;

    const std::vector<std::string>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    int Count(std::string_view name) const;
    std::filesystem::path storeFile() const { return folder_ / "save.json"; }
    // The account record as the store file holds it now; none when the file or record is unreadable.
    std::optional<Foundation::PlayerAccountData> StoredAccount() const;
    // Writes a store file before the start.
    void WriteStore(const std::string& text) const;
    // A store as an earlier session left it: the account record and further records (key, text).
    // False when the file could not be written.
    [[nodiscard]] bool WriteAccount(const Foundation::PlayerAccountData& account,
                                    const std::vector<std::pair<std::string, std::string>>& records = {}) const;
    // A returning player: past the first start, these classes unlocked and the first one chosen.
    static Foundation::PlayerAccountData ReturningAccount(std::vector<std::string> classes = {"Warrior"});

private:
    void StartWorld();
    void StopWorld();

    TempFolder folder_;
    std::unique_ptr<Engine::World> world_;
    std::unique_ptr<Engine::ScriptedInputDevice> keyboard_;
    std::vector<std::string> events_;
    InputLog keyLog_;
    Engine::Connections listening_;
};

}  // namespace Duskreach::Testing
