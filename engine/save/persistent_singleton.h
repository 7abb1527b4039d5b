#pragma once
// An account-level manager: one instance per process, created on first access on an object of
// its own that survives scene loads. A later copy (one placed in a scene that loads afterwards)
// destroys its own object at the end of the frame and never runs OnInstanceCreate, so the
// first one stays in charge.
//
//     class CurrencyManager : public PersistentSingleton<CurrencyManager>, public SaveParticipant { ... };
//     CurrencyManager::Instance().Add(5);
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/save/save_participant.h"
#include "engine/core/world.h"

#include <type_traits>

namespace Duskreach::Engine {

template <class T>
class PersistentSingleton : public Component {
public:
    // The instance, created in the current world when there is none.
    static T& Instance() {
        if (T* t = Slot().get()) return *t;
        Object& object = World::Current().CreateObject(DefaultName());
        T& created = object.AddComponent<T>();
        if (!Slot().get()) Slot() = Handle<T>(&created);  // inside a template build OnCreate runs later
        return created;
    }
    // The instance, or none; never creates one.
    static T* TryInstance() { return Slot().get(); }
    static bool HasInstance() { return Slot().get() != nullptr; }

    bool isDuplicate() const { return duplicate_; }

protected:
    PersistentSingleton() = default;

    // Run only for the instance that is in charge.
    virtual void OnInstanceCreate() {}
    virtual void OnInstanceDestroy() {}

private:
    static Handle<T>& Slot() {
        static Handle<T> slot;
        return slot;
    }
    static const char* DefaultName() {
        if constexpr (requires { T::kObjectName; })
            return T::kObjectName;
        else
            return "PersistentSingleton";
    }

    void OnCreate() final {
        T* self = static_cast<T*>(this);
        if (T* existing = Slot().get(); existing && existing != self) {
            duplicate_ = true;
            // Until its object goes at the end of the frame, a save must not take its defaults.
            if constexpr (std::is_base_of_v<SaveParticipant, T>) static_cast<SaveParticipant*>(self)->WithdrawFromSaving();
            Log::Debug("A second '{}' was created; it removes itself.", object().name());
            object().world().Destroy(object());
            return;
        }
        Slot() = Handle<T>(self);
        if (!object().HasNoParent()) object().SetParent(nullptr);
        object().world().DontDestroyOnLoad(object());
        OnInstanceCreate();
    }

    void OnDestroy() final {
        if (duplicate_) return;
        if (Slot().get() == static_cast<T*>(this)) {
            OnInstanceDestroy();
            Slot().Reset();
        }
    }

    bool duplicate_ = false;
};

}  // namespace Duskreach::Engine
