#pragma once

// The signs of a built scene as the Draw pass paints them, with where each stands. For
// the scene dump and for checking a layout without drawing it.

#include "geometry/Vector.h"

#include <vector>

namespace quorvell {

class FamilyNode;
class Person;
class Scene;
class SceneNode;
class SignFace;
class Union;

struct PlacedSign {
    FamilyNode* sign = nullptr; // the sign node: its person's or union's `sign`
    Person* person = nullptr;   // exactly one of person and union_ is set
    Union* union_ = nullptr;
    const SignFace* panel = nullptr; // the main panel, or none for a sign without one
    Vec4 min;                        // the main panel's box in world space (the root's
    Vec4 max;                        // frame, no view transform), componentwise
    int pictures = 0;                // picture panels beside the main panel
};

// Every person and union sign below top, in paint order: faces and children of each
// node from last to first, depth first. Matrices are composed from top's own down.
std::vector<PlacedSign> SignsInDrawOrder(const SceneNode& top);
std::vector<PlacedSign> SignsInDrawOrder(const Scene& scene);

} // namespace quorvell
