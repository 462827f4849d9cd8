/*
 * Runs midicsv on a file through a shell pipe and turns each line it prints into a row of fields,
 * cut at commas and trimmed. rowsOfType then keeps the rows whose third field names the wanted
 * type.
 */
#include "test_support/midi_rows.h"

#include <cstdio>
#include <memory>
#include <sstream>

namespace son::test {

MidiRows readBack(const std::string& path) {
    MidiRows rows;
    // 2>&1 sends midicsv's error messages into the pipe as well, so they come back as rows too;
    // pclose closes the pipe when the pointer goes.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(("midicsv '" + path + "' 2>&1").c_str(), "r"), ::pclose);
    if (!pipe) return rows;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, ',');) {
            // Spaces, line ends and quotes are trimmed at both ends: ` "Verse"\n` gives `Verse`,
            // and a field made only of those gives "".
            const auto first = field.find_first_not_of(" \n\"");
            const auto last = field.find_last_not_of(" \n\"");
            fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
        }
        rows.push_back(fields);
    }
    return rows;
}

MidiRows rowsOfType(const MidiRows& rows, const std::string& type) {
    MidiRows found;
    for (const auto& row : rows) {
        // The type is the third field, after track and time; a row of fewer than three fields is
        // skipped.
        if (row.size() > 2 && row[2] == type) found.push_back(row);
    }
    return found;
}

}  // namespace son::test
