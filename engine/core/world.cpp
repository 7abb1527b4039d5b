/*
 * Owns the objects and components of a world, and runs their life cycle and frame. Step advances
 * scene loads, starts new components, runs fixed steps, ticks and late ticks with the services
 * after each, then frees what Destroy marked. RefreshHooks turns components on and off as their
 * own and their object's state changes. Tick lists are sorted by key and only gain holes during a
 * walk; newcomers wait in hookJoining_ until SettleHooks.
 */
#include "engine/core/world.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace Duskreach::Engine {
namespace {
// The newest world. Each one remembers its predecessor and restores it when destroyed, so nested
// worlds must go in reverse order of their making.
World* g_current = nullptr;

// A working list whose room is kept for the next use, so that a frame's destroys allocate
// nothing once warm. A use nested in another one of the same kind starts with an empty list.
template <class T, int Kind>
class Scratch {
public:
    // Takes the spare's room and leaves an empty list behind for a nested use.
    Scratch() { list.swap(Spare()); }
    ~Scratch() {
        list.clear();
        // A nested use may have given its list back already; the roomier of the two is kept.
        if (Spare().capacity() < list.capacity()) Spare().swap(list);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::vector<T> list;

private:
    static std::vector<T>& Spare() {
        static std::vector<T> spare;
        return spare;
    }
};
}  // namespace

World::World() : scenes_(*this) {
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    // Every object goes first (their OnDestroy may still call services), then the services.
    std::vector<Object*> doomed;
    // Starting at the roots alone reaches each object once, through CollectSubtree.
    for (auto& o : objects_)
        if (!o->parent_) CollectSubtree(*o, doomed);
    DestroyNow(doomed);
    objects_.clear();
    // Emptied before the services go, so nothing can be notified through a pointer to a freed one.
    // They are then destroyed in reverse order of their adding.
    orderedServices_.clear();
    while (!services_.empty()) services_.pop_back();
    g_current = previous_;
}

// Aborts when there is no world; code that may run without one asks TryCurrent instead.
World& World::Current() {
    if (!g_current) {
        Log::Error("No World exists; the engine was used before it started.");
        std::abort();
    }
    return *g_current;
}

World* World::TryCurrent() { return g_current; }

void World::AddService(const void* type, std::unique_ptr<Service> service) {
    Service* raw = service.get();
    services_.push_back({type, std::move(service)});
    orderedServices_.push_back(raw);
    // The stable sort keeps services of equal order() in the order they were added.
    std::stable_sort(orderedServices_.begin(), orderedServices_.end(),
                     [](Service* a, Service* b) { return a->order() < b->order(); });
}

Object& World::NewObject(std::string name, Object* parent, bool active) {
    DUSKREACH_ASSERT(!parent || parent->world_ == this, "a parent from another world");
    objects_.push_back(std::unique_ptr<Object>(new Object(*this, std::move(name))));
    Object& o = *objects_.back();
    // Two numbers with different uses: Renew replaces sequence_, which orders the ticks, while
    // creation_ stays and orders the tag and type lists.
    o.sequence_ = nextObjectSequence_++;
    o.creation_ = nextObjectCreation_++;
    o.activeSelf_ = active;
    // During a build the object's hooks are held back, and CompleteBuild picks it up from built_.
    if (buildDepth_ > 0) {
        o.suppressHooks_ = true;
        built_.push_back(&o);
    }
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    } else {
        // The scene is recorded on roots; DestroySceneObjects looks at roots alone and takes their
        // children along.
        o.scene_ = scenes_.activeSceneName();
    }
    o.activeInHierarchy_ = active && (!parent || parent->activeInHierarchy_);
    return o;
}

Object& World::CreateObject(std::string name, Object* parent, bool active) {
    return NewObject(std::move(name), parent, active);
}

Object& World::Instantiate(const ObjectTemplate& recipe, Object* parent, bool active) {
    // Marks where this build's objects begin in built_. If the recipe instantiates something
    // itself, buildDepth_ reaches 2 and the inner call completes nothing: the outermost call
    // finishes the whole batch.
    std::size_t first = built_.size();
    ++buildDepth_;
    Object& o = NewObject(recipe.name, parent, active);
    if (recipe.build) recipe.build(o);
    --buildDepth_;
    if (buildDepth_ == 0) CompleteBuild(first);
    return o;
}

// Copies tag, layer, local transform, components and children recursively. The copies were made
// inside a build, so no hook runs on a half-copied tree.
void World::CloneInto(const Object& original, Object& copy) {
    copy.SetTag(original.tag_);
    copy.layer_ = original.layer_;
    copy.localPosition_ = original.localPosition_;
    copy.localRotationZ_ = original.localRotationZ_;
    copy.localScale_ = original.localScale_;
    for (const auto& c : original.components_) {
        std::unique_ptr<Component> clone = c->Clone();
        if (!clone) {
            Log::Warning("Instantiate: a component of '{}' cannot be copied and was left out.", original.name_);
            continue;
        }
        // Carried over by hand before attaching, so a component disabled in the original is not
        // switched on when the build completes.
        clone->enabled_ = c->enabled_;
        copy.Attach(std::move(clone));
    }
    for (const Object* child : original.children_) {
        // Children keep their own active flag; only the root of the copy takes the caller's.
        Object& childCopy = NewObject(child->name_, &copy, child->activeSelf_);
        CloneInto(*child, childCopy);
    }
}

Object& World::Instantiate(const Object& original, Object* parent, bool active) {
    std::size_t first = built_.size();
    ++buildDepth_;
    Object& o = NewObject(original.name_ + "(Clone)", parent, active);
    CloneInto(original, o);
    --buildDepth_;
    if (buildDepth_ == 0) CompleteBuild(first);
    return o;
}

void World::CompleteBuild(std::size_t firstBuilt) {
    Scratch<Object*, 6> built;  // an OnCreate may build another template
    std::vector<Object*>& objects = built.list;
    objects.assign(built_.begin() + static_cast<std::ptrdiff_t>(firstBuilt), built_.end());
    // Taken out of built_ before any hook runs, since an OnCreate that instantiates appends to
    // built_ again.
    built_.resize(firstBuilt);
    for (Object* o : objects) o->suppressHooks_ = false;
    // Every component of the new tree is created before any is enabled.
    for (Object* o : objects) {
        // By index, because an OnCreate may add components and make the vector move. The reference
        // below stays good, as it names the component and not its slot.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_) continue;
            // Set before the call, so OnCreate cannot run a second time if it leads back here.
            c.created_ = true;
            c.OnCreate();
        }
    }
    // Only the topmost built objects are refreshed here, because RefreshHooks goes down to the
    // children itself.
    for (Object* o : objects)
        if (!o->parent_ || std::find(objects.begin(), objects.end(), o->parent_) == objects.end()) RefreshHooks(*o);
}

// Compares the state a component should have with the one it has, and runs OnEnable or OnDisable
// only on a difference. Repeated calls therefore change nothing, and callers need not know the
// earlier state.
void World::RefreshHooks(Component& c) {
    if (!c.object_ || !c.created_ || c.object_->suppressHooks_) return;
    bool want = c.enabled_ && !c.object_->destroying_ && c.object_->activeInHierarchy();
    if (want && !c.hooksEnabled()) {
        // Switched before OnEnable runs, so a refresh from within it finds the component on
        // already.
        c.SetHookState(Component::kHooksOff, false);
        // The walks drop a switched-off component; it joins again those it has a hook for.
        constexpr auto allLists = static_cast<std::uint8_t>((1u << kHookLists) - 1);
        // A set bit means the component has no hook of its own for that list, or is in the list
        // already. With three lists the mask would be 7; once all its bits are covered there is
        // nothing to join.
        if (!c.hookJoining_ && ((c.hookState_ | c.listedHooks_) & allLists) != allLists) JoinHooks(c);
        c.OnEnable();
        QueueStart(c);
    } else if (!want && c.hooksEnabled()) {
        // Off before OnDisable, for the same reason as above. The connections are cleared after
        // it, so OnDisable can still use them.
        c.SetHookState(Component::kHooksOff, true);
        c.OnDisable();
        c.enabledConnections_.Clear();
        NotifyStopped(c.lifetimeId(), false);
    }
}

// Must be called after activeInHierarchy_ has been settled, as it reads that state and does not
// compute it. A suppressed object ends the descent, and CompleteBuild comes back for it. Both
// loops go by index because a hook may add components or children.
void World::RefreshHooks(Object& object) {
    if (object.suppressHooks_) return;
    if (!object.activeInHierarchy()) NotifyStopped(object.lifetimeId(), false);
    for (std::size_t i = 0; i < object.components_.size(); ++i) RefreshHooks(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size(); ++i) RefreshHooks(*object.children_[i]);
}

void World::QueueStart(Component& c) {
    // startQueued_ keeps a component from standing in the queue twice when it is switched off and
    // on before its start.
    if (c.started() || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
}

void World::NotifyStopped(LifetimeId owner, bool destroyed) {
    // By index, as a service may add another while it answers, which can move the list.
    for (std::size_t i = 0; i < orderedServices_.size(); ++i) orderedServices_[i]->OnOwnerStopped(owner, destroyed);
}

void World::RunPendingStarts() {
    while (!pendingStart_.empty()) {
        Scratch<Handle<Component>, 4> batch;
        // The batch is swapped out, so components enabled by an OnStart collect in pendingStart_
        // and get their turn in the next round of the loop, within the same call.
        batch.list.swap(pendingStart_);
        for (auto& h : batch.list) {
            Component* c = h.get();
            if (!c) continue;
            // Cleared before the test below; otherwise a component that is disabled now could not
            // be queued on its next enable.
            c->startQueued_ = false;
            if (c->started() || !c->isActiveAndEnabled()) continue;  // queued again on its next enable
            // Marked as started before OnStart, so switching itself off and on inside it does not
            // queue a second start.
            c->SetHookState(Component::kNotStarted, false);
            c->OnStart();
        }
    }
}

// Marks the whole subtree at once, which hides it from the Find functions, but leaves OnDisable,
// OnDestroy and the freeing to FlushDestroyed at the end of the frame. Pointers to the object stay
// usable until then.
void World::Destroy(Object& object) {
    DUSKREACH_ASSERT(object.world_ == this, "an object of another world destroyed");
    if (object.destroying_) return;
    Scratch<Object*, 5> subtree;
    CollectSubtree(object, subtree.list);
    for (Object* o : subtree.list) MarkDestroying(*o);
    pendingDestroyObjects_.push_back(&object);
}

// Only queues a handle. The component is not marked, so it goes on working until FlushDestroyed
// reaches it.
void World::Destroy(Component& component) {
    DUSKREACH_ASSERT(!component.object_ || component.object_->world_ == this, "a component of another world destroyed");
    pendingDestroyComponents_.emplace_back(&component);
}

void World::DontDestroyOnLoad(Object& object) {
    Object& r = object.root();
    if (&r != &object) Log::Warning("DontDestroyOnLoad only works for root objects; '{}' has a parent.", object.name_);
    // Applied to the root even when a child was passed, so the whole tree survives the next scene
    // load.
    r.scene_ = Scenes::kSurvivorScene;
}

// Moves an inactive object and its subtree behind all existing ones in tick order, as if newly
// made. creation_ is untouched, so its place in tag and type searches stays the same.
void World::Renew(Object& object) {
    DUSKREACH_ASSERT(!object.activeInHierarchy(), "renewing a live object");
    renewing_.clear();
    CollectSubtree(object, renewing_);
    // In their making order, so that they keep it among themselves.
    std::sort(renewing_.begin(), renewing_.end(), [](const Object* a, const Object* b) { return a->sequence_ < b->sequence_; });
    for (Object* o : renewing_) {
        o->sequence_ = nextObjectSequence_++;
        for (auto& owned : o->components_) {
            Component& c = *owned;
            // Remembered first, because LeaveHooks clears both marks.
            const bool listed = c.listedHooks_ != 0 || c.hookJoining_;
            // Has to come before the key changes: LeaveHooks finds the entries by binary search on
            // the old key.
            LeaveHooks(c);
            // The upper half is the object's sequence, the lower half the component's own part,
            // which is kept. Sequence 7 with lower half 2 gives 0x0000000700000002.
            c.hookKey_ = (static_cast<std::uint64_t>(o->sequence_) << 32) | (c.hookKey_ & 0xffffffffu);
            if (listed) JoinHooks(c);
            c.OnRenewed();
        }
    }
    renewing_.clear();
}

// Adds a parent before its children, the order in which DestroyNow later runs the hooks.
void World::CollectSubtree(Object& object, std::vector<Object*>& out) {
    out.push_back(&object);
    for (Object* child : object.children_) CollectSubtree(*child, out);
}

void World::MarkDestroying(Object& o) {
    o.destroying_ = true;
    for (auto& c : o.components_) c->SetHookState(Component::kDoomed, true);
}

// Works in separate passes over the whole set: mark, disable, notify services, OnDestroy, unlink,
// free. A hook can therefore still reach any other doomed object, as none is freed before the last
// hook has run.
void World::DestroyNow(std::vector<Object*>& doomed) {
    for (Object* o : doomed) MarkDestroying(*o);
    // With destroying_ set, RefreshHooks can only switch a component off.
    for (Object* o : doomed)
        for (std::size_t i = 0; i < o->components_.size(); ++i) RefreshHooks(*o->components_[i]);
    for (Object* o : doomed) {
        NotifyStopped(o->lifetimeId(), true);
        for (std::size_t i = 0; i < o->components_.size(); ++i) NotifyStopped(o->components_[i]->lifetimeId(), true);
    }
    for (Object* o : doomed)
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (o->components_[i]->created_) {
                // A component that never had its OnCreate gets no OnDestroy either.
                o->components_[i]->OnDestroy();
                o->components_[i]->connections_.Clear();
            }
    for (Object* o : doomed) {
        // Only a parent that lives on needs its child list mended; the others go themselves.
        if (o->parent_ && !o->parent_->destroying_) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
        }
    }
    // A mark apart from destroying_, which is also set on objects that still wait for
    // FlushDestroyed.
    for (Object* o : doomed) o->dead_ = true;
    // Objects whose Destroy is still pending stay for the end of this frame. The living keep
    // their order; the dead leave in theirs, then go.
    Scratch<std::unique_ptr<Object>, 0> scratch;
    std::vector<std::unique_ptr<Object>>& dead = scratch.list;
    std::size_t kept = 0;
    // Closes the gaps in one pass. With A, B, C and B dead, A stays, B moves to dead, and C goes
    // from slot 2 to slot 1.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->dead_)
            dead.push_back(std::move(objects_[i]));
        else if (kept++ != i)
            objects_[kept - 1] = std::move(objects_[i]);
    }
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(kept), objects_.end());
    // Done while the objects still exist, because the type key is computed from the component's
    // object and the lists hold plain pointers.
    for (const auto& o : dead) {
        for (auto& c : o->components_) {
            LeaveHooks(*c);
            UnlistType(*c);
        }
        if (o->tag_ != Object::kUntagged) UnlistTag(*o);
    }
    dead.clear();
}

void World::FlushDestroyed() {
    // Repeats until both queues are empty, so whatever an OnDisable or OnDestroy destroys in turn
    // goes in this same flush.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        Scratch<Handle<Component>, 3> components;
        components.list.swap(pendingDestroyComponents_);
        for (auto& h : components.list) {
            Component* c = h.get();
            // If its object is being destroyed too, DestroyNow runs this component's hooks with
            // the rest.
            if (!c || c->object_->destroying_) continue;
            Object& o = *c->object_;
            bool wasEnabled = c->hooksEnabled();
            // Cleared first, so a refresh caused by OnDisable does not switch the component on
            // again.
            c->enabled_ = false;
            if (wasEnabled) {
                c->SetHookState(Component::kHooksOff, true);
                c->OnDisable();
                c->enabledConnections_.Clear();
            }
            NotifyStopped(c->lifetimeId(), true);
            if (c->created_) {
                c->OnDestroy();
                c->connections_.Clear();
            }
            // Searched for after the hooks, since they may have added components and moved the
            // vector.
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
            LeaveHooks(*c);
            UnlistType(*c);
            if (it != o.components_.end()) o.components_.erase(it);
        }
        Scratch<Object*, 1> roots;
        roots.list.swap(pendingDestroyObjects_);
        Scratch<Object*, 2> doomed;
        for (Object* r : roots.list) CollectSubtree(*r, doomed.list);
        if (!doomed.list.empty()) DestroyNow(doomed.list);
    }
}

// Destroys every root outside the survivor scene, with its subtree, at once and not at the end of
// the frame.
void World::DestroySceneObjects() {
    std::vector<Object*> doomed;
    for (auto& o : objects_)
        if (!o->parent_ && o->scene_ != Scenes::kSurvivorScene) CollectSubtree(*o, doomed);
    if (!doomed.empty()) DestroyNow(doomed);
    // Drop pending destroys of objects that are gone now.
    pendingDestroyObjects_.erase(
        std::remove_if(pendingDestroyObjects_.begin(), pendingDestroyObjects_.end(),
                       [this](Object* p) {
                           // Compares addresses only, because p may point to an object that was
                           // just freed.
                           return std::none_of(objects_.begin(), objects_.end(),
                                               [p](const std::unique_ptr<Object>& o) { return o.get() == p; });
                       }),
        pendingDestroyObjects_.end());
}

Object* World::FindWithTag(std::string_view tag) const {
    // Untagged objects are not kept in tagged_, so this tag needs a pass over all objects. In both
    // cases the first active match is returned.
    if (tag == Object::kUntagged) {
        for (const auto& o : objects_)
            if (!o->destroying_ && o->activeInHierarchy() && o->tag_ == tag) return o.get();
        return nullptr;
    }
    for (Object* o : tagged_)
        if (!o->destroying_ && o->activeInHierarchy() && o->tag_ == tag) return o;
    return nullptr;
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    if (tag == Object::kUntagged) {
        for (const auto& o : objects_)
            if (!o->destroying_ && o->activeInHierarchy() && o->tag_ == tag) out.push_back(o.get());
        return out;
    }
    for (Object* o : tagged_)
        if (!o->destroying_ && o->activeInHierarchy() && o->tag_ == tag) out.push_back(o);
    return out;
}

void World::ListTag(Object& o) {
    // Placed by creation_, so an object tagged late still comes before younger ones with the same
    // tag.
    auto at = std::lower_bound(tagged_.begin(), tagged_.end(), o.creation_,
                               [](const Object* x, std::uint32_t creation) { return x->creation_ < creation; });
    tagged_.insert(at, &o);
}

void World::UnlistTag(Object& o) { std::erase(tagged_, &o); }

// Built like hookKey_, but from creation_, so Renew does not disturb the order. Creation 3 with
// lower half 1 gives 0x0000000300000001.
std::uint64_t World::TypeListKey(const Component& c) {
    return (static_cast<std::uint64_t>(c.object_->creation_) << 32) | (c.hookKey_ & 0xffffffffu);
}

// Builds the list for a type on the first request by testing every component; ListType and
// UnlistType keep it up to date afterwards. The three vectors share one index. Keys are appended
// unsorted, so the binary searches elsewhere rely on the objects and their components being stored
// in ascending key order.
const World::TypeList& World::TypeListOf(const void* type, void* (*cast)(Component&)) const {
    for (const auto& list : typeLists_)
        if (list->type == type) return *list;
    auto list = std::make_unique<TypeList>();
    list->type = type;
    list->cast = cast;
    for (const auto& o : objects_) {
        if (o->dead_) continue;
        for (const auto& c : o->components_) {
            if (void* t = cast(*c)) {
                list->keys.push_back(TypeListKey(*c));
                list->components.push_back(c.get());
                list->typed.push_back(t);
            }
        }
    }
    // The lists are held by pointer, so a reference returned earlier stays good when typeLists_
    // grows.
    typeLists_.push_back(std::move(list));
    return *typeLists_.back();
}

void World::ListType(Component& c) {
    const std::uint64_t key = TypeListKey(c);
    for (const auto& owned : typeLists_) {
        TypeList& list = *owned;
        void* t = list.cast(c);
        if (!t) continue;
        // Usually the newest object, which goes last.
        auto it = list.keys.empty() || list.keys.back() < key ? list.keys.end()
                                                              : std::lower_bound(list.keys.begin(), list.keys.end(), key);
        // Turned into an index before the insertion, which invalidates the iterator; the other two
        // vectors need the same position.
        auto at = it - list.keys.begin();
        list.keys.insert(it, key);
        list.components.insert(list.components.begin() + at, &c);
        list.typed.insert(list.typed.begin() + at, t);
    }
}

void World::UnlistType(Component& c) {
    const std::uint64_t key = TypeListKey(c);
    for (const auto& owned : typeLists_) {
        TypeList& list = *owned;
        auto it = std::lower_bound(list.keys.begin(), list.keys.end(), key);
        auto at = static_cast<std::size_t>(it - list.keys.begin());
        // A component that is not of this type has no entry, and the search then lands on another
        // one or on the end.
        if (it == list.keys.end() || list.components[at] != &c) continue;
        // Only the pointers are emptied. The key stays, so the list remains sorted and no position
        // shifts.
        list.components[at] = nullptr;
        list.typed[at] = nullptr;
        // Holes cost a test each; sweep them once they are a fair share of the list.
        if (++list.vacant * 4 < list.keys.size()) continue;
        // Reached once a quarter of the entries are holes: of 40 keys, at the tenth. Live entries
        // move forward in their order.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.keys.size(); ++i) {
            if (!list.components[i]) continue;
            list.keys[kept] = list.keys[i];
            list.components[kept] = list.components[i];
            list.typed[kept++] = list.typed[i];
        }
        list.keys.resize(kept);
        list.components.resize(kept);
        list.typed.resize(kept);
        list.vacant = 0;
    }
}

Object* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (!o->destroying_ && o->activeInHierarchy() && o->name_ == name) return o.get();
    return nullptr;
}

// Visits every object, unlike the tick walks, which suits the rare pause, focus and quit notices
// that have no list of their own.
template <class F>
void World::ForEachLiveComponent(F&& f) {
    // Objects made during the pass are visited too; destroyed ones stay until the end of the frame.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        Object* o = objects_[i].get();
        if (o->destroying_ || o->suppressHooks_ || !o->activeInHierarchy()) continue;
        for (std::size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->hooksEnabled() && c->started()) f(*c);
            // The callback may have destroyed or deactivated the object, and its remaining
            // components are then passed over.
            if (o->destroying_ || !o->activeInHierarchy()) break;
        }
    }
}

// Only queues the component, as a walk may be going on. Callers make sure it is not queued
// already, or it would stand in hookJoining_ twice.
void World::JoinHooks(Component& c) {
    c.hookJoining_ = true;
    hookJoining_.push_back(&c);
}

// Must run before a component is freed, since the lists hold plain pointers. Entries are emptied
// and not erased, so a walk in progress keeps its bounds and its positions.
void World::LeaveHooks(Component& c) {
    if (c.hookJoining_) {
        std::replace(hookJoining_.begin(), hookJoining_.end(), &c, static_cast<Component*>(nullptr));
        c.hookJoining_ = false;
    }
    for (int l = 0; l < kHookLists; ++l) {
        if (!(c.listedHooks_ & (1u << l))) continue;
        HookList& list = hooks_[static_cast<std::size_t>(l)];
        // The hole it left when a walk dropped it may still hold its key beside it.
        for (auto it = std::lower_bound(list.keys.begin(), list.keys.end(), c.hookKey_);
             it != list.keys.end() && *it == c.hookKey_; ++it) {
            auto at = static_cast<std::size_t>(it - list.keys.begin());
            if (list.components[at] != &c) continue;
            list.components[at] = nullptr;
            ++list.vacant;
            break;
        }
    }
    c.listedHooks_ = 0;
}

void World::SettleHooks() {
    // A walk started inside another leaves the lists alone, because the outer one holds a pointer
    // into its list.
    if (hookWalks_ > 0) return;
    if (!hookJoining_.empty()) {
        std::erase(hookJoining_, nullptr);
        std::sort(hookJoining_.begin(), hookJoining_.end(),
                  [](const Component* a, const Component* b) { return a->hookKey_ < b->hookKey_; });
        for (int l = 0; l < kHookLists; ++l) {
            auto bit = static_cast<std::uint8_t>(1u << l);
            HookList& list = hooks_[static_cast<std::size_t>(l)];
            std::size_t old = list.keys.size();
            for (Component* c : hookJoining_) {
                // Skips lists for which the component has no hook of its own, or where it still
                // has its entry.
                if ((c->hookState_ | c->listedHooks_) & bit) continue;
                list.keys.push_back(c->hookKey_);
                list.components.push_back(c);
                c->listedHooks_ |= bit;
            }
            // Usually new objects, which sort last; a component added to an older object merges in.
            if (old > 0 && old < list.keys.size() && list.keys[old] < list.keys[old - 1]) Merge(list, old);
        }
        // Cleared only now, after every list has taken its share of the newcomers.
        for (Component* c : hookJoining_) c->hookJoining_ = false;
        hookJoining_.clear();
    }
    for (HookList& list : hooks_) {
        // Holes cost a test each; sweep them once they are a fair share of the list.
        if (list.vacant == 0 || list.vacant * 16 < list.keys.size()) continue;
        // Reached when at least one entry in sixteen is a hole, such as 10 of 160.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.keys.size(); ++i) {
            if (!list.components[i]) continue;
            list.keys[kept] = list.keys[i];
            list.components[kept++] = list.components[i];
        }
        list.keys.resize(kept);
        list.components.resize(kept);
        list.vacant = 0;
    }
}

// Expects two sorted runs, one before firstNew and one from it on. Keys 2, 5, 9 and 4, 7 with
// firstNew 3 come out as 2, 4, 5, 7, 9.
void World::Merge(HookList& list, std::size_t firstNew) {
    // Into the spare list and swapped with it: both keep their room, so merging allocates once warm.
    HookList& out = spareHooks_;
    out.keys.clear();
    out.components.clear();
    std::size_t a = 0, b = firstNew;
    while (a < firstNew || b < list.keys.size()) {
        std::size_t take = (b == list.keys.size() || (a < firstNew && list.keys[a] < list.keys[b])) ? a++ : b++;
        out.keys.push_back(list.keys[take]);
        out.components.push_back(list.components[take]);
    }
    list.keys.swap(out.keys);
    list.components.swap(out.components);
}

// No guessing at the hook's target: a listed component overrides it, so the guess (the base
// hook) would only add a compare and two jumps to every call.
template <class F>
[[gnu::optimize("no-devirtualize-speculatively")]] void World::ForEachHooked(HookListId which, F&& f) {
    // Has to come before the count goes up, as SettleHooks does nothing while a walk is counted.
    SettleHooks();
    ++hookWalks_;
    auto bit = static_cast<std::uint8_t>(1u << which);
    HookList& list = hooks_[which];
    // The list neither grows nor moves during the walk: new components join after it.
    Component** components = list.components.data();
    for (std::size_t i = 0, n = list.components.size(); i < n; ++i) {
        // Enabled hooks mean an object active in the hierarchy (they go off with it), and doomed
        // mirrors the object's destroying: the walk reads the component alone.
        Component* c = components[i];
        if (!c) [[unlikely]]
            continue;
        // One test for the usual case: a component that ticks.
        if (c->hookState_ & (Component::kNotTicking | bit)) [[unlikely]] {
            // Its base hook ran on the last walk, or it is switched off: a walk visits only the
            // components that tick, and one switched on again rejoins in its place.
            if (c->hookState_ & (bit | Component::kHooksOff)) {
                // The entry becomes a hole and its bit is cleared, which lets RefreshHooks see
                // that the component must join again.
                components[i] = nullptr;
                c->listedHooks_ &= static_cast<std::uint8_t>(~bit);
                ++list.vacant;
            }
            // A component held back for any other reason keeps its entry and is tested again on
            // the next walk.
            continue;
        }
        f(*c);
    }
    --hookWalks_;
}

void World::Step(float unscaledDeltaTime) {
    if (unscaledDeltaTime < 0.f) unscaledDeltaTime = 0.f;
    // After a stall of 2 seconds the game advances by a third of a second, while realtime below
    // takes the full 2.
    float dt = std::min(unscaledDeltaTime, Clock::kMaximumDeltaTime);
    clock_.frameCount += 1;
    clock_.unscaledDeltaTime = dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.unscaledTime += dt;
    clock_.realtime += unscaledDeltaTime;
    clock_.time += clock_.deltaTime;

    // A service's work (an asset callback, say) may create another service: walk a copy, kept in
    // a member so that a frame allocates nothing once the list has settled.
    auto services = [this](void (Service::*phase)()) {
        phaseServices_.assign(orderedServices_.begin(), orderedServices_.end());
        for (std::size_t i = 0; i < phaseServices_.size(); ++i) (phaseServices_[i]->*phase)();
    };
    // Set before the scenes advance, so a Load called from a scene builder is queued instead of
    // replacing the scene under construction.
    inFrame_ = true;
    scenes_.Advance();
    services(&Service::BeginFrame);
    RunPendingStarts();

    // What is left over carries into the next frame: from an empty accumulator, 0.05 s runs two
    // steps and leaves about 0.01.
    clock_.fixedAccumulator += clock_.deltaTime;
    // A small tolerance keeps 0.02 + 0.02 + ... from missing a step to rounding.
    while (clock_.fixedAccumulator + 1e-7 >= Clock::kFixedDeltaTime) {
        clock_.fixedAccumulator -= Clock::kFixedDeltaTime;
        clock_.fixedTime += Clock::kFixedDeltaTime;
        clock_.inFixedStep = true;
        ForEachHooked(kFixedTickList, [](Component& c) { c.FixedTick(); });
        services(&Service::FixedStep);
        clock_.inFixedStep = false;
        // Outside the fixed-step flag, so an OnStart reads the frame's deltaTime. Components made
        // in one step can take part in the next.
        RunPendingStarts();
    }
    // The tolerance can let a step run slightly early and leave a tiny negative rest.
    if (clock_.fixedAccumulator < 0.0) clock_.fixedAccumulator = 0.0;

    RunPendingStarts();
    // Starts do not run again after this point, so a component first enabled during the ticks
    // waits for the next frame.
    ForEachHooked(kTickList, [](Component& c) { c.Tick(); });
    services(&Service::Update);
    ForEachHooked(kLateTickList, [](Component& c) { c.LateTick(); });
    services(&Service::LateUpdate);
    services(&Service::Render);
    // After rendering, so that nothing is freed under a tick or a service phase; EndFrame then
    // sees the world without the destroyed objects.
    FlushDestroyed();
    services(&Service::EndFrame);
    inFrame_ = false;
}

// Drops the started fraction of a fixed step and makes beatFrames() count from 0 again. Time and
// frameCount run on.
void World::RestartBeats() {
    clock_.fixedAccumulator = 0.0;
    clock_.beatStartFrame = clock_.frameCount;
    for (std::size_t i = 0; i < orderedServices_.size(); ++i) orderedServices_[i]->OnBeatsRestarted();
}

void World::StepFrames(int frames, float unscaledDeltaTime) {
    for (int i = 0; i < frames; ++i) Step(unscaledDeltaTime);
}

void World::NotifyApplicationPause(bool paused) {
    ForEachLiveComponent([paused](Component& c) { c.OnApplicationPause(paused); });
}

void World::NotifyApplicationFocus(bool focused) {
    ForEachLiveComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void World::NotifyApplicationQuit() {
    ForEachLiveComponent([](Component& c) { c.OnApplicationQuit(); });
}

namespace {
// Looked up by a string_view without making a string of it.
struct TypeNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};
using TypeTableMap = std::unordered_map<std::string, ComponentTypes::Test, TypeNameHash, std::equal_to<>>;
// Created on the first call, so names can be added during static initialisation, whatever order
// the source files are initialised in.
TypeTableMap& TypeTable() {
    static TypeTableMap table;
    return table;
}
}  // namespace

// A name added again replaces the earlier test.
void ComponentTypes::Add(std::string name, Test test) { TypeTable()[std::move(name)] = test; }

ComponentTypes::Test ComponentTypes::Find(std::string_view name) {
    const TypeTableMap& table = TypeTable();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

}  // namespace Duskreach::Engine
