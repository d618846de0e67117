/*
 * Folds names and typed text to one plain form and looks persons up by it. The constructor fills
 * the entries once from the store; Matches and Resolve only read them. Entries point at the
 * store's persons, so the store must keep them alive as long as the search is used.
 */
#include "app/PersonSearch.h"

#include "family/Dates.h"
#include "family/FamilyStore.h"

#include <QHash>
#include <QStringList>

namespace quorvell {

namespace {

// Letters that carry no separable accent in Unicode, written as a search would type
// them; none for any other character.
const char* PlainLetter(QChar c)
{
    // Only lower-case letters are listed, because FoldForSearch folds case before it asks.
    switch (c.unicode()) {
    case 0x00F8:
        return "o"; // ø
    case 0x0142:
        return "l"; // ł
    case 0x0111:
        return "d"; // đ
    case 0x00F0:
        return "d"; // ð
    case 0x0127:
        return "h"; // ħ
    case 0x0131:
        return "i"; // dotless i
    case 0x00E6:
        return "ae"; // æ
    case 0x0153:
        return "oe"; // œ
    case 0x00FE:
        return "th"; // þ
    default:
        return nullptr;
    }
}

bool MatchesWords(const QString& folded, const QStringList& words)
{
    for (const QString& word : words) {
        // The leading space ties a word to the start of a name word, so "ann" finds "mary ann" but
        // not "joanna". Order does not matter: "smith ann" finds "ann smith".
        if (!folded.startsWith(word) && !folded.contains(QLatin1Char(' ') + word))
            return false;
    }
    return true;
}

} // namespace

QString FoldForSearch(const QString& text)
{
    // Most names are plain ASCII: folded without the decomposition, which costs far more.
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    const QString decomposed =
        ascii ? text.toLower() : text.normalized(QString::NormalizationForm_KD).toCaseFolded();
    QString folded;
    folded.reserve(decomposed.size());
    bool space = false;
    for (const QChar c : decomposed) {
        // Must come before the test below: the mark split off "Ö" would otherwise turn "Östling"
        // into "o stling".
        if (c.isMark())
            continue; // the accent of the letter before it
        if (!c.isLetterOrNumber()) {
            // The space is only noted here and written before the next letter, so "O'Brien-" gives
            // "o brien" with none at the end.
            space = !folded.isEmpty();
            continue;
        }
        if (space)
            folded += QLatin1Char(' ');
        space = false;
        if (const char* plain = PlainLetter(c))
            folded += QLatin1String(plain);
        else
            folded += c;
    }
    return folded;
}

PersonSearch::PersonSearch(const FamilyStore& store)
{
    QHash<QString, int> uses;
    entries.reserve(store.persons.size());
    for (const auto& person : store.persons) {
        if (person->name.empty())
            continue; // a person without a name has no sign to find
        Entry entry;
        entry.person = person.get();
        entry.label = QString::fromStdString(person->name);
        entry.folded = FoldForSearch(entry.label);
        ++uses[entry.label];
        entries.push_back(std::move(entry));
    }
    for (Entry& entry : entries) {
        // The count is looked up by the bare name, before the suffix is added. The folded text
        // keeps the bare name, so Matches does not see the year.
        if (uses.value(entry.label) < 2)
            continue;
        const std::int32_t year = BirthYear(*entry.person);
        entry.label += year != 0 ? QStringLiteral(" (born %1)").arg(year)
                                 : QStringLiteral(" (birth year unknown)");
    }
}

std::vector<const PersonSearch::Entry*> PersonSearch::Matches(const QString& typed,
                                                              std::size_t limit) const
{
    std::vector<const Entry*> found;
    const QStringList words = FoldForSearch(typed).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return found;
    for (const Entry& entry : entries) {
        if (found.size() >= limit)
            break;
        if (MatchesWords(entry.folded, words))
            found.push_back(&entry);
    }
    return found;
}

Person* PersonSearch::Resolve(const QString& typed) const
{
    const QString text = typed.trimmed();
    // Exact labels go first: "Ann Berg (born 1901)" can only be found here, since "born" and
    // "1901" are not in its folded text.
    for (const Entry& entry : entries) {
        if (entry.label == text)
            return entry.person;
    }
    const std::vector<const Entry*> found = Matches(text, 1);
    return found.empty() ? nullptr : found.front()->person;
}

} // namespace quorvell
