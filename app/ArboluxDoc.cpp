#include "app/ArboluxDoc.h"

#include "app/ChildFrame.h"
#include "app/PictureProbe.h"
#include "family/FamilyFile.h"
#include "tree/PersonNode.h"

#include <algorithm>
#include <cassert>

namespace quorvell {

CArboluxDoc::CArboluxDoc() = default;

CArboluxDoc::~CArboluxDoc()
{
    assert(frames.empty() && "CArboluxDoc::~CArboluxDoc: a document window still shows it");
}

bool CArboluxDoc::OnNewDocument(const std::string& path)
{
    familyFile = path;
    familyFileRead = ReadAndCheckFamilyFile(path, store, findings, DrawablePicture).opened;
    const std::size_t slash = path.find_last_of('/');
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
    BuildScene(scene, store);
    return true;
}

void CArboluxDoc::SetTitle(std::string newTitle)
{
    title = std::move(newTitle);
    UpdateFrameCaptions();
}

void CArboluxDoc::AddFrame(CChildFrame* frame)
{
    assert(frame != nullptr && "CArboluxDoc::AddFrame: no frame");
    frames.push_back(frame);
    UpdateFrameCaptions();
}

void CArboluxDoc::RemoveFrame(CChildFrame* frame)
{
    frames.erase(std::remove(frames.begin(), frames.end(), frame), frames.end());
    UpdateFrameCaptions();
}

void CArboluxDoc::UpdateFrameCaptions()
{
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::string caption = title;
        if (frames.size() > 1) {
            caption += ':' + std::to_string(i + 1);
        }
        frames[i]->SetCaption(caption);
    }
}

} // namespace quorvell
