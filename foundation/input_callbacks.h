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
        for (const Binding& b : bindings_) {
            auto call = [instance, op = b.operation](const Engine::InputActionContext& c) { (instance->*op)(c); };
            b.action->started.Subscribe(instance, kStarted, call);
            b.action->performed.Subscribe(instance, kPerformed, call);
            b.action->cancelled.Subscribe(instance, kCancelled, call);
        }
    }
    void Remove(Interface* instance) {
        auto it = std::find(instances_.begin(), instances_.end(), instance);
        if (it == instances_.end()) return;
        instances_.erase(it);
        Unsubscribe(instance);
    }
    // Every registered instance goes, then this one is added.
    void Set(Interface* instance) {
        for (Interface* registered : instances_) Unsubscribe(registered);
        instances_.clear();
        Add(instance);
    }
    const std::vector<Interface*>& instances() const { return instances_; }

private:
    static constexpr int kStarted = 1, kPerformed = 2, kCancelled = 3;
    struct Binding {
        Engine::InputAction* action;
        Operation operation;
    };
    void Unsubscribe(Interface* instance) {
        for (const Binding& b : bindings_) {
            b.action->started.Unsubscribe(instance, kStarted);
            b.action->performed.Unsubscribe(instance, kPerformed);
            b.action->cancelled.Unsubscribe(instance, kCancelled);
        }
    }

    std::vector<Binding> bindings_;
    std::vector<Interface*> instances_;
};

}  // namespace Duskreach::Foundation
