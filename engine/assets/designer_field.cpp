#include "engine/assets/designer_field.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"

#include <vector>

namespace Duskreach::Engine {
namespace {

std::vector<std::string>& Files() {
    thread_local std::vector<std::string> files;
    return files;
}

std::string NameOf(const Asset& asset) {
    return asset.file.empty() ? "asset '" + asset.address + "'" : asset.file.string();
}

}  // namespace

DesignerFileScope::DesignerFileScope(const Asset& asset) : DesignerFileScope(NameOf(asset)) {}
DesignerFileScope::DesignerFileScope(std::string name) { Files().push_back(std::move(name)); }
DesignerFileScope::~DesignerFileScope() { Files().pop_back(); }

std::string_view DesignerFileScope::Current() { return Files().empty() ? std::string_view("designer data") : Files().back(); }

namespace DesignerDetail {

void LogBadField(std::string_view key, const Json& value, std::string_view why) {
    std::string shown = ToJsonText(value);
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    Log::Error("{}: field '{}' is {}, which cannot be used ({}); its default is used.", DesignerFileScope::Current(), key,
               shown, why);
}

}  // namespace DesignerDetail
}  // namespace Duskreach::Engine
