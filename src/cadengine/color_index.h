// The colour palette: the usual CAD colour index (1 red, 2 yellow, 3 green, 4 cyan, 5 blue,
// 6 magenta, 7 foreground, 8-9 greys, 10-249 hues, 250-255 greys) plus entries the program sets
// itself. Entry 0 is the background of the drawing windows.
#pragma once

#include <cstdint>
#include <map>

namespace vendrix::cadengine {

// 0x00BBGGRR, the layout of the RGB values the program passes.
using ColorRef = std::uint32_t;
inline constexpr ColorRef MakeColorRef(int r, int g, int b) {
    return static_cast<ColorRef>(r & 0xFF) | (static_cast<ColorRef>(g & 0xFF) << 8) |
           (static_cast<ColorRef>(b & 0xFF) << 16);
}
inline constexpr int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
inline constexpr int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
inline constexpr int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

// The standard colour of index 1..255 (7 as white); black for anything else.
ColorRef StandardIndexColor(int index);

class Palette {
public:
    Palette();
    // Index 0 is the background; 1..255 the colour index; larger indices are the program's own.
    ColorRef Get(int index) const;
    void Set(int index, ColorRef rgb);
    void Reset();

private:
    std::map<int, ColorRef> overrides_;
};

} // namespace vendrix::cadengine
