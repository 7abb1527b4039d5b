/*
 * Writes the shown buttons as one line of text on every late tick and logs it when it differs from
 * the line logged before. StartButtonReport puts the component on an object kept across scene
 * loads.
 */
#include "app/button_report.h"

#include "engine/canvas/event_system.h"
#include "engine/canvas/shown_buttons.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/render_service.h"

#include <cmath>

namespace Duskreach::App {
namespace {

// A line break in a label would split the log line, and a bar would read as the gap between two
// buttons.
std::string OneLine(std::string label) {
    for (char& c : label)
        if (c == '\n' || c == '|') c = ' ';
    return label;
}

}  // namespace

std::string ButtonReport::Describe(Engine::World& world) {
    std::string line = "Buttons shown:";
    const auto* render = world.FindService<Engine::RenderService>();
    if (!world.FindService<Engine::EventSystem>() || !render) return line;
    const float height = static_cast<float>(render->screenSize().height);
    bool first = true;
    for (const Engine::ShownButton& b : Engine::ShownButtons(world)) {
        line += first ? " " : " | ";
        first = false;
        // Centres are measured from the bottom, so y is turned over: in a window 720 high a centre
        // at 290 is printed as 430.
        line += OneLine(b.label) + " @ " + std::to_string(static_cast<int>(std::lround(b.centre.x))) + "," +
                std::to_string(static_cast<int>(std::lround(height - b.centre.y)));
    }
    return line;
}

void ButtonReport::LateTick() {
    std::string line = Describe(object().world());
    // last_ starts empty and Describe never returns an empty text, so the first tick logs even
    // with no buttons.
    if (line == last_) return;
    last_ = std::move(line);
    Engine::Log::Info("{}", last_);
}

void StartButtonReport(Engine::World& world) {
    Engine::Object& o = world.CreateObject("ButtonReport");
    world.DontDestroyOnLoad(o);
    o.AddComponent<ButtonReport>();
}

}  // namespace Duskreach::App
