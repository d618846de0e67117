#pragma once

#include "app/PersonSearch.h"
#include "family/Kinship.h"

#include <QDialog>

#include <memory>

class QCompleter;
class QLabel;
class QLineEdit;
class QStandardItemModel;

namespace quorvell {

class FamilyStore;
class Person;

// Edit > Find: a search field whose completion lists the persons matching what is
// typed (PersonSearch), each with the years, parents and relation to the focus member
// that tell namesakes apart. Choosing a completion, or Enter on a text that names
// someone, closes the dialog with that person chosen.
class CFindDialog : public QDialog {
public:
    CFindDialog(const FamilyStore& store, QWidget* parent);
    ~CFindDialog() override;

    // The person chosen when the dialog was accepted, else none.
    Person* Chosen() const { return chosen; }
    // Lets go of every person of the store it was given and searches store from now on;
    // the completion shown is made again from the new persons.
    void StoreReplaced(const FamilyStore& store);

    QLineEdit* Field() const { return field; }
    QCompleter* Completer() const { return completer; }
    // The labels the completion lists now, top to bottom: what choosing one puts into the
    // field.
    QStringList Completions() const;
    // The rows as the list shows them: the label, then years, parents and relation.
    QStringList CompletionRows() const;

private:
    void Refill(const QString& text);
    void OnEnter();
    void Choose(Person* person);

    PersonSearch search;
    std::unique_ptr<Kinship> kinship; // to the store's focus member
    QLineEdit* field = nullptr;
    QLabel* message = nullptr;
    QCompleter* completer = nullptr;
    QStandardItemModel* model = nullptr;
    Person* chosen = nullptr;
};

} // namespace quorvell
