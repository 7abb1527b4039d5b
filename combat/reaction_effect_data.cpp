#include "combat/reaction_effect_data.h"

#include <string>
#include <string_view>

namespace Duskreach::Combat::ReactionData {

namespace {

constexpr std::pair<std::string_view, Engine::Ease> kEases[] = {
    {"Linear", Engine::Ease::Linear},     {"InQuad", Engine::Ease::InQuad},   {"OutQuad", Engine::Ease::OutQuad},
    {"InOutQuad", Engine::Ease::InOutQuad}, {"InCubic", Engine::Ease::InCubic}, {"OutQuart", Engine::Ease::OutQuart},
};

}  // namespace

void ReadEase(const Engine::Json& json, const char* name, Engine::Ease& ease) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) return;
    if (it->is_number_integer()) {
        ease = static_cast<Engine::Ease>(it->get<int>());
        return;
    }
    const std::string text = it->get<std::string>();
    for (const auto& [n, e] : kEases)
        if (n == text) ease = e;
}

void ReadLayerMask(const Engine::Json& json, const char* name, Engine::LayerMask& mask) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) return;
    if (it->is_number()) {
        mask = Engine::LayerMask(it->get<std::uint32_t>());
        return;
    }
    Engine::LayerMask result;
    for (const auto& layer : *it) {
        const int index = Engine::LayerMask::NameToLayer(layer.get<std::string>());
        if (index >= 0) result = result | Engine::LayerMask::Only(index);
    }
    mask = result;
}

void ReadVec3(const Engine::Json& json, const char* name, Engine::Vec3& value) {
    auto it = json.find(name);
    if (it == json.end() || it->is_null()) return;
    if (it->is_number()) {
        const float s = it->get<float>();
        value = {s, s, s};
        return;
    }
    value.x = it->value("x", value.x);
    value.y = it->value("y", value.y);
    value.z = it->value("z", value.z);
}

}  // namespace Duskreach::Combat::ReactionData
