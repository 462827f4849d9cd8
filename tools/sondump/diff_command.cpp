// sondump diff: two song files compared field by field, with both values and their places.
#include <nlohmann/json.hpp>

#include <ostream>

#include "song/position_text.h"
#include "song/song_diff.h"
#include "sondump/commands.h"
#include "sondump/json_text.h"
#include "sondump/sondump.h"

namespace son::dump {
namespace {

// The statuses diff(1) gives: the files differ, or one could not be compared.
constexpr int different = 1;
// Status given when either file cannot be read.
constexpr int trouble = 2;

// One side of a difference as JSON; it is null when that side is absent, and offset renders the
// side's first position through offsetText.
nlohmann::ordered_json sideJson(const std::optional<DifferenceSide>& side) {
    if (!side) return nullptr;
    return {{"field", side->field},
            {"value", side->value},
            {"first", side->range.first},
            {"last", side->range.last},
            {"offset", offsetText(side->range.first)}};
}

}  // namespace

int writeDifferences(const Request& rq, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<RawFile> a = readAnyFile(rq.file, err);
    // The second file is read only if the first was, so a failure reports one error.
    const std::unique_ptr<RawFile> b = a ? readAnyFile(rq.other, err) : nullptr;
    if (!a || !b) return trouble;
    for (const RawFile* file : {a.get(), b.get()}) {
        // A file with a fault is still compared, and the warning names the fault on err.
        if (file->fault()) err << "sondump: " << file->fault()->message() << "; compared byte by byte\n";
    }
    const std::vector<Difference> differences = compareFiles({a->bytes(), a->shape()}, {b->bytes(), b->shape()});
    if (rq.json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Difference& d : differences) list.push_back({{"field", d.field()}, {"a", sideJson(d.first)}, {"b", sideJson(d.second)}});
        // The refusal's reason, or null for a file without a fault.
        const auto refusalJson = [](const std::optional<Refusal>& r) -> nlohmann::ordered_json {
            return r ? nlohmann::ordered_json(r->reason) : nlohmann::ordered_json(nullptr);
        };
        out << jsonText(nlohmann::ordered_json{{"a", rq.file},
                                               {"b", rq.other},
                                               {"a_refused", refusalJson(a->fault())},
                                               {"b_refused", refusalJson(b->fault())},
                                               {"differences", list}})
            << '\n';
    } else {
        for (const Difference& d : differences) out << differenceText(d) << '\n';
    }
    // Zero differences give done even when a file had a fault; otherwise the status is 1, as
    // diff(1) gives it.
    return differences.empty() ? done : different;
}

}  // namespace son::dump
