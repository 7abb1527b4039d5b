#include "engine/render/detail/sdl_graphics.h"

#include "engine/core/log.h"
#include "engine/render/detail/mask_blit.h"
#include "engine/render/detail/span_fill.h"
#include "engine/render/fonts.h"
#include "engine/render/headless_graphics.h"
#include "engine/render/utf8.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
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
// A target not drawn for this many frames is dropped: its owner stopped drawing or is gone.
constexpr std::int64_t kTargetUnusedFrames = 120;

// Every device's targets, and every reset's, get an epoch no other has.
std::atomic<std::uint64_t> nextEpoch{1};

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

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// UniformRectPair for triangles already queued.
bool UniformRectPair(const SDL_Vertex* v) {
    for (int i = 1; i < 6; ++i)
        if (!SameColor(v[i].color, v[0].color)) return false;
    auto same = [](const SDL_FPoint& p, const SDL_FPoint& q) { return p.x == q.x && p.y == q.y; };
    if (!same(v[3].position, v[0].position) || !same(v[4].position, v[2].position)) return false;
    const SDL_FPoint a = v[0].position, b = v[1].position, d = v[2].position, e = v[5].position;
    return (a.y == b.y && b.x == d.x && d.y == e.y && e.x == a.x) || (a.x == b.x && b.y == d.y && d.x == e.x && e.y == a.y);
}

// Every triangle in a single colour of its own.
bool UniformTriangles(const std::vector<SDL_Vertex>& v) {
    for (std::size_t i = 0; i + 2 < v.size(); i += 3)
        if (!SameColor(v[i].color, v[i + 1].color) || !SameColor(v[i].color, v[i + 2].color)) return false;
    return true;
}

bool UniformColor(const Vertex* v, int count) {
    for (int i = 1; i < count; ++i)
        if (!(v[i].color == v[0].color)) return false;
    return true;
}

// One colour throughout, and triangles fanning out from the first corner (as convex shapes are
// written), so that they cover each pixel once.
bool UniformFan(const Vertex* v, int count) {
    for (int i = 1; i < count; ++i)
        if (!(v[i].color == v[0].color)) return false;
    for (int i = 3; i < count; i += 3)
        if (!(v[i].position == v[0].position)) return false;
    return true;
}

// The leading triangles that go each from the first corner and each start where the one before
// ended (as convex shapes are written): their corners, the hub first, into fan; how many they are.
template <typename V>
int FanCorners(const V* v, int count, std::vector<Vec2>& fan) {
    auto at = [](const V& c) { return Vec2{c.position.x, c.position.y}; };
    fan.clear();
    fan.push_back(at(v[0]));
    fan.push_back(at(v[1]));
    fan.push_back(at(v[2]));
    for (int i = 3; i + 2 < count; i += 3) {
        if (!(at(v[i]) == fan[0]) || !(at(v[i + 1]) == fan.back())) break;
        fan.push_back(at(v[i + 2]));
    }
    return static_cast<int>(fan.size()) - 2;
}

// The texture is stretched with linear filtering (SDL_HINT_RENDER_SCALE_QUALITY when it was made).
bool Smooth(SDL_Texture* texture) {
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    return SDL_GetTextureScaleMode(texture, &mode) == 0 && mode != SDL_ScaleModeNearest;
}

// Two triangles covering an upright box in one colour, the texture stretched over it as
// Painter::DrawImage writes it (corners 0, 1, 2 and 0, 2, 3): the box in whole pixels and the
// texels over it. A mirrored box walks its texels backwards.
bool UprightQuad(const SDL_Vertex* v, const Detail::AlphaMask& mask, Detail::MaskQuad& out) {
    for (int i = 1; i < 6; ++i)
        if (!SameColor(v[i].color, v[0].color)) return false;
    auto same = [](const SDL_FPoint& a, const SDL_FPoint& b) { return a.x == b.x && a.y == b.y; };
    if (!same(v[3].position, v[0].position) || !same(v[4].position, v[2].position)) return false;
    if (!same(v[3].tex_coord, v[0].tex_coord) || !same(v[4].tex_coord, v[2].tex_coord)) return false;
    const SDL_FPoint a = v[0].position, b = v[1].position, c = v[2].position, d = v[5].position;
    if (!(a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x)) return false;
    const SDL_FPoint ta = v[0].tex_coord, tb = v[1].tex_coord, tc = v[2].tex_coord, td = v[5].tex_coord;
    if (!(ta.y == tb.y && tb.x == tc.x && tc.y == td.y && td.x == ta.x)) return false;
    auto whole = [](float x) { return static_cast<int>(std::trunc(std::clamp(x, -1e6f, 1e6f))); };
    float u0 = ta.x * mask.width, u1 = tc.x * mask.width, v0 = ta.y * mask.height, v1 = tc.y * mask.height;
    float x0 = a.x, x1 = c.x, y0 = a.y, y1 = c.y;
    if (x1 < x0) {
        std::swap(x0, x1);
        std::swap(u0, u1);
    }
    if (y1 < y0) {
        std::swap(y0, y1);
        std::swap(v0, v1);
    }
    out = {whole(x0), whole(y0), whole(x1), whole(y1), u0, v0, u1, v1};
    return true;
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
    // Texts and the glow for a frame of our own pixels, laid in by BlitMask where SDL would copy
    // each pixel through its general scaling, tinting blitter.
    std::unordered_map<TextureId, Detail::AlphaMask> masks;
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
    std::vector<Detail::PixelSpan> spans;  // FillShape's room
    std::vector<Vec2> fan;  // FillFan's corners
    std::vector<int> identity;  // 0, 1, 2, ...
    bool clipped = false;
    SDL_Rect clip{};
    TextureId batchTexture = 0;
    // Untextured, fully opaque triangles under alpha blending are drawn without blending: the
    // same pixels, but the software renderer then fills them in place instead of blending each
    // triangle's whole bounding box through a surface of its own.
    bool batchOpaque = false;
    BlendMode blend = BlendMode::Alpha;
    FrameStats* stats = nullptr;  // the device's
    // SDL's software renderer draws the frame into pixels of ours (the offscreen image or the
    // window's own): shapes in one colour are filled there row by row, a pass over each row's
    // covered pixels, where SDL tests every pixel of each triangle's bounding box.
    bool softwareFrame = false;

    bool FramePixels(Detail::PixelTarget& out) {
        if (!softwareFrame || drawingInto) return false;
        SDL_Surface* s = surface ? surface : SDL_GetWindowSurface(window);
        if (!s || !s->pixels || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4) return false;
        const SDL_PixelFormat* f = s->format;
        if (f->Rloss || f->Gloss || f->Bloss || (f->Amask && f->Aloss)) return false;
        SDL_RenderFlush(renderer);  // what SDL holds queued lands first
        out.pixels = static_cast<std::uint32_t*>(s->pixels);
        out.pitch = s->pitch / 4;
        out.rShift = f->Rshift;
        out.gShift = f->Gshift;
        out.bShift = f->Bshift;
        out.hasAlpha = f->Amask != 0;
        // Without alpha the spare byte is the one no colour uses; it is kept as it is.
        out.aShift = out.hasAlpha ? f->Ashift : 48 - f->Rshift - f->Gshift - f->Bshift;
        SDL_Rect all{0, 0, s->w, s->h}, shown = all;
        if (clipped && !SDL_IntersectRect(&all, &clip, &shown)) shown = {0, 0, 0, 0};
        out.clip = {shown.x, shown.y, shown.w, shown.h};
        return true;
    }

    struct Target {
        SDL_Texture* texture = nullptr;
        IntSize size;
        std::int64_t lastUsed = 0;
        // A finished target for a frame of our own pixels: kept as pixels (ARGB8888) and copied
        // in by rows, where SDL converts every pixel between the two formats.
        std::vector<Uint32> pixels;
        bool wholeOrNone = false;  // every pixel fully opaque or fully clear
        // For those: each row's runs of opaque pixels, [from, to) pairs; row r's pairs start at
        // runs[rowRuns[r]] and end where row r + 1's do. Copying them skips what is clear.
        std::vector<std::uint16_t> runs;
        std::vector<std::uint32_t> rowRuns;
    };
    std::unordered_map<TextureId, Target> targets;
    TextureId drawingInto = 0;
    BlendMode blendBeforeTarget = BlendMode::Alpha;
    std::vector<Uint32> targetPixels;
    std::uint64_t epoch = nextEpoch++;
    bool targetsFailed = false;
    std::atomic<bool> targetsLost{false};  // set by SDL's event watch

    // Textures that are render targets lose their pixels when the renderer resets.
    static int WatchResets(void* self, SDL_Event* event) {
        if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET)
            static_cast<Impl*>(self)->targetsLost = true;
        return 0;
    }

    // A kept target's pixels over the frame's, its top left at (x, y), within the clip. Tiles are
    // opaque, so their pixels are either whole or none; others blend as SDL's blit does.
    void CopyIn(const Detail::PixelTarget& frame, const Target& t, int x, int y, bool opaque) {
        const int x0 = std::max(x, frame.clip.x), x1 = std::min(x + t.size.width, frame.clip.x + frame.clip.w);
        const int y0 = std::max(y, frame.clip.y), y1 = std::min(y + t.size.height, frame.clip.y + frame.clip.h);
        if (x0 >= x1 || y0 >= y1) return;
        const bool sameLayout = frame.rShift == 16 && frame.gShift == 8 && frame.bShift == 0;
        const Uint32 alpha = frame.hasAlpha ? 0xFFu << frame.aShift : 0u;
        auto convert = [&](Uint32 p) {
            return (((p >> 16) & 0xFF) << frame.rShift) | (((p >> 8) & 0xFF) << frame.gShift) | ((p & 0xFF) << frame.bShift) | alpha;
        };
        for (int row = y0; row < y1; ++row) {
            const Uint32* from = t.pixels.data() + static_cast<std::size_t>(row - y) * t.size.width + (x0 - x);
            std::uint32_t* to = frame.pixels + static_cast<std::ptrdiff_t>(row) * frame.pitch + x0;
            const int n = x1 - x0;
            if (opaque && sameLayout) {
                std::memcpy(to, from, static_cast<std::size_t>(n) * 4);
                continue;
            }
            if (t.wholeOrNone && sameLayout) {
                const std::size_t r = static_cast<std::size_t>(row - y);
                const int left = x0 - x, right = x1 - x;  // the row's part in view, in the target
                for (std::uint32_t k = t.rowRuns[r]; k < t.rowRuns[r + 1]; k += 2) {
                    const int a = std::max<int>(t.runs[k], left), b = std::min<int>(t.runs[k + 1], right);
                    if (a < b) std::memcpy(to + (a - left), from + (a - left), static_cast<std::size_t>(b - a) * 4);
                }
                continue;
            }
            for (int i = 0; i < n; ++i) {
                const Uint32 p = from[i], a = p >> 24;
                if (a == 255 || opaque) {
                    to[i] = sameLayout ? p : convert(p);
                } else if (a != 0) {
                    const Uint32 d = to[i], ia = 255 - a;
                    auto mix = [&](int shift, int dshift) {
                        const Uint32 v = ((p >> shift) & 0xFF) * a + ((d >> dshift) & 0xFF) * ia + 128;
                        return ((v + (v >> 8)) >> 8) << dshift;
                    };
                    to[i] = mix(16, frame.rShift) | mix(8, frame.gShift) | mix(0, frame.bShift) | (d & alpha);
                }
            }
        }
    }

    void DropTargets() {
        for (auto& [id, t] : targets)
            if (t.texture) SDL_DestroyTexture(t.texture);
        targets.clear();
        epoch = nextEpoch++;
    }

    ~Impl() {
        SDL_DelEventWatch(&Impl::WatchResets, this);
        for (auto& [id, t] : targets)
            if (t.texture) SDL_DestroyTexture(t.texture);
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
    // as SDL blends the same colours with the same blend mode. Shapes whose boxes do not overlap
    // share one pass through the scratch image (see FlushShapes). False when there is no scratch
    // image; the caller then draws the triangles as they are.
    struct QueuedShapes {
        std::vector<SDL_Vertex> vertices;
        std::vector<SDL_Rect> areas;   // what each shape shows: its box within the clip
        std::vector<SDL_Rect> reaches;  // what its triangles touch in the scratch image
        BlendMode mode = BlendMode::Alpha;
    } queued;
    static constexpr std::size_t kMostQueuedShapes = 64;

    static bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }

    bool QueueShape(const Vertex* v, int count, BlendMode mode) {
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
        const SDL_Rect whole = box;
        if (clipped && !SDL_IntersectRect(&box, &clip, &box)) return true;
        const float rx0 = std::max(std::floor(x0) - 1.f, 0.f), ry0 = std::max(std::floor(y0) - 1.f, 0.f);
        const float rx1 = std::min(std::ceil(x1) + 1.f, static_cast<float>(whole.w));
        const float ry1 = std::min(std::ceil(y1) + 1.f, static_cast<float>(whole.h));
        if (rx1 <= rx0 || ry1 <= ry0) return true;
        const SDL_Rect reach{static_cast<int>(rx0), static_cast<int>(ry0), static_cast<int>(rx1 - rx0),
                             static_cast<int>(ry1 - ry0)};
        SDL_Rect area;
        if (!SDL_IntersectRect(&reach, &box, &area)) return true;
        // A shape overlapping a queued one blends over it: the queued ones go first.
        bool conflict = !queued.areas.empty() && (mode != queued.mode || queued.areas.size() >= kMostQueuedShapes);
        for (std::size_t i = 0; i < queued.areas.size() && !conflict; ++i)
            conflict = Overlap(reach, queued.areas[i]) || Overlap(area, queued.reaches[i]);
        if (conflict) FlushShapes();
        queued.mode = mode;
        queued.areas.push_back(area);
        queued.reaches.push_back(reach);
        const std::size_t base = queued.vertices.size();
        queued.vertices.resize(base + static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            queued.vertices[base + i] = SDL_Vertex{{v[i].position.x, v[i].position.y},
                                                   {v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a},
                                                   {0.f, 0.f}};
        return true;
    }

    bool FlushShapes() {
        if (queued.areas.empty()) return false;
        const int count = static_cast<int>(queued.vertices.size());
        // Indices of their own keep SDL from taking two triangles as a rectangle: it fills those
        // blended whatever the blend mode, which would blend twice here.
        const int* indices = Identity(queued.vertices.size());
        SDL_SetRenderTarget(renderer, scratch);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        // Multiplying by white changes nothing; adding or blending a transparent pixel neither.
        const Uint8 clear = queued.mode == BlendMode::Multiply ? 255 : 0;
        SDL_SetRenderDrawColor(renderer, clear, clear, clear, clear);
        SDL_RenderFillRects(renderer, queued.areas.data(), static_cast<int>(queued.areas.size()));
        SDL_RenderGeometry(renderer, nullptr, queued.vertices.data(), count, indices, count);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetTextureBlendMode(scratch, SdlBlend(queued.mode));
        for (const SDL_Rect& a : queued.areas) SDL_RenderCopy(renderer, scratch, &a, &a);
        SDL_SetRenderDrawBlendMode(renderer, SdlBlend(blend));
        queued.vertices.clear();
        queued.areas.clear();
        queued.reaches.clear();
        stats->batches += 1;
        return true;
    }

    // Whichever is waiting: queued shapes or the batch (never both). True when the batch was drawn.
    bool Flush() {
        FlushShapes();
        return FlushBatch();
    }

    bool FlushBatch() {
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
        Detail::PixelTarget pixels;
        if (tex && blend != BlendMode::Multiply && BlitMasks(pixels)) {
            batch.clear();
            return true;
        }
        if (batchOpaque && !tex && UniformTriangles(batch) && FramePixels(pixels)) {
            for (std::size_t i = 0; i + 2 < batch.size(); i += 3) {
                const SDL_Color c = batch[i].color;
                if (i + 5 < batch.size() && UniformRectPair(&batch[i])) {
                    Detail::FillBox(pixels, {batch[i].position.x, batch[i].position.y},
                                    {batch[i + 2].position.x, batch[i + 2].position.y}, {c.r, c.g, c.b, c.a}, BlendMode::Alpha);
                    i += 3;
                    continue;
                }
                // A shape's fan of triangles in one colour, filled a row at a time.
                std::size_t end = i + 3;
                while (end + 2 < batch.size() && end < i + 3 * 130 && SameColor(batch[end].color, c)) end += 3;
                if (end > i + 3) {
                    const int triangles = FanCorners(&batch[i], static_cast<int>(end - i), fan);
                    if (triangles > 1) {
                        Detail::FillFan(pixels, fan.data(), static_cast<int>(fan.size()), {c.r, c.g, c.b, c.a}, BlendMode::Alpha);
                        i += 3 * static_cast<std::size_t>(triangles - 1);
                        continue;
                    }
                }
                Detail::FillTriangle(pixels, {batch[i].position.x, batch[i].position.y},
                                     {batch[i + 1].position.x, batch[i + 1].position.y},
                                     {batch[i + 2].position.x, batch[i + 2].position.y}, {c.r, c.g, c.b, c.a}, BlendMode::Alpha);
            }
            batch.clear();
            return true;
        }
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

    // The batch's quads laid in from the texture's mask: false (nothing drawn) unless every one
    // is upright and the frame's pixels are ours.
    bool BlitMasks(Detail::PixelTarget& pixels) {
        auto it = masks.find(batchTexture);
        if (it == masks.end() || batch.size() % 6 != 0) return false;
        quads.clear();
        for (std::size_t i = 0; i < batch.size(); i += 6) {
            Detail::MaskQuad q;
            if (!UprightQuad(&batch[i], it->second, q)) return false;
            quads.push_back(q);
        }
        if (!FramePixels(pixels)) return false;
        // A text drawn at the same size frame after frame is filtered once.
        Detail::StretchRoom& room = it->second.smooth ? stretches[batchTexture] : unkept;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const SDL_Color c = batch[i * 6].color;
            Detail::BlitMask(pixels, it->second, quads[i], {c.r, c.g, c.b, c.a}, blend, room);
        }
        return true;
    }
    std::vector<Detail::MaskQuad> quads;
    std::unordered_map<TextureId, Detail::StretchRoom> stretches;  // smooth masks' rooms, each its own
    Detail::StretchRoom unkept;  // for masks that are never filtered

    void Trim() {
        ++frame;
        for (auto it = targets.begin(); it != targets.end();) {
            if (frame - it->second.lastUsed > kTargetUnusedFrames) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = targets.erase(it);
            } else {
                ++it;
            }
        }
        if (texts.size() <= 64 && frame % 60 != 0) return;
        bool overLimit = texts.size() > kTextCacheLimit;
        for (auto it = texts.begin(); it != texts.end();) {
            bool old = frame - it->second.lastUsed > kTextUnusedFrames;
            if (old || (overLimit && frame - it->second.lastUsed > 1)) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                textures.erase(it->second.id);
                masks.erase(it->second.id);
                stretches.erase(it->second.id);
                it = texts.erase(it);
            } else {
                ++it;
            }
        }
        if (measures.size() > kMeasureCacheLimit) measures.clear();
    }
};

SdlGraphics::SdlGraphics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) { impl_->stats = &stats_; }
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
    impl->softwareFrame = true;
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    impl->InitText();
    SDL_AddEventWatch(&Impl::WatchResets, impl.get());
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
    impl->softwareFrame = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    impl->InitText();
    SDL_AddEventWatch(&Impl::WatchResets, impl.get());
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
    impl->softwareFrame = true;
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    impl->InitText();
    SDL_AddEventWatch(&Impl::WatchResets, impl.get());
    return std::unique_ptr<SdlGraphics>(new SdlGraphics(std::move(impl)));
}

IntSize SdlGraphics::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return {w, h};
}

void SdlGraphics::BeginFrame(Color clear) {
    stats_ = {};
    assert(!impl_->drawingInto && "a target was begun and not finished");
    if (impl_->targetsLost.exchange(false)) impl_->DropTargets();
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
    if (!opaque && impl_->blend != BlendMode::Multiply) {
        // Blending or adding nothing leaves the frame as it is: a fade's last steps cover it all.
        bool clear = true;
        for (int i = 0; i < count && clear; ++i) clear = vertices[i].color.a == 0;
        if (clear) return;
    }
    if (texture == 0 && !opaque && impl_->blend != BlendMode::Multiply && UniformFan(vertices, count)) {
        Detail::PixelTarget pixels;
        stats_.batches += impl_->FlushBatch();
        impl_->FlushShapes();
        if (impl_->FramePixels(pixels)) {
            if (count == 6 && UniformRectPair(vertices))
                Detail::FillBox(pixels, vertices[0].position, vertices[2].position, vertices[0].color, impl_->blend);
            else if (FanCorners(vertices, count, impl_->fan) == count / 3)
                Detail::FillFan(pixels, impl_->fan.data(), static_cast<int>(impl_->fan.size()), vertices[0].color, impl_->blend);
            else
                for (int i = 0; i < count; i += 3)
                    Detail::FillTriangle(pixels, vertices[i].position, vertices[i + 1].position, vertices[i + 2].position,
                                         vertices[0].color, impl_->blend);
            stats_.batches += 1;
            stats_.triangles += count / 3;
            return;
        }
    }
    if (texture == 0 && !opaque && impl_->blend != BlendMode::Multiply && UniformColor(vertices, count)) {
        // One call is one shape, its triangles free to overlap: each pixel it covers blended once.
        Detail::PixelTarget pixels;
        stats_.batches += impl_->FlushBatch();
        impl_->FlushShapes();
        if (impl_->FramePixels(pixels)) {
            Detail::FillShape(pixels, vertices, count, vertices[0].color, impl_->blend, impl_->spans);
            stats_.batches += 1;
            stats_.triangles += count / 3;
            return;
        }
    }
    if (texture == 0 && count >= 6 && !impl_->drawingInto) {
        // One call is one shape: what it covers blends with what was drawn before, not with itself.
        if (!opaque && !(count == 6 && UniformRectPair(vertices))) {
            stats_.batches += impl_->FlushBatch();
            if (impl_->QueueShape(vertices, count, impl_->blend)) {
                stats_.triangles += count / 3;
                return;
            }
        }
    }
    impl_->FlushShapes();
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
    Detail::AlphaMask mask;  // white throughout: its alpha is all it holds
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
            if (entry.texture && impl_->softwareFrame) {
                mask.width = width;
                mask.height = height;
                mask.alpha.resize(static_cast<std::size_t>(width) * height);
                for (int y = 0; y < height; ++y) {
                    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(combined->pixels) +
                                                                       y * combined->pitch);
                    for (int x = 0; x < width; ++x)
                        mask.alpha[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(from[x] >> 24);
                }
            }
            SDL_FreeSurface(combined);
        }
    }
    for (SDL_Surface* s : parts)
        if (s) SDL_FreeSurface(s);
    if (entry.texture) {
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        entry.id = impl_->nextTexture++;
        impl_->textures[entry.id] = entry.texture;
        if (!mask.alpha.empty()) {
            mask.smooth = Smooth(entry.texture);
            impl_->masks[entry.id] = std::move(mask);
        }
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
    Detail::AlphaMask mask{std::vector<std::uint8_t>(kSize * kSize), kSize, kSize};
    if (image) {
        // Alpha 1 - r/R at each texel's centre: what a fan shaded from its centre to a clear rim
        // gives between its spokes.
        const float half = kSize * 0.5f;
        for (int y = 0; y < kSize; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(image->pixels) + y * image->pitch);
            for (int x = 0; x < kSize; ++x) {
                const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
                const float a = std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy));
                mask.alpha[static_cast<std::size_t>(y) * kSize + x] = static_cast<std::uint8_t>(a * 255.f + 0.5f);
                row[x] = SDL_MapRGBA(image->format, 255, 255, 255, mask.alpha[static_cast<std::size_t>(y) * kSize + x]);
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
    // Nearest texels of a fade this fine differ from filtered ones by under one texel's step (two
    // levels of alpha): not worth filtering the largest images of the frame.
    if (impl_->softwareFrame) impl_->masks[impl_->glow] = std::move(mask);
    return impl_->glow;
}

TextureId SdlGraphics::CreateTarget(IntSize size) {
    if (impl_->targetsFailed || size.width <= 0 || size.height <= 0) return 0;
    SDL_Texture* texture =
        SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.width, size.height);
    if (!texture) {
        impl_->targetsFailed = true;  // callers draw without a cache from now on
        Log::Error("Cached drawing is off: no image to draw into ({}).", SDL_GetError());
        return 0;
    }
    // Cleared to nothing, so that what is left undrawn lets the frame through.
    SDL_SetRenderTarget(impl_->renderer, texture);
    SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 0);
    SDL_RenderClear(impl_->renderer);
    SDL_SetRenderTarget(impl_->renderer, impl_->drawingInto ? impl_->targets[impl_->drawingInto].texture : nullptr);
    SDL_SetRenderDrawBlendMode(impl_->renderer, Impl::SdlBlend(impl_->blend));
    const TextureId id = impl_->nextTexture++;
    impl_->targets[id] = {texture, size, impl_->frame, {}, false, {}, {}};
    return id;
}

bool SdlGraphics::BeginTarget(TextureId target) {
    assert(!impl_->drawingInto && "targets do not nest");
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return false;
    if (impl_->Flush()) stats_.batches += 1;
    it->second.lastUsed = impl_->frame;
    impl_->blendBeforeTarget = impl_->blend;
    SetBlendMode(BlendMode::Alpha);
    // SDL keeps the frame's clip aside while a texture is the target and restores it after.
    SDL_SetRenderTarget(impl_->renderer, it->second.texture);
    impl_->drawingInto = target;
    return true;
}

TargetCover SdlGraphics::FinishTarget() {
    assert(impl_->drawingInto && "no target was begun");
    if (impl_->Flush()) stats_.batches += 1;
    const Impl::Target& t = impl_->targets[impl_->drawingInto];
    TargetCover cover = TargetCover::Mixed;
    auto& pixels = impl_->targetPixels;
    pixels.resize(static_cast<std::size_t>(t.size.width) * t.size.height);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), t.size.width * 4) == 0) {
        Uint32 all = 0xFFFFFFFFu, any = 0;
        for (Uint32 p : pixels) {
            all &= p;
            any |= p;
        }
        if ((any >> 24) == 0) cover = TargetCover::Empty;
        else if ((all >> 24) == 0xFF) cover = TargetCover::Opaque;
    }
    SDL_SetRenderTarget(impl_->renderer, nullptr);
    if (impl_->softwareFrame && cover != TargetCover::Empty) {
        Impl::Target& kept = impl_->targets[impl_->drawingInto];
        kept.pixels = pixels;
        kept.wholeOrNone = t.size.width <= 0xFFFF && std::all_of(pixels.begin(), pixels.end(), [](Uint32 p) {
                               return (p >> 24) == 0 || (p >> 24) == 255;
                           });
        kept.runs.clear();
        kept.rowRuns.clear();
        if (kept.wholeOrNone) {
            const int w = t.size.width;
            for (int row = 0; row < t.size.height; ++row) {
                kept.rowRuns.push_back(static_cast<std::uint32_t>(kept.runs.size()));
                const Uint32* p = pixels.data() + static_cast<std::size_t>(row) * w;
                for (int i = 0; i < w;) {
                    if ((p[i] >> 24) == 0) {
                        ++i;
                        continue;
                    }
                    const int start = i;
                    while (i < w && (p[i] >> 24) != 0) ++i;
                    kept.runs.push_back(static_cast<std::uint16_t>(start));
                    kept.runs.push_back(static_cast<std::uint16_t>(i));
                }
            }
            kept.rowRuns.push_back(static_cast<std::uint32_t>(kept.runs.size()));
        }
        SDL_DestroyTexture(kept.texture);
        kept.texture = nullptr;
    }
    impl_->drawingInto = 0;
    SetBlendMode(impl_->blendBeforeTarget);
    return cover;
}

bool SdlGraphics::DrawTarget(TextureId target, int x, int y, bool opaque) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return false;
    if (impl_->Flush()) stats_.batches += 1;
    Impl::Target& t = it->second;
    t.lastUsed = impl_->frame;
    Detail::PixelTarget frame;
    if (!t.texture && impl_->FramePixels(frame)) {
        impl_->CopyIn(frame, t, x, y, opaque);
        stats_.batches += 1;
        return true;
    }
    if (!t.texture) {
        // Kept as pixels but the frame is not ours to write now: an image of them after all.
        t.texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.size.width,
                                      t.size.height);
        if (!t.texture) return false;
        SDL_UpdateTexture(t.texture, nullptr, t.pixels.data(), t.size.width * 4);
    }
    SDL_SetTextureBlendMode(t.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect dst{x, y, t.size.width, t.size.height};
    SDL_RenderCopy(impl_->renderer, t.texture, nullptr, &dst);
    stats_.batches += 1;
    return true;
}

void SdlGraphics::ReleaseTarget(TextureId target) {
    auto it = impl_->targets.find(target);
    if (it == impl_->targets.end()) return;
    if (impl_->Flush()) stats_.batches += 1;  // queued drawing may still use it
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    impl_->targets.erase(it);
}

bool SdlGraphics::HasTarget(TextureId target) const { return impl_->targets.count(target) != 0; }
std::uint64_t SdlGraphics::targetEpoch() const { return impl_->epoch; }
int SdlGraphics::targetCount() const { return static_cast<int>(impl_->targets.size()); }

const std::string& SdlGraphics::rendererName() const { return impl_->name; }
int SdlGraphics::cachedTextCount() const { return static_cast<int>(impl_->texts.size()); }

}  // namespace Duskreach::Engine
