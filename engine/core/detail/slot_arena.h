#pragma once
// Records addressed by slot number, stored in fixed chunks so that they never move while the
// arena grows, with a free list so that a released slot is handed out again before a new one.
// The routine scheduler and the tween manager keep their records here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Duskreach::Engine {

template <class Record, std::uint32_t ChunkBits>
class SlotArena {
public:
    static constexpr std::uint32_t kChunkSize = 1u << ChunkBits;

    Record& operator[](std::uint32_t slot) { return chunks_[slot >> ChunkBits][slot & (kChunkSize - 1)]; }
    const Record& operator[](std::uint32_t slot) const { return chunks_[slot >> ChunkBits][slot & (kChunkSize - 1)]; }

    // Slots handed out so far, released ones included.
    std::uint32_t size() const { return count_; }
    bool Contains(std::uint32_t slot) const { return slot < count_; }
    std::size_t capacity() const { return chunks_.size() * kChunkSize; }

    void Reserve(std::size_t records) {
        while (capacity() < records) AddChunk();
        free_.reserve(records);
    }

    // A released slot, else a new one; grew tells whether a chunk had to be added for it.
    std::uint32_t Take(bool* grew = nullptr) {
        if (!free_.empty()) {
            std::uint32_t slot = free_.back();
            free_.pop_back();
            return slot;
        }
        if (count_ == capacity()) {
            AddChunk();
            if (grew) *grew = true;
        }
        return count_++;
    }
    void Release(std::uint32_t slot) { free_.push_back(slot); }

private:
    void AddChunk() { chunks_.push_back(std::make_unique<Record[]>(kChunkSize)); }

    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::uint32_t count_ = 0;
    std::vector<std::uint32_t> free_;
};

}  // namespace Duskreach::Engine
