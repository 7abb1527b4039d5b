/*
 * Reads the interface of a running world for tests. Label lookups and clicks both start from a
 * fresh list of shown buttons, while screen text is gathered from the Text components directly.
 * Nothing is cached, so a result holds only for the moment of the call.
 */
#include "support/screen_reader.h"

#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/world.h"

#include <cctype>

namespace Duskreach::Testing {
namespace {

// Inner spaces stay: "  Next Floor " becomes "next floor", and an all-blank string becomes empty.
std::string Folded(std::string_view s) {
    // The unsigned char casts matter: std::isspace and std::tolower are undefined for negative
    // char values other than EOF.
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    std::string out(s.substr(b, e - b));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::vector<SeenButton> VisibleButtons(Engine::World& world) { return Engine::ShownButtons(world); }

std::optional<SeenButton> FindVisibleButton(Engine::World& world, std::string_view label) {
    const std::string wanted = Folded(label);
    // With duplicate labels, the first in list order wins.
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
        // The last text gets a newline too: "A" and "B" give "A\nB\n".
        out += '\n';
    }
    return out;
}

}  // namespace Duskreach::Testing
