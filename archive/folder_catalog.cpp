/*
 * Formats catalog rows as table cells and builds rows for a list of paths on a background thread.
 * The thread starts in the constructor and appends rows in path order to a list guarded by a
 * mutex. takeMade hands over whatever has been made so far, each row paired with its path's index.
 * The one set of song tables that the thread creates is reused for every path.
 */
#include "archive/folder_catalog.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "song/song_tables.h"

namespace son {
namespace {

std::string lengthText(double seconds) {
    const auto whole = static_cast<long long>(std::llround(seconds));
    char text[32];
    // Lengths of an hour or more show hours: 3725 seconds gives 1:02:05, while 125 gives 2:05.
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return text;
}

std::string tempoText(double bpm) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", bpm);
    return text;
}

}  // namespace

std::array<std::string, catalogColumns.size()> catalogCells(const CatalogRow& row) {
    std::array<std::string, catalogColumns.size()> cells;
    cells[nameColumn] = std::filesystem::path(row.path).filename().string();
    cells[statusColumn] = row.reason.empty() ? row.status : row.status + ": " + row.reason;
    // Rows with any other status show only the name and the status; their other cells stay empty.
    if (row.status != "ok" && row.status != "warn") return cells;
    cells[titleColumn] = row.title;
    cells[lengthColumn] = lengthText(row.seconds);
    cells[barsColumn] = std::to_string(row.bars);
    cells[tempoColumn] = tempoText(row.tempo);
    cells[notesColumn] = std::to_string(row.notes);
    return cells;
}

FolderCatalog::FolderCatalog(std::vector<std::string> paths)
    : paths_(std::move(paths)), thread_([this](const std::stop_token& stop) { make(stop); }) {}

FolderCatalog::~FolderCatalog() = default;  // the thread is asked to stop and joined

std::vector<std::pair<std::size_t, CatalogRow>> FolderCatalog::takeMade() {
    const std::lock_guard lock(mutex_);
    // Leaves made_ empty, so each row is handed over once.
    return std::exchange(made_, {});
}

void FolderCatalog::make(const std::stop_token& stop) {
    const std::unique_ptr<SongTables> tables = makeSongTables();
    // A stop request is checked between files, so the file in hand is finished first.
    for (std::size_t k = 0; k < paths_.size() && !stop.stop_requested(); ++k) {
        CatalogRow row = catalogItem(WalkItem{paths_[k], {}}, *tables);
        const std::lock_guard lock(mutex_);
        // The lock is held only to append, so reading a file never blocks takeMade.
        made_.emplace_back(k, std::move(row));
    }
    finished_ = true;
}

}  // namespace son
