#pragma once
// What one entry of a set tier's ability list does when the tier is active: executed on the
// character, it installs its effect and announces it (OnGearSetActivated). The generic
// abilities live in this folder; the named set effects register their kinds with
// GearSetAbilities when they are built, and tiers that list a kind nobody registered yet
// simply wait for it.
#include "engine/save/json.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Duskreach::Engine {
class Object;
}

namespace Duskreach::Gear {

class GearSetAbility {
public:
    // The asset's own name: the effect's identifier.
    std::string name;

    virtual ~GearSetAbility() = default;
    virtual void ExecutePassiveAbility(Engine::Object& user) const = 0;
    virtual std::string GetDescription() const = 0;
};

class GearSetAbilities {
public:
    // Builds an ability of one kind from its designer "data"; none (with a logged reason) when
    // the data does not fit.
    using Factory = std::function<std::shared_ptr<const GearSetAbility>(const Engine::Json& data)>;

    static void Register(std::string kind, Factory factory);
    static bool Known(std::string_view kind);
    // None for a kind nobody registered.
    static std::shared_ptr<const GearSetAbility> Make(std::string_view kind, const std::string& name, const Engine::Json& data);
};

// One entry of a tier's list as the designer wrote it; the ability is made the first time its
// kind is known.
struct GearSetAbilityEntry {
    std::string kind;
    std::string name;
    Engine::Json data;

    const GearSetAbility* Resolve() const;

private:
    mutable std::shared_ptr<const GearSetAbility> made_;
    mutable bool failed_ = false;
};

}  // namespace Duskreach::Gear
