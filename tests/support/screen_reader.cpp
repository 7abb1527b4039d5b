#include "support/screen_reader.h"

#include "engine/canvas/button.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

#include <algorithm>
#include <cctype>

namespace Duskreach::Testing {
namespace {

std::string Folded(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    std::string out(s.substr(b, e - b));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string LabelOf(const Engine::Object& o) {
    std::string label;
    for (const Engine::Text* t : o.GetComponentsInChildren<Engine::Text>()) {
        if (t->text().empty()) continue;
        if (!label.empty()) label += ' ';
        label += t->text();
    }
    return label;
}

}  // namespace

std::vector<SeenButton> VisibleButtons(Engine::World& world) {
    std::vector<SeenButton> seen;
    // The pointer's service, as the game's window has it.
    const auto* events = &world.GetService<Engine::EventSystem>();
    for (Engine::Button* button : world.FindObjectsOfType<Engine::Button>()) {
        if (!button->IsInteractable()) continue;
        const auto* rect = button->object().GetComponent<Engine::RectTransform>();
        Engine::Vec2 corners[4];
        if (!rect || !rect->GetScreenCorners(corners)) continue;
        const Engine::Vec2 centre{(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
        const std::vector<Engine::RaycastResult> hits = events->RaycastAll(centre);
        if (hits.empty()) continue;
        Engine::Object* owner = nullptr;
        Engine::FindPointerHandler(hits.front().object, Engine::kPointerClick, &owner);
        if (owner != &button->object()) continue;
        seen.push_back({button, LabelOf(button->object()), centre});
    }
    return seen;
}

std::optional<SeenButton> FindVisibleButton(Engine::World& world, std::string_view label) {
    const std::string wanted = Folded(label);
    for (const SeenButton& b : VisibleButtons(world))
        if (Folded(b.label) == wanted) return b;
    return std::nullopt;
}

bool ClickButton(Engine::World& world, std::string_view label) {
    std::optional<SeenButton> b = FindVisibleButton(world, label);
    if (!b) return false;
    world.GetService<Engine::EventSystem>().Click(b->centre);
    return true;
}

std::string ScreenText(Engine::World& world) {
    std::string out;
    for (const Engine::Text* t : world.FindObjectsOfType<Engine::Text>()) {
        if (t->text().empty() || !t->object().GetComponent<Engine::RectTransform>()) continue;
        if (!t->object().GetComponent<Engine::RectTransform>()->canvas()) continue;
        out += t->text();
        out += '\n';
    }
    return out;
}

}  // namespace Duskreach::Testing
