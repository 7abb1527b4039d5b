/*
 * Ends a subscription at most once, whichever of event and connection goes first.
 */
#include "engine/core/connection.h"

namespace Duskreach::Engine {

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Reset();
        block_ = std::move(other.block_);
    }
    return *this;
}

void Connection::Reset() {
    if (!block_) return;
    // Keeps the block alive while detach drops the event's reference, for the write after it.
    std::shared_ptr<ConnectionBlock> block = std::move(block_);
    if (!block->connected) return;
    block->connected = false;
    if (block->event) block->detach(block->event, block.get());
    block->event = nullptr;
}

}  // namespace Duskreach::Engine
