#pragma once

// One build of a layout. The outermost builder makes it (or is given one) and hands it
// to every builder it calls, so that one scene is refitted by one tracker and what one
// pedigree has found out serves the others.

#include "geometry/PedigreeFacts.h"
#include "geometry/RefitTracker.h"

#include <optional>

namespace quorvell {

struct LayoutSession {
    RefitTracker refits;
    PedigreeFacts pedigrees;
};

// The session a builder works in: the one it was given, or else one of its own that lasts
// as long as this does.
class SessionOrOwn {
public:
    explicit SessionOrOwn(LayoutSession* given)
        : session(given != nullptr ? given : &own.emplace())
    { }
    SessionOrOwn(const SessionOrOwn&) = delete;
    SessionOrOwn& operator=(const SessionOrOwn&) = delete;

    LayoutSession& operator*() const { return *session; }
    LayoutSession* operator->() const { return session; }

private:
    std::optional<LayoutSession> own; // declared first: made before session points at it
    LayoutSession* session;
};

} // namespace quorvell
