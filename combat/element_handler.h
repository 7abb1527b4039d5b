#pragma once
// The element state of one entity. An element applied to a bare entity becomes its reactant for
// the element's duration; the same element again renews it; a different element arriving while
// a reactant is on makes the two react at once through the reaction of that ordered pair, after
// which the entity refuses every element for one second.
#include "combat/element_type.h"
#include "foundation/shared/reaction_type.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <array>
#include <vector>

namespace Duskreach::Abilities {
class ImpactEffectSO;
}
namespace Duskreach::Engine {
class Object;
}
namespace Duskreach::Foundation {
class PoolObjectComponent;
}

namespace Duskreach::Combat {

class PlayerEntity;

class CombatEvents;
class Element;
class ElementEffect;
class EntityStats;
class IRangedEntity;
class Reaction;
class ReactionTable;

class ElementHandler : public Engine::Component {
public:
    static constexpr float kReactionCooldown = 1.f;

    struct ElementApplicationEffect {
        ElementType elementType = ElementType::None;
        const Abilities::ImpactEffectSO* applicationEffect = nullptr;
    };

    // Designer: the visual played when an element lands on a bare entity, per type.
    std::vector<ElementApplicationEffect> elementApplicationEffects;
    // Designer: the object shown while the player's attacks carry an infused element.
    Engine::Handle<Foundation::PoolObjectComponent> elementInfuseEffect;
    // Wired in the template; looked up on the object on creation when not set.
    Engine::Handle<EntityStats> entityStats;
    Engine::Handle<CombatEvents> combatEvents;
    // The reaction table; taken from the shared resources at start when not set.
    const ReactionTable* reactionResult = nullptr;

    // Applies an element; reaction is the reaction it triggered, or none.
    void ApplyElement(EntityStats* applier, const Element* element, const Reaction*& reaction);
    void ApplyElement(EntityStats* applier, const Element* element);
    bool CanApplyElement(const Element* element) const;
    bool IsReactantApplied() const { return reactant_ != nullptr; }
    ElementType GetReactantType() const;
    void TriggerReaction(EntityStats* applier, const Reaction* triggeredReaction);
    void HandleReactionDamage(EntityStats* applier, const Reaction* reaction);
    void ApplyElementEffect(EntityStats* applier, const ElementEffect* effect);
    void RemoveElements();
    // Restarts the reactant timer with that element's duration and announces it.
    void RefreshElement(const Element* element);
    void SetPerfectImmunity(bool value) { perfectImmunity_ = value; }
    IRangedEntity* RangedEntity() const;

    const Element* Reactant() const { return reactant_; }
    const Reaction* CurrentReaction() const { return reaction_; }
    float ReactantTimer() const { return reactantCurrentTimer_; }
    float InternalCooldown() const { return internalCooldown_; }
    bool IsImmuneTo(ElementType type) const;

    // The current biome's affinity for a reaction, in percent points; 0 without a biome manager
    // or without an entry.
    static float BiomeAffinity(ReactionType reaction);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void Tick() override;

private:
    void PlayElementAppliedEffect(const Element* element);
    void Subscribe();

    void HandleDestroy(CombatEvents* sender, bool isPlayer, int points);
    void HandleElementImmunity(ElementType type, bool immune);
    void HandleElementInfused(const Element* element, float duration);
    void HandleResetElementInfusion();

    Engine::Handle<PlayerEntity> character_;
    std::array<const Abilities::ImpactEffectSO*, 5> elementVfx_{};
    const Element* reactant_ = nullptr;
    const Element* reagent_ = nullptr;
    const Reaction* reaction_ = nullptr;
    float reactantCurrentTimer_ = 0.f;
    float internalCooldown_ = 0.f;
    bool perfectImmunity_ = false;
    std::array<bool, 5> elementImmunities_{};
};

}  // namespace Duskreach::Combat
