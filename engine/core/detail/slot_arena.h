#pragma once
// The generational slot pool. Records are addressed by slot number, stored in fixed chunks so
// that they never move while the pool grows, with a free list so that a released slot is handed
// out again before a new one. A record carries a generation, bumped when what it holds dies, so
// that a (slot, generation) pair names one life of a slot for good; and it can be filed under the
// lifetime of an owner (an object or a component), to be found when the owner stops.
// Routine records, tween records and the lifetime slots behind every Handle live in one.
#include "engine/core/handle.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Duskreach::Engine {

inline constexpr std::uint32_t kNoSlot = 0xffffffffu;

// The records of one owner, newest first, by the owner's lifetime slot. The links live in the
// records, reached through at(slot), which must give these members:
//     LifetimeId owner; std::uint32_t ownerPrev, ownerNext; bool owned;
// A table may keep them beside its hot records rather than in them.
class OwnerIndex {
public:
    template <class At>
    void Link(At at, std::uint32_t slot, LifetimeId owner) {
        auto& r = at(slot);
        r.owner = owner;
        if (owner.index >= head_.size()) head_.resize(std::max<std::size_t>(owner.index + 1, head_.size() * 2), kNoSlot);
        std::uint32_t& head = head_[owner.index];
        r.ownerPrev = kNoSlot;
        r.ownerNext = head;
        if (head != kNoSlot) at(head).ownerPrev = slot;
        head = slot;
        r.owned = true;
    }
    template <class At>
    void Unlink(At at, std::uint32_t slot) {
        auto& r = at(slot);
        if (!r.owned) return;
        if (r.ownerPrev != kNoSlot)
            at(r.ownerPrev).ownerNext = r.ownerNext;
        else
            head_[r.owner.index] = r.ownerNext;
        if (r.ownerNext != kNoSlot) at(r.ownerNext).ownerPrev = r.ownerPrev;
        r.owned = false;
    }
    // The newest record filed under that lifetime slot (walk on with ownerNext; records of an
    // older owner of the same slot may follow, so test owner), or kNoSlot.
    std::uint32_t First(LifetimeId owner) const { return owner.index < head_.size() ? head_[owner.index] : kNoSlot; }

private:
    std::vector<std::uint32_t> head_;
};

// A record needs std::uint32_t generation for Holds, and the owner links above for the owner
// index.
template <class Record, std::uint32_t ChunkBits>
class SlotArena {
public:
    static constexpr std::uint32_t kChunkSize = 1u << ChunkBits;
    static constexpr std::uint32_t kNone = kNoSlot;

    Record& operator[](std::uint32_t slot) { return chunks_[slot >> ChunkBits][slot & (kChunkSize - 1)]; }
    const Record& operator[](std::uint32_t slot) const { return chunks_[slot >> ChunkBits][slot & (kChunkSize - 1)]; }

    // Slots handed out so far, released ones included.
    std::uint32_t size() const { return count_; }
    bool Contains(std::uint32_t slot) const { return slot < count_; }
    // The slot exists and is in the given life (the record says whether it is still in use).
    bool Holds(std::uint32_t slot, std::uint32_t generation) const {
        return slot < count_ && (*this)[slot].generation == generation;
    }
    std::size_t capacity() const { return chunks_.size() * kChunkSize; }

    void Reserve(std::size_t records) {
        while (capacity() < records) AddChunk();
        free_.reserve(records);
    }

    // A released slot, else a new one; grew tells whether a chunk had to be added for it. The
    // record is as it was left, generation included.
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

    // Owner index over the pool's own records.
    void LinkOwner(std::uint32_t slot, LifetimeId owner) { owners_.Link(Records(), slot, owner); }
    void UnlinkOwner(std::uint32_t slot) { owners_.Unlink(Records(), slot); }
    std::uint32_t FirstOwnedBy(LifetimeId owner) const { return owners_.First(owner); }

private:
    auto Records() {
        return [this](std::uint32_t slot) -> Record& { return (*this)[slot]; };
    }
    // The free list gets room for every slot with its chunk, so releasing never allocates.
    void AddChunk() {
        chunks_.push_back(std::make_unique<Record[]>(kChunkSize));
        free_.reserve(capacity());
    }

    std::vector<std::unique_ptr<Record[]>> chunks_;
    std::uint32_t count_ = 0;
    std::vector<std::uint32_t> free_;
    OwnerIndex owners_;
};

}  // namespace Duskreach::Engine
