#pragma once
// The living enemies of a world, spawned and not dead, in spawn order. The world keeps one list,
// brought up to date on the first read after a spawn, a death or a body leaving, so the brains'
// frequent range checks read it without allocating.
//
// A read hands out a View that holds the list while it lives; the list must not be rebuilt under
// a reader, so reading a changed list while another View is alive (holding it across a spawn or
// a death) is a programmer error and asserts.
#include "engine/core/handle.h"
#include "engine/core/service.h"

#include <cstddef>
#include <vector>

namespace Duskreach::Engine {
class World;
}

namespace Duskreach::Enemies {

class Enemy;

class LivingEnemies : public Engine::Service {
public:
    class View {
    public:
        using value_type = Enemy*;
        using const_iterator = std::vector<Enemy*>::const_iterator;
        using iterator = const_iterator;

        explicit View(const LivingEnemies& owner);
        View(const View& other);
        View& operator=(const View&) = delete;
        ~View();

        const_iterator begin() const { return list().begin(); }
        const_iterator end() const { return list().end(); }
        std::size_t size() const { return list().size(); }
        bool empty() const { return list().empty(); }
        Enemy* front() const { return list().front(); }
        Enemy* operator[](std::size_t i) const { return list()[i]; }
        // A copy to keep past the next spawn or death.
        operator const std::vector<Enemy*>&() const { return list(); }
        friend bool operator==(const View& view, const std::vector<Enemy*>& other) { return view.list() == other; }

    private:
        const std::vector<Enemy*>& list() const { return owner_->alive_; }
        const LivingEnemies* owner_;
    };

    explicit LivingEnemies(Engine::World&) {}
    static LivingEnemies& Of(Engine::World& world);

    // This life's spawn: the body lists last, where a new one would.
    void Listed(Enemy& enemy);
    // Marks the list for a refresh on its next read.
    void Changed() { dirty_ = true; }
    View Alive();

private:
    std::vector<Engine::Handle<Enemy>> spawned_;
    std::vector<Enemy*> alive_;
    bool dirty_ = true;
    mutable int readers_ = 0;
};

}  // namespace Duskreach::Enemies
