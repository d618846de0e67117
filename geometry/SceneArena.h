#pragma once

// The memory of one built scene. While a build runs (ArenaScope), its nodes, list links
// and faces are taken from the arena of the scene being built instead of one heap block
// each: nodes and links one after another in large blocks, faces of the sign panels' size
// in numbered slots. When the build is done, the faces are moved into their slots in the
// order the Draw pass paints them, so that a paint reads them one after another. Deleting
// an object of the arena runs its destructor and gives nothing back; the memory goes all
// at once with the arena, which the scene's root owns.
//
// Every object that can live in an arena carries one word in front of it that names its
// arena (none for a heap object) and its slot, so that operator delete and the reordering
// need no search. Such objects must need no alignment beyond kAlignment.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvell {

class Face;
struct DrawOrderWalk;

class SceneArena {
public:
    static constexpr std::size_t kAlignment = 8;

    // Faces of exactly faceSize bytes get slots; any other size is placed like a node.
    explicit SceneArena(std::size_t faceSize);
    SceneArena(const SceneArena&) = delete;
    SceneArena& operator=(const SceneArena&) = delete;
    ~SceneArena();

    // Memory for an object of `size` bytes: from the arena of the running ArenaScope, or
    // from the heap without one. Released by Release.
    static void* Allocate(std::size_t size, bool face);
    static void Release(void* object) noexcept;

    // Moves every face of the arena that the walk of a tree (WalkInDrawOrder) holds into
    // the slots in its order, and points the tree's lists, its extreme-face references and
    // the walk's faces at their new places. Does nothing when a face of the arena is alive
    // outside the tree, is held twice or cannot be moved. True when the faces were moved.
    bool PlaceFacesInDrawOrder(DrawOrderWalk& walk);

    std::size_t LiveFaces() const { return liveFaces; }
    // The number of the face's slot in this arena; SIZE_MAX for a face without one here.
    std::size_t SlotOf(const Face* face) const;

private:
    friend class ArenaScope;
    void* Take(std::size_t size, bool face);
    void* Slot(std::size_t index) const;
    Face* Place(std::size_t slot) const; // the face a slot holds
    // Moves the face of every slot with a target there; the targets are 0 to count - 1.
    void MoveFaces(const std::vector<std::uint64_t>& target, std::uint64_t count);

    std::size_t faceSize;
    std::size_t slotSize;
    std::size_t slotsPerBlock;
    std::vector<std::unique_ptr<std::byte[]>> slotBlocks;
    std::vector<std::uint8_t> slotAlive;
    std::size_t slotCount = 0;
    std::size_t liveFaces = 0;

    std::vector<std::unique_ptr<std::byte[]>> blocks; // nodes, links and other faces
    std::byte* next = nullptr;
    std::size_t room = 0;
    std::uint64_t number; // in the table of arenas alive; 0 when it has none
};

// Makes `arena` the one objects are allocated from on this thread while it lasts.
class ArenaScope {
public:
    explicit ArenaScope(SceneArena& arena);
    ArenaScope(const ArenaScope&) = delete;
    ArenaScope& operator=(const ArenaScope&) = delete;
    ~ArenaScope();

private:
    SceneArena* previous;
};

} // namespace quorvell
