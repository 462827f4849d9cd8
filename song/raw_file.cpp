/*
 * Holds a file's bytes as read, whether or not they pass the checks. followLayout walks them,
 * keeping the shape it reached and any refusal as the fault. The field map is built from the bytes
 * and that shape.
 */
#include "song/raw_file.h"

#include <algorithm>

namespace son {

// The lambda fills shape_ while it produces fault_, and fields_ then reads bytes_ and shape_.
RawFile::RawFile(std::string path, FileBytes bytes, FileStamp stamp)
    : path_(std::move(path)),
      bytes_(std::move(bytes)),
      stamp_(stamp),
      fault_([this] {
          LayoutWalk walk = followLayout(path_, bytes_);
          shape_ = std::move(walk.shape);
          return std::move(walk.refusal);
      }()),
      fields_(bytes_, shape_) {}

OrRefusal<std::unique_ptr<RawFile>> RawFile::read(const std::string& path) {
    auto opened = SongFile::open(path);
    if (auto* refusal = std::get_if<Refusal>(&opened)) return *refusal;
    const SongFile& file = std::get<SongFile>(opened);
    // The length is checked before any byte is read, so an overlong file is never loaded.
    if (file.length() > longestRawFile) {
        return Refusal{path, "is " + std::to_string(file.length()) + " bytes long; any file is read up to " +
                                 std::to_string(longestRawFile) + " bytes"};
    }
    auto read = file.readAt(1, file.length());
    if (auto* refusal = std::get_if<Refusal>(&read)) return *refusal;
    return std::unique_ptr<RawFile>(new RawFile(path, std::move(std::get<FileBytes>(read)), file.stamp()));
}

// A fault position past the end is clamped to the last byte: a refusal at 500 in a 300-byte file
// reports 300. An empty file reports none.
std::optional<std::int64_t> RawFile::faultPosition() const {
    if (!fault_ || !fault_->position || length() == 0) return std::nullopt;
    return std::min(*fault_->position, length());
}

bool RawFile::changedOnDisk() const { return FileStamp::of(path_) != stamp_; }

}  // namespace son
