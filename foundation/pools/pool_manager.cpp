/*
 * Hands out reusable objects by template address and creates more when a pool has none to spare.
 * OnStart turns the scene's rows into pools and may start loading their templates; GetFromPool
 * then picks or creates an object and resets it. The active flag is what marks an object as in
 * use, so a caller must switch its object on before later takes can tell it from a free one. Start
 * fills, Prepare and takes all grow a pool through ExpandPool and CreatePooledObject, which wait
 * for the template if it is not loaded yet.
 */
#include "foundation/pools/pool_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "foundation/shared/game_static_events.h"
#include "foundation/pools/prefabs.h"

#include <algorithm>

namespace Duskreach::Foundation {

// With ring A, B, C and head_ 1 the order is B, C, A. Inserting D at slot 1 gives A, D, B, C, and
// head_ moves to 2 to stay on B, so the order becomes B, C, A, D.
void PoolManager::Queue::PushBack(Entry e) {
    if (ring_.empty()) {
        ring_.push_back(std::move(e));
        head_ = 0;
        return;
    }
    // The back of the ring sits just before its front.
    ring_.insert(ring_.begin() + static_cast<std::ptrdiff_t>(head_), std::move(e));
    ++head_;
}

// Needs a non-empty ring. Erasing moves the next entry into the front's slot; if the front held
// the last slot, as with head_ 2 in a ring of three, the order goes on at slot 0.
void PoolManager::Queue::PopFront() {
    ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(head_));
    if (head_ >= ring_.size()) head_ = 0;
}

void PoolManager::OnEnable() {
    Keep(GameStaticEvents::OnPreloadPoolableObject.Subscribe(this, &PoolManager::PreloadPoolableObject));
    Keep(GameStaticEvents::OnAdvanceFloor.Subscribe(this, &PoolManager::DisposePooledObjects));
}

// Valid template handles are released before the map is cleared, since afterwards nothing here
// could reach them.
void PoolManager::OnDestroy() {
    Singleton<PoolManager>::OnDestroy();
    for (auto& [key, handle] : prefabHandles_)
        if (handle.valid()) handle.Release();
    prefabHandles_.clear();
}

void PoolManager::OnStart() {
    objectPoolTransform = &object();
    for (const Pool& row : poolArray) {
        // The first row of an address wins; a later row with the same address is logged and its
        // limit and other fields are ignored.
        if (pools_.find(row.poolAddress) != pools_.end()) {
            Engine::Log::Info("Pool already exists for {}", row.poolAddress);
            continue;
        }
        // The entry has to exist before PreloadOnStart is called, because the load callback looks
        // the pool up by key to fill it.
        PoolState& pool = pools_[row.poolAddress];
        // A limit below one would leave nothing to take.
        pool.size = std::max(row.poolSize, 1);
        pool.componentType = row.componentType;
        pool.disposable = row.disposable;
        if (row.preloadPrefab) PreloadOnStart(row);
    }
}

// The callback may run after this method has returned, so it gets copies of the row's fields. It
// also tests its handle to the manager, so a load that ends after the manager is gone fills
// nothing.
void PoolManager::PreloadOnStart(const Pool& row) {
    const std::string key = row.poolAddress;
    const bool fill = row.instantiateOnStart;
    const int initialSize = row.initialSize;
    Engine::Handle<PoolManager> self(this);
    prefabHandles_[key] = Engine::Assets::LoadAsync(key, [self, key, fill, initialSize](const Engine::AssetHandle& handle) {
        if (!handle.succeeded()) {
            Engine::Log::Error("Failed to load prefab: {}", key);
            return;
        }
        if (!fill || !self) return;
        auto it = self->pools_.find(key);
        if (it != self->pools_.end()) self->ExpandPool(key, it->second, initialSize);
    });
}

void PoolManager::PreloadPoolableObject(const std::string& prefabKey) {
    if (prefabKey.empty()) {
        Engine::Log::Error("Prefab key is null or empty");
        return;
    }
    // Any entry stops a new request, whether its load is running, done or failed.
    if (prefabHandles_.find(prefabKey) != prefabHandles_.end()) return;
    const std::string key = prefabKey;
    prefabHandles_[key] = Engine::Assets::LoadAsync(key, [key](const Engine::AssetHandle& handle) {
        if (!handle.succeeded()) Engine::Log::Error("Failed to load prefab: {}", key);
    });
}

bool PoolManager::IsPooledObjectPreloaded(std::string_view prefabKey) const {
    auto it = prefabHandles_.find(prefabKey);
    return it != prefabHandles_.end() && it->second.valid() && it->second.succeeded();
}

int PoolManager::PoolCount(std::string_view prefabKey) const {
    auto it = pools_.find(prefabKey);
    return it == pools_.end() ? 0 : static_cast<int>(it->second.queue.size());
}

// Grows by one object at a time, because ExpandPool tests the limit just once per call. With count
// 4, one object free and 3 of 5 present, two are added and the pool stops at its limit with 3
// free.
void PoolManager::Prepare(std::string_view prefabKey, int count) {
    auto it = pools_.find(prefabKey);
    if (it == pools_.end()) return;
    PoolState& pool = it->second;
    int free = 0;
    for (const auto& entry : pool.queue.entries())
        if (entry && !entry->object().destroying() && !entry->object().activeSelf()) ++free;
    for (; free < count && CanAllocateInPool(pool); ++free) {
        const std::size_t before = pool.queue.size();
        ExpandPool(it->first, pool, 1);
        if (pool.queue.size() == before) return;  // no template to copy; logged
    }
}

Engine::Component* PoolManager::GetFromPool(std::string_view prefabKey, Engine::Vec3 position, float rotationZ) {
    auto it = pools_.find(prefabKey);
    if (it == pools_.end()) return nullptr;
    Engine::Component* component = GetComponentFromPool(it->first, it->second);
    if (component) ResetObject(it->first, *component, position, rotationZ);
    return component;
}

// Tries the front if it is free, then a new object while the pool is below its limit, then a free
// object further back. Whatever is handed out ends at the back of the queue, so it is the last to
// come up again.
Engine::Component* PoolManager::GetComponentFromPool(const std::string& key, PoolState& pool) {
    // An object destroyed by its user (an effect that destroys itself) leaves the queue when it
    // reaches the front.
    while (!pool.queue.empty() && (!pool.queue.front() || pool.queue.front()->object().destroying()))
        pool.queue.PopFront();
    if (pool.queue.empty()) {
        ExpandPool(key, pool, 1);
        if (pool.queue.empty()) return nullptr;  // no template to copy
    }
    const Engine::Handle<Engine::Component> front = pool.queue.front();
    Engine::Object& frontObject = front->object();
    if (!frontObject.activeSelf()) {
        pool.queue.RotateFrontToBack();
        return front.get();
    }
    // A busy front is enough to grow the pool; the entries behind it are not looked at below the
    // limit. A new object is already at the back, so no rotation follows.
    if (CanAllocateInPool(pool)) {
        const std::size_t before = pool.queue.size();
        ExpandPool(key, pool, 1);
        if (pool.queue.size() > before) return pool.queue.back().get();
    }
    // Full: an object freed behind the busy front still serves. One in use is never taken from
    // its user (a living enemy would vanish undefeated), so with none free the take is refused.
    for (std::size_t i = 1; i < pool.queue.size(); ++i) {
        // Looks at each entry behind the front once. In a pool of three that is two rotations, and
        // the one after the loop completes the circle.
        pool.queue.RotateFrontToBack();
        const Engine::Handle<Engine::Component>& next = pool.queue.front();
        if (next && !next->object().destroying() && !next->object().activeSelf()) {
            const Engine::Handle<Engine::Component> freeOne = next;
            pool.queue.RotateFrontToBack();
            return freeOne.get();
        }
    }
    pool.queue.RotateFrontToBack();  // back to the order it had
    Engine::Log::Error("Pool {} is full: all {} objects are in use", key, pool.queue.size());
    return nullptr;
}

// With limit 5 and an empty pool, a quantity of 8 creates all 8, and later calls add nothing while
// the pool holds 5 or more. The first failed creation ends the fill, as the rest would need the
// same template.
void PoolManager::ExpandPool(const std::string& key, PoolState& pool, int quantity) {
    if (!pool.anchor) {
        Engine::Object* parent = objectPoolTransform ? objectPoolTransform : &object();
        pool.anchor = &object().world().CreateObject(key + "Anchor", parent);
    }
    // The limit is tested once, so a start fill may go past it.
    if (!CanAllocateInPool(pool)) return;
    for (int i = 0; i < quantity; ++i)
        if (!CreatePooledObject(key, pool)) break;
}

// Only a complete object enters the queue: a failed load, a missing template or a missing
// component returns null and leaves the queue unchanged, which is how callers notice the failure.
Engine::Component* PoolManager::CreatePooledObject(const std::string& key, PoolState& pool) {
    auto it = prefabHandles_.find(key);
    if (it != prefabHandles_.end() && it->second.valid()) {
        if (!it->second.isDone()) {
            Engine::Log::Warning("Prefab loading not yet completed; force completion: {}", key);
            it->second.WaitForCompletion();
        }
    } else {
        Engine::Log::Error("Prefab not loaded in memory, loading it synchronously: {}", key);
        Engine::AssetHandle handle = Engine::Assets::LoadAsync(key);
        prefabHandles_[key] = handle;
        handle.WaitForCompletion();
        it = prefabHandles_.find(key);
    }
    const Engine::AssetHandle& handle = it->second;
    if (!handle.succeeded()) return nullptr;  // logged by the load
    std::optional<Engine::ObjectTemplate> recipe = Prefabs::TemplateOf(handle.shared());
    if (!recipe) return nullptr;

    Engine::Object& copy = object().world().Instantiate(*recipe, pool.anchor, false);
    Engine::Component* component = copy.GetComponentByTypeName(pool.componentType);
    if (!component) {
        Engine::Log::Error("Pooled object {} has no component {}", key, pool.componentType);
        // The copy is not in the queue yet, so it is destroyed here instead of staying unused
        // under the anchor.
        object().world().Destroy(copy);
        return nullptr;
    }
    // Records the scale of the first copy before any user can change it; try_emplace leaves an
    // existing value alone.
    templateScales_.try_emplace(key, copy.localScale());
    pool.queue.PushBack(component);
    return component;
}

// Runs while the object is still switched off, so position, rotation and scale are in place when
// OnEnable code such as PoolObjectComponent's mirroring reads them.
void PoolManager::ResetObject(const std::string& key, Engine::Component& component, Engine::Vec3 position,
                              float rotationZ) {
    Engine::Object& o = component.object();
    // Handed out as a new copy would be: visited, met and at rest as one made now, whatever its
    // earlier lives were, so what a floor does does not hang on what the floors before it did.
    object().world().Renew(o);
    o.SetPosition(position);
    o.SetRotationZ(rotationZ);
    if (auto it = templateScales_.find(key); it != templateScales_.end()) o.SetLocalScale(it->second);
}

void PoolManager::DisposePooledObjects(int floor, Dungeon::Biome /*biome*/) {
    // An interval below one would divide by zero; every floor disposes then.
    const int interval = std::max(disposeFloorInterval, 1);
    // With an interval of 2, floors 0, 2 and 4 go on and floors 1 and 3 return.
    if (floor % interval != 0) return;
    for (auto& [key, pool] : pools_) {
        if (!pool.disposable) continue;
        // Objects in use are destroyed too. The pool's limit, its anchor and the loaded template
        // stay, so a later take can fill it again.
        for (const auto& handle : pool.queue.entries())
            if (handle) object().world().Destroy(handle->object());
        pool.queue.Clear();
    }
}

bool IsPooledObjectPreloaded(std::string_view poolAddress) {
    const PoolManager* pools = PoolManager::Instance();
    return pools && pools->IsPooledObjectPreloaded(poolAddress);
}

}  // namespace Duskreach::Foundation
