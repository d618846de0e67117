#pragma once

#include <memory>

namespace quorvell {

class FamilyNode;
class FamilyStore;
class Union;

// The sign of a union: the partners' names, the date and place of the marriage, the
// union's pictures, in the colour of the partners' surnames, placed by the year of the
// union. Records the sign in the union's `sign`. None for no union, a visited union, or
// one that already has a sign. The caller inserts the returned node into the scene,
// which then owns it.
std::unique_ptr<FamilyNode> BuildUnionSign(FamilyStore& store, Union* u);

} // namespace quorvell
