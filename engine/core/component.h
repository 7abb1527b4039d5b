#pragma once
// The base of every behaviour attached to a scene object. Hooks run in this order:
// OnCreate (at once), OnEnable, OnStart (before the first tick), Tick / LateTick / FixedTick,
// OnDisable, OnDestroy.
// A component keeps its event connections with Keep and never ends them by hand: one kept while
// it is enabled (OnEnable, OnStart, the ticks) ends right after OnDisable, one kept before that
// (OnCreate) ends right after OnDestroy.
#include "engine/core/connection.h"
#include "engine/core/handle.h"

#include <memory>

namespace Duskreach::Engine {

class Object;
class Collider;
class World;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    LifetimeId lifetimeId() const { return lifetime_.id(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    // A copy for Instantiate(original). Components that can be copied override it
    // (see CloneableComponent); the default cannot, and the copy goes without it.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    // Physics notifications; other is the collider of the other object.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}

    // Application notifications.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void Tick() {}
    virtual void LateTick() {}
    virtual void FixedTick() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    void Keep(Connection connection);

private:
    friend class Object;
    friend class World;

    Object* object_ = nullptr;
    Lifetime lifetime_;
    Connections enabledConnections_;  // end on disable
    Connections connections_;         // end on destroy
    bool enabled_ = true;
    bool created_ = false;     // OnCreate ran
    bool hooksEnabled_ = false;  // OnEnable ran without a matching OnDisable
    bool started_ = false;
    bool startQueued_ = false;
};

// Gives a copyable component a Clone through its copy constructor.
template <class Derived>
class CloneableComponent : public Component {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::unique_ptr<Component>(new Derived(static_cast<const Derived&>(*this)));
    }

protected:
    CloneableComponent() = default;
    CloneableComponent(const CloneableComponent&) : Component() {}
};

}  // namespace Duskreach::Engine
