#pragma once
// The base of the per-scene managers: one registered instance per manager type. A second one
// destroys its own object at the end of the frame and leaves the first in charge. A manager at
// the root of a scene survives scene loads, so the copy in the next scene gives way to it.
//
// Derived managers that override OnCreate or OnDestroy call the base first.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace Duskreach::Foundation {

template <class T>
class Singleton : public Engine::Component {
public:
    // The registered instance, or none. Never searches, never creates.
    static T* Instance() { return instance_.get(); }
    // Start-up reset of the slot.
    static void InitializeOnLoad() { instance_.Reset(); }

protected:
    void OnCreate() override {
        if (instance_)
            object().world().Destroy(object());
        else
            instance_ = Engine::Handle<T>(static_cast<T*>(this));
        if (object().HasNoParent()) object().world().DontDestroyOnLoad(object());
    }
    void OnDestroy() override {
        if (instance_.get() == static_cast<T*>(this)) instance_.Reset();
    }

private:
    static inline Engine::Handle<T> instance_;
};

// An empty manager: an object carrying it is unique and, at a scene's root, survives loads.
class BaseSingleton : public Singleton<BaseSingleton> {};

}  // namespace Duskreach::Foundation
