#pragma once
// One field of designer data, read so that a typo in a data file never stops the game: a
// missing field takes the default quietly; one of the wrong type, out of the field's range, or
// not finite is logged with the file and the field, and takes the default too.
//
//     Engine::DesignerFileScope reading(asset);   // names the file in what is logged
//     settings.weight = Engine::DesignerField(asset.data, "weight", settings.weight);
#include "engine/save/json.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Duskreach::Engine {

class Asset;

// While it lives, fields read on this thread belong to its file.
class DesignerFileScope {
public:
    explicit DesignerFileScope(const Asset& asset);
    explicit DesignerFileScope(std::string name);
    ~DesignerFileScope();
    DesignerFileScope(const DesignerFileScope&) = delete;
    DesignerFileScope& operator=(const DesignerFileScope&) = delete;

    // The innermost file being read, or "designer data" outside any.
    static std::string_view Current();
};

namespace DesignerDetail {
void LogBadField(std::string_view key, const Json& value, std::string_view why);
}

template <class T>
T DesignerField(const Json& data, std::string_view key, T fallback) {
    if (!data.is_object()) return fallback;
    const auto it = data.find(std::string(key));
    if (it == data.end()) return fallback;
    try {
        if constexpr (std::is_floating_point_v<T>) {
            // nlohmann turns 1e39 into an infinite float, which a save writes as null.
            if (!it->is_number()) throw std::invalid_argument("not a number");
            const double d = it->template get<double>();
            if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
                throw std::out_of_range("beyond the range of the field");
            return static_cast<T>(d);
        } else {
            return it->template get<T>();
        }
    } catch (const std::exception& e) {
        DesignerDetail::LogBadField(key, *it, e.what());
        return fallback;
    }
}

}  // namespace Duskreach::Engine
