#pragma once
// The base of every behaviour attached to a scene object. Hooks run in this order:
// OnCreate (at once), OnEnable, OnStart (before the first tick), Tick / LateTick / FixedTick,
// OnDisable, OnDestroy. An override of a tick hook never calls the base one: the base tells the
// world that the component does without that hook, and the world stops visiting it for it.
// A component keeps its event connections with Keep and never ends them by hand: one kept while
// it is enabled (OnEnable, OnStart, the ticks) ends right after OnDisable, one kept before that
// (OnCreate) ends right after OnDestroy.
#include "engine/core/connection.h"
#include "engine/core/handle.h"

#include <cstdint>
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

    // Physics notifications; other is the collider of the other object. As with the tick hooks,
    // an override never calls the base one: the base marks the hook as not overridden, and the
    // physics stops calling it on this component.
    virtual void OnTriggerEnter(Collider& /*other*/) { contactHooksMissing_ |= kTriggerEnterHook; }
    virtual void OnTriggerStay(Collider& /*other*/) { contactHooksMissing_ |= kTriggerStayHook; }
    virtual void OnTriggerExit(Collider& /*other*/) { contactHooksMissing_ |= kTriggerExitHook; }
    virtual void OnCollisionEnter(Collider& /*other*/) { contactHooksMissing_ |= kCollisionEnterHook; }
    virtual void OnCollisionExit(Collider& /*other*/) { contactHooksMissing_ |= kCollisionExitHook; }
    static constexpr std::uint8_t kTriggerEnterHook = 1;
    static constexpr std::uint8_t kTriggerStayHook = 2;
    static constexpr std::uint8_t kTriggerExitHook = 4;
    static constexpr std::uint8_t kCollisionEnterHook = 8;
    static constexpr std::uint8_t kCollisionExitHook = 16;
    // The contact hooks found not to be overridden (their base ran once).
    bool lacksContactHook(std::uint8_t hook) const { return (contactHooksMissing_ & hook) != 0; }

    // Application notifications.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void Tick() { hookState_ |= kTickHook; }
    virtual void LateTick() { hookState_ |= kLateTickHook; }
    virtual void FixedTick() { hookState_ |= kFixedTickHook; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Its object was renewed (World::Renew): whatever it keeps in making order starts over as
    // a new component's would.
    virtual void OnRenewed() {}

    void Keep(Connection connection);

private:
    friend class Object;
    friend class World;

    // hookState_: the tick hooks it does not override (found on their first call), and what
    // keeps the tick walks from calling it, in one byte so that a walk tests it once.
    static constexpr std::uint8_t kFixedTickHook = 1;
    static constexpr std::uint8_t kTickHook = 2;
    static constexpr std::uint8_t kLateTickHook = 4;
    static constexpr std::uint8_t kHooksOff = 8;     // OnEnable has not run, or OnDisable ran since
    static constexpr std::uint8_t kNotStarted = 16;  // OnStart has not run
    static constexpr std::uint8_t kDoomed = 32;      // its object is being destroyed
    static constexpr std::uint8_t kNotTicking = kHooksOff | kNotStarted | kDoomed;

    bool hooksEnabled() const { return !(hookState_ & kHooksOff); }
    bool started() const { return !(hookState_ & kNotStarted); }
    void SetHookState(std::uint8_t flag, bool on) {
        hookState_ = static_cast<std::uint8_t>(on ? hookState_ | flag : hookState_ & ~flag);
    }

    Object* object_ = nullptr;
    Lifetime lifetime_;
    std::uint64_t hookKey_ = 0;  // its place in the world's visiting order
    std::uint8_t hookState_ = kHooksOff | kNotStarted;
    std::uint8_t listedHooks_ = 0;  // tick hook lists of the world it is in
    std::uint8_t contactHooksMissing_ = 0;
    bool hookJoining_ = false;      // waiting to join the world's tick hook lists
    Connections enabledConnections_;  // end on disable
    Connections connections_;         // end on destroy
    bool enabled_ = true;
    bool created_ = false;  // OnCreate ran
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
