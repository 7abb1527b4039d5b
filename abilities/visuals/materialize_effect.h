#pragma once
// The dissolve-in of a spawning body and the dissolve-out of a dying one, through the
// "_FadeAmount" and "_FadeBurnColor" properties of its sprite's material. Both run over 1.1
// times their given time. A pooled body dissolves thousands of times: each effect keeps one
// material instance per source material and re-arms it, instead of copying one per dissolve.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"

#include <memory>

namespace Duskreach::Engine {
class Material;
class SpriteRenderer;
}  // namespace Duskreach::Engine
namespace Duskreach::Combat {
class CombatEvents;
}

namespace Duskreach::Abilities::Visuals {

class MaterializeEffect : public Engine::Component {
public:
    // The entity's hub; none raises no events.
    Engine::Handle<Combat::CombatEvents> combatEvents;

    Engine::Routine MaterializeRoutine(std::shared_ptr<const Engine::Material> materialize, Engine::Color materializeColor,
                                       float materializeTime, Engine::Handle<Engine::SpriteRenderer> sR,
                                       std::shared_ptr<Engine::Material> normalMaterial);
    Engine::Routine DematerializeRoutine(std::shared_ptr<const Engine::Material> dematerializeMaterial, Engine::Color dematerializeColor,
                                         float dematerializeTime, Engine::Handle<Engine::SpriteRenderer> sR);

    // The material a renderer rests on between dissolves: its own, unless a dissolve of this
    // effect left its instance there; then the one before it.
    std::shared_ptr<Engine::Material> RestingMaterial(const Engine::SpriteRenderer& sR);

    // The shared dissolve look of generated bodies.
    static std::shared_ptr<const Engine::Material> DefaultDissolveMaterial();

private:
    std::shared_ptr<Engine::Material> Instance(const Engine::Material& source);
    static Engine::Routine Materialize(Engine::Handle<MaterializeEffect> self, std::shared_ptr<Engine::Material> m, float time,
                                       Engine::Handle<Engine::SpriteRenderer> sR, std::shared_ptr<Engine::Material> normalMaterial);
    static Engine::Routine Dematerialize(Engine::Handle<MaterializeEffect> self, std::shared_ptr<Engine::Material> m, float time,
                                         Engine::Handle<Engine::SpriteRenderer> sR);

    std::shared_ptr<Engine::Material> instance_;
    std::shared_ptr<Engine::Material> resting_;
};

}  // namespace Duskreach::Abilities::Visuals
