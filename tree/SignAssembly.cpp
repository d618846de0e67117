#include "tree/SignAssembly.h"

#include "family/Dates.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "platform/PictureLookup.h"
#include "render/Picture.h"
#include "render/TextContrast.h"
#include "tree/PersonSign.h"
#include "tree/SignFace.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quorvell {

namespace {

// Widths and heights of a face's box, in its own frame (+y is further down on screen).
double WidthOf(const Face& face)
{
    return face.box.corners[1].x - face.box.corners[0].x;
}
double HeightOf(const Face& face)
{
    return face.box.corners[0].y - face.box.corners[3].y;
}

// One entry of the pictures: its panel, and its caption when the picture could be read
// from an existing file.
struct PicturePanels {
    std::unique_ptr<SignFace> picture;
    std::unique_ptr<SignFace> caption;
};

PicturePanels MakePicturePanels(const PictureRef& entry, const SignContent& content,
                                const std::string& familyFolder)
{
    PicturePanels panels;
    panels.picture = std::make_unique<SignFace>(kPicturePanelLayout, content.person, content.union_,
                                                std::vector<SignLine> {});
    // Only an existence test finds the file: a missing file leaves a zero-size panel
    // without caption, and so does a picture that cannot be drawn, whose header alone
    // must not size the panel.
    const std::string file = FindPictureFile(entry.file.text, familyFolder);
    if (!file.empty()) {
        auto picture = std::make_unique<Picture>(file);
        if (CanDrawPicture(*picture))
            panels.picture->picture = std::move(picture);
    }
    panels.picture->FitToContent(0.0, 0.0, 0.0, 0.0);
    panels.picture->fillColour = content.colour;
    panels.picture->textColour = ReadableTextColour(content.colour);

    if (panels.picture->picture != nullptr && entry.caption != nullptr) {
        panels.caption =
            std::make_unique<SignFace>(kTextPanelLayout, content.person, content.union_,
                                       std::vector<SignLine> { SignLine(entry.caption->text) });
        panels.caption->FitToContent(0.0, 0.0, 0.0, 0.0);
        panels.caption->fillColour = content.colour;
        panels.caption->textColour = ReadableTextColour(content.colour);
    }
    return panels;
}

// One column of pictures, 5 units right of the main panel, the widest touching that
// gap; the first centred on the main panel's middle height, each further one 5 units
// below the previous one, each caption starting 5 units right of its picture.
void StackPictures(const SignFace& main, std::vector<PicturePanels>& panels)
{
    double maxW = 0.0;
    for (const PicturePanels& p : panels) {
        if (WidthOf(*p.picture) > maxW)
            maxW = WidthOf(*p.picture);
    }
    const double x = WidthOf(main) + maxW * 0.5 + 5.0;
    double y = 0.0;
    for (PicturePanels& p : panels) {
        p.picture->box.matrix = TranslationMatrix(x, y, 0.0);
        if (p.caption != nullptr)
            p.caption->box.matrix = TranslationMatrix(x + WidthOf(*p.picture) * 0.5 + 5.0, y, 0.0);
        y = y + HeightOf(*p.picture) + 5.0;
    }
}

Matrix4 DepthMatrix(const DepthScale& depth)
{
    Matrix4 m = ScalingMatrix(depth.s, depth.s, depth.s);
    m(2, 3) = depth.z;
    return m;
}

} // namespace

std::unique_ptr<FamilyNode> AssembleSign(const FamilyStore& store, SignContent content)
{
    const Matrix4 identity = IdentityMatrix();
    auto main = std::make_unique<SignFace>(kTextPanelLayout, content.person, content.union_,
                                           content.rows.Lines());
    main->FitToContent(0.0, 0.0, 0.0, 0.0);
    main->fillColour = content.colour;
    main->textColour = ReadableTextColour(content.colour);

    std::vector<PicturePanels> panels;
    if (content.pictures != nullptr) {
        for (const std::unique_ptr<PictureRef>& entry : *content.pictures) {
            if (entry != nullptr)
                panels.push_back(MakePicturePanels(*entry, content, store.folder));
        }
    }
    StackPictures(*main, panels);

    auto group = std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, identity);
    group->faces.InsertLast(std::move(main));
    for (PicturePanels& p : panels) {
        group->faces.InsertLast(std::move(p.picture));
        if (p.caption != nullptr)
            group->faces.InsertLast(std::move(p.caption));
    }

    const std::int32_t now = CurrentYear();
    const DepthScale depth =
        AgeDepth(content.age, double(now - store.earliestYear), double(now - store.latestYear));
    auto depthNode = std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, DepthMatrix(depth));
    depthNode->childNodes.InsertLast(std::move(group));

    auto sign = std::make_unique<FamilyNode>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0, identity, content.person,
                                             content.union_);
    sign->childNodes.InsertLast(std::move(depthNode));
    Normalise(sign.get());
    return sign;
}

const SceneNode* SignDepthNode(const SceneNode* sign)
{
    return sign != nullptr ? sign->childNodes.FirstObject() : nullptr;
}

const SceneNode* SignFaceGroup(const SceneNode* sign)
{
    const SceneNode* depth = SignDepthNode(sign);
    return depth != nullptr ? depth->childNodes.FirstObject() : nullptr;
}

Face* SignMainPanel(const SceneNode* sign)
{
    const SceneNode* group = SignFaceGroup(sign);
    return group != nullptr ? group->faces.FirstObject() : nullptr;
}

void SignMainPanels(std::span<const SceneNode* const> signs, std::span<Face*> panels)
{
    constexpr std::size_t kBatch = 64;
    std::array<const SceneNode*, kBatch> nodes {};
    for (std::size_t from = 0; from < signs.size(); from += kBatch) {
        const std::size_t n = std::min(kBatch, signs.size() - from);
        for (std::size_t k = 0; k < n; ++k)
            nodes[k] = signs[from + k];
        // Sign to depth node to face group, as SignFaceGroup walks.
        for (int step = 0; step < 2; ++step) {
            for (std::size_t k = 0; k < n; ++k)
                nodes[k] = nodes[k] != nullptr ? nodes[k]->childNodes.FirstObject() : nullptr;
        }
        for (std::size_t k = 0; k < n; ++k)
            panels[from + k] = nodes[k] != nullptr ? nodes[k]->faces.FirstObject() : nullptr;
    }
}

} // namespace quorvell
