// A surface that prints text at a current position in a chosen colour, measured in points.
// It records each printed character as a cell (its colour, its column since x was last set,
// and its y), so the map can be read cell by cell and painted in any fixed-pitch font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/controls.h"

namespace son::tk {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Cell {
    char ch = ' ';
    Rgb colour;
    int xPoints = 0;  // where x was last set
    int column = 0;   // characters printed since then
    int yPoints = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class DrawingSurface : public Control {
public:
    // Erases everything; the current position becomes 0, 0.
    void clear();
    void setForeColor(Rgb colour) { foreColor_ = colour; }
    // Draws at the current position; x moves right by one cell per character, y stays.
    void print(const std::string& text);
    void setCurrentX(int points);
    [[nodiscard]] int currentY() const { return y_; }
    void setCurrentY(int points) { y_ = points; }

    [[nodiscard]] const std::vector<Cell>& cells() const { return cells_; }

private:
    std::vector<Cell> cells_;
    Rgb foreColor_;
    int x_ = 0;
    int column_ = 0;
    int y_ = 0;
};

}  // namespace son::tk
