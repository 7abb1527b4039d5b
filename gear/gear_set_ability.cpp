/*
 * Maps ability kinds to factories and builds each tier entry's ability lazily, so kinds may be
 * registered after the entries were loaded.
 */
#include "gear/gear_set_ability.h"

#include "engine/core/log.h"

#include <map>

namespace Duskreach::Gear {

namespace {

// Created on first use, so a Register call during static initialisation finds it ready. The
// transparent comparator allows lookups by string_view without building a string.
std::map<std::string, GearSetAbilities::Factory, std::less<>>& Factories() {
    static std::map<std::string, GearSetAbilities::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

void GearSetAbilities::Register(std::string kind, Factory factory) { Factories()[std::move(kind)] = std::move(factory); }

bool GearSetAbilities::Known(std::string_view kind) { return Factories().find(kind) != Factories().end(); }

std::shared_ptr<const GearSetAbility> GearSetAbilities::Make(std::string_view kind, const std::string& name,
                                                             const Engine::Json& data) {
    const auto it = Factories().find(kind);
    if (it == Factories().end()) return nullptr;
    std::shared_ptr<const GearSetAbility> made = it->second(data);
    if (!made) return nullptr;
    auto named = std::const_pointer_cast<GearSetAbility>(made);
    if (named->name.empty()) named->name = name;
    return made;
}

// An unknown kind is not remembered as a failure, so a later call tries again. Data that could not
// be read is, which keeps the error to one log line per entry.
const GearSetAbility* GearSetAbilityEntry::Resolve() const {
    if (made_ || failed_) return made_.get();
    if (!GearSetAbilities::Known(kind)) return nullptr;
    made_ = GearSetAbilities::Make(kind, name, data);
    if (!made_) {
        failed_ = true;
        Engine::Log::Error("Gear set ability {} of kind {} could not be read.", name, kind);
    }
    return made_.get();
}

}  // namespace Duskreach::Gear
