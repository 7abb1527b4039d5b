#include "engine/render/detail/sdl_graphics.h"

#include "engine/core/log.h"
#include "engine/render/fonts.h"
#include "engine/render/headless_graphics.h"
#include "engine/render/utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace Duskreach::Engine {
namespace {

constexpr int kMinFontPixels = 4;
constexpr int kMaxFontPixels = 256;
constexpr std::int64_t kTextUnusedFrames = 240;
constexpr std::size_t kTextCacheLimit = 3000;
constexpr std::size_t kMeasureCacheLimit = 20000;

std::string TextKey(FontFace face, int size, std::string_view text) {
    std::string key;
    key.reserve(text.size() + 8);
    key.push_back(face == FontFace::Standard ? 'S' : 'A');
    key.append(std::to_string(size));
    key.push_back(':');
    key.append(text);
    return key;
}

// Two triangles SDL's software renderer takes as one rectangle in one colour, blending it in
// a single pass of its own: an upright box as Painter::FillRect writes it.
bool UniformRectPair(const Vertex* v) {
    for (int i = 1; i < 6; ++i)
        if (!(v[i].color == v[0].color)) return false;
    if (!(v[3].position == v[0].position) || !(v[4].position == v[2].position)) return false;
    const Vec2 a = v[0].position, b = v[1].position, d = v[2].position, e = v[5].position;
    return (a.y == b.y && b.x == d.x && d.y == e.y && e.x == a.x) || (a.x == b.x && b.y == d.y && d.x == e.x && e.y == a.y);
}

}  // namespace

struct SdlGraphics::Impl {
    SDL_Surface* surface = nullptr;  // offscreen target
    SDL_Window* window = nullptr;
    bool ownsWindow = false;  // a hidden window made for this device
    SDL_Renderer* renderer = nullptr;
    std::string name;
    bool ttf = false;
    FontFiles files;
    bool warnedFonts = false;

    struct FontKey {
        int face;  // 0 standard, 1 alternate, 2 fallback
        int size;
        bool operator==(const FontKey&) const = default;
    };
    struct FontKeyHash {
        std::size_t operator()(const FontKey& k) const { return std::hash<int>()(k.face * 1000 + k.size); }
    };
    std::unordered_map<FontKey, TTF_Font*, FontKeyHash> fonts;

    struct CachedText {
        TextureId id = 0;
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<std::string, CachedText> texts;
    std::unordered_map<TextureId, SDL_Texture*> textures;
    std::unordered_map<std::string, Vec2> measures;
    TextureId nextTexture = 1;
    std::int64_t frame = 0;

    std::vector<SDL_Vertex> batch;
    // See-through shapes of several triangles are drawn into this window-sized image first,
    // then laid over the frame in one copy (see DrawShapeThroughScratch).
    SDL_Texture* scratch = nullptr;
    IntSize scratchSize;
    TextureId glow = 0;
    bool glowFailed = false;
    bool scratchFailed = false;
    std::vector<SDL_Vertex> shape;
    std::vector<int> identity;  // 0, 1, 2, ...
    bool clipped = false;
    SDL_Rect clip{};
    TextureId batchTexture = 0;
    // Untextured, fully opaque triangles under alpha blending are drawn without blending: the
    // same pixels, but the software renderer then fills them in place instead of blending each
    // triangle's whole bounding box through a surface of its own.
    bool batchOpaque = false;
    BlendMode blend = BlendMode::Alpha;

    ~Impl() {
        if (scratch) SDL_DestroyTexture(scratch);
        if (glow) SDL_DestroyTexture(textures[glow]);
        for (auto& [key, t] : texts)
            if (t.texture) SDL_DestroyTexture(t.texture);
        for (auto& [key, f] : fonts)
            if (f) TTF_CloseFont(f);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (ownsWindow && window) SDL_DestroyWindow(window);
        if (ttf) TTF_Quit();
    }

    void InitText() {
        if (TTF_Init() == 0) {
            ttf = true;
        } else {
            Log::Error("Texts are off: SDL_ttf failed to start ({}).", TTF_GetError());
        }
        files = FindFontFiles();
    }

    TTF_Font* Font(int face, int size) {
        if (!ttf) return nullptr;
        size = std::clamp(size, kMinFontPixels, kMaxFontPixels);
        FontKey key{face, size};
        auto it = fonts.find(key);
        if (it != fonts.end()) return it->second;
        const std::string& path = face == 0 ? files.standard : face == 1 ? files.alternate : files.cjkFallback;
        TTF_Font* font = nullptr;
        if (!path.empty()) font = TTF_OpenFont(path.c_str(), size);
        if (!font && !warnedFonts) {
            warnedFonts = true;
            Log::Error("A font file is missing or unreadable ('{}'); install fonts-dejavu-core and fonts-wqy-microhei.",
                       path.empty() ? std::string("none found") : path);
        }
        fonts.emplace(key, font);
        return font;
    }

    // Splits the text into runs of the primary face and of the fallback face.
    struct Run {
        TTF_Font* font;
        std::string text;
    };
    std::vector<Run> Runs(FontFace face, int size, std::string_view text) {
        std::vector<Run> runs;
        TTF_Font* primary = Font(face == FontFace::Standard ? 0 : 1, size);
        if (!primary) return runs;
        TTF_Font* fallback = face == FontFace::Standard ? Font(2, size) : nullptr;
        std::size_t i = 0;
        while (i < text.size()) {
            std::size_t start = i;
            char32_t cp = DecodeUtf8(text, i);
            TTF_Font* f = primary;
            if (fallback && cp > 0x7F && !TTF_GlyphIsProvided32(primary, static_cast<Uint32>(cp))) f = fallback;
            if (runs.empty() || runs.back().font != f) runs.push_back({f, {}});
            runs.back().text.append(text.substr(start, i - start));
        }
        return runs;
    }

    // Indices 0 to count - 1: triangles given so are never taken for rectangles by SDL.
    const int* Identity(std::size_t count) {
        if (identity.size() < count) {
            std::size_t from = identity.size();
            identity.resize(std::max(count, identity.size() * 2));
            for (std::size_t i = from; i < identity.size(); ++i) identity[i] = static_cast<int>(i);
        }
        return identity.data();
    }

    static SDL_BlendMode SdlBlend(BlendMode mode) {
        return mode == BlendMode::Additive   ? SDL_BLENDMODE_ADD
               : mode == BlendMode::Multiply ? SDL_BLENDMODE_MOD
                                             : SDL_BLENDMODE_BLEND;
    }

    // The scratch image at the frame's size, made again when the window's size changes.
    SDL_Texture* Scratch() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        if (scratch && scratchSize == IntSize{w, h}) return scratch;
        if (scratch) SDL_DestroyTexture(scratch);
        scratch = nullptr;
        if (scratchFailed || w <= 0 || h <= 0) return nullptr;
        scratch = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!scratch) {
            scratchFailed = true;  // drawn triangle by triangle from now on
            Log::Error("See-through shapes are drawn the slow way: no scratch image ({}).", SDL_GetError());
            return nullptr;
        }
        scratchSize = {w, h};
        return scratch;
    }

    // SDL's software renderer blends a see-through triangle by filling its bounding box in an
    // image of its own and blending that whole box in, triangle by triangle: a disc of 64
    // slices pays for 64 boxes. Here the shape's triangles are filled unblended into the scratch
    // image (cleared to what blends as nothing), and its box is blended in once: the same pixels,
    // as SDL blends the same colours with the same blend mode. False when there is no scratch
    // image; the caller then draws the triangles as they are.
    bool DrawShapeThroughScratch(const Vertex* v, int count, BlendMode mode) {
        float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
        for (int i = 1; i < count; ++i) {
            x0 = std::min(x0, v[i].position.x);
            x1 = std::max(x1, v[i].position.x);
            y0 = std::min(y0, v[i].position.y);
            y1 = std::max(y1, v[i].position.y);
        }
        SDL_Texture* target = Scratch();
        if (!target) return false;
        if (!(x0 == x0 && x1 == x1 && y0 == y0 && y1 == y1)) return true;  // not a number: nothing to fill
        SDL_Rect box{0, 0, scratchSize.width, scratchSize.height};
        if (clipped && !SDL_IntersectRect(&box, &clip, &box)) return true;
        const float fx0 = std::max(std::floor(x0) - 1.f, static_cast<float>(box.x));
        const float fy0 = std::max(std::floor(y0) - 1.f, static_cast<float>(box.y));
        const float fx1 = std::min(std::ceil(x1) + 1.f, static_cast<float>(box.x + box.w));
        const float fy1 = std::min(std::ceil(y1) + 1.f, static_cast<float>(box.y + box.h));
        if (fx1 <= fx0 || fy1 <= fy0) return true;
        const SDL_Rect area{static_cast<int>(fx0), static_cast<int>(fy0), static_cast<int>(fx1 - fx0),
                            static_cast<int>(fy1 - fy0)};
        shape.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            shape[i] = SDL_Vertex{{v[i].position.x, v[i].position.y},
                                  {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                  {0.f, 0.f}};
        // Indices of their own keep SDL from taking two triangles as a rectangle: it fills those
        // blended whatever the blend mode, which would blend twice here.
        const int* indices = Identity(shape.size());
        SDL_SetRenderTarget(renderer, target);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        // Multiplying by white changes nothing; adding or blending a transparent pixel neither.
        const Uint8 clear = mode == BlendMode::Multiply ? 255 : 0;
        SDL_SetRenderDrawColor(renderer, clear, clear, clear, clear);
        SDL_RenderFillRect(renderer, &area);
        SDL_RenderGeometry(renderer, nullptr, shape.data(), count, indices, count);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetTextureBlendMode(target, SdlBlend(mode));
        SDL_RenderCopy(renderer, target, &area, &area);
        SDL_SetRenderDrawBlendMode(renderer, SdlBlend(mode));
        return true;
    }

    bool Flush() {
        if (batch.empty()) return false;
        SDL_Texture* tex = nullptr;
        if (batchTexture) {
            auto it = textures.find(batchTexture);
            if (it != textures.end()) tex = it->second;
            if (tex)
                SDL_SetTextureBlendMode(tex, blend == BlendMode::Additive   ? SDL_BLENDMODE_ADD
                                             : blend == BlendMode::Multiply ? SDL_BLENDMODE_MOD
                                                                            : SDL_BLENDMODE_BLEND);
        }
        const int n = static_cast<int>(batch.size());
        if (batchOpaque) {
            // Filled as triangles in place: SDL would take upright pairs for rectangles and fill
            // those blended, or through streaming stores that cost more than the triangles.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderGeometry(renderer, tex, batch.data(), n, Identity(batch.size()), n);
        } else {
            SDL_RenderGeometry(renderer, tex, batch.data(), n, nullptr, 0);
        }
        if (batchOpaque) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        batch.clear();
        return true;
    }

    void Trim() {
        ++frame;
        if (texts.size() <= 64 && frame % 60 != 0) return;
        bool overLimit = texts.size() > kTextCacheLimit;
        for (auto it = texts.begin(); it != texts.end();) {
            bool old = frame - it->second.lastUsed > kTextUnusedFrames;
            if (old || (overLimit && frame - it->second.lastUsed > 1)) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                textures.erase(it->second.id);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
        if (measures.size() > kMeasureCacheLimit) measures.clear();
    }
};

SdlGraphics::SdlGraphics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlGraphics::~SdlGraphics() = default;

void SdlGraphics::BeforeVideoStarts() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

std::unique_ptr<SdlGraphics> SdlGraphics::CreateOffscreen(IntSize size) {
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, size.width), std::max(1, size.height), 32,
                                                   SDL_PIXELFORMAT_RGBA32);
    if (!impl->surface) {
        Log::Error("Offscreen drawing is unavailable: {}", SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        Log::Error("Offscreen drawing is unavailable: {}", SDL_GetError());
        return nullptr;
    }
    impl->name = "software (offscreen)";
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    impl->InitText();
    return std::unique_ptr<SdlGraphics>(new SdlGraphics(std::move(impl)));
}

std::unique_ptr<SdlGraphics> SdlGraphics::CreateForWindow(void* window, bool vsync) {
    auto impl = std::make_unique<Impl>();
    impl->window = static_cast<SDL_Window*>(window);
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    impl->renderer = SDL_CreateRenderer(impl->window, -1, flags);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        Log::Error("The window cannot be drawn into: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(impl->renderer, &info);
    impl->name = info.name ? info.name : "unknown";
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    impl->InitText();
    return std::unique_ptr<SdlGraphics>(new SdlGraphics(std::move(impl)));
}

std::unique_ptr<SdlGraphics> SdlGraphics::CreateHiddenWindow(IntSize size) {
    SDL_Window* window = SDL_CreateWindow("Duskreach (hidden)", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          std::max(1, size.width), std::max(1, size.height), SDL_WINDOW_HIDDEN);
    if (!window) {
        Log::Error("A hidden window could not be opened: {}", SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    impl->ownsWindow = true;
    impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        Log::Error("The hidden window cannot be drawn into: {}", SDL_GetError());
        return nullptr;
    }
    impl->name = "software (hidden window)";
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    impl->InitText();
    return std::unique_ptr<SdlGraphics>(new SdlGraphics(std::move(impl)));
}

IntSize SdlGraphics::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return {w, h};
}

void SdlGraphics::BeginFrame(Color clear) {
    stats_ = {};
    SetBlendMode(BlendMode::Alpha);
    Rgba8 c = ToRgba8(clear);
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    impl_->clipped = false;
    SDL_SetRenderDrawColor(impl_->renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(impl_->renderer);
}

void SdlGraphics::DrawTriangles(const Vertex* vertices, int count, TextureId texture) {
    if (count < 3) return;
    count -= count % 3;
    bool opaque = texture == 0 && impl_->blend == BlendMode::Alpha;
    for (int i = 0; i < count && opaque; ++i) opaque = vertices[i].color.a == 255;
    if (texture == 0 && count >= 6) {
        // One call is one shape: what it covers blends with what was drawn before, not with itself.
        if (!opaque && !(count == 6 && UniformRectPair(vertices))) {
            const bool flushed = impl_->Flush();
            stats_.batches += flushed;
            if (impl_->DrawShapeThroughScratch(vertices, count, impl_->blend)) {
                stats_.batches += 1;
                stats_.triangles += count / 3;
                return;
            }
        }
    }
    if (texture != impl_->batchTexture || (opaque != impl_->batchOpaque && !impl_->batch.empty())) {
        if (impl_->Flush()) stats_.batches += 1;
        impl_->batchTexture = texture;
    }
    impl_->batchOpaque = opaque;
    auto& b = impl_->batch;
    std::size_t base = b.size();
    b.resize(base + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        b[base + i] = SDL_Vertex{{v.position.x, v.position.y}, {v.color.r, v.color.g, v.color.b, v.color.a},
                                 {v.uv.x, v.uv.y}};
    }
    stats_.triangles += count / 3;
}

void SdlGraphics::SetBlendMode(BlendMode mode) {
    if (mode == impl_->blend) return;
    if (impl_->Flush()) stats_.batches += 1;
    impl_->blend = mode;
    SDL_BlendMode m = mode == BlendMode::Additive   ? SDL_BLENDMODE_ADD
                      : mode == BlendMode::Multiply ? SDL_BLENDMODE_MOD
                                                    : SDL_BLENDMODE_BLEND;
    SDL_SetRenderDrawBlendMode(impl_->renderer, m);
}

void SdlGraphics::SetClipRect(const IntRect* rect) {
    if (impl_->Flush()) stats_.batches += 1;
    impl_->clipped = rect != nullptr;
    if (!rect) {
        SDL_RenderSetClipRect(impl_->renderer, nullptr);
        return;
    }
    SDL_Rect r{rect->x, rect->y, std::max(0, rect->w), std::max(0, rect->h)};
    impl_->clip = r;
    SDL_RenderSetClipRect(impl_->renderer, &r);
}

TextImage SdlGraphics::RenderText(FontFace face, int pixelSize, std::string_view utf8) {
    if (utf8.empty()) return {};
    pixelSize = std::clamp(pixelSize, kMinFontPixels, kMaxFontPixels);
    std::string key = TextKey(face, pixelSize, utf8);
    auto it = impl_->texts.find(key);
    if (it != impl_->texts.end()) {
        it->second.lastUsed = impl_->frame;
        stats_.texts += 1;
        return {it->second.id, it->second.w, it->second.h};
    }
    Impl::CachedText entry;
    entry.lastUsed = impl_->frame;
    std::vector<Impl::Run> runs = impl_->Runs(face, pixelSize, utf8);
    std::vector<SDL_Surface*> parts;
    int width = 0, ascent = 0, descent = 0;
    for (const auto& run : runs) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        parts.push_back(s);
        if (!s) continue;
        width += s->w;
        ascent = std::max(ascent, TTF_FontAscent(run.font));
        descent = std::max(descent, -TTF_FontDescent(run.font));
    }
    if (width > 0) {
        int height = std::max(1, ascent + descent);
        SDL_Surface* combined = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (combined) {
            SDL_FillRect(combined, nullptr, SDL_MapRGBA(combined->format, 255, 255, 255, 0));
            int x = 0;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                SDL_Surface* s = parts[i];
                if (!s) continue;
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_Rect dst{x, ascent - TTF_FontAscent(runs[i].font), s->w, s->h};
                SDL_BlitSurface(s, nullptr, combined, &dst);
                x += s->w;
            }
            entry.texture = SDL_CreateTextureFromSurface(impl_->renderer, combined);
            entry.w = width;
            entry.h = height;
            SDL_FreeSurface(combined);
        }
    }
    for (SDL_Surface* s : parts)
        if (s) SDL_FreeSurface(s);
    if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.id = impl_->nextTexture++;
        impl_->textures[entry.id] = entry.texture;
    }
    impl_->texts.emplace(std::move(key), entry);
    stats_.texts += 1;
    return {entry.id, entry.w, entry.h};
}

Vec2 SdlGraphics::MeasureText(FontFace face, int pixelSize, std::string_view utf8) {
    pixelSize = std::clamp(pixelSize, kMinFontPixels, kMaxFontPixels);
    std::string key = TextKey(face, pixelSize, utf8);
    auto it = impl_->measures.find(key);
    if (it != impl_->measures.end()) return it->second;
    std::vector<Impl::Run> runs = impl_->Runs(face, pixelSize, utf8);
    Vec2 size{0.f, LineHeight(face, pixelSize)};
    if (runs.empty() && !utf8.empty()) {
        HeadlessGraphics approx;
        size = approx.MeasureText(face, pixelSize, utf8);
    }
    for (const auto& run : runs) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) size.x += static_cast<float>(w);
    }
    impl_->measures.emplace(std::move(key), size);
    return size;
}

float SdlGraphics::LineHeight(FontFace face, int pixelSize) {
    TTF_Font* f = impl_->Font(face == FontFace::Standard ? 0 : 1, pixelSize);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : pixelSize * 1.2f;
}

bool SdlGraphics::ReadPixels(Bitmap& out) {
    if (impl_->Flush()) stats_.batches += 1;
    IntSize size = outputSize();
    out.Resize(size.width, size.height);
    if (out.empty()) return false;
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), size.width * 4) != 0) {
        Log::Error("Reading the frame back failed: {}", SDL_GetError());
        return false;
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the frame is opaque
    return true;
}

void SdlGraphics::Present() {
    if (impl_->Flush()) stats_.batches += 1;
    SDL_RenderPresent(impl_->renderer);
    impl_->Trim();
}

TextureId SdlGraphics::GlowTexture() {
    if (impl_->glow || impl_->glowFailed) return impl_->glow;
    constexpr int kSize = 256;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = nullptr;
    if (image) {
        // Alpha 1 - r/R at each texel's centre: what a fan shaded from its centre to a clear rim
        // gives between its spokes.
        const float half = kSize * 0.5f;
        for (int y = 0; y < kSize; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch);
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
                const float a = std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy));
                row[x] = SDL_MapRGBA(image->format, 255, 255, 255, static_cast<Uint8>(a * 255.f + 0.5f));
            }
        }
        texture = SDL_CreateTextureFromSurface(impl_->renderer, image);
        SDL_FreeSurface(image);
    }
    if (!texture) {
        impl_->glowFailed = true;  // glows are drawn as shaded fans
        Log::Error("Glows are drawn the slow way: no image for them ({}).", SDL_GetError());
        return 0;
    }
    impl_->glow = impl_->nextTexture++;
    impl_->textures[impl_->glow] = texture;
    return impl_->glow;
}

const std::string& SdlGraphics::rendererName() const { return impl_->name; }
int SdlGraphics::cachedTextCount() const { return static_cast<int>(impl_->texts.size()); }

}  // namespace Duskreach::Engine
