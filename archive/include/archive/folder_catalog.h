// The catalogue of a folder's songs as the window shows it beside the file list: a row a file,
// made on a thread of its own one file at a time and taken by the window as they come, and the
// row's cells as the table shows them.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "archive/catalog_row.h"

namespace son {

inline constexpr std::array<const char*, 7> catalogColumns = {"Name", "Title", "Length", "Bars", "Tempo", "Notes", "Status"};
enum CatalogColumn { nameColumn, titleColumn, lengthColumn, barsColumn, tempoColumn, notesColumn, statusColumn };

// A row's cells, in the columns' order: the name without its folder, the title as the song's
// bytes, the length as minutes and seconds ("3:05", "1:02:07"), the tempo to a tenth, the status
// and its reason ("refused: is 3 bytes long"). A song that did not load has its name and status
// only.
[[nodiscard]] std::array<std::string, catalogColumns.size()> catalogCells(const CatalogRow& row);

// Made on a thread of its own, from the first file to the last; stopped and joined when it goes.
class FolderCatalog {
public:
    explicit FolderCatalog(std::vector<std::string> paths);
    ~FolderCatalog();
    FolderCatalog(const FolderCatalog&) = delete;
    FolderCatalog& operator=(const FolderCatalog&) = delete;

    // The rows made since the last call, each with its file's place in the list.
    [[nodiscard]] std::vector<std::pair<std::size_t, CatalogRow>> takeMade();
    // Whether every row is made (some may not have been taken yet).
    [[nodiscard]] bool finished() const { return finished_; }

private:
    void make(const std::stop_token& stop);

    std::vector<std::string> paths_;
    std::mutex mutex_;
    std::vector<std::pair<std::size_t, CatalogRow>> made_;
    std::atomic<bool> finished_{false};
    std::jthread thread_;  // last: it starts once the rest is there
};

}  // namespace son
