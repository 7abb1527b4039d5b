#pragma once
// A group of alternative props of which one, drawn at random, stays; the others are destroyed.
#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace Duskreach::Dungeon {

class RandomPropSpawner : public Engine::Component {
public:
    // Its children when left empty.
    std::vector<Engine::ObjectHandle> propsToSpawn;

    Engine::Object* kept() const { return kept_.get(); }

protected:
    // At the first frame: the group's alternatives are its children, made after it.
    void OnStart() override;

private:
    Engine::ObjectHandle kept_;
};

}  // namespace Duskreach::Dungeon
