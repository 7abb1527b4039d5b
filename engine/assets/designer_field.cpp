#include "engine/assets/designer_field.h"

#include "engine/assets/assets.h"
#include "engine/core/log.h"

#include <vector>

namespace Duskreach::Engine {
namespace {

// The files being read, innermost last. An asset's entry is named only when an error asks for
// it: a scope is opened for every asset read, and most reads find nothing to report.
struct Reading {
    const Asset* asset = nullptr;
    std::string name;
};

std::vector<Reading>& Files() {
    thread_local std::vector<Reading> files;
    return files;
}

}  // namespace

DesignerFileScope::DesignerFileScope(const Asset& asset) { Files().push_back({&asset, {}}); }
DesignerFileScope::DesignerFileScope(std::string name) { Files().push_back({nullptr, std::move(name)}); }
DesignerFileScope::~DesignerFileScope() { Files().pop_back(); }

std::string_view DesignerFileScope::Current() {
    if (Files().empty()) return "designer data";
    Reading& r = Files().back();
    if (r.asset && r.name.empty())
        r.name = r.asset->file.empty() ? "asset '" + r.asset->address + "'" : r.asset->file.string();
    return r.name;
}

namespace DesignerDetail {

void LogBadField(std::string_view key, const Json& value, std::string_view why) {
    std::string shown = ToJsonText(value);
    if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
    Log::Error("{}: field '{}' is {}, which cannot be used ({}); its default is used.", DesignerFileScope::Current(), key,
               shown, why);
}

}  // namespace DesignerDetail
}  // namespace Duskreach::Engine
