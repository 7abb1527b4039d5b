/*
 * Fills a line description from JSON. Plain members are read by name straight into the struct,
 * while the rest need a step of their own: two colours become one gradient, the connection effect
 * is either described in place or named by a string, and the material is created here instead of
 * being read.
 */
#include "abilities/visuals/line_connector_so.h"

#include "combat/impact_effect_so.h"
#include "engine/render/material.h"
#include "foundation/shared/resource_json.h"

namespace Duskreach::Abilities::Visuals {

void from_json(const Engine::Json& json, LineConnectorSO& line) {
    using Engine::JsonDetail::ReadMember;
    ReadMember(json, "lineWidth", line.lineWidth);
    ReadMember(json, "modifyLineColor", line.modifyLineColor);
    // Without either key the gradient is left alone. Giving one does not turn on modifyLineColor,
    // and without that flag LineConnector::SetUp draws in white.
    if (json.contains("lineColorStart") || json.contains("lineColorEnd")) {
        Engine::Color start = Engine::Color::White(), end = Engine::Color::White();
        Foundation::ResourceJson::ReadColor(json, "lineColorStart", start);
        // The start colour is the end's initial value, so that lineColorStart alone can give an
        // even colour.
        end = start;
        Foundation::ResourceJson::ReadColor(json, "lineColorEnd", end);
        line.lineColorGradient = Engine::Gradient::Between(start, end);
    }
    ReadMember(json, "instantConnection", line.instantConnection);
    ReadMember(json, "connectionSpeed", line.connectionSpeed);
    ReadMember(json, "lineGrowthTime", line.lineGrowthTime);
    ReadMember(json, "lineLifeTime", line.lineLifeTime);
    ReadMember(json, "lineShrinkTime", line.lineShrinkTime);
    ReadMember(json, "shrinkWidth", line.shrinkWidth);
    ReadMember(json, "shrinkAlpha", line.shrinkAlpha);
    ReadMember(json, "useConnectionVfx", line.useConnectionVfx);
    // A value that is neither an object nor a string leaves connectionVfx as it was.
    if (auto it = json.find("connectionVfx"); it != json.end() && it->is_object()) {
        auto impact = std::make_shared<ImpactEffectSO>();
        Abilities::from_json(*it, *impact);
        line.connectionVfx = std::move(impact);
    } else if (it != json.end() && it->is_string()) {
        line.connectionVfx = LoadImpactEffect(it->get<std::string>());
    }
    // Set on each read, so a line described in JSON does not fall back to the renderer's own
    // material.
    line.lineMaterial = std::make_shared<Engine::Material>("LineMaterial");
}

}  // namespace Duskreach::Abilities::Visuals
