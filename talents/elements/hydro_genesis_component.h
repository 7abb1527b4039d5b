#pragma once
// Counts the player's applications of its element down; at none left, a water effect shows for
// a while and the count starts over.
#include "combat/element_type.h"
#include "engine/core/object.h"
#include "talents/shown_talent.h"

namespace Duskreach::Foundation {
struct SoundEffectSO;
}
namespace Duskreach::Combat {
class Element;
class ElementHandler;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class HydroGenesisComponent : public ShownTalent {
public:
    Engine::ObjectHandle hydroGenesisEffect;
    Combat::ElementType elementType = Combat::ElementType::None;
    int elementApplications = 0;
    float effectDuration = 0.f;
    float effectCooldown = 0.f;
    const Foundation::SoundEffectSO* activationSoundEffect = nullptr;
    const Foundation::SoundEffectSO* deactivationSoundEffect = nullptr;
    int applications = 0;

    void ApplyTalentEffect(int level) override;
    float GetPassiveDisplayable() const override { return static_cast<float>(applications); }
    float cooldownTimers() const { return cooldownTimer; }

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier);
};

}  // namespace Duskreach::Glyphs::Effects
