#include "sondump/roll_svg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "views/shown_text.h"

namespace son {
namespace {

// A colour's six hex digits, as SVG writes it after "#".
std::array<char, 6> hexDigits(roll::Colour c) {
    constexpr char digits[] = "0123456789abcdef";
    return {digits[c.red >> 4], digits[c.red & 15], digits[c.green >> 4], digits[c.green & 15], digits[c.blue >> 4], digits[c.blue & 15]};
}

// A fading note's gradient, one for each colour: "fade" and the colour's digits.
std::string fadeName(roll::Colour c) { return "fade" + std::string(hexDigits(c).data(), 6); }

// The picture's text, each element appended in place: a roll of many notes is hundreds of
// thousands of elements.
class SvgText {
public:
    // The whole text held, or handed to the sink a piece at a time as it grows.
    SvgText(std::size_t expected, const SvgSink* sink) : sink_(sink) { out_.reserve(sink != nullptr ? piece + 1024 : expected); }

    SvgText& operator<<(std::string_view words) {
        out_ += words;
        return *this;
    }
    // A coordinate as SVG viewers read it everywhere: plain digits, at most two decimals, never an
    // exponent however large (to_chars rounds as printf's "%.2f" does).
    SvgText& operator<<(double v) {
        // A coordinate of a picture rounds to hundredths without the general conversion: below
        // 1e7 the product is within 2e-7 of the exact one, so where its fraction stands clear
        // of a half the rounding is the exact value's.
        if (std::abs(v) < 1e7) {
            const double hundredths = v * 100;
            const double whole = std::floor(hundredths);
            const double fraction = hundredths - whole;
            if (std::abs(fraction - 0.5) > 1e-6) return hundredthsOf(static_cast<std::int64_t>(whole) + (fraction > 0.5 ? 1 : 0));
        }
        char text[400];
        char* end = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2).ptr;
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
        const std::string_view digits(text, static_cast<std::size_t>(end - text));
        out_ += digits == "-0" ? "0" : digits;
        return *this;
    }
    SvgText& operator<<(roll::Colour c) {
        out_ += '#';
        out_.append(hexDigits(c).data(), 6);
        return *this;
    }
    // A whole number of hundredths as "%.2f" writes it with its trailing zeros dropped.
    SvgText& hundredthsOf(std::int64_t n) {
        if (n < 0) out_ += '-';
        const std::uint64_t size = static_cast<std::uint64_t>(n < 0 ? -n : n);
        char text[24];
        out_.append(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, size / 100).ptr - text));
        if (const std::uint64_t cents = size % 100; cents != 0) {
            out_ += '.';
            out_ += static_cast<char>('0' + cents / 10);
            if (cents % 10 != 0) out_ += static_cast<char>('0' + cents % 10);
        }
        return *this;
    }
    // Song text between tags, its markup characters escaped.
    void escaped(std::string_view words) {
        for (const char c : words) {
            switch (c) {
                case '&': out_ += "&amp;"; break;
                case '<': out_ += "&lt;"; break;
                case '>': out_ += "&gt;"; break;
                case '"': out_ += "&quot;"; break;
                default: out_ += c;
            }
        }
    }
    template <class Fill>
    void rect(double x, double y, double width, double height, const Fill& fill, std::string_view extra = {}) {
        spill();
        *this << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << height << "\" fill=\"" << fill
              << "\"" << extra;
    }
    void line(double x1, double y1, double x2, double y2, roll::Colour colour) {
        spill();
        *this << "<line x1=\"" << x1 << "\" y1=\"" << y1 << "\" x2=\"" << x2 << "\" y2=\"" << y2 << "\" stroke=\"" << colour
              << "\"/>\n";
    }
    void text(double x, double y, double size, roll::Colour colour, std::string_view words) {
        spill();
        *this << "<text x=\"" << x << "\" y=\"" << y << "\" font-size=\"" << size << "\" fill=\"" << colour << "\">";
        escaped(words);
        *this << "</text>\n";
    }
    [[nodiscard]] std::string take() && { return std::move(out_); }
    // The rest to the sink.
    void finish() {
        if (sink_ != nullptr && !out_.empty()) (*sink_)(out_);
        out_.clear();
    }

private:
    // A piece in the cache's reach: a large roll's text is never held whole.
    static constexpr std::size_t piece = std::size_t{64} << 10;
    void spill() {
        if (sink_ == nullptr || out_.size() < piece) return;
        (*sink_)(out_);
        out_.clear();
    }

    std::string out_;
    const SvgSink* sink_;
};

constexpr std::string_view closed = "/>\n";

// The note's colour a little darker, for its edge.
roll::Colour edgeOf(roll::Colour c) {
    const auto darker = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 3 / 4); };
    return {darker(c.red), darker(c.green), darker(c.blue)};
}

constexpr double legendRow = 16;

std::string legendText(const roll::LegendEntry& entry) {
    const std::string track = "track " + std::to_string(entry.track) + ": " + shownUtf8(entry.name, LineEnds::none);
    return entry.slot == 0 ? track : "slot " + std::to_string(entry.slot) + ", " + track;
}

// The picture into the text, element by element.
void drawRoll(SvgText& svg, const roll::Scene& scene, const std::vector<roll::EntryBlock>& blocks) {
    using namespace roll;
    // A picture on its own is drawn on the light ground.
    const Paint& paint = lightPaint;
    // The entries' blocks over the roll; under the notes the velocity lane, then the legend.
    const double top = blocksHeight(blocks);
    const double laneTop = scene.height;
    const double height = top + laneTop + velocityLaneHeight + legendRow * static_cast<double>(scene.legend.size()) + 4;
    const double shown = shownScale(scene.width, height);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << scene.width * shown
        << "\" height=\"" << height * shown << "\" viewBox=\"0 0 " << scene.width << " " << height << "\" font-family=\"monospace\">\n";
    svg.rect(0, 0, scene.width, height, paint.background);
    svg << closed;
    for (const EntryBlock& block : blocks) {
        const Box& b = block.box;
        svg.rect(b.x, b.y, b.width, b.height, paint.ruler, " stroke=\"");
        svg << paint.barLine << "\" class=\"entry\"" << closed;
        svg.text(b.x + 3, b.y + b.height - 4, 11, paint.keyText, shownUtf8(blockCaption(block), LineEnds::none));
    }
    if (top > 0) svg << "<g transform=\"translate(0," << top << ")\">\n";
    std::map<std::string, Colour> fades;
    for (const NoteBox& note : scene.notes) {
        if (note.open) fades.emplace(fadeName(note.fill), note.fill);
    }
    svg << "<defs>\n";
    for (const auto& [name, fill] : fades) {
        svg << "<linearGradient id=\"" << name << "\"><stop offset=\"0.6\" stop-color=\"" << fill << "\"/><stop offset=\"1\" stop-color=\""
            << fill << "\" stop-opacity=\"0\"/></linearGradient>\n";
    }
    svg << "</defs>\n";
    for (const KeyRow& key : scene.keys) {
        if (!key.black) continue;
        svg.rect(scene.keyboard, key.y, scene.width - scene.keyboard, scene.zoom.keyHeight, paint.blackKeyRow);
        svg << closed;
    }
    for (const Box& band : scene.bands) {
        svg.rect(band.x, band.y, band.width, band.height, paint.outOfRange, " class=\"out-of-range\"");
        svg << closed;
    }
    for (const double x : scene.beats) svg.line(x, rulerHeight, x, scene.height, paint.beatLine);
    for (const BarLine& bar : scene.bars) svg.line(bar.x, 0, bar.x, scene.height, paint.barLine);
    svg.rect(scene.keyboard, 0, scene.width - scene.keyboard, rulerHeight, paint.ruler);
    svg << closed;
    for (const BarLine& bar : scene.bars) svg.text(bar.x + 2, rulerHeight - 4, 10, paint.keyText, std::to_string(bar.bar));
    for (const BeatNumber& beat : scene.beatNumbers) svg.text(beat.x + 2, rulerHeight - 4, 9, paint.barLine, beat.text);
    for (const NoteBox& note : scene.notes) {
        const Box& b = note.box;
        if (note.open) {
            svg.rect(b.x, b.y, b.width, b.height, "url(#" + fadeName(note.fill) + ")");
        } else {
            svg.rect(b.x, b.y, b.width, b.height, note.fill);
        }
        svg << " stroke=\"" << edgeOf(note.fill) << "\" class=\"note\"" << closed;
    }
    const double nameSize = std::min(10.0, scene.zoom.keyHeight);
    for (const KeyRow& key : scene.keys) {
        svg.rect(0, key.y, scene.keyboard, scene.zoom.keyHeight, key.black ? paint.blackKey : paint.whiteKey, " stroke=\"");
        svg << paint.beatLine << "\"" << closed;
        if (!key.name.empty()) {
            svg.text(2, key.y + scene.zoom.keyHeight - 1, nameSize, key.black ? paint.blackKeyText : paint.keyText, key.name);
        }
    }
    svg.rect(0, laneTop, scene.width, velocityLaneHeight, paint.ruler);
    svg << closed;
    svg.text(2, laneTop + velocityLaneHeight / 2 + 4, 10, paint.keyText, "Vel");
    for (const NoteBox& note : scene.notes) {
        const Box& bar = note.velocity;
        svg.rect(bar.x, laneTop + bar.y, std::max(bar.width, 1.0), bar.height, note.fill, " class=\"velocity\"");
        svg << closed;
    }
    double y = laneTop + velocityLaneHeight + 4;
    for (const LegendEntry& entry : scene.legend) {
        svg.rect(scene.keyboard, y + 3, 10, 10, entry.colour);
        svg << closed;
        svg.text(scene.keyboard + 14, y + 12, 11, paint.keyText, legendText(entry));
        y += legendRow;
    }
    svg << (top > 0 ? "</g>\n" : "") << "</svg>\n";
}

// Some 170 bytes a note and its velocity bar, 90 a line or key.
std::size_t expectedSize(const roll::Scene& scene) {
    return 4096 + 170 * scene.notes.size() + 90 * (scene.keys.size() + scene.beats.size() + scene.bars.size());
}

}  // namespace

double shownScale(double width, double height) { return std::min(1.0, largestSvgSide / std::max(width, height)); }

std::string rollSvg(const roll::Scene& scene, const std::vector<roll::EntryBlock>& blocks) {
    SvgText svg(expectedSize(scene), nullptr);
    drawRoll(svg, scene, blocks);
    return std::move(svg).take();
}

void writeRollSvg(const roll::Scene& scene, const std::vector<roll::EntryBlock>& blocks, const SvgSink& put) {
    SvgText svg(expectedSize(scene), &put);
    drawRoll(svg, scene, blocks);
    svg.finish();
}

}  // namespace son
