#pragma once
// The frame of a card in the three-card windows (skill upgrades, architect rewards): the card,
// placed by its index in a centred row, with a rarity background, a dark inner panel, an optional
// sparkle glow behind the icon, the icon and the card's button. The windows add their own texts.
#include "engine/core/math.h"

#include <string>

namespace Duskreach::Engine {
class Button;
class Image;
class Object;
class Text;
}  // namespace Duskreach::Engine

namespace Duskreach::UI {

struct CardFrameDef {
    std::string name = "Card";
    int index = 0;  // 0, 1, 2 from the left; 1 is the centre
    Engine::Vec2 size{400.f, 540.f};
    float gap = 460.f;  // from one card's centre to the next
    float border = 16.f;
    Engine::Color inner{0.08f, 0.08f, 0.12f, 0.96f};
    float iconY = 170.f;
    float iconSize = 120.f;
    float sparkleSize = 0.f;  // none when 0
};

struct CardFrame {
    Engine::Object* card = nullptr;
    Engine::Image* background = nullptr;
    Engine::Image* sparkles = nullptr;
    Engine::Image* icon = nullptr;
    Engine::Button* button = nullptr;
};

CardFrame BuildCardFrame(Engine::Object& window, const CardFrameDef& def);

// A text centred on its point from the parent's centre (a card's texts, a panel's).
Engine::Text& CentredLabel(Engine::Object& parent, std::string name, Engine::Vec2 at, Engine::Vec2 size, float fontSize,
                        Engine::Color colour = Engine::Color::White(), bool wrap = false);

}  // namespace Duskreach::UI
