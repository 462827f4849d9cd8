/*
 * Turns each Difference into a table row of field name, both values, positions and a description,
 * with "none" for an absent side.
 */
#include "views/difference_table.h"

#include "song/position_text.h"

namespace son {

DifferenceRow differenceRow(const Difference& d) {
    DifferenceRow row{d.field(), d.first ? d.first->value : "none", d.second ? d.second->value : "none", {},
                      differenceText(d)};
    // B's field name is added only when both sides exist and their names differ.
    if (d.first && d.second && d.second->field != d.first->field) row.field += " (B: " + d.second->field + ")";
    if (d.first) row.position = "A " + positionText(d.first->range.first);
    // B's position is added only when A is missing or starts elsewhere, with a separator after
    // A's.
    if (d.second && (!d.first || d.second->range.first != d.first->range.first)) {
        row.position += (row.position.empty() ? "B " : "; B ") + positionText(d.second->range.first);
    }
    return row;
}

std::vector<DifferenceRow> differenceRows(const std::vector<Difference>& differences) {
    std::vector<DifferenceRow> rows;
    rows.reserve(differences.size());
    for (const Difference& d : differences) rows.push_back(differenceRow(d));
    return rows;
}

}  // namespace son
