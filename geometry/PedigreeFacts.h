#pragma once

// What one scene build has found out about pedigrees and may use again: the side
// branches of a long family line each look up the same ancestors, and without these a
// line of n generations with a sibling in each would be walked n times.

#include "geometry/PersonSet.h"

#include <cstdint>

namespace quorvell {

struct PedigreeFacts {
    // The number of generations of a person's pedigree, for persons whose pedigree holds
    // no loop of parent links (their depth does not depend on where a walk started).
    PersonMap<std::uint32_t> depth;
    // Persons whose whole pedigree has its signs already: the person and every ancestor
    // visited, and the union of every one of them with their other parent too. The
    // visited marks are never taken back during a build, so this stays true.
    PersonSet shown;
};

} // namespace quorvell
