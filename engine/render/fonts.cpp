/*
 * Picks font paths by probing fixed lists on disk, where the earlier candidate wins.
 */
#include "engine/render/fonts.h"

#include <filesystem>
#include <initializer_list>

namespace Duskreach::Engine {
namespace {

std::string FirstExisting(std::initializer_list<const char*> candidates) {
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    for (const char* c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) return c;
    return {};
}

}  // namespace

FontFiles FindFontFiles() {
    FontFiles f;
    f.standard = FirstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/TTF/DejaVuSans.ttf"});
    f.cjkFallback = FirstExisting({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                   "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc"});
    // The alternate is therefore empty only when neither face was found.
    f.alternate = f.cjkFallback.empty() ? f.standard : f.cjkFallback;
    return f;
}

}  // namespace Duskreach::Engine
