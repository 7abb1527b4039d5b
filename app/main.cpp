#include "engine/log.h"

int main() {
    Duskreach::Engine::Log::Info("Duskreach");
    return 0;
}
