#pragma once

#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvell {

class CChildFrame;

// The document: the family store read from the family file and the scene built from it.
// Built once, never rebuilt and never written back. Its document windows register
// themselves so that a new title reaches every caption.
class CArboluxDoc {
public:
    CArboluxDoc();
    virtual ~CArboluxDoc();
    CArboluxDoc(const CArboluxDoc&) = delete;
    CArboluxDoc& operator=(const CArboluxDoc&) = delete;

    // Reads the family file at path into the store, titles the document with the file's
    // name and builds the scene. A file that cannot be read has been reported by the
    // reader; the document still opens, with an empty tree. With focusName the tree grows
    // around the person of that name instead of the file's first person; false (and
    // unknownFocus set) when the file names no one so.
    bool OnNewDocument(const std::string& path,
                       const std::optional<std::string>& focusName = std::nullopt);

    const std::string& GetTitle() const { return title; }
    void SetTitle(std::string newTitle);

    void AddFrame(CChildFrame* frame);
    void RemoveFrame(CChildFrame* frame);
    const std::vector<CChildFrame*>& Frames() const { return frames; }
    // The caption of each document window: the title, and with several windows ":1",
    // ":2", ... in the order they were opened.
    void UpdateFrameCaptions();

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

    // Whether OnNewDocument could read the family file, and whether its focus name named
    // nobody.
    bool familyFileRead = false;
    bool unknownFocus = false;
    // What the reading could not use or found likely to be a mistake (File > Check
    // Family File lists it).
    FamilyFindings findings;
    std::string familyFile; // the path OnNewDocument read
    bool findingsTold = false; // whether the status bar has told of the findings

    // Members in this order: the store goes first on destruction (persons, then unions),
    // then the scene with every node and face.
    Scene scene;
    FamilyStore store;

private:
    // Replaces the scene by one grown around focus, restarts every pane on it and titles
    // the document with the member's name.
    void ReplaceScene(Person* focus);
    // The history as it stands, begun with the store's focus member when still empty.
    std::vector<Person*>& FocusHistory();

    std::string title;
    std::vector<CChildFrame*> frames;   // not owned
    std::vector<Person*> focusHistory;  // not owned; the store's persons
    std::size_t focusIndex = 0;         // the entry shown
};

} // namespace quorvell
