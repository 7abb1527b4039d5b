#pragma once
// The scene's object pools: one pool per template address, each with its own size limit.
// Pooled objects are created switched off under their pool's anchor and stay in their queue for
// life; a take hands out the oldest free one, grows the pool below its limit, and at the limit
// with all in use refuses with a logged error. Callers configure the object and switch it on; switching it
// off frees it again. Disposable pools are emptied on the floors the interval selects.
#include "foundation/shared/biome.h"
#include "engine/assets/assets.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "foundation/shared/singleton.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Duskreach::Foundation {

class PoolManager : public Singleton<PoolManager> {
public:
    // A designer row of the scene's pool list.
    struct Pool {
        std::string poolAddress;     // the template's address, also the pool key
        int poolSize = 0;            // grows by one object only while it holds fewer than this
        std::string componentType;   // the registered component type name a take returns
        bool preloadPrefab = false;  // start loading the template at scene start
        bool disposable = false;     // emptied on floor changes
        bool instantiateOnStart = false;  // with preloadPrefab: fill as soon as the template loads
        int initialSize = 0;
    };

    std::vector<Pool> poolArray;
    int disposeFloorInterval = 2;

    // A free or new object of the key, placed and still switched off; none when the scene has no
    // pool of that key, its template cannot be had, or the pool is full and every object in use.
    Engine::Component* GetFromPool(std::string_view prefabKey, Engine::Vec3 position, float rotationZ = 0.f);
    template <class T>
    T* GetFromPool(std::string_view prefabKey, Engine::Vec3 position, float rotationZ = 0.f) {
        return dynamic_cast<T*>(GetFromPool(prefabKey, position, rotationZ));
    }

    bool IsPooledObjectPreloaded(std::string_view prefabKey) const;
    // Starts loading a key's template once; it makes no pool.
    void PreloadPoolableObject(const std::string& prefabKey);
    // Empties the disposable pools when the new floor index is a multiple of the interval.
    void DisposePooledObjects(int floor, Dungeon::Biome biome);

    // How many objects a pool holds (0 for an unknown key).
    int PoolCount(std::string_view prefabKey) const;
    // Grows the key's pool, within its limit, until it has at least `count` objects free, so that
    // the takes of a fight about to start find their objects made.
    void Prepare(std::string_view prefabKey, int count);

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // The pooled objects, oldest first, kept as a ring so that moving the front to the back
    // costs nothing.
    class Queue {
    public:
        using Entry = Engine::Handle<Engine::Component>;
        bool empty() const { return ring_.empty(); }
        std::size_t size() const { return ring_.size(); }
        const Entry& front() const { return ring_[head_]; }
        const Entry& back() const { return ring_[(head_ + ring_.size() - 1) % ring_.size()]; }
        void RotateFrontToBack() { head_ = (head_ + 1) % ring_.size(); }
        void PushBack(Entry e);
        void PopFront();
        void Clear() {
            ring_.clear();
            head_ = 0;
        }
        const std::vector<Entry>& entries() const { return ring_; }

    private:
        std::vector<Entry> ring_;
        std::size_t head_ = 0;
    };

    struct PoolState {
        Queue queue;
        int size = 1;
        std::string componentType;
        bool disposable = false;
        Engine::Object* anchor = nullptr;
    };

    Engine::Component* GetComponentFromPool(const std::string& key, PoolState& pool);
    void ExpandPool(const std::string& key, PoolState& pool, int quantity);
    static bool CanAllocateInPool(const PoolState& pool) { return static_cast<int>(pool.queue.size()) < pool.size; }
    Engine::Component* CreatePooledObject(const std::string& key, PoolState& pool);
    void ResetObject(const std::string& key, Engine::Component& component, Engine::Vec3 position, float rotationZ);
    void PreloadOnStart(const Pool& row);

    Engine::Object* objectPoolTransform = nullptr;
    std::map<std::string, PoolState, std::less<>> pools_;
    std::map<std::string, Engine::AssetHandle, std::less<>> prefabHandles_;
    // The local scale of each template's root, given back to an object on every take.
    std::map<std::string, Engine::Vec3, std::less<>> templateScales_;
};

// Whether the scene's pool manager has the key's template loaded; false without a manager.
bool IsPooledObjectPreloaded(std::string_view poolAddress);

}  // namespace Duskreach::Foundation
