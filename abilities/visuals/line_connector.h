#pragma once
// Draws a line from a start point to one point or along a chain of points, growing it or
// showing it at once, reports each point as the line reaches it (the caller deals its damage
// there), keeps it, fades it and hides its pooled object.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/flow/routine.h"
#include "engine/render/gradient.h"

#include <functional>
#include <memory>
#include <vector>

namespace Duskreach::Engine {
class LineRenderer;
class Material;
}

namespace Duskreach::Abilities::Visuals {

struct LineConnectorSO;

class LineConnector : public Engine::Component {
public:
    // Found on the object on creation when not set.
    Engine::Handle<Engine::LineRenderer> lineRenderer;

    void ConnectLine(std::shared_ptr<const LineConnectorSO> connector, Engine::Vec3 start, Engine::Vec3 end,
                     std::function<void()> onConnected = {});
    void ConnectLines(std::shared_ptr<const LineConnectorSO> connector, Engine::Vec3 start, std::vector<Engine::Vec3> positions,
                      std::function<void(int)> onConnected = {});
    void ConfigureGradient(Engine::Gradient gradient);

protected:
    void OnCreate() override;

private:
    using Self = Engine::Handle<LineConnector>;
    using So = std::shared_ptr<const LineConnectorSO>;
    void SetUp(const LineConnectorSO& connector, Engine::Vec3 start);
    void StartFade(const So& connector);

    static Engine::Routine GrowLine(Self self, So so, Engine::Vec3 start, Engine::Vec3 end, std::function<void()> onConnected);
    static Engine::Routine InstantLine(Self self, So so, Engine::Vec3 start, Engine::Vec3 end, std::function<void()> onConnected);
    static Engine::Routine GrowChainLine(Self self, So so, Engine::Vec3 start, std::vector<Engine::Vec3> points,
                                         std::function<void(int)> onConnected);
    static Engine::Routine InstantChainLine(Self self, So so, Engine::Vec3 start, std::vector<Engine::Vec3> points,
                                            std::function<void(int)> onConnected);
    static Engine::Routine GrowChain(Self self, So so, Engine::Vec3 start, std::vector<Engine::Vec3> points,
                                     std::function<void(int)> onConnected);
    static Engine::Routine ReportAfter(Self self, So so, Engine::Vec3 start, std::vector<Engine::Vec3> points, bool effectAtStart,
                                       std::function<void(int)> onConnected);
    static Engine::Routine WidthGrowth(Self self, float time, float width);
    static Engine::Routine WidthFade(Self self, float time);
    static Engine::Routine AlphaFade(Self self, float time);
    static Engine::Routine KeepThenFade(Self self, So so);
    static void PlayEffect(const LineConnectorSO& so, Engine::Vec3 at);

    // The renderer's own material as the object was made: a line kind without a material starts
    // each use from it, not from the faded material of the last use.
    std::shared_ptr<const Engine::Material> ownMaterial_;
};

}  // namespace Duskreach::Abilities::Visuals
