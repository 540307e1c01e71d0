#pragma once
// Colours and fonts of controls and drawings.
#include <cstdint>
#include <string>

namespace forms {

struct Color {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Color&) const = default;
};
constexpr Color RGB(uint8_t r, uint8_t g, uint8_t b) { return Color{r, g, b}; }

constexpr Color kBlack = RGB(0, 0, 0);
constexpr Color kWhite = RGB(255, 255, 255);
constexpr Color kButtonFace = RGB(240, 240, 240);
// The system's window background and window text.
constexpr Color kWindowBackground = kWhite;
constexpr Color kWindowText = kBlack;

struct Font {
    std::string name = "MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
    bool operator==(const Font&) const = default;
};

// Size of a text in nominal pixels (15 twips each).
struct TextExtent {
    double width = 0;
    double height = 0;
};

constexpr int kTwipsPerPixel = 15;

}  // namespace forms
