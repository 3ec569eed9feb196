// The standard colour-index table and the engine's palette over it.
#include "cadengine/color_index.h"

#include <cmath>

namespace vendrix::cadengine {

namespace {

// Indices 10..249: 24 hues 15 degrees apart, ten shades each; even shades full colour, odd ones
// half saturated, at the brightness levels below.
ColorRef HueShade(int index) {
    // Five brightness levels, each shared by one full-colour and one half-saturated shade, hence
    // the shade / 2 below.
    static const double kLevels[5] = {255, 165, 127, 76, 38};
    int hue = (index - 10) / 10;
    int shade = (index - 10) % 10;
    double level = kLevels[shade / 2];
    double sat = (shade % 2 == 0) ? 1.0 : 0.5;
    // Hues 0 to 23 give h from 0 to 5.75, so the sector is 0 to 5 and f is the fraction within it.
    double h = hue * 15.0 / 60.0; // sector position 0..6
    int sector = static_cast<int>(std::floor(h)) % 6;
    double f = h - std::floor(h);
    // Index 11 works out as hue 0, shade 1, sat 0.5, p 0.5 and t 0.5, giving (255, 127, 127);
    // index 10 gives pure red.
    double p = 1 - sat, q = 1 - sat * f, t = 1 - sat * (1 - f);
    double r = 0, g = 0, b = 0;
    switch (sector) {
    case 0: r = 1; g = t; b = p; break;
    case 1: r = q; g = 1; b = p; break;
    case 2: r = p; g = 1; b = t; break;
    case 3: r = p; g = q; b = 1; break;
    case 4: r = t; g = p; b = 1; break;
    default: r = 1; g = p; b = q; break;
    }
    // The small epsilon keeps floor from dropping a product that lands just below a whole number.
    auto ch = [&](double v) { return static_cast<int>(std::floor(v * level + 1e-9)); };
    return MakeColorRef(ch(r), ch(g), ch(b));
}

} // namespace

ColorRef StandardIndexColor(int index) {
    switch (index) {
    case 1: return MakeColorRef(255, 0, 0);
    case 2: return MakeColorRef(255, 255, 0);
    case 3: return MakeColorRef(0, 255, 0);
    case 4: return MakeColorRef(0, 255, 255);
    case 5: return MakeColorRef(0, 0, 255);
    case 6: return MakeColorRef(255, 0, 255);
    case 7: return MakeColorRef(255, 255, 255);
    case 8: return MakeColorRef(128, 128, 128);
    case 9: return MakeColorRef(192, 192, 192);
    default: break;
    }
    if (index >= 10 && index <= 249) return HueShade(index);
    if (index >= 250 && index <= 255) {
        // The greys step by 40.8 from 51: 250 gives 51, 252 rounds 132.6 to 133, and 255 gives
        // 255.
        int v = static_cast<int>(std::lround(51 + (index - 250) * 40.8));
        return MakeColorRef(v, v, v);
    }
    // Index 0 and anything out of range come out black here; Palette::Get lets an override replace
    // them.
    return MakeColorRef(0, 0, 0);
}

Palette::Palette() = default;

ColorRef Palette::Get(int index) const {
    auto it = overrides_.find(index);
    // An override set through Set wins over the standard table for that index.
    if (it != overrides_.end()) return it->second;
    return StandardIndexColor(index);
}

void Palette::Set(int index, ColorRef rgb) {
    if (index < 0) return;
    // The high byte is dropped so that only the 0x00BBGGRR bits are stored.
    overrides_[index] = rgb & 0xFFFFFF;
}

void Palette::Reset() { overrides_.clear(); }

} // namespace vendrix::cadengine
