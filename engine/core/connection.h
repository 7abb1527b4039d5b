#pragma once
// A scoped connection to an event's handler: the handler stays subscribed while the connection
// lives and is removed when it is reset, reassigned or destroyed. Safe in either order: an event
// that dies first leaves its connections disconnected, and nothing points at it any more.
#include "engine/core/detail/small_blocks.h"

#include <memory>
#include <vector>

namespace Duskreach::Engine {

// The state one handler shares between its event and its connection.
struct ConnectionBlock {
    bool connected = true;
    void* event = nullptr;                             // null once the event is gone
    void (*detach)(void* event, ConnectionBlock* block) = nullptr;
};

class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<ConnectionBlock> block) : block_(std::move(block)) {}
    Connection(Connection&& other) noexcept = default;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Reset(); }

    // Removes the handler from its event; from then on it is not called, even later in a raise
    // that is under way.
    void Reset();
    bool connected() const { return block_ && block_->connected; }
    explicit operator bool() const { return connected(); }

private:
    std::shared_ptr<ConnectionBlock> block_;
};

// Connections that end together. Their list comes from the recycled small blocks: components
// that keep a few connections are made and destroyed all through play.
class Connections {
public:
    void Add(Connection connection) { items_.push_back(std::move(connection)); }
    Connections& operator+=(Connection connection) {
        Add(std::move(connection));
        return *this;
    }
    void Clear() { items_.clear(); }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }

private:
    std::vector<Connection, Detail::SmallBlockAllocator<Connection>> items_;
};

}  // namespace Duskreach::Engine
