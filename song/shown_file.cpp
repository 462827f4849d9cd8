/*
 * Shows a file either as an opened song or as raw bytes. Each constructor sets just one of song_
 * and raw_. Every accessor forwards to whichever is set, so the views need not know which form
 * they hold.
 */
#include "song/shown_file.h"

#include <utility>

namespace son {

ShownFile::ShownFile(CheckedSong song) : song_(std::make_unique<OpenSong>(std::move(song))) {}

ShownFile::ShownFile(std::unique_ptr<RawFile> bytes) : raw_(std::move(bytes)) {}

OrRefusal<std::shared_ptr<const ShownFile>> ShownFile::readBytes(const std::string& path) {
    auto read = RawFile::read(path);
    if (auto* refusal = std::get_if<Refusal>(&read)) return *refusal;
    return std::make_shared<const ShownFile>(std::move(std::get<std::unique_ptr<RawFile>>(read)));
}

const std::string& ShownFile::path() const { return song_ ? song_->path() : raw_->path(); }

std::span<const std::uint8_t> ShownFile::bytes() const { return song_ ? song_->bytes() : raw_->bytes(); }

const FieldMap& ShownFile::fields() const { return song_ ? song_->fields() : raw_->fields(); }

const SongShape& ShownFile::shape() const { return song_ ? song_->song().shape() : raw_->shape(); }

bool ShownFile::changedOnDisk() const { return song_ ? song_->changedOnDisk() : raw_->changedOnDisk(); }

// A song carries no fault: it returns an empty static, so the returned reference stays valid.
const std::optional<Refusal>& ShownFile::fault() const {
    static const std::optional<Refusal> none;
    return raw_ ? raw_->fault() : none;
}

// Only raw bytes can have a fault position.
std::optional<std::int64_t> ShownFile::faultPosition() const { return raw_ ? raw_->faultPosition() : std::nullopt; }

// A song's title gets no note. Raw bytes are marked "(refused)" when their walk failed, or
// "(bytes)" otherwise.
std::string ShownFile::titleNote() const {
    if (!raw_) return {};
    return raw_->fault() ? "(refused)" : "(bytes)";
}

}  // namespace son
