/*
 * Lets the user pick a person by typing part of a name. Each edit runs Refill, which asks the
 * search for matches and rebuilds the completer's model from them. A row carries the number of its
 * search entry, and through that number an activated row leads back to the person. Rows, search
 * and kinship all belong to one store, so StoreReplaced has to renew them together.
 */
#include "app/FindDialog.h"

#include "app/FocusOption.h"
#include "family/FamilyStore.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace quorvell {

namespace {

// The completion shows this many persons at most; typing more narrows it down.
constexpr std::size_t kShownMatches = 50;

// The role under which a completion row keeps its person's entry number, and the one
// that holds the label the completer matches and puts into the field.
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kLabelRole = Qt::UserRole + 2;

} // namespace

CFindDialog::CFindDialog(const FamilyStore& store, QWidget* parent)
    : QDialog(parent)
    , search(store)
    , kinship(std::make_unique<Kinship>(store, store.focus))
{
    setWindowTitle(QStringLiteral("Find a Person"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt =
        new QLabel(QStringLiteral("Name (any part, accents and case do not matter):"), this);
    field = new QLineEdit(this);
    field->setObjectName(QStringLiteral("findField"));
    field->setMinimumWidth(320);
    prompt->setBuddy(field);
    message = new QLabel(this);
    message->setObjectName(QStringLiteral("findMessage"));
    layout->addWidget(prompt);
    layout->addWidget(field);
    layout->addWidget(message);

    // The model holds only what matches, refilled as the text changes, so the completer
    // shows it unfiltered: its own matching knows neither accents nor word starts.
    model = new QStandardItemModel(this);
    completer = new QCompleter(model, this);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setCompletionRole(kLabelRole);
    completer->setMaxVisibleItems(12);
    field->setCompleter(completer);
    // Qt sends textEdited for the user's typing but not for setText, so a label the completer puts
    // into the field does not start another search.
    connect(field, &QLineEdit::textEdited, this, &CFindDialog::Refill);
    connect(field, &QLineEdit::returnPressed, this, &CFindDialog::OnEnter);
    // The overload with the index is used because the row's entry number names one person, where
    // the text alone could fit several.
    connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) {
                const int entry = index.data(kEntryRole).toInt();
                if (entry >= 0 && std::size_t(entry) < search.Entries().size())
                    Choose(search.Entries()[std::size_t(entry)].person);
            });
}

CFindDialog::~CFindDialog() = default;

// The new search and kinship come first, since Refill uses both. The chosen person is dropped
// because the pointer belongs to the old store.
void CFindDialog::StoreReplaced(const FamilyStore& store)
{
    search = PersonSearch(store);
    kinship = std::make_unique<Kinship>(store, store.focus);
    chosen = nullptr;
    const bool shown = completer->popup() != nullptr && completer->popup()->isVisible();
    if (shown) {
        Refill(field->text());
    } else {
        // Rows not on show are thrown away too: their entry numbers count in the old search and
        // would lead to other persons in the new one.
        model->clear();
    }
}

QStringList CFindDialog::Completions() const
{
    QStringList labels;
    for (int row = 0; row < model->rowCount(); ++row)
        labels.append(model->item(row)->data(kLabelRole).toString());
    return labels;
}

QStringList CFindDialog::CompletionRows() const
{
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row)
        rows.append(model->item(row)->text());
    return rows;
}

void CFindDialog::Refill(const QString& text)
{
    message->clear();
    model->clear();
    // An entry's number is its distance from the first one, which works because the matches point
    // into this same array: a match on the third entry gets number 2.
    const PersonSearch::Entry* first = search.Entries().data();
    for (const PersonSearch::Entry* entry : search.Matches(text, kShownMatches)) {
        // PersonSummary starts with the name; the label may add a year to it.
        const Person& person = *entry->person;
        // Cuts the name off the front, so "Anna Berg (1801-1860)" leaves " (1801-1860)". For a
        // person without a name nothing is cut, and the row reads "(no name)".
        std::string details = PersonSummary(person).substr(person.name.size());
        const std::string relation = kinship->RelationOf(person);
        auto* item = new QStandardItem(
            QString::fromStdString(person.name + details) +
            (relation.empty() ? QString()
                              : QStringLiteral(" - ") + QString::fromStdString(relation)));
        item->setData(entry->label, kLabelRole);
        item->setData(int(entry - first), kEntryRole);
        item->setEditable(false);
        model->appendRow(item);
    }
    // The popup is opened by hand after each refill; with no rows it is hidden, or it would stay
    // open with nothing in it.
    if (model->rowCount() > 0)
        completer->complete();
    else if (completer->popup() != nullptr)
        completer->popup()->hide();
}

// A text that fits nobody keeps the dialog open with a message. Blank text clears the message
// instead of complaining.
void CFindDialog::OnEnter()
{
    Person* person = search.Resolve(field->text());
    if (person == nullptr) {
        message->setText(field->text().trimmed().isEmpty()
                             ? QString()
                             : QStringLiteral("No one in the family matches \"%1\".")
                                   .arg(field->text().trimmed()));
        return;
    }
    Choose(person);
}

void CFindDialog::Choose(Person* person)
{
    // Set before accept, which ends the dialog's exec; the caller reads Chosen right after that.
    chosen = person;
    accept();
}

} // namespace quorvell
