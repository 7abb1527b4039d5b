#include "app/button_report.h"

#include "engine/canvas/button.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/text.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/render_service.h"

#include <cmath>

namespace Duskreach::App {
namespace {

std::string LabelOf(const Engine::Object& o) {
    std::string label;
    for (const Engine::Text* t : o.GetComponentsInChildren<Engine::Text>()) {
        if (t->text().empty()) continue;
        if (!label.empty()) label += ' ';
        label += t->text();
    }
    for (char& c : label)
        if (c == '\n' || c == '|') c = ' ';
    return label;
}

}  // namespace

std::string ButtonReport::Describe(Engine::World& world) {
    std::string line = "Buttons shown:";
    const auto* events = world.FindService<Engine::EventSystem>();
    const auto* render = world.FindService<Engine::RenderService>();
    if (!events || !render) return line;
    const float height = static_cast<float>(render->screenSize().height);
    bool first = true;
    for (Engine::Button* button : world.FindObjectsOfType<Engine::Button>()) {
        if (!button->IsInteractable()) continue;
        const auto* rect = button->object().GetComponent<Engine::RectTransform>();
        Engine::Vec2 corners[4];
        if (!rect || !rect->GetScreenCorners(corners)) continue;
        const Engine::Vec2 centre{(corners[0].x + corners[2].x) / 2.f, (corners[0].y + corners[2].y) / 2.f};
        // Only what a click there would reach: not hidden under another element.
        const std::vector<Engine::RaycastResult> hits = events->RaycastAll(centre);
        if (hits.empty()) continue;
        Engine::Object* owner = nullptr;
        Engine::FindPointerHandler(hits.front().object, Engine::kPointerClick, &owner);
        if (owner != &button->object()) continue;
        line += first ? " " : " | ";
        first = false;
        line += LabelOf(button->object()) + " @ " + std::to_string(static_cast<int>(std::lround(centre.x))) + "," +
                std::to_string(static_cast<int>(std::lround(height - centre.y)));
    }
    return line;
}

void ButtonReport::LateTick() {
    std::string line = Describe(object().world());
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
