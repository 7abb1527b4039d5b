#pragma once
// Recolours a particle effect for the element of the skill that spawned it and switches on its
// element-specific particle objects. With initializeOnce a pooled effect keeps the first element
// it was given for every later use.
#include "combat/element_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/render/gradient.h"

#include <map>
#include <vector>

namespace Duskreach::Engine {
class ParticleSystem;
}

namespace Duskreach::Abilities::Visuals {

struct ElementColorVfx {
    Combat::ElementType elementType = Combat::ElementType::None;
    Engine::Gradient startColor = Engine::Gradient::Constant(Engine::Color::White());
    Engine::Gradient colorOverLifetime = Engine::Gradient::Between(Engine::Color::White(), Engine::Color::Clear());
};

struct ElementParticleSystem {
    Combat::ElementType elementType = Combat::ElementType::None;
    std::vector<Engine::ObjectHandle> particleSystems;
};

class ElementChangeableVfx : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::ParticleSystem>> modifiablePs;
    bool initializeOnce = true;
    bool activateElementParticles = false;
    std::vector<ElementParticleSystem> elementParticles;
    bool changeStartColor = false;
    bool changeColorOverLifetime = false;
    std::vector<ElementColorVfx> elementColorVfx;
    bool useDefault = true;
    ElementColorVfx defaultColorVfx;

    void ApplyElementSkill(Combat::ElementType element);
    bool isInitialized() const { return isInitialized_; }

protected:
    void OnCreate() override;

private:
    void Colour(const ElementColorVfx& colours);
    std::map<Combat::ElementType, std::vector<Engine::ObjectHandle>> elementParticleSystems_;
    std::map<Combat::ElementType, ElementColorVfx> elementColors_;
    bool isInitialized_ = false;
};

}  // namespace Duskreach::Abilities::Visuals
