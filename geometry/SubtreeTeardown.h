#pragma once

namespace quorvell {

class SceneNode;

// Destroys every node below `top` (with their faces) without recursing once per level:
// the layout's trees nest a handful of nodes per generation, so a family line of a
// hundred thousand generations makes a node tree far deeper than the call stack allows.
// `top` keeps its faces and its (now empty) links.
void DismantleSubtree(SceneNode& top);

} // namespace quorvell
