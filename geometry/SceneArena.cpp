#include "geometry/SceneArena.h"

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

bool SceneArena::PlaceFacesInDrawOrder(SceneNode& top)
{
    if (number == 0) {
        return false;
    }
    auto slotOf = [this](const Face* face) -> std::uint64_t {
        const std::size_t slot = SlotOf(face);
        return slot == SIZE_MAX ? kNoSlot : std::uint64_t(slot);
    };
    auto placeOf = [this](std::uint64_t slot) {
        return reinterpret_cast<Face*>(static_cast<std::byte*>(Slot(slot)) + kHeaderSize);
    };
    // Every face must be of a kind that can move.
    for (std::uint64_t slot = 0; slot < slotCount; ++slot) {
        if (slotAlive[slot] && placeOf(slot)->MovableSize() != faceSize) {
            return false;
        }
    }

    // One walk in draw order gives each face its place as it is reached and points its
    // link there; on the way back up, a node's extreme faces (faces of its subtree, all
    // reached by then) are pointed at their places too. A reference to a face not
    // reached by then is left and noted. Only afterwards is it known whether every live
    // face was reached once; if not, the references are pointed back.
    std::vector<std::uint64_t> target(slotCount, kNoSlot);
    std::uint64_t count = 0;
    bool sound = true;
    std::vector<Face**> left;
    std::vector<const void*> leftLinks;
    auto moved = [&](Face* face, Face** ref) -> Face* {
        const std::uint64_t slot = slotOf(face);
        if (slot == kNoSlot) {
            return face;
        }
        if (target[slot] == kNoSlot) {
            sound = false;
            left.push_back(ref);
            return face;
        }
        return placeOf(target[slot]);
    };
    struct Visit {
        SceneNode* node;
        bool leaving;
    };
    std::vector<Visit> stack { { &top, false } };
    while (!stack.empty()) {
        const Visit visit = stack.back();
        stack.pop_back();
        SceneNode* node = visit.node;
        if (visit.leaving) {
            for (Face** ref : { &node->minXFace, &node->minYFace, &node->minZFace, &node->maxXFace,
                                &node->maxYFace, &node->maxZFace }) {
                *ref = moved(*ref, ref);
            }
            continue;
        }
        stack.push_back({ node, true });
        for (FaceList::Link* link = node->faces.last; link != nullptr; link = link->prev) {
            const std::uint64_t slot = slotOf(link->object.get());
            if (slot == kNoSlot) {
                continue;
            }
            if (target[slot] == kNoSlot && slotAlive[slot]) {
                target[slot] = count++;
            } else {
                sound = false; // held twice, or no longer alive
            }
            if (target[slot] != kNoSlot) {
                (void)link->object.release();
                link->object.reset(placeOf(target[slot]));
            } else {
                leftLinks.push_back(link);
            }
        }
        for (NodeList::Link* link = node->childNodes.first; link != nullptr; link = link->next) {
            if (SceneNode* child = link->object.get()) {
                // The walk waits on each node it reaches: ask for the children's lists now.
                __builtin_prefetch(&child->faces);
                __builtin_prefetch(&child->childNodes);
                stack.push_back({ child, false });
            }
        }
    }
    if (count != liveFaces) {
        sound = false;
    }
    if (!sound) {
        PointBack(top, target, left, leftLinks);
        return false;
    }

    // Then the faces. Every place below count receives exactly one face; a chain
    // of moves starts at a place that held no live face and ends at a face's place beyond
    // the last one taken, and whatever else is left forms cycles, moved through a spare.
    std::vector<std::uint64_t> source(count, kNoSlot);
    for (std::uint64_t slot = 0; slot < slotCount; ++slot) {
        if (target[slot] != kNoSlot) {
            source[target[slot]] = slot;
        }
    }
    auto move = [&placeOf](std::uint64_t from, void* to) {
        Face* face = placeOf(from);
        face->MoveTo(to);
        face->~Face();
    };
    std::vector<std::uint8_t> done(count, 0);
    auto pull = [&](std::uint64_t start) {
        std::uint64_t at = start;
        while (at < count && !done[at]) {
            done[at] = 1;
            const std::uint64_t from = source[at];
            if (from == at) {
                return;
            }
            move(from, placeOf(at));
            at = from;
        }
    };
    for (std::uint64_t at = 0; at < count; ++at) {
        if (!slotAlive[at]) {
            pull(at);
        }
    }
    auto spare = std::make_unique<std::byte[]>(slotSize);
    void* spareFace = spare.get() + kHeaderSize;
    for (std::uint64_t at = 0; at < count; ++at) {
        if (done[at] || source[at] == at) {
            continue;
        }
        move(at, spareFace);
        done[at] = 1;
        std::uint64_t hole = at;
        while (source[hole] != at) {
            const std::uint64_t from = source[hole];
            move(from, placeOf(hole));
            done[from] = 1;
            hole = from;
        }
        auto* face = static_cast<Face*>(spareFace);
        face->MoveTo(placeOf(hole));
        face->~Face();
    }
    std::fill(slotAlive.begin(), slotAlive.end(), 0);
    std::fill(slotAlive.begin(), slotAlive.begin() + std::ptrdiff_t(count), 1);
    return true;
}

void SceneArena::PointBack(SceneNode& top, const std::vector<std::uint64_t>& target,
                           std::vector<Face**> left, std::vector<const void*> leftLinks)
{
    std::vector<std::uint64_t> source(slotCount, kNoSlot);
    for (std::uint64_t slot = 0; slot < slotCount; ++slot) {
        if (target[slot] != kNoSlot) {
            source[target[slot]] = slot;
        }
    }
    std::sort(left.begin(), left.end());
    std::sort(leftLinks.begin(), leftLinks.end());
    auto back = [&](Face* face) -> Face* {
        const std::size_t slot = SlotOf(face);
        if (slot == SIZE_MAX || source[slot] == kNoSlot) {
            return face;
        }
        return reinterpret_cast<Face*>(static_cast<std::byte*>(Slot(source[slot])) + kHeaderSize);
    };
    std::vector<SceneNode*> stack { &top };
    while (!stack.empty()) {
        SceneNode* node = stack.back();
        stack.pop_back();
        for (FaceList::Link* link = node->faces.last; link != nullptr; link = link->prev) {
            if (!std::binary_search(leftLinks.begin(), leftLinks.end(),
                                    static_cast<const void*>(link))) {
                Face* face = link->object.release();
                link->object.reset(back(face));
            }
        }
        for (Face** ref : { &node->minXFace, &node->minYFace, &node->minZFace, &node->maxXFace,
                            &node->maxYFace, &node->maxZFace }) {
            if (!std::binary_search(left.begin(), left.end(), ref)) {
                *ref = back(*ref);
            }
        }
        for (NodeList::Link* link = node->childNodes.first; link != nullptr; link = link->next) {
            if (link->object) {
                stack.push_back(link->object.get());
            }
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
