#include "app/ArboluxDoc.h"

#include "app/ArboluxApp.h"
#include "app/ArboluxView.h"
#include "app/ChildFrame.h"
#include "app/CheckFamilyDialog.h"
#include "app/FamilyLoad.h"
#include "app/FileWatch.h"
#include "app/FocusOption.h"
#include "app/MainFrame.h"
#include "family/FamilyLinks.h"
#include "platform/ErrorMessage.h"
#include "platform/PictureLookup.h"
#include "tree/PersonNode.h"
#include "view/SceneFocus.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <string>

namespace quorvell {

CArboluxDoc::CArboluxDoc()
    : store(std::make_unique<FamilyStore>())
{ }

CArboluxDoc::~CArboluxDoc()
{
    assert(frames.empty() && "CArboluxDoc::~CArboluxDoc: a document window still shows it");
}

namespace {

PipeFiles PipesOfThisRun()
{
    const CArboluxApp* app = CArboluxApp::Instance();
    return app != nullptr ? app->Pipes() : PipeFiles::Read;
}

// Why a file read in full could not be shown: its tree did not fit in memory.
std::string NotEnoughMemoryToShow(std::size_t persons)
{
    return "Not enough memory to show it (" + std::to_string(persons) +
        (persons == 1 ? " person" : " persons") + " read)";
}

} // namespace

bool CArboluxDoc::OnNewDocument(const std::string& path,
                                const std::optional<std::string>& focusName)
{
    familyFile = path;
    const std::optional<std::string> reason =
        LoadFamilyFile(path, *store, &findings, nullptr, PipesOfThisRun());
    familyFileRead = !reason;
    if (reason) {
        ShowErrorMessage(FamilyFileErrorText(path, *reason));
    }
    firstPersonName = store->focus != nullptr ? store->focus->name : std::string();
    // An unread file has been reported; its empty tree has no one to grow around.
    if (focusName && familyFileRead) {
        const FocusLookup lookup = LookUpFocus(*store, &findings, path, *focusName);
        if (lookup.candidates.size() > 1) {
            focusCandidates =
                AmbiguousFocusMessage(*store, &findings, path, *focusName, lookup.candidates);
            return false;
        }
        if (lookup.person == nullptr) {
            unknownFocus = true;
            return false;
        }
        store->focus = lookup.person;
    } else {
        ChooseStartPerson();
    }
    const std::size_t slash = path.find_last_of('/');
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
    BuildScene(scene, *store);
    return true;
}

void CArboluxDoc::ChooseStartPerson()
{
    startNote.clear();
    if (homePerson) {
        const FocusLookup lookup = LookUpFocus(*store, &findings, familyFile, *homePerson);
        if (lookup.person != nullptr) {
            store->focus = lookup.person;
            return;
        }
    }
    Person* start = StartPerson(*store);
    if (start == nullptr || start == store->focus || store->focus == nullptr)
        return;
    const std::string first = store->focus->name.empty() ? "The first person" : store->focus->name;
    startNote = first + ", the file's first person, is linked to nobody: the tree shows the " +
        "largest family, around " + start->name;
    store->focus = start;
}

void CArboluxDoc::OnOpenDocument(const std::string& path, std::unique_ptr<FamilyStore> readStore,
                                 FamilyFindings readFindings)
{
    familyFile = path;
    familyFileRead = true;
    store = std::move(readStore);
    findings = std::move(readFindings);
    firstPersonName = store->focus != nullptr ? store->focus->name : std::string();
    ChooseStartPerson();
    const std::size_t slash = path.find_last_of('/');
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
    BuildScene(scene, *store);
}

void CArboluxDoc::KeepTreeAfterFailedReload(const std::string& reason)
{
    // The last tree read stays: an editor that rewrites the file may have left it
    // unreadable only for a moment.
    const CArboluxApp* app = CArboluxApp::Instance();
    if (app != nullptr && app->MainFrame() != nullptr) {
        app->MainFrame()->ShowStatusText(OneLine(FamilyFileErrorText(familyFile, reason)) +
                                             " - showing the tree read before",
                                         0);
    }
    if (watch != nullptr) {
        watch->Watch(WatchedFiles());
    }
}

void CArboluxDoc::FindFocusHistoryAgain(const std::vector<std::string>& names)
{
    focusHistory.clear();
    focusIndex = 0;
    for (const std::string& name : names) {
        if (Person* person = store->FindPerson(name)) {
            focusHistory.push_back(person);
        }
    }
    const auto shown = std::find(focusHistory.begin(), focusHistory.end(), store->focus);
    if (shown == focusHistory.end()) {
        focusHistory.clear(); // begun again with the focus member when next asked
    } else {
        focusIndex = std::size_t(shown - focusHistory.begin());
    }
}

std::optional<std::string> CArboluxDoc::Reload()
{
    auto fresh = std::make_unique<FamilyStore>();
    FamilyFindings freshFindings;
    std::optional<std::string> reason =
        LoadFamilyFile(familyFile, *fresh, &freshFindings, nullptr, PipesOfThisRun());
    if (reason) {
        KeepTreeAfterFailedReload(*reason);
        return reason;
    }
    // A tree grown around someone other than the file's first person (found, or named at
    // start-up) stays around them while the file names them; otherwise it follows the
    // file's first person, who may be a new one now.
    const Person* shownFocus = store->focus;
    const bool titledByFocus = shownFocus != nullptr && title == shownFocus->name;
    Person* focus = fresh->focus;
    if (shownFocus != nullptr && shownFocus->name != firstPersonName) {
        if (Person* same = fresh->FindPerson(shownFocus->name)) {
            focus = same;
        }
    }
    // The history of focus members goes over to the new records by name.
    std::vector<std::string> history;
    for (const Person* person : focusHistory) {
        history.push_back(person->name);
    }
    const std::size_t persons = fresh->persons.size();
    const std::string firstName = fresh->focus != nullptr ? fresh->focus->name : std::string();
    if (!RebuildScene(std::move(fresh), focus)) {
        reason = NotEnoughMemoryToShow(persons);
        KeepTreeAfterFailedReload(*reason);
        return reason;
    }
    familyFileRead = true;
    firstPersonName = firstName;
    FindFocusHistoryAgain(history);
    // What the new text could not use is told again, once; what the old one could not
    // use, or why it could not be read, is no longer so.
    findings = std::move(freshFindings);
    findingsTold = false;
    // Told once the document holds no old person or finding any more. A copy: a
    // listener may end its watch when it hears.
    const auto listeners = storeListeners;
    for (const auto& [id, listener] : listeners) {
        listener();
    }
    if (CArboluxApp* app = CArboluxApp::Instance(); app != nullptr && app->MainFrame() != nullptr) {
        app->MainFrame()->ShowStatusText("", 0);
        TellFindingsOnce(*app->MainFrame(), *this);
    }
    if (titledByFocus && store->focus != nullptr) {
        SetTitle(store->focus->name);
        CArboluxApp* app = CArboluxApp::Instance();
        if (app != nullptr && app->lastDocument == this) {
            app->lastFocusName = store->focus->name;
        }
    }
    if (watch != nullptr) {
        watch->Watch(WatchedFiles());
    }
    return std::nullopt;
}

bool CArboluxDoc::RebuildScene(std::unique_ptr<FamilyStore> newStore, Person* focus)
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
    if (newStore != nullptr) {
        // The new scene is built apart: when memory runs out on the way, the old store
        // and scene are still whole and the window keeps showing them.
        Scene fresh;
        try {
            BuildSceneAround(fresh, *newStore, focus != nullptr ? focus : newStore->focus);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // The old scene refers to the old store's records: it goes first.
        scene.Clear();
        store = std::move(newStore);
        ++storeGeneration;
        scene.ForgetFlatList(); // the new root may come at the old one's address
        scene.SetMatrix(fresh.Matrix());
        scene.SetRoot(fresh.TakeRoot());
    } else {
        BuildSceneAround(scene, *store, focus != nullptr ? focus : store->focus);
    }
    // Upper panes first: a lower pane's camera then places the telescope of its upper one.
    for (const bool upper : { true, false }) {
        for (const Shown& entry : shown) {
            if ((entry.pane->viewer.LocalView() != nullptr) == upper) {
                entry.pane->viewer.SceneRebuilt(&scene, entry.sign);
            }
        }
    }
    return true;
}

std::uint64_t CArboluxDoc::AddStoreListener(std::function<void()> listener)
{
    storeListeners.emplace_back(++lastListener, std::move(listener));
    return lastListener;
}

void CArboluxDoc::RemoveStoreListener(std::uint64_t id)
{
    std::erase_if(storeListeners, [id](const auto& entry) { return entry.first == id; });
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
    std::vector<std::string> files { familyFile };
    auto add = [&](const std::vector<std::unique_ptr<PictureRef>>& pictures) {
        for (const auto& picture : pictures) {
            const std::string& name = picture->file.text;
            if (name.empty()) {
                continue;
            }
            std::string file = FindPictureFile(name, store->folder);
            if (file.empty()) {
                file = name.front() == '/' || store->folder.empty() ? name
                                                                    : store->folder + '/' + name;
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

std::string CArboluxDoc::DistinctTitle() const
{
    const CArboluxApp* app = CArboluxApp::Instance();
    bool shared = false;
    if (app != nullptr) {
        for (const auto& other : app->Documents()) {
            shared = shared ||
                (other.get() != this && !other->Frames().empty() && other->title == title);
        }
    }
    if (!shared)
        return title;
    const std::size_t slash = familyFile.find_last_of('/');
    return title + " - " + familyFile.substr(slash == std::string::npos ? 0 : slash + 1);
}

void CArboluxDoc::UpdateFrameCaptions()
{
    ApplyFrameCaptions();
    if (const CArboluxApp* app = CArboluxApp::Instance()) {
        for (const auto& other : app->Documents()) {
            if (other.get() != this)
                other->ApplyFrameCaptions();
        }
    }
}

void CArboluxDoc::ApplyFrameCaptions()
{
    const std::string distinct = DistinctTitle();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        std::string caption = distinct;
        if (frames.size() > 1) {
            caption += ':' + std::to_string(i + 1);
        }
        frames[i]->SetCaption(caption);
    }
}

std::vector<Person*>& CArboluxDoc::FocusHistory()
{
    if (focusHistory.empty() && store->focus != nullptr) {
        focusHistory.push_back(store->focus);
        focusIndex = 0;
    }
    return focusHistory;
}

void CArboluxDoc::ShowTreeAround(Person* person)
{
    if (person == nullptr || person == store->focus)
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
    BuildSceneAround(scene, *store, focus);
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
