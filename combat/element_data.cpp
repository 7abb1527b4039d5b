/*
 * Fills an Element from designer JSON and finds one by type. The reader handles the plain members
 * itself, passes the colour to ReadColor and leaves the choice of effect class to
 * ElementEffect::FromJson.
 */
#include "combat/element.h"

namespace Duskreach::Combat {

using Engine::JsonDetail::ReadMember;

// The result points into the caller's list, so it is valid only while that list's storage stays in
// place.
const Element* Element::Find(std::span<const Element> elements, ElementType type) {
    for (const Element& e : elements)
        if (e.elementType == type) return &e;
    return nullptr;
}

void ReadColor(const Engine::Json& json, Engine::Color& color) {
    if (json.is_array()) {
        float* channels[] = {&color.r, &color.g, &color.b, &color.a};
        // [1, 0.5] sets r and g and leaves b and a alone; entries past the fourth are ignored.
        for (std::size_t i = 0; i < json.size() && i < 4; ++i) *channels[i] = json[i].get<float>();
        return;
    }
    if (!json.is_object()) return;
    ReadMember(json, "r", color.r);
    ReadMember(json, "g", color.g);
    ReadMember(json, "b", color.b);
    ReadMember(json, "a", color.a);
}

void from_json(const Engine::Json& json, Element& element) {
    Engine::JsonDetail::ExpectObject(json);
    ReadMember(json, "elementType", element.elementType);
    ReadMember(json, "elementIcon", element.elementIcon);
    ReadMember(json, "elementMaterial", element.elementMaterial);
    if (auto c = json.find("elementColor"); c != json.end()) ReadColor(*c, element.elementColor);
    ReadMember(json, "elementDuration", element.elementDuration);
    // A null entry clears the effect, while a missing key leaves the current one.
    if (auto e = json.find("elementEffect"); e != json.end()) element.elementEffect = ElementEffect::FromJson(*e);
}

}  // namespace Duskreach::Combat
