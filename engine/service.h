#pragma once
// An engine service that a World drives each frame (physics, routines, tweens, input, rendering).
// Services run after the components in each phase, in ascending order().
namespace Duskreach::Engine {

class World;

class Service {
public:
    virtual ~Service() = default;
    virtual int order() const { return 0; }

    virtual void BeginFrame() {}
    virtual void FixedStep() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}

protected:
    Service() = default;
};

}  // namespace Duskreach::Engine
