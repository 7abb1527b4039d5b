#pragma once
// Shows an entity's elements: the reactant's and the reagent's icons, following the entity's
// combat hub. A reaction makes both flare out; the element removal that follows it does not cut
// that short.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace Duskreach::Combat {

class CombatEvents;
class Element;
class ElementHolder;
class Reaction;

class ElementsDisplayer : public Engine::Component {
public:
    // Designer-wired icons.
    Engine::Handle<ElementHolder> reactant;
    Engine::Handle<ElementHolder> reagent;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    void HandleReactantApplied(const Element* element);
    void HandleReagentApplied(const Element* element);
    void HandleReactionTriggered(const Reaction* reaction);
    void HandleElementRemoved();
    static void Show(ElementHolder* holder, const Element* element);

    Engine::Handle<CombatEvents> combatEvents_;
    bool isReactionDespawn_ = false;
};

}  // namespace Duskreach::Combat
