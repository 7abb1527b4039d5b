#pragma once
// Every so many applications of the player's element, a storm that draws enemies to where the
// last one landed.
#include "combat/element_type.h"
#include "talents/shown_talent.h"

#include <string>

namespace Duskreach::Foundation {
struct SoundEffectSO;
}
namespace Duskreach::Combat {
class Element;
class ElementHandler;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Glyphs::Effects {

class AeonStormComponent : public ShownTalent {
public:
    Combat::ElementType elementType = Combat::ElementType::None;
    int elementApplications = 0;
    float effectCooldown = 0.f;
    // The pool key of the storm, whose object carries a focal-point attractor.
    std::string effectPrefab;
    const Foundation::SoundEffectSO* activationSoundEffect = nullptr;
    float attractionForce = 0.f;
    float attractionRadius = 0.f;
    float attractionDuration = 0.f;
    float tickInterval = 0.f;
    int currentApplications = 0;

    void ApplyTalentEffect(int level) override;
    float GetPassiveDisplayable() const override { return static_cast<float>(currentApplications); }

protected:
    float DisplayedCooldown() const override { return effectCooldown; }

private:
    void HandleElementApplied(const Combat::Element* element, Combat::ElementHandler* target, Combat::EntityStats* applier);
};

}  // namespace Duskreach::Glyphs::Effects
