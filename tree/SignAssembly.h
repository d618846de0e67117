#pragma once

#include "family/RecordTexts.h"
#include "platform/RasterTypes.h"
#include "render/Renderer.h"
#include "tree/SignFace.h"

#include <memory>
#include <span>
#include <vector>

namespace quorvell {

class Face;
class FamilyNode;
class FamilyStore;
class Person;
class PictureRef;
class SceneNode;
class Union;

// What a person's and a union's sign have in common, once their rows, colour and age
// are known: the main panel, the picture and caption panels stacked beside it, the face
// group, the depth node that places the sign by age, and the normalised sign node.
// Exactly one of person and union_ is set; every panel and the sign node carry it.
struct SignContent {
    Person* person = nullptr;
    Union* union_ = nullptr;
    SignRows rows;
    Colour colour = Rgb(255, 255, 255);
    const PictureList* pictures = nullptr;
    double age = 0.0; // in years back from the current year
};

std::unique_ptr<FamilyNode> AssembleSign(const FamilyStore& store, SignContent content);

// The parts of an assembled sign: sign -> depth node -> face group, whose first face is
// the main panel. None where the sign, or a part on the way, is missing.
const SceneNode* SignDepthNode(const SceneNode* sign);
const SceneNode* SignFaceGroup(const SceneNode* sign);
Face* SignMainPanel(const SceneNode* sign);
// The main panels of many signs, panels[i] of signs[i] (the sizes are equal), as
// SignMainPanel gives them. Each step down is taken for a batch of signs before the next,
// so that the signs of a large scene, scattered in memory, are not waited for one by one.
void SignMainPanels(std::span<const SceneNode* const> signs, std::span<Face*> panels);

} // namespace quorvell
