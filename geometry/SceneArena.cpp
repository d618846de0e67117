#include "geometry/SceneArena.h"

#include "geometry/DrawOrder.h"
#include "geometry/Face.h"
#include "geometry/SceneNode.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <mutex>
#include <new>

namespace quorvell {

// One word in front of every object: the number of its arena (0 for the heap) in the top
// bits, its slot (or kNoSlot) in the others.
namespace {

constexpr int kSlotBits = 48;
constexpr std::uint64_t kNoSlot = (std::uint64_t(1) << kSlotBits) - 1;
constexpr std::size_t kAlign = SceneArena::kAlignment;
constexpr std::size_t kHeaderSize = sizeof(std::uint64_t);
// Blocks stay below the size the C library would map afresh for each, so that the memory
// of a scene torn down serves the next one without new page faults.
constexpr std::size_t kBlockBytes = std::size_t(120) << 10;
// How far ahead a pass over a list of nodes asks for the memory of the nodes to come.
constexpr std::size_t kLookAhead = 8;

std::size_t RoundUp(std::size_t n)
{
    return (n + kAlign - 1) / kAlign * kAlign;
}

thread_local SceneArena* current = nullptr;

// The arenas alive, by number; number 0 stands for the heap. Numbers are handed out and
// given back under the lock; an object's arena is looked up without it, since an arena
// outlives its objects.
constexpr std::size_t kArenaNumbers = std::size_t(1) << (64 - kSlotBits);
std::atomic<SceneArena*> arenas[kArenaNumbers];
std::mutex arenasLock;

std::uint64_t NumberArena(SceneArena* arena)
{
    std::lock_guard<std::mutex> hold(arenasLock);
    for (std::size_t n = 1; n < kArenaNumbers; ++n) {
        if (arenas[n].load(std::memory_order_relaxed) == nullptr) {
            arenas[n].store(arena, std::memory_order_relaxed);
            return n;
        }
    }
    return 0; // every number taken: this arena hands out heap memory
}

std::uint64_t& WordOf(const void* object)
{
    return *reinterpret_cast<std::uint64_t*>(
        const_cast<std::byte*>(static_cast<const std::byte*>(object)) - kHeaderSize);
}

} // namespace

SceneArena::SceneArena(std::size_t faceSize)
    : faceSize(faceSize)
    , slotSize(RoundUp(kHeaderSize + faceSize))
    , slotsPerBlock(std::max<std::size_t>(1, kBlockBytes / slotSize))
    , number(NumberArena(this))
{ }

SceneArena::~SceneArena()
{
    if (number != 0) {
        std::lock_guard<std::mutex> hold(arenasLock);
        arenas[number].store(nullptr, std::memory_order_relaxed);
    }
}

std::size_t SceneArena::SlotOf(const Face* face) const
{
    if (face == nullptr || number == 0) {
        return SIZE_MAX;
    }
    const std::uint64_t word = WordOf(face);
    const std::uint64_t slot = word & kNoSlot;
    return (word >> kSlotBits) == number && slot != kNoSlot ? std::size_t(slot) : SIZE_MAX;
}

void* SceneArena::Allocate(std::size_t size, bool face)
{
    if (current != nullptr && current->number != 0) {
        return current->Take(size, face);
    }
    auto* place = static_cast<std::byte*>(::operator new(kHeaderSize + size));
    WordOf(place + kHeaderSize) = kNoSlot;
    return place + kHeaderSize;
}

void SceneArena::Release(void* object) noexcept
{
    if (object == nullptr) {
        return;
    }
    const std::uint64_t word = WordOf(object);
    const std::uint64_t number = word >> kSlotBits;
    const std::uint64_t slot = word & kNoSlot;
    if (number == 0) {
        ::operator delete(static_cast<std::byte*>(object) - kHeaderSize);
    } else if (slot != kNoSlot) {
        SceneArena& arena = *arenas[number].load(std::memory_order_relaxed);
        arena.slotAlive[slot] = 0;
        --arena.liveFaces;
    }
}

void* SceneArena::Slot(std::size_t index) const
{
    return slotBlocks[index / slotsPerBlock].get() + (index % slotsPerBlock) * slotSize;
}

void* SceneArena::Take(std::size_t size, bool face)
{
    if (face && size == faceSize) {
        const std::size_t index = slotCount;
        if (index / slotsPerBlock == slotBlocks.size()) {
            slotBlocks.emplace_back(new std::byte[slotsPerBlock * slotSize]);
        }
        ++slotCount;
        slotAlive.push_back(1);
        ++liveFaces;
        auto* object = static_cast<std::byte*>(Slot(index)) + kHeaderSize;
        WordOf(object) = (number << kSlotBits) | index;
        return object;
    }
    const std::size_t need = kHeaderSize + RoundUp(size);
    if (room < need) {
        const std::size_t bytes = std::max(kBlockBytes, need);
        blocks.emplace_back(new std::byte[bytes]);
        next = blocks.back().get();
        room = bytes;
    }
    std::byte* object = next + kHeaderSize;
    WordOf(object) = (number << kSlotBits) | kNoSlot;
    next += need;
    room -= need;
    return object;
}

Face* SceneArena::Place(std::size_t slot) const
{
    return reinterpret_cast<Face*>(static_cast<std::byte*>(Slot(slot)) + kHeaderSize);
}

bool SceneArena::PlaceFacesInDrawOrder(DrawOrderWalk& walk)
{
    if (number == 0) {
        return false;
    }
    // Every live face must be held by the tree, and once, and be of a kind that can move:
    // then nothing else can hold it, and its place in the walk is the slot it goes to.
    // Faces from elsewhere stay.
    std::vector<std::uint64_t> target(slotCount, kNoSlot);
    std::uint64_t count = 0;
    for (const Face* face : walk.faces) {
        const std::size_t slot = SlotOf(face);
        if (slot == SIZE_MAX) {
            continue;
        }
        if (!slotAlive[slot] || target[slot] != kNoSlot || face->MovableSize() != faceSize) {
            return false;
        }
        target[slot] = count++;
    }
    if (count != liveFaces) {
        return false;
    }
    MoveFaces(target, count);

    // A slot's header names the slot whatever face it holds now, so each reference to a
    // face of the arena finds where that face went. One that names no live face (none
    // should) is left as it is.
    // Nested nodes mostly share their extreme faces: the last answer is kept.
    Face* lastAsked = nullptr;
    Face* lastAnswer = nullptr;
    auto moved = [&](Face* face) {
        if (face != lastAsked) {
            const std::size_t slot = SlotOf(face);
            lastAsked = face;
            lastAnswer = slot == SIZE_MAX || target[slot] == kNoSlot ? face : Place(target[slot]);
        }
        return lastAnswer;
    };
    const std::size_t nodeCount = walk.nodes.size();
    for (std::size_t i = 0; i < nodeCount; ++i) {
        // The nodes lie anywhere: ask for those a few steps ahead now.
        if (i + kLookAhead < nodeCount) {
            __builtin_prefetch(walk.nodes[i + kLookAhead]);
            __builtin_prefetch(&walk.nodes[i + kLookAhead]->faces);
        }
        SceneNode* node = walk.nodes[i];
        for (FaceList::Link* link = node->faces.first; link != nullptr; link = link->next) {
            if (link->object) {
                Face* face = link->object.release();
                link->object.reset(moved(face));
            }
        }
        for (Face** ref : { &node->minXFace, &node->minYFace, &node->minZFace, &node->maxXFace,
                            &node->maxYFace, &node->maxZFace }) {
            *ref = moved(*ref);
        }
    }
    for (Face*& face : walk.faces) {
        face = moved(face);
    }
    std::fill(slotAlive.begin(), slotAlive.end(), 0);
    std::fill(slotAlive.begin(), slotAlive.begin() + std::ptrdiff_t(count), 1);
    return true;
}

void SceneArena::MoveFaces(const std::vector<std::uint64_t>& target, std::uint64_t count)
{
    std::vector<std::uint64_t> source(count, kNoSlot);
    for (std::size_t slot = 0; slot < slotCount; ++slot) {
        if (target[slot] != kNoSlot) {
            source[target[slot]] = slot;
        }
    }
    auto move = [](Face* face, void* to) {
        Face* there = face->MoveTo(to);
        face->~Face();
        return there;
    };
    // Every slot below count receives exactly one face. Filling a slot empties the one its
    // face came from, which is filled next: a chain starts at a slot that held no live
    // face and ends at one beyond count; a cycle ends at the slot it started from, whose
    // face waits in a spare place meanwhile.
    std::vector<std::uint8_t> done(count, 0);
    auto fill = [&](std::uint64_t start, Face* waiting) {
        for (std::uint64_t hole = start; hole < count; hole = source[hole]) {
            done[hole] = 1;
            if (source[hole] == start) {
                move(waiting, Place(hole));
                return;
            }
            move(Place(source[hole]), Place(hole));
        }
    };
    for (std::uint64_t at = 0; at < count; ++at) {
        if (!slotAlive[at]) {
            fill(at, nullptr);
        }
    }
    auto spare = std::make_unique<std::byte[]>(slotSize);
    for (std::uint64_t at = 0; at < count; ++at) {
        if (!done[at] && source[at] != at) {
            fill(at, move(Place(at), spare.get() + kHeaderSize));
        }
    }
}

ArenaScope::ArenaScope(SceneArena& arena)
    : previous(current)
{
    current = &arena;
}

ArenaScope::~ArenaScope()
{
    current = previous;
}

} // namespace quorvell
