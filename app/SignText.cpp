#include "app/SignText.h"

#include "app/JsonText.h"
#include "tree/SignFace.h"
#include "view/SceneViewer.h"

namespace quorvell {

std::string SignTextRows(const Person& person)
{
    const auto* panel = dynamic_cast<const SignFace*>(SignPanelOf(&person));
    if (panel == nullptr)
        return {};
    std::string rows;
    std::size_t kept = 0; // the text up to the last row that is not blank
    for (const SignLine& line : panel->lines) {
        if (line)
            rows += JsonText(*line); // the family file's bytes as UTF-8
        kept = line && !line->empty() ? rows.size() : kept;
        rows += '\n';
    }
    rows.resize(kept);
    return rows.empty() ? rows : rows + '\n';
}

} // namespace quorvell
