/*
 * Keeps a list of the current frame's draws and tells text from plain triangles by texture id.
 * RenderText hands out an id for each text, and DrawTriangles looks that id up again, so a text
 * has to be rendered before its quad is drawn and within the same frame. BeginFrame empties both
 * lists.
 */
#include "support/recording_graphics.h"

#include <algorithm>

namespace Duskreach::Testing {

void RecordingGraphics::BeginFrame(Engine::Color clear) {
    HeadlessGraphics::BeginFrame(clear);
    calls_.clear();
    textByTexture_.clear();
    // Slot 0 is a filler, since texture 0 means no text; the frame's first text gets id 1.
    textByTexture_.push_back({});
}

void RecordingGraphics::DrawTriangles(const Engine::Vertex* v, int count, Engine::TextureId texture) {
    HeadlessGraphics::DrawTriangles(v, count, texture);
    // An empty batch has no first vertex to read, so it leaves no entry.
    if (count <= 0) return;
    // Both corners start at the first vertex and grow: points (2, 5) and (8, 1) give min (2, 1)
    // and max (8, 5).
    Call c{Call::Kind::Triangles, v[0].color, count, texture, {}, v[0].position, v[0].position};
    for (int i = 0; i < count; ++i) {
        c.min = {std::min(c.min.x, v[i].position.x), std::min(c.min.y, v[i].position.y)};
        c.max = {std::max(c.max.x, v[i].position.x), std::max(c.max.y, v[i].position.y)};
    }
    // Ids beyond the list stay plain triangles.
    if (texture != 0 && texture < textByTexture_.size()) {
        c.kind = Call::Kind::Text;
        c.text = textByTexture_[texture];
    }
    calls_.push_back(std::move(c));
}

Engine::TextImage RecordingGraphics::RenderText(Engine::FontFace face, int pixelSize, std::string_view utf8) {
    Engine::TextImage img = HeadlessGraphics::RenderText(face, pixelSize, utf8);
    // A texture id per text, so that text quads are drawn (and recorded) like real ones.
    if (textByTexture_.empty()) textByTexture_.push_back({});
    // The size before the append is the index the text is about to take.
    img.texture = static_cast<Engine::TextureId>(textByTexture_.size());
    textByTexture_.emplace_back(utf8);
    return img;
}

int RecordingGraphics::CountColor(Engine::Rgba8 c) const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& k) { return k.color == c; }));
}

int RecordingGraphics::IndexOfColor(Engine::Rgba8 c) const {
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (calls_[i].color == c) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> RecordingGraphics::texts() const {
    std::vector<std::string> out;
    for (const Call& c : calls_)
        if (c.kind == Call::Kind::Text) out.push_back(c.text);
    return out;
}

}  // namespace Duskreach::Testing
