#include "app/form_job.h"

#include <utility>

#include "app/song_form.h"
#include "song/name_text.h"
#include "song/raw_file.h"
#include "song/song_diff.h"
#include "views/byte_hits.h"

namespace son {
namespace {

// The result lands only where the work ran whole and the same file is still shown.
bool stillWanted(bool whole, const std::shared_ptr<const ShownFile>& shown, const SongForm& form) {
    return whole && form.keepShown() == shown;
}

class ByteSearch final : public FormJob {
public:
    ByteSearch(std::shared_ptr<const ShownFile> shown, std::string pattern, std::optional<std::vector<std::uint8_t>> hexBytes, std::string query)
        : shown_(std::move(shown)), pattern_(std::move(pattern)), hexBytes_(std::move(hexBytes)), query_(std::move(query)) {}

    [[nodiscard]] std::string what() const override { return "searching for " + query_; }

    void run(WorkProgress& progress) override {
        hits_ = hexBytes_ ? findByteHits(shown_->bytes(), *hexBytes_)
                          : findTextHits(shown_->bytes(), pattern_, shown_->tables(), shown_->fields(), &progress);
        whole_ = !progress.cancelled();
    }

    void finish(SongForm& form) override {
        if (stillWanted(whole_, shown_, form)) form.takeByteHits(std::move(hits_), query_);
    }

private:
    std::shared_ptr<const ShownFile> shown_;
    std::string pattern_;
    std::optional<std::vector<std::uint8_t>> hexBytes_;
    std::string query_;
    bool whole_ = false;
    std::vector<Hit> hits_;
};

class Comparison final : public FormJob {
public:
    Comparison(std::shared_ptr<const ShownFile> shown, std::string path) : shown_(std::move(shown)), path_(std::move(path)) {}

    [[nodiscard]] std::string what() const override { return "comparing with " + quotedName(path_); }

    void run(WorkProgress& progress) override {
        auto read = RawFile::read(path_);
        if (auto* refusal = std::get_if<Refusal>(&read)) {
            refusal_ = *refusal;
        } else {
            const RawFile& other = *std::get<std::unique_ptr<RawFile>>(read);
            differences_ = compareFiles({shown_->bytes(), shown_->shape()}, {other.bytes(), other.shape()}, &progress);
            if (other.fault()) broken_ = "; it is no song that loads (" + other.fault()->reason + "), so it was compared byte by byte";
        }
        whole_ = !progress.cancelled();
    }

    void finish(SongForm& form) override {
        if (!stillWanted(whole_, shown_, form)) return;
        if (refusal_) return form.refuse(*refusal_);
        form.takeDifferences(std::move(differences_), path_, broken_);
    }

private:
    std::shared_ptr<const ShownFile> shown_;
    std::string path_;
    bool whole_ = false;
    std::optional<Refusal> refusal_;
    std::vector<Difference> differences_;
    std::string broken_;
};

}  // namespace

std::unique_ptr<FormJob> byteSearchJob(std::shared_ptr<const ShownFile> shown, std::string pattern, std::optional<std::vector<std::uint8_t>> hexBytes,
                                       std::string query) {
    return std::make_unique<ByteSearch>(std::move(shown), std::move(pattern), std::move(hexBytes), std::move(query));
}

std::unique_ptr<FormJob> comparisonJob(std::shared_ptr<const ShownFile> shown, std::string path) {
    return std::make_unique<Comparison>(std::move(shown), std::move(path));
}

}  // namespace son
