#include "passives/alive_enemies.h"

#include <memory>

namespace Duskreach::Passives {

namespace {

struct Buffers {
    std::vector<std::unique_ptr<std::vector<Combat::EnemyEntity*>>> free;
    int depth = 0;
    int deepest = 0;
};

Buffers& Shared() {
    static Buffers buffers;
    return buffers;
}

}  // namespace

AliveEnemies::AliveEnemies() {
    Buffers& b = Shared();
    if (b.free.empty()) {
        auto fresh = std::make_unique<std::vector<Combat::EnemyEntity*>>();
        fresh->reserve(128);
        list_ = fresh.release();
    } else {
        list_ = b.free.back().release();
        b.free.pop_back();
    }
    list_->clear();
    if (aliveEnemiesSource) aliveEnemiesSource(*list_);
    if (++b.depth > b.deepest) b.deepest = b.depth;
}

AliveEnemies::~AliveEnemies() {
    Buffers& b = Shared();
    --b.depth;
    // The free list keeps its own capacity, so giving a buffer back does not allocate after the
    // first few leases.
    if (b.free.capacity() == b.free.size()) b.free.reserve(b.free.size() + 8);
    b.free.emplace_back(list_);
}

int AliveEnemies::Depth() { return Shared().depth; }
int AliveEnemies::DeepestDepth() { return Shared().deepest; }
void AliveEnemies::ResetDeepestDepth() { Shared().deepest = Shared().depth; }

}  // namespace Duskreach::Passives
