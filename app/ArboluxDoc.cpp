#include "app/ArboluxDoc.h"

#include "app/ArboluxApp.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/PictureProbe.h"
#include "family/FamilyFile.h"
#include "tree/PersonNode.h"
#include "view/SceneFocus.h"

#include <algorithm>
#include <cassert>

namespace quorvell {

CArboluxDoc::CArboluxDoc() = default;

CArboluxDoc::~CArboluxDoc()
{
    assert(frames.empty() && "CArboluxDoc::~CArboluxDoc: a document window still shows it");
}

bool CArboluxDoc::OnNewDocument(const std::string& path,
                                const std::optional<std::string>& focusName)
{
    familyFile = path;
    familyFileRead = ReadAndCheckFamilyFile(path, store, findings, DrawablePicture).opened;
    // An unread file has been reported; its empty tree has no one to grow around.
    if (focusName && familyFileRead) {
        Person* person = store.FindPerson(*focusName);
        if (person == nullptr) {
            unknownFocus = true;
            return false;
        }
        store.focus = person;
    }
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

std::vector<Person*>& CArboluxDoc::FocusHistory()
{
    if (focusHistory.empty() && store.focus != nullptr) {
        focusHistory.push_back(store.focus);
        focusIndex = 0;
    }
    return focusHistory;
}

void CArboluxDoc::ShowTreeAround(Person* person)
{
    if (person == nullptr || person == store.focus)
        return;
    std::vector<Person*>& history = FocusHistory();
    if (!history.empty())
        history.resize(focusIndex + 1);
    history.push_back(person);
    focusIndex = history.size() - 1;
    ReplaceScene(person);
}

bool CArboluxDoc::CanGoBack() const
{
    return !focusHistory.empty() && focusIndex > 0;
}

bool CArboluxDoc::CanGoForward() const
{
    return focusIndex + 1 < focusHistory.size();
}

void CArboluxDoc::GoBack()
{
    if (CanGoBack())
        ReplaceScene(focusHistory[--focusIndex]);
}

void CArboluxDoc::GoForward()
{
    if (CanGoForward())
        ReplaceScene(focusHistory[++focusIndex]);
}

void CArboluxDoc::ReplaceScene(Person* focus)
{
    BuildSceneAround(scene, store, focus);
    for (CChildFrame* frame : frames) {
        for (int row = 0; row < frame->PaneCount(); ++row)
            frame->Pane(row)->viewer.Restart();
    }
    if (focus != nullptr) {
        // New Window titles a window with the focus member the panes last reported.
        CArboluxApp* app = CArboluxApp::Instance();
        if (app != nullptr && app->lastDocument == this)
            app->lastFocusName = focus->name;
        SetTitle(focus->name);
    }
}

} // namespace quorvell
