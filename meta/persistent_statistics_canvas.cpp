/*
 * Fills a dropdown with the unlocked classes and passes the chosen class to the statistics panels.
 * InitializeDropdown rebuilds the list and selects the current class, and OnDropdownValueChanged
 * turns a list index into a class and hands it to the panels. The rebuild runs from OnEnable, one
 * frame after OnStart and at a character unlock. The index is only meaningful against classes_, so
 * the list and that vector have to be rebuilt together.
 */
#include "meta/persistent_statistics_canvas.h"

#include "engine/canvas/dropdown.h"
#include "engine/flow/routine_scheduler.h"
#include "foundation/shared/game_static_events.h"
#include "meta/statistic_panel.h"

#include <algorithm>
#include <string>

namespace Duskreach::Meta {

namespace {
// A value beyond the name table yields its number as text; a negative one becomes a huge index
// through the cast and takes the same way.
std::string ClassName(CharacterClass c) {
    const auto& names = Engine::EnumNames<CharacterClass>::names;
    const auto i = static_cast<std::size_t>(c);
    return i < std::size(names) ? std::string(names[i]) : std::to_string(static_cast<int>(c));
}

// The component may be destroyed during the waited frame, so the coroutine holds a handle and
// resolves it only after the wait.
Engine::Routine InitializeNextFrame(Engine::Handle<PersistentStatisticsCanvas> self) {
    co_await Engine::WaitFrames(1);
    if (PersistentStatisticsCanvas* canvas = self.get()) canvas->InitializeDropdown();
}
}  // namespace

void PersistentStatisticsCanvas::OnCreate() {
    // The lambda captures this, so the subscription given to Keep must not outlast the component.
    Keep(Foundation::GameStaticEvents::OnCharacterUnlocked.Subscribe([this](const std::string&) { InitializeDropdown(); }));
}

void PersistentStatisticsCanvas::OnStart() { Engine::Routines::Start(*this, InitializeNextFrame(this)); }

void PersistentStatisticsCanvas::OnEnable() {
    if (listening_) return;
    // Without a dropdown listening_ stays false, and the next enable tries to attach again.
    if (Engine::Dropdown* dropdown = characterClassDropdown.get()) {
        // The list lives under the screen, so the listener never outlives this component.
        dropdown->onValueChanged.AddListener([self = Engine::Handle<PersistentStatisticsCanvas>(this)](int value) {
            if (PersistentStatisticsCanvas* canvas = self.get()) canvas->OnDropdownValueChanged(value);
        });
        listening_ = true;
    }
    // Opening the screen shows the current class again, with what the last run added.
    InitializeDropdown();
}

void PersistentStatisticsCanvas::InitializeDropdown() {
    // While the game has not set the function the list holds no class, only the entry "None".
    classes_ = unlockedClasses ? unlockedClasses() : std::vector<CharacterClass>{};
    std::vector<std::string> names;
    std::vector<CharacterClass> listed;
    for (CharacterClass c : classes_) {
        if (std::find(listed.begin(), listed.end(), c) != listed.end()) continue;
        listed.push_back(c);
        names.push_back(ClassName(c));
    }
    names.emplace_back("None");
    Engine::Dropdown* dropdown = characterClassDropdown.get();
    if (!dropdown) return;
    dropdown->ClearOptions();
    dropdown->AddOptions(names);
    const CharacterClass current = currentClass ? currentClass() : CharacterClass::Warrior;
    const auto at = std::find(listed.begin(), listed.end(), current);
    // The current class may be missing from the list; the first entry is chosen then.
    const int index = at == listed.end() ? 0 : static_cast<int>(at - listed.begin());
    // Announced like a player's choice, so the panels show the class at once.
    dropdown->SetValue(index);
    dropdown->RefreshShownValue();
    // Called directly as well, so the panels are refreshed even if SetValue finds the index
    // unchanged and tells no listener.
    OnDropdownValueChanged(dropdown->value());
}

void PersistentStatisticsCanvas::OnDropdownValueChanged(int value) {
    // A negative index counts as 0, since the cast would otherwise turn it into a huge one.
    const std::size_t i = static_cast<std::size_t>(std::max(value, 0));
    // The trailing "None" has no class: it shows what a class without record shows.
    currentCharacterClass = i < classes_.size() ? classes_[i] : CharacterClass::None;
    for (const auto& panel : statisticsPanels)
        if (StatisticPanel* p = panel.get()) p->SetValue(currentCharacterClass);
}

void PersistentStatisticsCanvas::Step(int delta) {
    Engine::Dropdown* dropdown = characterClassDropdown.get();
    if (!dropdown || dropdown->options().empty()) return;
    const int count = static_cast<int>(dropdown->options().size());
    // Wraps at both ends; adding count makes a negative remainder positive. With 4 entries, -1
    // from entry 0 gives (-1 + 4) % 4 = 3, and +1 from entry 3 gives 0. The panels follow through
    // the listener, as nothing here calls them.
    dropdown->SetValue(((dropdown->value() + delta) % count + count) % count);
    dropdown->RefreshShownValue();
}

}  // namespace Duskreach::Meta
