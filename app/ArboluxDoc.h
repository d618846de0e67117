#pragma once

#include "family/FamilyFindings.h"
#include "family/FamilyStore.h"
#include "geometry/SceneNode.h"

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
    // reader; the document still opens, with an empty tree.
    bool OnNewDocument(const std::string& path);

    const std::string& GetTitle() const { return title; }
    void SetTitle(std::string newTitle);

    void AddFrame(CChildFrame* frame);
    void RemoveFrame(CChildFrame* frame);
    const std::vector<CChildFrame*>& Frames() const { return frames; }
    // The caption of each document window: the title, and with several windows ":1",
    // ":2", ... in the order they were opened.
    void UpdateFrameCaptions();

    // Whether OnNewDocument could read the family file.
    bool familyFileRead = false;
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
    std::string title;
    std::vector<CChildFrame*> frames;   // not owned
};

} // namespace quorvell
