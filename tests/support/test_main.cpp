#include "engine/core/log.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests that care about messages capture them; the rest keep the output quiet.
    Duskreach::Engine::Log::SetMinimumLevel(Duskreach::Engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
