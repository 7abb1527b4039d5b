#pragma once
// The lines a user draws between two points (lasers, lightning): a few owned line pieces, each
// shown at once and faded out over its life, reused once faded.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

#include <vector>

namespace Duskreach::Engine {
class World;
}

namespace Duskreach::Combat {
class Element;
}

namespace Duskreach::Passives {

// A laser's colour: the element's, white without one.
Engine::Color ElementColour(const Combat::Element* element);

class LaserShots {
public:
    void Show(Engine::World& world, Engine::Vec3 from, Engine::Vec3 to, Engine::Color color, float width = 0.14f, float life = 0.25f);
    void Tick(float dt);
    void Drop();
    int shown() const;

private:
    struct Line {
        Engine::ObjectHandle piece;
        float age = 0.f;
        float life = 0.f;
        bool active = false;
    };
    std::vector<Line> lines_;
};

}  // namespace Duskreach::Passives
