#pragma once
// Draws the frame in Render(): for each camera (by depth) the world renderers in sorting order
// (layer, order, then the order they were enabled in), then the post-processing overlay, then
// the screen overlays (interface canvases) by their order, then presents. Headless until a
// device is set.
#include "engine/render/graphics_device.h"
#include "engine/render/bitmap.h"
#include "engine/core/service.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Duskreach::Engine {

class World;
class Camera;
class RendererComponent;
class PostProcessVolume;
class Painter;
class SortingGroup;
class Object;

class RenderService : public Service {
public:
    explicit RenderService(World& world);  // GetService makes services from their world
    ~RenderService() override;

    // Runs after every other service.
    int order() const override { return 1000; }

    void SetDevice(std::unique_ptr<GraphicsDevice> device);
    GraphicsDevice& device() { return *device_; }
    IntSize screenSize() const { return device_->outputSize(); }

    Camera* mainCamera() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // The background when no camera draws.
    void SetClearColor(Color c) { clearColor_ = c; }
    // Turns drawing off (Render does nothing); on by default.
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // The next drawn frame is written to a PNG file.
    void RequestScreenshot(std::string path, std::function<void(bool written)> done = {});
    // The next drawn frame is handed over as an image (empty when the device has no pixels).
    void RequestCapture(std::function<void(const Bitmap&)> done);

    void Render() override;

    const FrameStats& lastFrameStats() const { return lastStats_; }
    // What the last frame drew, first to last (world, then overlays).
    const std::vector<const RendererComponent*>& lastDrawOrder() const { return lastOrder_; }

    // Called by the components themselves.
    void Register(RendererComponent& renderer);
    void Unregister(RendererComponent& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(PostProcessVolume& volume);
    void Unregister(PostProcessVolume& volume);
    void Register(SortingGroup& group);
    void Unregister(SortingGroup& group);

private:
    struct Item;
    void DrawWorld(Painter& painter, const Camera& camera);
    void DrawPostProcess(Painter& painter);
    void DrawOverlays(Painter& painter);
    void FinishCaptures();
    void MarkGrouped(const Object& object);

    std::unique_ptr<GraphicsDevice> device_;
    std::unique_ptr<Painter> painter_;  // kept across frames with its vertex room
    std::vector<RendererComponent*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<PostProcessVolume*> volumes_;
    std::vector<SortingGroup*> groups_;  // the enabled ones
    std::uint64_t frame_ = 0;
    std::vector<Item> items_;
    std::vector<const Item*> overlays_;
    std::vector<const RendererComponent*> lastOrder_;
    std::uint64_t nextSequence_ = 1;
    Color clearColor_{0.f, 0.f, 0.f, 1.f};
    bool enabled_ = true;
    FrameStats lastStats_;
    struct Capture {
        std::string path;
        std::function<void(bool)> written;
        std::function<void(const Bitmap&)> image;
    };
    std::vector<Capture> captures_;
};

}  // namespace Duskreach::Engine
