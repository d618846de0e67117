#include "geometry/SceneArena.h"

#include "geometry/Face.h"
#include "geometry/SceneNode.h"

#include <algorithm>
#include <cassert>
#include <new>

namespace quorvell {

struct SceneArena::Header {
    SceneArena* arena; // none for a heap object
    std::uint64_t slot;
};

namespace {

constexpr std::uint64_t kNoSlot = ~std::uint64_t(0);
constexpr std::size_t kAlign = alignof(std::max_align_t);
constexpr std::size_t kHeaderSize = (sizeof(std::uint64_t) * 2 + kAlign - 1) / kAlign * kAlign;
constexpr std::size_t kBlockBytes = std::size_t(4) << 20;

std::size_t RoundUp(std::size_t n)
{
    return (n + kAlign - 1) / kAlign * kAlign;
}

thread_local SceneArena* current = nullptr;

} // namespace

SceneArena::SceneArena(std::size_t faceSize)
    : faceSize(faceSize)
    , slotSize(RoundUp(kHeaderSize + faceSize))
    , slotsPerBlock(std::max<std::size_t>(1, kBlockBytes / slotSize))
{
    static_assert(sizeof(Header) <= kHeaderSize);
}

SceneArena::~SceneArena() = default;

std::size_t SceneArena::BytesReserved() const
{
    return slotBlocks.size() * slotsPerBlock * slotSize + blockBytes;
}

void* SceneArena::Allocate(std::size_t size, bool face)
{
    if (current != nullptr) {
        return current->Take(size, face);
    }
    auto* header = static_cast<Header*>(::operator new(kHeaderSize + size));
    *header = Header { nullptr, kNoSlot };
    return reinterpret_cast<std::byte*>(header) + kHeaderSize;
}

void SceneArena::Release(void* object) noexcept
{
    if (object == nullptr) {
        return;
    }
    auto* header = reinterpret_cast<Header*>(static_cast<std::byte*>(object) - kHeaderSize);
    if (header->arena == nullptr) {
        ::operator delete(header);
    } else if (header->slot != kNoSlot) {
        SceneArena& arena = *header->arena;
        arena.slotAlive[header->slot] = 0;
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
        auto* header = static_cast<Header*>(Slot(index));
        *header = Header { this, index };
        return reinterpret_cast<std::byte*>(header) + kHeaderSize;
    }
    const std::size_t need = kHeaderSize + RoundUp(size);
    if (room < need) {
        const std::size_t bytes = std::max(kBlockBytes, need);
        blocks.emplace_back(new std::byte[bytes]);
        blockBytes += bytes;
        next = blocks.back().get();
        room = bytes;
    }
    auto* header = reinterpret_cast<Header*>(next);
    *header = Header { this, kNoSlot };
    next += need;
    room -= need;
    return reinterpret_cast<std::byte*>(header) + kHeaderSize;
}

bool SceneArena::PlaceFacesInDrawOrder(SceneNode& top)
{
    auto slotOf = [this](const Face* face) -> std::uint64_t {
        if (face == nullptr) {
            return kNoSlot;
        }
        const auto* header =
            reinterpret_cast<const Header*>(reinterpret_cast<const std::byte*>(face) - kHeaderSize);
        return header->arena == this ? header->slot : kNoSlot;
    };

    // The tree in draw order: the face links whose faces have slots, and every node.
    std::vector<SceneNode*> nodes;
    std::vector<FaceList::Link*> links;
    std::vector<SceneNode*> stack { &top };
    while (!stack.empty()) {
        SceneNode* node = stack.back();
        stack.pop_back();
        nodes.push_back(node);
        for (FaceList::Link* link = node->faces.last; link != nullptr; link = link->prev) {
            if (slotOf(link->object.get()) != kNoSlot) {
                links.push_back(link);
            }
        }
        for (NodeList::Link* link = node->childNodes.first; link != nullptr; link = link->next) {
            if (link->object) {
                stack.push_back(link->object.get());
            }
        }
    }

    // Each face must be alive, held once, and of a kind that can move; every live face
    // must be held by the tree, or moving would pull it from under its holder.
    std::vector<std::uint64_t> target(slotCount, kNoSlot);
    for (std::size_t i = 0; i < links.size(); ++i) {
        const Face* face = links[i]->object.get();
        const std::uint64_t slot = slotOf(face);
        if (!slotAlive[slot] || target[slot] != kNoSlot || face->MovableSize() != faceSize) {
            return false;
        }
        target[slot] = i;
    }
    if (links.size() != liveFaces) {
        return false;
    }

    auto placeOf = [this](std::uint64_t slot) {
        return reinterpret_cast<Face*>(static_cast<std::byte*>(Slot(slot)) + kHeaderSize);
    };
    auto moved = [&](Face* face) -> Face* {
        const std::uint64_t slot = slotOf(face);
        if (slot == kNoSlot || target[slot] == kNoSlot) {
            return face;
        }
        return placeOf(target[slot]);
    };
    // The pointers first, while every face is still where they say.
    for (FaceList::Link* link : links) {
        Face* face = link->object.release();
        link->object.reset(moved(face));
    }
    for (SceneNode* node : nodes) {
        for (Face** ref : { &node->minXFace, &node->minYFace, &node->minZFace, &node->maxXFace,
                            &node->maxYFace, &node->maxZFace }) {
            *ref = moved(*ref);
        }
    }

    // Then the faces. Every place below links.size() receives exactly one face; a chain
    // of moves starts at a place that held no live face and ends at a face's place beyond
    // the last one taken, and whatever else is left forms cycles, moved through a spare.
    const std::size_t count = links.size();
    std::vector<std::uint64_t> source(count, kNoSlot);
    for (std::uint64_t slot = 0; slot < slotCount; ++slot) {
        if (target[slot] != kNoSlot) {
            source[target[slot]] = slot;
        }
    }
    auto move = [this, &placeOf](std::uint64_t from, void* to) {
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
