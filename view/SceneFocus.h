#pragma once

namespace quorvell {

class FamilyStore;
class Person;
class Scene;

// Rebuilds the document's scene with focus as the focus member, as if focus's block were
// the first of the family file. The scene's shared references are dropped and the old
// tree goes first; the store's working fields (every sign and visited mark) start afresh,
// since the growth reads them. The panes that show the scene must then take its new root
// (SceneViewer::Restart). focus none gives an empty tree.
void BuildSceneAround(Scene& scene, FamilyStore& store, Person* focus);

} // namespace quorvell
