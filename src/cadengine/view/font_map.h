// The fonts drawings name (engine font files such as "Stylus bt.vcf", or real font files) mapped
// to fonts Qt can draw, and text measurement with them, so text boxes, extents, picking and the
// picture all agree. Engine font files map to the bundled open font (DejaVu Sans).
#pragma once

#include "cadengine/drawing.h"

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>

#include <string>

namespace vendrix::cadengine {

class Engine;

// A font at a fixed reference size, with the cap height that a text's height is measured by.
struct TextFont {
    QFont font;
    double capHeight = 1; // pixels, at the reference size
};

// The font for a font file as the drawing names it (a folder may be part of the name); an empty
// name, an engine font file or a file that cannot be loaded gives the default font.
const TextFont& FontForFile(const std::string& fontFile);
const TextFont& DefaultTextFont();
// The font of a text of that style; no style takes the engine's default font.
const TextFont& FontForStyle(const TextStyle* style, const Engine* engine);

// A one-line text laid out in a font at its reference size.
struct ShapedText {
    QList<QGlyphRun> glyphs; // baseline at y = ascent
    double ascent = 0;
    double advance = 0; // pixels at the reference size
};
// The layout of a text, kept for the next time it is asked for: drawings are flattened again at
// every change and their texts rarely change with them.
const ShapedText& Shape(const TextFont& font, const std::string& utf8);

// Widths measured with the fonts the view draws; needs a Qt GUI application.
class QtTextMetrics : public TextMetrics {
public:
    explicit QtTextMetrics(const Engine* engine = nullptr) : engine_(engine) {}
    double Width(const std::string& utf8, double height, double widthFactor, const TextStyle* style) const override;

private:
    const Engine* engine_;
};

} // namespace vendrix::cadengine
