#pragma once
// The callback registration of a typed action-map view: an instance of the map's callback
// interface is registered once, and each of its operations then hears the started, performed
// and cancelled callbacks of its action.
#include "engine/input/input_actions.h"

#include <algorithm>
#include <vector>

namespace Duskreach::Foundation {

template <class Interface>
class InputCallbacks {
public:
    using Operation = void (Interface::*)(const Engine::InputActionContext&);

    void Bind(Engine::InputAction& action, Operation operation) { bindings_.push_back({&action, operation}); }

    // Nothing for no instance or one already registered.
    void Add(Interface* instance) {
        if (!instance || std::find(instances_.begin(), instances_.end(), instance) != instances_.end()) return;
        instances_.push_back(instance);
        Engine::Connections& connections = connections_.emplace_back();
        for (const Binding& b : bindings_) {
            auto call = [instance, op = b.operation](const Engine::InputActionContext& c) { (instance->*op)(c); };
            connections += b.action->started.Subscribe(call);
            connections += b.action->performed.Subscribe(call);
            connections += b.action->cancelled.Subscribe(call);
        }
    }
    void Remove(Interface* instance) {
        auto it = std::find(instances_.begin(), instances_.end(), instance);
        if (it == instances_.end()) return;
        connections_.erase(connections_.begin() + (it - instances_.begin()));
        instances_.erase(it);
    }
    // Every registered instance goes, then this one is added.
    void Set(Interface* instance) {
        connections_.clear();
        instances_.clear();
        Add(instance);
    }
    const std::vector<Interface*>& instances() const { return instances_; }

private:
    struct Binding {
        Engine::InputAction* action;
        Operation operation;
    };
    std::vector<Binding> bindings_;
    std::vector<Interface*> instances_;
    std::vector<Engine::Connections> connections_;  // one set per instance, in the same order
};

}  // namespace Duskreach::Foundation
