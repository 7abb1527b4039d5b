/*
 * Draws a frame from lists of raw pointers, which components join and leave through Register and
 * Unregister. Render marks the renderers below enabled sorting groups, builds one sorted item list
 * and draws its world part through each camera. Post-processing goes over the picture right after
 * the main camera, and the overlays come from the same item list. Pending captures are answered
 * last, before the frame is presented. The item lists are refilled each frame but keep their
 * memory.
 */
#include "engine/render/render_service.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/detail/component_as.h"
#include "engine/render/headless_graphics.h"
#include "engine/render/painter.h"
#include "engine/render/post_process_volume.h"
#include "engine/render/renderer_component.h"
#include "engine/render/sorting_group.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>

namespace Duskreach::Engine {

// One renderer with its sort key. In a group, layer and order are the group's and the renderer's
// own move to the inner fields, so the members sort against everything else as one block. Outside
// a group, the group and inner fields are 0.
struct RenderService::Item {
    RendererComponent* renderer;
    int layer;
    int order;
    std::uint64_t group;
    int innerLayer;
    int innerOrder;
    std::uint64_t sequence;
};

// The painter is built from the device, so device_ has to stay declared before painter_.
RenderService::RenderService(World&)
    : device_(std::make_unique<HeadlessGraphics>()), painter_(std::make_unique<Painter>(*device_)) {}

RenderService::~RenderService() {
    // Renderers may outlive the service and must not still count as registered.
    for (RendererComponent* r : renderers_) r->registered_ = false;
}

void RenderService::SetDevice(std::unique_ptr<GraphicsDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<HeadlessGraphics>();
    // A painter keeps a pointer to its device and remembers whether it draws pixels, so a new
    // device needs a new painter.
    painter_ = std::make_unique<Painter>(*device_);
}

void RenderService::Register(RendererComponent& r) {
    if (r.registered_) return;
    r.registered_ = true;
    // Each registration takes a new number, so a renderer that leaves and returns draws after
    // others with an equal key.
    r.sequence_ = nextSequence_++;
    renderers_.push_back(&r);
}

void RenderService::Unregister(RendererComponent& r) {
    if (!r.registered_) return;
    r.registered_ = false;
    auto it = std::find(renderers_.begin(), renderers_.end(), &r);
    if (it != renderers_.end()) renderers_.erase(it);
}

void RenderService::Register(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
    // Registering a listed camera again adds no second entry but still sorts, which picks up a
    // changed depth. Equal depths keep their order.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
}

void RenderService::Unregister(Camera& c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &c), cameras_.end());
}

void RenderService::Register(PostProcessVolume& v) {
    if (std::find(volumes_.begin(), volumes_.end(), &v) == volumes_.end()) volumes_.push_back(&v);
}

void RenderService::Unregister(PostProcessVolume& v) {
    volumes_.erase(std::remove(volumes_.begin(), volumes_.end(), &v), volumes_.end());
}

void RenderService::Register(SortingGroup& g) {
    if (std::find(groups_.begin(), groups_.end(), &g) == groups_.end()) groups_.push_back(&g);
}

void RenderService::Unregister(SortingGroup& g) { groups_.erase(std::remove(groups_.begin(), groups_.end(), &g), groups_.end()); }

void RenderService::MarkGrouped(const Object& o) {
    for (const auto& c : o.components())
        if (RendererComponent* r = Detail::ComponentAs<RendererComponent>(c.get())) r->groupedFrame_ = frame_;
    for (const Object* child : o.children()) MarkGrouped(*child);
}

// Takes the first tagged camera in depth order, else the one with the lowest depth, or null when
// there are none.
Camera* RenderService::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->object().CompareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

void RenderService::RequestScreenshot(std::string path, std::function<void(bool)> done) {
    captures_.push_back({std::move(path), std::move(done), {}});
}

void RenderService::RequestCapture(std::function<void(const Bitmap&)> done) {
    captures_.push_back({{}, {}, std::move(done)});
}

void RenderService::Render() {
    // Capture requests made while drawing is off stay queued until a frame is drawn.
    if (!enabled_) return;
    GraphicsDevice& dev = *device_;
    Painter& painter = *painter_;

    // Only renderers under an enabled group can sort with one: the others skip the search up
    // their parents.
    ++frame_;
    for (const SortingGroup* g : groups_)
        if (g->isActiveAndEnabled()) MarkGrouped(g->object());
    items_.clear();
    for (RendererComponent* r : renderers_) {
        if (!r->isActiveAndEnabled()) continue;
        Item item{r, r->sortingLayer_, r->sortingOrder_, 0, 0, 0, r->sequence_};
        if (r->groupedFrame_ == frame_ && r->pass() == RenderPass::World) {
            // When the group found is disabled, the renderer keeps its own layer and order.
            if (const SortingGroup* g = r->object().GetComponentInParent<SortingGroup>(); g && g->isActiveAndEnabled()) {
                item.layer = g->sortingLayer();
                item.order = g->sortingOrder();
                // Adding 1 keeps 0 free for renderers without a group, as an index may be 0.
                item.group = static_cast<std::uint64_t>(g->object().lifetimeId().index) + 1;
                item.innerLayer = r->sortingLayer_;
                item.innerOrder = r->sortingOrder_;
            }
        }
        items_.push_back(item);
    }
    // A group at order 5 with members at inner orders 1 and 9 draws both after a lone renderer at
    // order 5 and before one at order 6 of the same layer. The sequence differs for each renderer,
    // so no two items tie and the sort need not be stable.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.group != b.group) return a.group < b.group;
        if (a.innerLayer != b.innerLayer) return a.innerLayer < b.innerLayer;
        if (a.innerOrder != b.innerOrder) return a.innerOrder < b.innerOrder;
        return a.sequence < b.sequence;
    });

    Camera* main = mainCamera();
    dev.BeginFrame(cameras_.empty() ? clearColor_ : cameras_.front()->backgroundColor());
    // Has to be emptied before DrawWorld, which records only if it finds the list empty.
    lastOrder_.clear();
    bool postDone = false;
    for (Camera* cam : cameras_) {
        DrawWorld(painter, *cam);
        // Cameras deeper than the main one draw after this and so are not tinted by the
        // post-processing.
        if (cam == main) {
            DrawPostProcess(painter);
            postDone = true;
        }
    }
    // Covers a frame without cameras, where the loop above never runs.
    if (!postDone) DrawPostProcess(painter);
    DrawOverlays(painter);
    FinishCaptures();
    dev.Present();
    lastStats_ = dev.stats();
}

void RenderService::DrawWorld(Painter& painter, const Camera& camera) {
    GraphicsDevice& dev = painter.device();
    IntSize screen = dev.outputSize();
    IntRect rect = camera.pixelRect();
    bool full = rect.x == 0 && rect.y == 0 && rect.w == screen.width && rect.h == screen.height;
    if (!full) dev.SetClipRect(&rect);
    // BeginFrame has already filled the output with the first camera's background, so a first
    // camera covering all of it needs no fill.
    if (camera.clears() && (!full || &camera != cameras_.front())) {
        painter.FillRect({static_cast<float>(rect.x), static_cast<float>(rect.y)},
                         {static_cast<float>(rect.x + rect.w), static_cast<float>(rect.y + rect.h)}, Affine2::Identity(),
                         camera.backgroundColor());
    }
    RenderContext ctx{painter, &camera, camera.worldToPixels(), camera.pixelsPerUnit(), screen, rect};
    // Read once before the loop, since the first push would change the answer. Later cameras then
    // do not list the same renderers again.
    bool record = lastOrder_.empty();
    for (const Item& item : items_) {
        RendererComponent* r = item.renderer;
        if (r->pass() != RenderPass::World) continue;
        int layer = r->object().layer();
        // Layer 3 tests the mask's bit 3. A layer outside 0 to 31 has no bit, so it is drawn by
        // each camera, and the range test also avoids an undefined shift.
        if (layer >= 0 && layer < 32 && !(camera.cullingMask() & (1u << layer))) continue;
        r->Draw(ctx);
        if (record) lastOrder_.push_back(r);
    }
    // Lifts the clip so that later drawing can cover the whole output.
    if (!full) dev.SetClipRect(nullptr);
}

void RenderService::DrawPostProcess(Painter& painter) {
    const PostProcessVolume* volume = nullptr;
    for (const PostProcessVolume* v : volumes_)
        if (v->isActiveAndEnabled() && (!volume || v->priority > volume->priority)) volume = v;
    if (!volume || volume->weight <= 0.f || !painter.drawsPixels()) return;  // it only paints
    GraphicsDevice& dev = painter.device();
    IntSize s = dev.outputSize();
    float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    float weight = std::clamp(volume->weight, 0.f, 1.f);
    Affine2 id = Affine2::Identity();

    if (volume->colorAdjustments.active) {
        // White leaves the picture unchanged under multiplication, so the weight blends from
        // there: a filter channel of 0.6 at weight 0.5 multiplies by 0.8.
        Color f = Color::Lerp(Color::White(), volume->colorAdjustments.colorFilter, weight);
        f.a = 1.f;
        dev.SetBlendMode(BlendMode::Multiply);
        painter.FillRect({0.f, 0.f}, {w, h}, id, f);
        dev.SetBlendMode(BlendMode::Alpha);
    }
    if (volume->bloom.active && volume->bloom.intensity > 0.f) {
        Color t = volume->bloom.tint;
        // Replaces the tint's own alpha: intensity 5 at full weight gives 0.2, and the cap is
        // reached from 8.75.
        t.a = std::min(0.35f, volume->bloom.intensity * 0.04f * weight);
        dev.SetBlendMode(BlendMode::Additive);
        painter.FillRect({0.f, 0.f}, {w, h}, id, t);
        dev.SetBlendMode(BlendMode::Alpha);
    }
    if (volume->chromaticAberration.active && volume->chromaticAberration.intensity > 0.f) {
        float k = std::clamp(volume->chromaticAberration.intensity, 0.f, 1.f) * weight;
        // The strips widen with the effect: k of 0.5 on a width of 1920 gives 57.6 pixels on
        // either side, each fading out towards the middle.
        float band = w * 0.06f * k;
        Color red{1.f, 0.1f, 0.1f, 0.35f * k}, blue{0.1f, 0.2f, 1.f, 0.35f * k};
        Color none{0.f, 0.f, 0.f, 0.f};
        dev.SetBlendMode(BlendMode::Additive);
        Vec2 left[4] = {{0.f, 0.f}, {band, 0.f}, {band, h}, {0.f, h}};
        Color lc[4] = {red, none, none, red};
        painter.FillQuad(left, lc, id);
        Vec2 right[4] = {{w - band, 0.f}, {w, 0.f}, {w, h}, {w - band, h}};
        Color rc[4] = {none, blue, blue, none};
        painter.FillQuad(right, rc, id);
        dev.SetBlendMode(BlendMode::Alpha);
    }
    const Vignette& v = volume->vignette;
    if (v.active && v.intensity > 0.f) {
        // Colours are set only at quad corners, so the curved falloff is approximated by a grid of
        // small quads.
        constexpr int kCols = 24, kRows = 14;
        float intensity = std::clamp(v.intensity, 0.f, 1.f) * weight;
        float power = std::clamp(v.smoothness, 0.01f, 1.f) * 5.f;
        auto tinted = [&](float a) {
            Color c = v.color;
            c.a *= a;
            return c;
        };
        auto alphaAt = [&](float u, float vv) {
            float dx = (u - v.center.x) * 2.f, dy = (vv - v.center.y) * 2.f;
            // With the centre at 0.5, the middle of a screen edge is at distance 1. Intensity 0.5
            // gives d = 0.5 there, and smoothness 0.2 gives power 1, so the alpha is 1 - 0.75 =
            // 0.25. The clamp keeps the base of the power from going negative in the corners.
            float d = std::sqrt(dx * dx + dy * dy) * intensity;
            float f = std::pow(std::clamp(1.f - d * d, 0.f, 1.f), power);
            return 1.f - f;
        };
        for (int j = 0; j < kRows; ++j) {
            for (int i = 0; i < kCols; ++i) {
                float u0 = static_cast<float>(i) / kCols, u1 = static_cast<float>(i + 1) / kCols;
                float v0 = static_cast<float>(j) / kRows, v1 = static_cast<float>(j + 1) / kRows;
                Vec2 q[4] = {{u0 * w, v0 * h}, {u1 * w, v0 * h}, {u1 * w, v1 * h}, {u0 * w, v1 * h}};
                Color c[4] = {tinted(alphaAt(u0, v0)), tinted(alphaAt(u1, v0)),
                              tinted(alphaAt(u1, v1)), tinted(alphaAt(u0, v1))};
                // Skips quads too faint to see, such as those around the centre.
                if (c[0].a <= 0.002f && c[1].a <= 0.002f && c[2].a <= 0.002f && c[3].a <= 0.002f) continue;
                painter.FillQuad(q, c, id);
            }
        }
    }
}

void RenderService::DrawOverlays(Painter& painter) {
    GraphicsDevice& dev = painter.device();
    // Overlays have no camera: their units are window pixels, at scale 1.
    RenderContext ctx{painter, nullptr, Affine2::Identity(), 1.f, dev.outputSize()};
    overlays_.clear();
    for (const Item& item : items_)
        if (item.renderer->pass() == RenderPass::Overlay) overlays_.push_back(&item);
    for (const Item* item : overlays_) {
        item->renderer->Draw(ctx);
        lastOrder_.push_back(item->renderer);
    }
}

void RenderService::FinishCaptures() {
    if (captures_.empty()) return;
    std::vector<Capture> pending;
    // The callbacks below may request another capture; it then lands in the emptied list and waits
    // for the next frame.
    pending.swap(captures_);
    Bitmap image;
    // One read serves all the requests of this frame.
    bool have = device_->ReadPixels(image);
    for (Capture& c : pending) {
        // An image callback marks a RequestCapture entry; the others are files to write.
        if (c.image) {
            c.image(have ? image : Bitmap{});
            continue;
        }
        bool written = false;
        if (!have)
            Log::Error("Screenshot '{}' not written: this display has no pixels to read.", c.path);
        else
            written = WritePngFile(c.path, image);
        if (written) Log::Info("Screenshot written to '{}'.", c.path);
        // Called after a failure too, with false.
        if (c.written) c.written(written);
    }
}

}  // namespace Duskreach::Engine
