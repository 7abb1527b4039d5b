#pragma once
// An enemy step that draws a line to the aimed point, at most zapRange long, and when the line
// has arrived hits everything within zapPointRadius of its end. Each zap keeps its own end point
// and caster, so enemies of one kind zapping at once each hit where their own line ends. It
// reports completion at once.
#include "abilities/ability_effect.h"
#include "abilities/effect_interfaces.h"
#include "combat/damage_parameters.h"
#include "combat/element_type.h"
#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"

#include <memory>
#include <string>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Abilities::Visuals {
struct LineConnectorSO;
}
namespace Duskreach::Combat {
class ConditionParameters;
class EntityStats;
}  // namespace Duskreach::Combat

namespace Duskreach::Enemies::Effects {

class AddZapShotEffect : public Abilities::AbilityEffects::AbilityEffect,
                         public Utility::IPreloadablePoolObject,
                         public std::enable_shared_from_this<AddZapShotEffect> {
public:
    Engine::LayerMask zapLayer;
    float zapRange = 1.f;
    float zapPointRadius = 0.5f;
    bool fromFirePoint = false;
    // The pooled line object and the look of its line; its connection visual plays where the
    // line ends. Without them (or when the pool has none to give) a plain line is drawn from the
    // fields below.
    std::string connectorKey;
    std::shared_ptr<const Abilities::Visuals::LineConnectorSO> lineConnector;
    // The plain line: how long it takes to reach its end, its width and colour, and the visual
    // played where it connects.
    float connectDuration = 0.12f;
    float lineWidth = 0.08f;
    Engine::Color lineColor{0.75f, 0.9f, 1.f, 1.f};
    std::shared_ptr<const Abilities::ImpactEffectSO> connectionEffect;
    Combat::DamageParameters zapParameters;
    bool applyElement = false;
    Combat::ElementType elementType = Combat::ElementType::Ignis;
    bool applyConditions = false;
    std::shared_ptr<const Combat::ConditionParameters> zapCondis;

    void StartEffect(const std::shared_ptr<Abilities::AbilityData>& data,
                     Abilities::AbilityEffects::EffectFinished finished) override;
    void ReadFields(const Engine::Json& data) override;
    void PreloadPoolableObjects() override;

    // Where a zap from start aimed at target ends.
    Engine::Vec3 ZapEnd(Engine::Vec3 start, Engine::Vec3 target) const;
    // The connection visual and the hits at a zap's end; how many colliders were struck.
    int Land(Engine::Vec3 end, Combat::EntityStats* caster) const;
    // The hits at a zap's end; how many colliders were struck.
    int StrikeAt(Engine::Vec3 end, Combat::EntityStats* caster) const;
};

}  // namespace Duskreach::Enemies::Effects
