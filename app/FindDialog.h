#pragma once

#include "app/PersonSearch.h"

#include <QDialog>

class QCompleter;
class QLabel;
class QLineEdit;
class QStandardItemModel;

namespace quorvell {

class FamilyStore;
class Person;

// Edit > Find: a search field whose completion lists the persons matching what is
// typed (PersonSearch). Choosing a completion, or Enter on a text that names someone,
// closes the dialog with that person chosen.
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
    // The labels the completion lists now, top to bottom.
    QStringList Completions() const;

private:
    void Refill(const QString& text);
    void OnEnter();
    void Choose(Person* person);

    PersonSearch search;
    QLineEdit* field = nullptr;
    QLabel* message = nullptr;
    QCompleter* completer = nullptr;
    QStandardItemModel* model = nullptr;
    Person* chosen = nullptr;
};

} // namespace quorvell
