#pragma once
// Anything that can describe itself in a rich-text tooltip.
#include <string>

namespace Duskreach::UI {

class IDescriptionGetter {
public:
    virtual ~IDescriptionGetter() = default;
    virtual std::string GetDescription() const = 0;
};

}  // namespace Duskreach::UI
