/*
 * Using the item raises one of two game events, picked by isExecutablePassive, and reports success
 * either way; the flag is read after the shared unit fields.
 */
#include "items/passive_limit_break.h"

#include "engine/assets/designer_field.h"
#include "foundation/shared/game_static_events.h"

namespace Duskreach::Items {

bool PassiveLimitBreak::Use() {
    if (isExecutablePassive)
        Foundation::GameStaticEvents::InvokePassiveAbilityLimitBreakEvent();
    else
        Foundation::GameStaticEvents::InvokePassiveStatLimitBreakEvent();
    return true;
}

void PassiveLimitBreak::ReadFields(const Engine::Json& data) {
    InventoryUnit::ReadFields(data);
    isExecutablePassive = Engine::DesignerField(data, "isExecutablePassive", isExecutablePassive);
}

}  // namespace Duskreach::Items
