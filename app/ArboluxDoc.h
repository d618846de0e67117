#pragma once

#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"
#include "view/SceneViewer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvell {

class CArboluxView;
class CChildFrame;
class FileWatch;

// The document: the family store read from the family file and the scene built from it.
// Never written back. When the family file or one of its pictures changes on disk, the
// document reads it again and rebuilds its scene. Its document windows register
// themselves so that a new title or scene reaches every pane.
class CArboluxDoc {
public:
    CArboluxDoc();
    virtual ~CArboluxDoc();
    CArboluxDoc(const CArboluxDoc&) = delete;
    CArboluxDoc& operator=(const CArboluxDoc&) = delete;

    // Reads the family file at path into the store, titles the document with the file's
    // name and builds the scene. A file that cannot be read is reported (with its name
    // and the reason); the document still opens, with an empty tree. With focusName the
    // tree grows around the person of that name instead of the file's first person; false
    // (and unknownFocus set) when the file names no one so.
    // A tree that does not fit in memory is told as a file that cannot be read is.
    bool OnNewDocument(const std::string& path,
                       const std::optional<std::string>& focusName = std::nullopt);
    // The same with a store already read from path, and what the reading could not use
    // (File > Open reads before it opens). When the tree does not fit in memory, the
    // store is let go and the reason returned: the caller opens no window.
    std::optional<std::string> OnOpenDocument(const std::string& path,
                                              std::unique_ptr<FamilyStore> readStore,
                                              FamilyFindings readFindings);

    // Reads the family file again. On success the store and scene are replaced
    // (RebuildScene), the tree still grown around the person it was grown around when the
    // file still names them (else around the file's first person); on failure the last
    // tree stays, the status bar says why, and the reason is returned.
    std::optional<std::string> Reload();

    // Replaces the store with newStore (when given; else keeps it) and the scene with one
    // grown around focus (a person of the store; none: the store's focus member), then has
    // every pane show the new scene where it showed the old one: the upper panes fit it,
    // the lower panes stay on the sign they showed where it still exists. A new store's
    // scene is built before the old one goes: when memory runs out on the way, nothing is
    // replaced and false is returned. Without a new store the tree is built again in
    // place; when it does not fit, the tree shown before is built again, the status bar
    // says so, and false is returned.
    bool RebuildScene(std::unique_ptr<FamilyStore> newStore, Person* focus = nullptr);

    // Watch the family file and its pictures, reloading after their writes settle.
    void WatchFiles();

    // Counts the replacements of the store: a person held under one count is not a person
    // of the store under another.
    std::uint64_t StoreGeneration() const { return storeGeneration; }
    // Whatever holds persons of the store across an event loop (a dialog, a menu) hears of
    // each replacement of the store through a StoreWatch, and lets go of them or finds them
    // again in the new one.
    std::uint64_t AddStoreListener(std::function<void()> listener);
    void RemoveStoreListener(std::uint64_t id);

    // A person held across an event loop (a menu, a pending action). Found again after a
    // reload by name and by their place among the persons of that name: two namesakes of
    // a GEDCOM file stay apart.
    struct HeldPerson {
        std::uint64_t generation = 0;
        Person* person = nullptr; // a person of the store of that generation
        std::string name;
        std::size_t namesake = 0; // persons of the same name before them in the store
    };
    HeldPerson Hold(Person& person) const;
    // The held person in the store as it is now; none when it names nobody so any more.
    Person* FindAgain(const HeldPerson& held) const;

    // The family file as given to OnNewDocument.
    const std::string& PathName() const { return familyFile; }

    const std::string& GetTitle() const { return title; }
    void SetTitle(std::string newTitle);

    void AddFrame(CChildFrame* frame);
    void RemoveFrame(CChildFrame* frame);
    const std::vector<CChildFrame*>& Frames() const { return frames; }
    // The caption of each document window: the title, with the family file's name when
    // another open document has the same title, and with several windows ":1", ":2", ...
    // in the order they were opened. The other documents' captions follow, since whether
    // a title is shared may have changed.
    void UpdateFrameCaptions();
    // The title, with " - " and the family file's name when another open document has the
    // same title.
    std::string DistinctTitle() const;

    // ---- The focus member ----
    // Grows the tree around person, a person of the store, as if their block came first
    // in the family file, and runs the start-up of both panes of every window again. The
    // history of focus members drops what lay ahead and ends with person. Nothing happens
    // for none or for the focus member itself.
    void ShowTreeAround(Person* person);
    // Walks the history of focus members; the file's first person starts it.
    bool CanGoBack() const;
    bool CanGoForward() const;
    void GoBack();
    void GoForward();

    // Whether the family file could be read the last time it was read, and whether the
    // focus name OnNewDocument was given named nobody.
    bool FamilyFileRead() const { return familyFileRead; }
    bool UnknownFocus() const { return unknownFocus; }
    // When it named several persons: the message listing them (AmbiguousFocusMessage).
    const std::string& FocusCandidates() const { return focusCandidates; }
    // What the reading could not use or found likely to be a mistake (File > Check
    // Family File lists it).
    const FamilyFindings& Findings() const { return findings; }
    // True the first time it is asked after each read of the family file: the status bar
    // tells of the findings once.
    bool TakeFindingsToTell() { return !std::exchange(findingsTold, true); }
    // Why the tree grows around someone other than the file's first person, for the
    // status bar; empty when it does not.
    const std::string& StartNote() const { return startNote; }
    // The person remembered for this file (Set as Home Person), as --focus names them; set
    // before the file is read. A focus name given at start-up goes before it.
    void SetHomePerson(std::optional<std::string> name) { homePerson = std::move(name); }

    // The scene the panes draw, and the store it was built from (replaced only through
    // OnOpenDocument and RebuildScene).
    Scene& GetScene() { return scene; }
    const Scene& GetScene() const { return scene; }
    FamilyStore* GetStore() const { return store.get(); }

    // The files whose changes the document follows: the family file and its pictures
    // (where they are, or where a missing one would be looked up first).
    std::vector<std::string> WatchedFiles() const;

private:
    // Members in this order: the store goes first on destruction (persons, then unions),
    // then the scene with every node and face.
    Scene scene;
    std::unique_ptr<FamilyStore> store;

    // Without a focus name: the home person when the file still names them, else a first
    // person linked to nobody gives way to the largest family (StartPerson), and
    // startNote says so.
    void ChooseStartPerson();
    // Replaces the scene by one grown around focus, restarts every pane on it and titles
    // the document with the member's name. False when the new tree does not fit in
    // memory: the tree shown before is shown again and the status bar says so.
    bool ReplaceScene(Person* focus);
    // The first scene of the document. When it does not fit in memory, the store is let
    // go, the tree is empty as for a file that cannot be read, and the reason is returned.
    std::optional<std::string> BuildFirstScene();
    // Builds the scene around focus in the store it has; when memory runs out, builds the
    // tree shown before again and returns false.
    bool BuildInPlace(Person* focus);
    void TellTreeKept(const Person* focus);
    // What each pane shows, to show it again in a rebuilt scene.
    struct PaneShown {
        CArboluxView* pane;
        SceneViewer::ShownSign sign;
    };
    std::vector<PaneShown> PanesShown() const;
    void ShowAgain(const std::vector<PaneShown>& shown);
    // The history as it stands, begun with the store's focus member when still empty.
    std::vector<Person*>& FocusHistory();
    // A reload that could not read the file: the status bar says why, the last tree read
    // stays, and the files are watched again.
    void KeepTreeAfterFailedReload(const std::string& reason);
    // The history of focus members, held over the reload, found again in the new store.
    void FindFocusHistoryAgain(const std::vector<HeldPerson>& held);

    void ApplyFrameCaptions();

    bool familyFileRead = false;
    bool unknownFocus = false;
    std::string focusCandidates;
    FamilyFindings findings;
    std::string familyFile;    // the path OnNewDocument read
    bool findingsTold = false; // whether the status bar has told of the findings
    std::string startNote;
    std::optional<std::string> homePerson;

    Person* firstPerson = nullptr; // the file's first person, as last read
    std::string title;
    std::vector<CChildFrame*> frames;  // not owned
    std::vector<Person*> focusHistory; // not owned; the store's persons
    std::size_t focusIndex = 0;        // the entry shown
    std::unique_ptr<FileWatch> watch;
    std::uint64_t storeGeneration = 0;
    std::uint64_t lastListener = 0;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> storeListeners;
};

// Calls heard after each replacement of document's store, while it lives.
class StoreWatch {
public:
    StoreWatch(CArboluxDoc& document, std::function<void()> heard)
        : document(document)
        , id(document.AddStoreListener(std::move(heard)))
    { }
    ~StoreWatch() { document.RemoveStoreListener(id); }
    StoreWatch(const StoreWatch&) = delete;
    StoreWatch& operator=(const StoreWatch&) = delete;

private:
    CArboluxDoc& document;
    std::uint64_t id;
};

} // namespace quorvell
