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

} // namespace

bool CArboluxDoc::OnNewDocument(const std::string& path,
                                const std::optional<std::string>& focusName)
{
    familyFile = path;
    const std::optional<std::string> reason =
        LoadFamilyFile(path, *store, &findings, nullptr, PipesOfThisRun());
    familyFileRead = !reason;
    if (reason) {
        // What a reading that ran out of memory had read is no tree to show, and holds
        // the memory the message needs.
        store = std::make_unique<FamilyStore>();
        findings = FamilyFindings();
        ShowErrorMessage(FamilyFileErrorText(path, *reason));
    }
    firstPerson = store->focus;
    // An unread file has been reported; its empty tree has no one to grow around.
    if (focusName && familyFileRead) {
        const FocusLookup lookup = LookUpFocus(*store, &findings, *focusName);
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
    if (const auto reason = BuildFirstScene()) {
        // Told as a file that could not be read: the window opens on an empty tree.
        ShowErrorMessage(FamilyFileErrorText(path, *reason));
    }
    return true;
}

std::optional<std::string> CArboluxDoc::BuildFirstScene()
{
    try {
        BuildScene(scene, *store);
        return std::nullopt;
    } catch (const std::bad_alloc&) { }
    // The half-built scene refers to the store's records: it goes first, then the store,
    // which leaves the memory an empty tree needs.
    const std::size_t persons = store->persons.size();
    scene.Clear();
    store = std::make_unique<FamilyStore>();
    findings = FamilyFindings();
    firstPerson = nullptr;
    startNote.clear();
    familyFileRead = false;
    BuildScene(scene, *store);
    return NotEnoughMemoryToShow(persons);
}

void CArboluxDoc::ChooseStartPerson()
{
    startNote.clear();
    if (homePerson) {
        const FocusLookup lookup = LookUpFocus(*store, &findings, *homePerson);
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

std::optional<std::string> CArboluxDoc::OnOpenDocument(const std::string& path,
                                                       std::unique_ptr<FamilyStore> readStore,
                                                       FamilyFindings readFindings)
{
    familyFile = path;
    familyFileRead = true;
    store = std::move(readStore);
    findings = std::move(readFindings);
    firstPerson = store->focus;
    ChooseStartPerson();
    const std::size_t slash = path.find_last_of('/');
    SetTitle(slash == std::string::npos ? path : path.substr(slash + 1));
    return BuildFirstScene();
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

CArboluxDoc::HeldPerson CArboluxDoc::Hold(Person& person) const
{
    HeldPerson held { storeGeneration, &person, person.name, 0 };
    if (store->FindPerson(person.name) == &person)
        return held; // the first of the name, as nearly everyone is
    for (const auto& other : store->persons) {
        if (other.get() == &person)
            break;
        if (other->name == person.name)
            ++held.namesake;
    }
    return held;
}

namespace {

Person* FindNamesake(const FamilyStore& store, const CArboluxDoc::HeldPerson& held)
{
    if (held.namesake == 0)
        return store.FindPerson(held.name);
    std::size_t before = held.namesake;
    for (const auto& person : store.persons) {
        if (person->name == held.name && before-- == 0)
            return person.get();
    }
    return nullptr;
}

} // namespace

Person* CArboluxDoc::FindAgain(const HeldPerson& held) const
{
    return held.generation == storeGeneration ? held.person : FindNamesake(*store, held);
}

void CArboluxDoc::FindFocusHistoryAgain(const std::vector<HeldPerson>& held)
{
    focusHistory.clear();
    focusIndex = 0;
    for (const HeldPerson& entry : held) {
        if (Person* person = FindAgain(entry)) {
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
    Person* shownFocus = store->focus;
    const bool titledByFocus = shownFocus != nullptr && title == shownFocus->name;
    std::optional<HeldPerson> heldFocus;
    if (shownFocus != nullptr && shownFocus != firstPerson) {
        heldFocus = Hold(*shownFocus);
    }
    // The history of focus members goes over to the new records.
    std::vector<HeldPerson> history;
    for (Person* person : focusHistory) {
        history.push_back(Hold(*person));
    }
    Person* focus = fresh->focus;
    if (heldFocus) {
        if (Person* same = FindNamesake(*fresh, *heldFocus)) {
            focus = same;
        }
    }
    const std::size_t persons = fresh->persons.size();
    Person* newFirst = fresh->focus;
    if (!RebuildScene(std::move(fresh), focus)) {
        reason = NotEnoughMemoryToShow(persons);
        KeepTreeAfterFailedReload(*reason);
        return reason;
    }
    familyFileRead = true;
    firstPerson = newFirst;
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

std::vector<CArboluxDoc::PaneShown> CArboluxDoc::PanesShown() const
{
    std::vector<PaneShown> shown;
    for (CChildFrame* frame : frames) {
        for (int row = 0; row < frame->PaneCount(); ++row) {
            CArboluxView* pane = frame->Pane(row);
            shown.push_back({ pane, pane->viewer.SignShown() });
        }
    }
    return shown;
}

void CArboluxDoc::ShowAgain(const std::vector<PaneShown>& shown)
{
    // Upper panes first: a lower pane's camera then places the telescope of its upper one.
    for (const bool upper : { true, false }) {
        for (const PaneShown& entry : shown) {
            if ((entry.pane->viewer.LocalView() != nullptr) == upper) {
                entry.pane->viewer.SceneRebuilt(&scene, entry.sign);
            }
        }
    }
}

bool CArboluxDoc::BuildInPlace(Person* focus)
{
    Person* before = store->focus;
    try {
        BuildSceneAround(scene, *store, focus);
        return true;
    } catch (const std::bad_alloc&) { }
    // Two trees at once would need twice the memory of one, so the tree shown went
    // before the new one was built; it fitted then, and its memory is free again.
    try {
        BuildSceneAround(scene, *store, before);
    } catch (const std::bad_alloc&) {
        BuildSceneAround(scene, *store, nullptr);
    }
    return false;
}

void CArboluxDoc::TellTreeKept(const Person* focus)
{
    CArboluxApp* app = CArboluxApp::Instance();
    if (app == nullptr || app->MainFrame() == nullptr)
        return;
    const std::string around = focus != nullptr && !focus->name.empty()
        ? "the tree around " + focus->name
        : std::string("the tree");
    app->MainFrame()->ShowStatusText(
        "Not enough memory to show " + around + " - showing the tree shown before", 0);
}

bool CArboluxDoc::RebuildScene(std::unique_ptr<FamilyStore> newStore, Person* focus)
{
    const std::vector<PaneShown> shown = PanesShown();
    if (newStore == nullptr) {
        Person* around = focus != nullptr ? focus : store->focus;
        const bool built = BuildInPlace(around);
        ShowAgain(shown);
        if (!built)
            TellTreeKept(around);
        return built;
    }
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
    ShowAgain(shown);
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
        // The callback captures this; the document owns the watch, so the watch does not outlive
        // it.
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
            // A missing picture is watched too, at the place it would have: "ann.bmp" with folder
            // "/data" gives "/data/ann.bmp", while a name starting with a slash is kept as it is.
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
    // The family file stays first; only the pictures are sorted, which unique needs to drop
    // duplicates: family, b, a, b becomes family, a, b.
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
    // Begun only when first needed, so until then CanGoBack and CanGoForward see an empty history
    // and answer false.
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
    // Room first: once the new tree stands, entering it in the history cannot fail.
    history.reserve(focusIndex + 2);
    if (!ReplaceScene(person))
        return;
    if (!history.empty())
        history.resize(focusIndex + 1);
    history.push_back(person);
    focusIndex = history.size() - 1;
}

bool CArboluxDoc::CanGoBack() const
{
    return !focusHistory.empty() && focusIndex > 0;
}

bool CArboluxDoc::CanGoForward() const
{
    // Written as an addition because size() - 1 would wrap around for an empty history.
    return focusIndex + 1 < focusHistory.size();
}

void CArboluxDoc::GoBack()
{
    if (CanGoBack() && ReplaceScene(focusHistory[focusIndex - 1]))
        --focusIndex;
}

void CArboluxDoc::GoForward()
{
    if (CanGoForward() && ReplaceScene(focusHistory[focusIndex + 1]))
        ++focusIndex;
}

bool CArboluxDoc::ReplaceScene(Person* focus)
{
    const std::vector<PaneShown> shown = PanesShown();
    if (!BuildInPlace(focus)) {
        // The tree shown before, built again: each pane goes back to what it showed.
        ShowAgain(shown);
        TellTreeKept(focus);
        return false;
    }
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
    return true;
}

} // namespace quorvell
