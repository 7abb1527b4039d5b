/*
 * Draws short-lived lines from a pool that grows on demand. Show takes a faded line or makes a new
 * one, Tick ages and hides the active ones, and Drop gives up all the pieces. Tick must be called
 * regularly, or lines neither fade nor become free again.
 */
#include "passives/laser_shots.h"

#include "combat/element.h"
#include "passives/summon_piece.h"

#include <algorithm>

namespace Duskreach::Passives {

namespace {
const PieceLook kLineLook{.shape = Engine::Shape::Box, .size = {1.f, 1.f}, .fill = {1.f, 1.f, 1.f, 1.f}, .outline = {0.f, 0.f, 0.f, 0.6f}};
}

Engine::Color ElementColour(const Combat::Element* element) {
    return element ? element->elementColor : Engine::Color{1.f, 1.f, 1.f, 1.f};
}

void LaserShots::Show(Engine::World& world, Engine::Vec3 from, Engine::Vec3 to, Engine::Color color, float width, float life) {
    Line* line = nullptr;
    // Only a line that has faded and still has its piece can be reused; when several qualify, the
    // last one is taken.
    for (Line& l : lines_)
        if (!l.active && l.piece) line = &l;
    if (!line) {
        line = &lines_.emplace_back();
        line->piece = MakePiece(world, "LaserLine", kLineLook);
    }
    Engine::Object& piece = *line->piece;
    StretchBetween(piece, from, to, width);
    SetPieceColor(piece, color);
    piece.SetActive(true);
    line->age = 0.f;
    line->life = life;
    line->active = true;
}

void LaserShots::Tick(float dt) {
    for (Line& l : lines_) {
        if (!l.active) continue;
        Engine::Object* piece = l.piece.get();
        if (!piece) {
            l.active = false;
            continue;
        }
        l.age += dt;
        // Alpha falls linearly: with a life of 0.25 s and an age of 0.1 s it is 0.6. The lower
        // limit on life avoids dividing by zero.
        SetPieceAlpha(*piece, std::max(0.f, 1.f - l.age / std::max(l.life, 1e-3f)));
        if (l.age >= l.life) {
            l.active = false;
            piece->SetActive(false);
        }
    }
}

void LaserShots::Drop() {
    // The pieces go before the list, since clearing it first would lose the handles to them.
    for (Line& l : lines_) DropPiece(l.piece);
    lines_.clear();
}

int LaserShots::shown() const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const Line& l) { return l.active; }));
}

}  // namespace Duskreach::Passives
