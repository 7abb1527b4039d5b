#pragma once
// Gives a component subclass of any base a Clone through its copy constructor, so that
// Instantiate copies it. The base needs an accessible copy constructor.
#include "engine/core/component.h"

#include <memory>

namespace Duskreach::Engine {

template <class Derived, class Base>
class Cloneable : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::unique_ptr<Component>(new Derived(static_cast<const Derived&>(*this)));
    }

protected:
    Cloneable() = default;
    Cloneable(const Cloneable& other) = default;
};

}  // namespace Duskreach::Engine
