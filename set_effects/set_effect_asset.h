#pragma once
// The designer asset of a named set effect: a set ability that installs its component under
// the character's gear anchor, plus the card the passive slots show for it (named after the
// effect's identifier, which is also the slot a gear change removes).
#include "gear/gear_set_ability.h"
#include "passives/passive_ability.h"
#include "passives/passive_type.h"
#include "set_effects/set_effect_look.h"

#include <memory>
#include <string>

namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Passives {
class IPassiveDisplayable;
}
namespace Duskreach::Gear {
class IGearSetRemovable;
}

namespace Duskreach::SetEffects {

class SetEffectCard : public Passives::PassiveAbility {
public:
    void ExecutePassiveAbility(Engine::Object&) const override {}
};

class SetEffectAsset : public Gear::GearSetAbility {
public:
    // The key of the asset's own text in "Table_GearSets".
    std::string descriptionKey;
    // The impact shown where the effect strikes.
    std::string look;

    // The fields every named effect reads: its text and its look.
    void ReadCommon(const Engine::Json& data);

    const SetEffectCard& Card(const std::string& identifier, Passives::PassiveType type) const;

protected:
    // The new object under the gear anchor and its component; none, with the logged error, for
    // a user without a character.
    template <class C>
    C* Install(Engine::Object& user, const char* objectName) const;
    // Display first, registration second, as the slots expect the component before its counters.
    void Announce(Passives::IPassiveDisplayable* display, Gear::IGearSetRemovable* effect, const SetEffectCard& card,
                  bool registerFirst = false) const;
    static Engine::Object* MakeObject(Engine::Object& user, const char* objectName);
    static bool InRun();

    // The impact, found once: every gear change installs the effect afresh.
    void LoadLook(SetEffectLook& into) const;

private:
    mutable std::shared_ptr<SetEffectCard> card_;
    mutable std::shared_ptr<const Abilities::ImpactEffectSO> lookEffect_;
    mutable bool lookTried_ = false;
};

}  // namespace Duskreach::SetEffects

#include "engine/core/object.h"

namespace Duskreach::SetEffects {
template <class C>
C* SetEffectAsset::Install(Engine::Object& user, const char* objectName) const {
    Engine::Object* object = MakeObject(user, objectName);
    if (!object) return nullptr;
    C& component = object->AddComponent<C>();
    component.look.address = look;
    if (InRun()) LoadLook(component.look);
    return &component;
}
}  // namespace Duskreach::SetEffects
