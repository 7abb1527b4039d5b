/*
 * Keeps a character's set effects and stat modifiers in step with what the GearingManager has
 * equipped. A gear change stores the counters of the running effects, removes them, copies the
 * equipped ids, rebuilds the modifier tables and activates the sets again; effects come in through
 * Register, which hands them their stored counters. The stat update and the character event follow
 * a frame later. Start, first load and gear changes share one routine handle for this.
 */
#include "gear/gear_component.h"

#include "combat/character_events.h"
#include "combat/entity_stats.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/flow/routine_scheduler.h"
#include "engine/save/json.h"
#include "engine/save/json_writer.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/shared/settings.h"
#include "gear/gearing_manager.h"

namespace Duskreach::Gear {

using Foundation::GameStaticEvents;

// A component can be destroyed while its raw effect pointer is still registered, so its handle
// decides; an effect that is no component counts as present as long as the pointer is set.
bool GearComponent::Installed::Alive() const { return effect && (!component || owner.get()); }

void GearComponent::OnCreate() {
    if (!characterEvents) characterEvents = object().GetComponent<Player::CharacterEvents>();
    anchor_ = Engine::Handle<Engine::Object>(&object().world().CreateObject("GearComponentsAnchor", &object()));
}

void GearComponent::OnStart() {
    // A scene without a load still puts on what is equipped.
    announcing_ = Engine::Routines::Start(*this, AnnounceAfter(Engine::Handle<GearComponent>(this), 2, true));
}

void GearComponent::OnEnable() {
    // Every subscription goes into listening_. The lambdas below hold a bare this, so they have to
    // be cleared before the component goes away.
    listening_ += GameStaticEvents::OnGearChanged.Subscribe(this, &GearComponent::HandleGearChanged);
    listening_ += GameStaticEvents::OnGearLoaded.Subscribe(this, &GearComponent::HandleGearLoaded);
    listening_ += GameStaticEvents::OnGearSetActivated.Subscribe(this, &GearComponent::Register);
    // Only an equipped piece matters here. GearInstance raises this event after its stats and
    // affixes are updated, so the rebuild reads the new values.
    listening_ += GameStaticEvents::OnGearLevelUp.Subscribe([this](const std::string& id, int) {
        for (const auto& [itemClass, equipped] : equippedGears)
            if (equipped == id) RebuildModifiers();
    });
    listening_ += GameStaticEvents::OnGameEvent.Subscribe([this](std::string_view name) {
        if (name == Foundation::Settings::gameOver) gearSetLoadables.clear();
    });
}

void GearComponent::OnDisable() { listening_.Clear(); }

void GearComponent::OnDestroy() { listening_.Clear(); }

std::vector<std::string> GearComponent::ActiveGearSets() const {
    std::vector<std::string> ids;
    for (const auto& [id, installed] : activeGearSets_)
        if (installed.Alive()) ids.push_back(id);
    return ids;
}

void GearComponent::HandleGearChanged() {
    for (auto& [id, installed] : activeGearSets_) {
        if (!installed.Alive()) continue;
        // Counters are taken while the effect still stands, and the entry stays after a set is
        // taken off, so wearing it again resumes them.
        IGearSetLoadable* loadable = installed.effect->LoadableComponent();
        gearSetLoadables[id] = loadable ? loadable->GetPassiveData() : GearSetCounters{};
        GameStaticEvents::InvokePassiveSlotRemoveEvent(installed.effect->PassiveIdentifier());
        installed.effect->RemoveEffect();
    }
    activeGearSets_.clear();
    equippedGears.clear();
    if (GearingManager* manager = GearingManager::TryInstance()) {
        // An equipped id whose piece is not among the acquired ones is left out of the copy.
        for (const auto& [itemClass, id] : manager->equippedGears)
            if (manager->acquiredGears.contains(id)) equippedGears[itemClass] = id;
        RebuildModifiers();
        manager->ActivateGearSets(object());
    } else {
        RebuildModifiers();
    }
    // Stops a pending announcement, so several changes within a frame end in one stat update.
    announcing_.Kill();
    announcing_ = Engine::Routines::Start(*this, AnnounceAfter(Engine::Handle<GearComponent>(this), 1, false));
}

void GearComponent::Register(IGearSetRemovable* removable) {
    if (!removable) return;
    const std::string id = removable->PassiveIdentifier();
    Installed installed;
    installed.effect = removable;
    if (auto* component = dynamic_cast<Engine::Component*>(removable)) {
        installed.owner = Engine::Handle<Engine::Component>(component);
        installed.component = true;
    }
    activeGearSets_[id] = installed;
    if (IGearSetLoadable* loadable = removable->LoadableComponent())
        if (const auto it = gearSetLoadables.find(id); it != gearSetLoadables.end())
            loadable->LoadPassiveData(it->second[0], it->second[1], it->second[2], it->second[3]);
}

void GearComponent::HandleGearLoaded() {
    // Only the first load is taken. It replaces the routine that OnStart may still have waiting,
    // so that one does not run the change as well.
    if (setActivated_) {
        Engine::Log::Warning("GearLoadedEventRoutine is already activated.");
        return;
    }
    setActivated_ = true;
    announcing_.Kill();
    announcing_ = Engine::Routines::Start(*this, AnnounceAfter(Engine::Handle<GearComponent>(this), 2, true));
}

// Static and given a handle, because the component may be destroyed during the wait; the handle is
// looked up only after the last frame. With 2 frames and handleFirst the character hears of its
// gear after three frames: two here and one in the routine that HandleGearChanged starts.
Engine::Routine GearComponent::AnnounceAfter(Engine::Handle<GearComponent> self, int frames, bool handleFirst) {
    for (int i = 0; i < frames; ++i) co_await Engine::NextFrame();
    GearComponent* gear = self.get();
    if (!gear) co_return;
    if (handleFirst) {
        // Runs the whole change, which starts its own announcement.
        gear->HandleGearChanged();
        co_return;
    }
    // Stats come first, so listeners of the gear event find them up to date.
    if (Combat::EntityStats* stats = gear->object().GetComponent<Combat::EntityStats>()) stats->UpdateStats();
    if (Player::CharacterEvents* events = gear->characterEvents.get()) events->InvokeGearChangedEvent();
}

void GearComponent::RebuildModifiers() {
    // Only the inner vectors are emptied, which keeps their capacity for the next rebuild. Without
    // a manager the tables stay empty.
    for (auto& values : additive_) values.clear();
    for (auto& values : percentage_) values.clear();
    const GearingManager* manager = GearingManager::TryInstance();
    if (!manager) return;
    const auto add = [this](Combat::Stats stat, bool percentage, float value) {
        const int i = static_cast<int>(stat);
        if (i < 0 || i >= Combat::kStatCount || stat == Combat::Stats::NONE) return;
        (percentage ? percentage_ : additive_)[static_cast<std::size_t>(i)].push_back(value);
    };
    // Values are listed one by one, not summed: two pieces giving 10 and 2.5 to the same plain
    // stat leave {10, 2.5}.
    for (const auto& [itemClass, id] : equippedGears) {
        const GearInstance* piece = manager->Find(id);
        if (!piece) continue;
        add(piece->Primary.stat, piece->Primary.isPercentage, piece->PrimaryStatValue);
        add(piece->Secondary.stat, piece->Secondary.isPercentage, piece->SecondaryStatValue);
        for (const GearBonusInstance& affix : piece->gearBonuses) add(affix.stat, affix.isPercentage, affix.currentValue);
    }
}

std::span<const float> GearComponent::GetAdditiveModifiers(Combat::Stats stat) const {
    const int i = static_cast<int>(stat);
    if (i < 0 || i >= Combat::kStatCount) return {};
    // A view into the table, valid only until the next RebuildModifiers.
    return additive_[static_cast<std::size_t>(i)];
}

std::span<const float> GearComponent::GetPercentageModifiers(Combat::Stats stat) const {
    const int i = static_cast<int>(stat);
    if (i < 0 || i >= Combat::kStatCount) return {};
    return percentage_[static_cast<std::size_t>(i)];
}

std::string GearComponent::OnSave() {
    std::string text;
    OnSaveInto(text);
    return text;
}

void GearComponent::OnSaveInto(std::string& out) {
    static constexpr std::string_view kNames[] = {"Item1", "Item2", "Item3", "Item4"};
    Engine::JsonWriter w(out);
    w.BeginObject();
    for (const auto& [id, counters] : gearSetLoadables) {
        w.Key(id);
        w.BeginObject();
        for (std::size_t i = 0; i < 4; ++i) {
            w.Key(kNames[i]);
            w.Int(counters[i]);
        }
        w.EndObject();
    }
    w.EndObject();
}

void GearComponent::OnLoad(const std::string& text) {
    if (text.empty()) return;
    std::string error;
    std::optional<Engine::Json> json = Engine::ParseJson(text, &error);
    // Everything is read into a separate map, so one bad value rejects the record as a whole and
    // the present counters stay as they were.
    std::map<std::string, GearSetCounters> read;
    try {
        if (!json) throw std::runtime_error(error);
        if (!json->is_object()) throw std::runtime_error("the record is not an object");
        for (auto member = json->begin(); member != json->end(); ++member) {
            GearSetCounters counters{};
            const char* names[] = {"Item1", "Item2", "Item3", "Item4"};
            for (std::size_t i = 0; i < 4; ++i) {
                const Engine::Json& value = member.value().at(names[i]);
                if (!value.is_number_integer()) throw std::runtime_error(member.key() + "." + names[i] + " is not a whole number");
                const long long n = value.get<long long>();
                // The value is read as a wider type first, so 3000000000 is refused here instead
                // of being cut down to an int.
                if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error(member.key() + "." + names[i] + " is out of range");
                counters[i] = static_cast<int>(n);
            }
            read[member.key()] = counters;
        }
    } catch (const std::exception& e) {
        Engine::Log::Error("Failed to deserialize gear set loadables: {}", e.what());
        return;
    }
    gearSetLoadables = std::move(read);
}

}  // namespace Duskreach::Gear
