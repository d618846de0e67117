#pragma once

#include <memory>

namespace quorvell {

class FamilyNode;
class FamilyStore;
class Person;

// The depth offset and the scale of a sign whose year lies `age` years back; a and b
// are the ages of the store's earliest and latest years. The latest year stays at
// z = 0 with scale 1; older signs lie further back (-z) and are smaller.
struct DepthScale {
    double z;
    double s;
};
DepthScale AgeDepth(double age, double a, double b);

// The sign of a person: a text panel with the name and facts, the person's pictures
// stacked beside it with their captions, all in the surname's colour, under a depth
// node that places it by age. Records the sign in the person's `sign`. None for no
// person, an empty name, a visited person, or one that already has a sign. The caller
// inserts the returned node into the scene, which then owns it.
std::unique_ptr<FamilyNode> BuildPersonSign(FamilyStore& store, Person* person);

} // namespace quorvell
