/*
 * Loads the aim indicator materials and the cancel colour from a JSON data file and hands them out
 * on request. Both lookups go through one cached table, which is read on first use and again when
 * the data folder's generation has changed. An unreadable file is logged and leaves plain
 * defaults: no materials and the built-in cancel colour.
 */
#include "player/indicator_materials.h"

#include "engine/core/data_folder.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/save/files.h"
#include "engine/save/json.h"
#include "foundation/shared/resource_json.h"

#include <map>
#include <string>

namespace Duskreach::Player {

namespace {

struct Table {
    std::uint64_t generation = ~0ull;
    std::map<std::string, std::shared_ptr<Engine::Material>, std::less<>> materials;
    Engine::Color cancel{1.f, 0.25f, 0.2f, 0.6f};
};

Table& Loaded() {
    static Table table;
    if (table.generation == Engine::DataFolder::Generation()) return table;
    table = {};
    // Stamped before the read, so an unreadable file is reported once per generation instead of at
    // every lookup.
    table.generation = Engine::DataFolder::Generation();
    const auto file = Engine::DataFolder::File("player/aim_indicators.json");
    std::string error;
    std::optional<std::string> text = Engine::Files::ReadAllText(file, &error);
    std::optional<Engine::Json> json = text ? Engine::ParseJson(*text, &error) : std::nullopt;
    if (!json || !json->is_object()) {
        Engine::Log::Warning("Aim indicator materials unreadable ({}): {}; the shapes keep their own colours", file.string(), error);
        return table;
    }
    try {
        Foundation::ResourceJson::ReadColor(*json, "cancelColor", table.cancel);
        if (auto it = json->find("materials"); it != json->end() && it->is_object())
            for (auto entry = it->begin(); entry != it->end(); ++entry) {
                Engine::Color c = Engine::Color::White();
                Engine::Json one = Engine::Json::object();
                // ReadColor looks a colour up by key in an object, so the bare value is wrapped in
                // one under a throwaway key.
                one["c"] = entry.value();
                Foundation::ResourceJson::ReadColor(one, "c", c);
                auto material = std::make_shared<Engine::Material>("Indicator" + entry.key());
                material->SetColorProperty(c);
                table.materials[entry.key()] = std::move(material);
            }
    } catch (const std::exception& e) {
        Engine::Log::Error("Aim indicator materials: {}", e.what());
    }
    return table;
}

}  // namespace

std::shared_ptr<Engine::Material> IndicatorMaterials::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    Table& table = Loaded();
    auto it = table.materials.find(name);
    // Callers share ownership, so a material already handed out survives a reload, though a reload
    // does not recolour it.
    return it == table.materials.end() ? nullptr : it->second;
}

Engine::Color IndicatorMaterials::CancelColor() { return Loaded().cancel; }

}  // namespace Duskreach::Player
