#pragma once
// The world: every live scene object, the clock, the scenes, the engine services and the frame
// loop. One World is current at a time; the game's code reaches it through World::Current().
#include "engine/core/object.h"
#include "engine/core/scenes.h"
#include "engine/core/service.h"
#include "engine/core/time.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Engine {

// A recipe for an object tree; build adds the components and children.
struct ObjectTemplate {
    std::string name = "Object";
    std::function<void(Object&)> build;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent();

    // Objects. A new object joins the active scene (or its parent's).
    Object& CreateObject(std::string name = "Object", Object* parent = nullptr, bool active = true);
    Object& Instantiate(const ObjectTemplate& recipe, Object* parent = nullptr, bool active = true);
    // A copy of a live object with its children and its cloneable components.
    Object& Instantiate(const Object& original, Object* parent = nullptr, bool active = true);
    // Takes effect at the end of the frame.
    void Destroy(Object& object);
    void Destroy(Component& component);
    // The object and everything below it take the places a newly made copy would: last in the
    // visiting order, and last wherever a component orders by making (see Component::OnRenewed).
    // A pool calls it when it hands an object out again, so a recycled object is visited and met
    // as a fresh one, whatever it did in its earlier lives. Only for a switched-off object.
    void Renew(Object& object);
    void DontDestroyOnLoad(Object& object);

    // Tagged objects are listed apart, so that finding one by its tag scans none of the others.
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    Object* Find(std::string_view name) const;
    // Components of type T (or derived from it), in the order a walk over the objects would meet
    // them. The world keeps a list per type asked for, from its first asking on.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        const TypeList& list = TypeListOf(&typeTag_<T>, &CastTo<T>);
        for (std::size_t i = 0; i < list.components.size(); ++i) {
            const Component* c = list.components[i];
            if (c && Found(*c, includeInactive)) return static_cast<T*>(list.typed[i]);
        }
        return nullptr;
    }
    // Fills the caller's buffer (cleared first): asking every frame allocates nothing once warm.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        const TypeList& list = TypeListOf(&typeTag_<T>, &CastTo<T>);
        for (std::size_t i = 0; i < list.components.size(); ++i) {
            const Component* c = list.components[i];
            if (c && Found(*c, includeInactive)) out.push_back(static_cast<T*>(list.typed[i]));
        }
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    std::size_t objectCount() const { return objects_.size(); }

    // Services, created on first use and destroyed with the world after every object.
    template <class T>
    T& GetService() {
        for (auto& entry : services_)
            if (entry.type == &typeTag_<T>) return static_cast<T&>(*entry.service);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        AddService(&typeTag_<T>, std::move(owned));
        return ref;
    }
    template <class T>
    T* FindService() const {
        for (auto& entry : services_)
            if (entry.type == &typeTag_<T>) return static_cast<T*>(entry.service.get());
        return nullptr;
    }

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Scenes& scenes() { return scenes_; }

    // One frame of the given real length: fixed steps, ticks, late ticks, rendering, and the
    // end-of-frame destruction.
    void Step(float unscaledDeltaTime);
    void StepFrames(int frames, float unscaledDeltaTime);
    // The clock's beats start over from this frame, as at the world's start: the fixed steps'
    // phase against the frames, the frame slots of beatFrames() and every service's own beat. A
    // level started here then keeps the same time however long the world ran before it.
    void RestartBeats();
    // Starts components that were enabled since the last pass (also done inside Step).
    void RunPendingStarts();
    // Runs the end-of-frame destruction now.
    void FlushDestroyed();

    // Application notifications, delivered to every live component.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    void NotifyApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // True while Step runs; scene activation then waits for the next frame's start.
    bool inFrame() const { return inFrame_; }

    // Destroys every object not marked to survive (used on scene activation).
    void DestroySceneObjects();

private:
    friend class Object;
    friend class Component;

    // Services are told apart by their type tag: a pointer compare, where typeid compares names.
    struct ServiceEntry {
        const void* type;
        std::unique_ptr<Service> service;
    };
    void AddService(const void* type, std::unique_ptr<Service> service);

    Object& NewObject(std::string name, Object* parent, bool active);
    void CompleteBuild(std::size_t firstBuilt);
    void RefreshHooks(Object& object);
    void RefreshHooks(Component& component);
    void QueueStart(Component& component);
    void NotifyStopped(LifetimeId owner, bool destroyed);
    void MarkDestroying(Object& object);
    void DestroyNow(std::vector<Object*>& doomed);
    void CollectSubtree(Object& object, std::vector<Object*>& out);
    void CloneInto(const Object& original, Object& copy);

    template <class F>
    void ForEachLiveComponent(F&& f);

    // The live components of one type, by creation order of their object, then attachment.
    // Holes where one left, swept now and then.
    struct TypeList {
        const void* type = nullptr;
        void* (*cast)(Component&) = nullptr;
        std::vector<std::uint64_t> keys;
        std::vector<Component*> components;
        std::vector<void*> typed;  // the same, as the type asked for
        std::size_t vacant = 0;
    };
    template <class T>
    static inline const char typeTag_ = 0;  // its address names the type
    template <class T>
    static void* CastTo(Component& c) {
        return dynamic_cast<T*>(&c);
    }
    static bool Found(const Component& c, bool includeInactive) {
        const Object& o = *c.object_;
        return !o.destroying_ && (includeInactive || o.activeInHierarchy_);
    }
    static std::uint64_t TypeListKey(const Component& c);
    const TypeList& TypeListOf(const void* type, void* (*cast)(Component&)) const;
    void ListType(Component& c);
    void UnlistType(Component& c);
    void ListTag(Object& o);
    void UnlistTag(Object& o);

    // Components visited for a tick hook, in object creation order and then attachment order,
    // which is the order a walk over every object would give. A new component waits in
    // hookJoining_ until no walk is running; one found not to override a hook leaves its list.
    struct HookList {
        std::vector<Component*> components;  // none where one left; swept now and then
        std::vector<std::uint64_t> keys;     // their hook keys, for finding one
        std::size_t vacant = 0;
    };
    enum HookListId { kFixedTickList, kTickList, kLateTickList, kHookLists };
    void JoinHooks(Component& component);
    void LeaveHooks(Component& component);
    void SettleHooks();
    void Merge(HookList& list, std::size_t firstNew);
    template <class F>
    void ForEachHooked(HookListId list, F&& f);

    std::array<HookList, kHookLists> hooks_;
    HookList spareHooks_;
    std::vector<Component*> hookJoining_;
    std::vector<Object*> renewing_;  // kept for its room
    int hookWalks_ = 0;
    std::uint32_t nextObjectSequence_ = 0;

    Clock clock_;
    Scenes scenes_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::uint32_t nextObjectCreation_ = 0;
    mutable std::vector<std::unique_ptr<TypeList>> typeLists_;
    std::vector<Object*> tagged_;  // objects not "Untagged", in creation order
    std::vector<Object*> pendingDestroyObjects_;
    std::vector<Handle<Component>> pendingDestroyComponents_;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<ServiceEntry> services_;
    std::vector<Service*> orderedServices_;
    std::vector<Service*> phaseServices_;
    int buildDepth_ = 0;
    std::vector<Object*> built_;
    bool quitRequested_ = false;
    bool inFrame_ = false;
    World* previous_ = nullptr;
};

// Registers component types by name so that data can name them (pools, assets).
class ComponentTypes {
public:
    using Test = bool (*)(const Component&);
    template <class T>
    static void Register(std::string name) {
        Add(std::move(name), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    static Test Find(std::string_view name);

private:
    static void Add(std::string name, Test test);
};

}  // namespace Duskreach::Engine
