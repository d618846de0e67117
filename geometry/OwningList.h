#pragma once

#include "geometry/SceneArena.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quorvell {

// The owning, doubly linked list behind a node's childNodes and faces. Each link owns its
// object (when `owns` is set, as for every link the list creates) and destroys it through
// the object's virtual destructor. The list owns its links; `first`, `last` and the links'
// `prev`/`next` are plain references for walking. A link may hold no object; every pass
// skips such a link.
template <class T>
class OwningList {
public:
    struct Link {
        Link* prev = nullptr; // toward first
        Link* next = nullptr; // toward last
        std::unique_ptr<T> object;
        std::uint8_t owns = 1;

        // Links made while a scene is built come from that scene's arena.
        static void* operator new(std::size_t size)
        {
            static_assert(alignof(Link) <= SceneArena::kAlignment);
            return SceneArena::Allocate(size, false);
        }
        static void operator delete(void* link) noexcept { SceneArena::Release(link); }

        ~Link()
        {
            if (!owns) {
                (void)object.release();
            }
        }
    };

    Link* first = nullptr;
    Link* last = nullptr;
    int count = 0;

    OwningList() = default;
    OwningList(const OwningList&) = delete;
    OwningList& operator=(const OwningList&) = delete;
    ~OwningList() { Clear(); }

    // Takes ownership of object (which may be none) in a new link before first.
    // Returns the object.
    template <class U>
    U* InsertFirst(U* object)
    {
        Link* link = NewLink(object);
        if (first == nullptr || last == nullptr) {
            first = last = link;
            count = 1;
        } else {
            link->next = first;
            first->prev = link;
            first = link;
            ++count;
        }
        return object;
    }

    // Takes ownership of object (which may be none) in a new link after last.
    // Returns the object.
    template <class U>
    U* InsertLast(U* object)
    {
        Link* link = NewLink(object);
        if (first == nullptr || last == nullptr) {
            first = last = link;
            count = 1;
        } else {
            link->prev = last;
            last->next = link;
            last = link;
            ++count;
        }
        return object;
    }

    template <class U>
    U* InsertFirst(std::unique_ptr<U> object)
    {
        return InsertFirst(object.release());
    }
    template <class U>
    U* InsertLast(std::unique_ptr<U> object)
    {
        return InsertLast(object.release());
    }

    // The object of the first link, or none.
    T* FirstObject() const { return first != nullptr ? first->object.get() : nullptr; }

    // link itself when it holds an object, else the nearest link that does toward last
    // (Forward) or toward first (Backward); none when there is no such link.
    static Link* SkipEmptyForward(Link* link)
    {
        while (link != nullptr && !link->object) {
            link = link->next;
        }
        return link;
    }
    static Link* SkipEmptyBackward(Link* link)
    {
        while (link != nullptr && !link->object) {
            link = link->prev;
        }
        return link;
    }

    // Destroys every link with its object, from last toward first, then first. A list
    // whose first or last is missing destroys nothing. The list is empty afterwards.
    void Clear()
    {
        if (first != nullptr && last != nullptr) {
            Link* link = last;
            while (link != nullptr && link != first) {
                Link* before = link->prev;
                delete link;
                link = before;
            }
            delete first;
        }
        first = last = nullptr;
        count = 0;
    }

    // Empties the list like Clear, link by link in the same order, but hands each owned
    // object to take(T*) instead of destroying it; take becomes its owner.
    template <class Take>
    void ReleaseAll(Take&& take)
    {
        if (first != nullptr && last != nullptr) {
            Link* link = last;
            while (link != nullptr && link != first) {
                Link* before = link->prev;
                ReleaseLink(link, take);
                link = before;
            }
            ReleaseLink(first, take);
        }
        first = last = nullptr;
        count = 0;
    }

private:
    template <class Take>
    static void ReleaseLink(Link* link, Take& take)
    {
        T* object = link->owns ? link->object.release() : nullptr;
        delete link; // a link that does not own its object lets it go here
        if (object != nullptr) {
            take(object);
        }
    }

    static Link* NewLink(T* object)
    {
        std::unique_ptr<T> owned(object); // not leaked if the link cannot be made
        Link* link = new Link;
        link->object = std::move(owned);
        return link;
    }
};

} // namespace quorvell
