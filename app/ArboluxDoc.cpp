#include "app/ArboluxDoc.h"

#include "app/ArboluxApp.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/FamilyLoad.h"
#include "app/FileWatch.h"
#include "app/MainFrame.h"
#include "platform/ErrorMessage.h"
#include "platform/PictureLookup.h"
#include "tree/PersonNode.h"

#include <algorithm>
#include <cassert>

namespace quorvell {

CArboluxDoc::CArboluxDoc() : store(std::make_unique<FamilyStore>()) {}

CArboluxDoc::~CArboluxDoc()
{
    assert(frames.empty() && "CArboluxDoc::~CArboluxDoc: a document window still shows it");
}

bool CArboluxDoc::OnNewDocument(const std::string& path)
{
    pathName = path;
    const std::optional<std::string> reason = LoadFamilyFile(path, *store);
    familyFileRead = !reason;
    if (reason) {
        ShowErrorMessage(FamilyFileErrorText(path, *reason));
    }
    const std::size_t slash = path.find_last_of('/');
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
    BuildScene(scene, *store);
    return true;
}

void CArboluxDoc::OnOpenDocument(const std::string& path, std::unique_ptr<FamilyStore> readStore)
{
    pathName = path;
    familyFileRead = true;
    store = std::move(readStore);
    const std::size_t slash = path.find_last_of('/');
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
    BuildScene(scene, *store);
}

std::optional<std::string> CArboluxDoc::Reload()
{
    auto fresh = std::make_unique<FamilyStore>();
    std::optional<std::string> reason = LoadFamilyFile(pathName, *fresh);
    if (reason) {
        // The last tree read stays: an editor that rewrites the file may have left it
        // unreadable only for a moment.
        const CArboluxApp* app = CArboluxApp::Instance();
        if (app != nullptr && app->MainFrame() != nullptr) {
            app->MainFrame()->ShowStatusText(
                OneLine(FamilyFileErrorText(pathName, *reason)) + " - showing the tree read before", 0);
        }
        if (watch != nullptr) {
            watch->Watch(WatchedFiles());
        }
        return reason;
    }
    familyFileRead = true;
    // A title that named the focus member follows the file's new focus member.
    const bool titledByFocus = store->focus != nullptr && title == store->focus->name;
    RebuildScene(std::move(fresh));
    if (titledByFocus && store->focus != nullptr) {
        SetTitle(store->focus->name);
    }
    if (watch != nullptr) {
        watch->Watch(WatchedFiles());
    }
    return std::nullopt;
}

void CArboluxDoc::RebuildScene(std::unique_ptr<FamilyStore> newStore)
{
    struct Shown {
        CArboluxView* pane;
        SceneViewer::ShownSign sign;
    };
    std::vector<Shown> shown;
    for (CChildFrame* frame : frames) {
        for (int row = 0; row < frame->PaneCount(); ++row) {
            CArboluxView* pane = frame->Pane(row);
            shown.push_back({ pane, pane->viewer.SignShown() });
        }
    }
    // The old scene refers to the old store's records: it goes first.
    scene.pickedFace = nullptr;
    scene.anchorFace = nullptr;
    scene.zoomTarget = nullptr;
    scene.root.reset();
    if (newStore != nullptr) {
        store = std::move(newStore);
    } else {
        // The same records grow a new tree: they forget the signs of the old one, which
        // would keep the sign builders from giving them new ones.
        for (const auto& person : store->persons) {
            person->sign = nullptr;
            person->visited = 0;
        }
        for (const auto& u : store->unions) {
            u->sign = nullptr;
            u->visited = 0;
        }
    }
    BuildScene(scene, *store);
    // Upper panes first: a lower pane's camera then places the telescope of its upper one.
    for (const bool upper : { true, false }) {
        for (const Shown& entry : shown) {
            if ((entry.pane->viewer.localView != nullptr) == upper) {
                entry.pane->viewer.SceneRebuilt(&scene, entry.sign);
            }
        }
    }
}

void CArboluxDoc::WatchFiles()
{
    if (watch == nullptr) {
        watch = std::make_unique<FileWatch>([this] { Reload(); });
    }
    watch->Watch(WatchedFiles());
}

std::vector<std::string> CArboluxDoc::WatchedFiles() const
{
    std::vector<std::string> files { pathName };
    auto add = [&](const std::vector<std::unique_ptr<PictureRef>>& pictures) {
        for (const auto& picture : pictures) {
            const std::string& name = picture->file.text;
            if (name.empty()) {
                continue;
            }
            std::string file = FindPictureFile(name, store->folder);
            if (file.empty()) {
                file = name.front() == '/' || store->folder.empty() ? name : store->folder + '/' + name;
            }
            files.push_back(std::move(file));
        }
    };
    for (const auto& person : store->persons) {
        add(person->pictures);
    }
    for (const auto& u : store->unions) {
        add(u->pictures);
    }
    std::sort(files.begin() + 1, files.end());
    files.erase(std::unique(files.begin() + 1, files.end()), files.end());
    return files;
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
