/*
 * Runs the stored action, with the context if it takes one, and reports whether it ran.
 */
#include "foundation/shared/closure.h"

#include "engine/core/log.h"

namespace Duskreach::Foundation {

bool Closure::Invoke() const {
    if (const Action* a = std::get_if<Action>(&del)) {
        // An empty action is skipped and gives false without the error.
        if (*a) (*a)();
        return static_cast<bool>(*a);
    }
    if (const ActionOf* b = std::get_if<ActionOf>(&del)) {
        if (*b) (*b)(context);
        return static_cast<bool>(*b);
    }
    NotSupported();
    return false;
}

void Closure::NotSupported() { Engine::Log::Error("Delegate type not supported"); }

}  // namespace Duskreach::Foundation
