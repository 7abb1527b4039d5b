#pragma once
// The room's living enemies as the passives read them. The enemies sit above the passives, so the
// scene set-up names the source; tests name their own. Nearly every passive asks on every
// trigger, and handlers re-enter while a caller still walks its list, so each caller takes a
// lease of a reused buffer: no allocation once the buffers have grown.
#include <cstddef>
#include <vector>

namespace Duskreach::Combat {
class EnemyEntity;
}

namespace Duskreach::Passives {

// Appends the living enemies, in spawn order, to the buffer.
using AliveEnemiesSource = void (*)(std::vector<Combat::EnemyEntity*>& into);
inline AliveEnemiesSource aliveEnemiesSource = nullptr;

// A snapshot of the living enemies, taken at construction; kills during the walk do not disturb
// it. Buffers go back to a shared free list at destruction.
class AliveEnemies {
public:
    AliveEnemies();
    ~AliveEnemies();
    AliveEnemies(const AliveEnemies&) = delete;
    AliveEnemies& operator=(const AliveEnemies&) = delete;

    auto begin() const { return list_->begin(); }
    auto end() const { return list_->end(); }
    std::size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    Combat::EnemyEntity* operator[](std::size_t i) const { return (*list_)[i]; }

    // Leases now out, the deepest nesting seen: what the benchmark reports as recursion depth.
    static int Depth();
    static int DeepestDepth();
    static void ResetDeepestDepth();

private:
    std::vector<Combat::EnemyEntity*>* list_;
};

}  // namespace Duskreach::Passives
