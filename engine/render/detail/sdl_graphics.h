#pragma once
// The SDL drawing device: into a window, or offscreen into an image with SDL's software
// renderer (no display needed). Texts are drawn with SDL2_ttf and cached as textures.
#include "engine/render/graphics_device.h"
#include "engine/render/render_targets.h"

#include <memory>
#include <string>

namespace Duskreach::Engine {

class SdlGraphics : public GraphicsDevice, public RenderTargets {
public:
    // nullptr when SDL cannot make the target; the reason is logged.
    static std::unique_ptr<SdlGraphics> CreateOffscreen(IntSize size);
    // window is an SDL_Window*; kept opaque so that only engine/ sees SDL.
    static std::unique_ptr<SdlGraphics> CreateForWindow(void* window, bool vsync);
    // A hidden window of its own drawn by the software renderer (SDL's video must be up).
    static std::unique_ptr<SdlGraphics> CreateHiddenWindow(IntSize size);
    ~SdlGraphics() override;
    // Call before SDL's video starts. A software renderer draws into the window's own pixels;
    // left to itself SDL hands those to an OpenGL texture every frame, which without a GPU
    // (llvmpipe) costs more than the drawing.
    static void BeforeVideoStarts();

    IntSize outputSize() const override;
    void BeginFrame(Color clear) override;
    void DrawTriangles(const Vertex* vertices, int count, TextureId texture) override;
    void SetClipRect(const IntRect* rect) override;
    void SetBlendMode(BlendMode mode) override;
    TextImage RenderText(FontFace face, int pixelSize, std::string_view utf8) override;
    Vec2 MeasureText(FontFace face, int pixelSize, std::string_view utf8) override;
    float LineHeight(FontFace face, int pixelSize) override;
    bool ReadPixels(Bitmap& out) override;
    TextureId GlowTexture() override;
    void Present() override;

    TextureId CreateTarget(IntSize size) override;
    bool BeginTarget(TextureId target) override;
    TargetCover FinishTarget() override;
    bool DrawTarget(TextureId target, int x, int y, bool opaque) override;
    void ReleaseTarget(TextureId target) override;
    bool HasTarget(TextureId target) const override;
    std::uint64_t targetEpoch() const override;
    int targetCount() const;

    const std::string& rendererName() const;
    int cachedTextCount() const;

    struct Impl;

private:
    explicit SdlGraphics(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace Duskreach::Engine
