#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Every test program gets a player folder of its own, so no test reads or writes the real one.
// The advertisement consent question counts as answered there: the tests that play the title
// with keys are not about it, and those that are point the folder elsewhere.
class PlayerFolder {
public:
    PlayerFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "duskreach-player-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        path_ = pattern;
        std::filesystem::create_directories(path_ / "duskreach");
        std::ofstream(path_ / "duskreach" / "preferences.json") << R"({"HasSetGDPRConsent":1,"GDPRConsent":0})";
        setenv("XDG_DATA_HOME", path_.c_str(), 1);
    }
    ~PlayerFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }

private:
    std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    PlayerFolder folder;
    // Tests that care about messages capture them; the rest keep the output quiet.
    Duskreach::Engine::Log::SetMinimumLevel(Duskreach::Engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
