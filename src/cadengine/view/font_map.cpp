// Font files to Qt fonts, and text widths measured with them.
#include "cadengine/view/font_map.h"

#include "cadengine/engine.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>

#include <map>
#include <unordered_map>

namespace vendrix::cadengine {

namespace {

// Reference pixel size: large enough for exact advances, glyphs are scaled from it.
constexpr int kReferencePixels = 200;

// The bundled open font, where the font package puts it.
const char* const kDefaultFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};

TextFont MakeFont(const QString& family) {
    TextFont f;
    f.font = QFont(family);
    f.font.setPixelSize(kReferencePixels);
    f.font.setKerning(false); // widths must not depend on the neighbours a text gets
    f.font.setHintingPreference(QFont::PreferNoHinting);
    QFontMetricsF m(f.font);
    f.capHeight = m.capHeight() > 0 ? m.capHeight() : m.ascent() * 0.72;
    return f;
}

QString LoadFamily(const QString& path) {
    int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) return {};
    QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.front();
}

// The loaded fonts mirror Qt's application font database, which is itself process-wide.
std::map<std::string, TextFont>& Cache() {
    static std::map<std::string, TextFont> cache;
    return cache;
}

// Beyond this many texts the layouts kept are dropped and gathered again.
constexpr std::size_t kMaxShapedTexts = 50000;

} // namespace

const ShapedText& Shape(const TextFont& font, const std::string& utf8) {
    static std::map<const TextFont*, std::unordered_map<std::string, ShapedText>> shaped;
    static std::size_t count = 0;
    auto& forFont = shaped[&font];
    auto it = forFont.find(utf8);
    if (it != forFont.end()) return it->second;
    if (count >= kMaxShapedTexts) {
        for (auto& [f, texts] : shaped) texts.clear();
        count = 0;
    }
    ShapedText st;
    QTextLayout layout(QString::fromUtf8(utf8.c_str(), static_cast<qsizetype>(utf8.size())), font.font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (line.isValid()) {
        st.glyphs = layout.glyphRuns();
        st.ascent = line.ascent();
        st.advance = line.naturalTextWidth();
    }
    ++count;
    return forFont.emplace(utf8, std::move(st)).first->second;
}

const TextFont& DefaultTextFont() {
    static const TextFont font = [] {
        for (const char* path : kDefaultFontFiles) {
            if (!QFileInfo::exists(QString::fromUtf8(path))) continue;
            QString family = LoadFamily(QString::fromUtf8(path));
            if (!family.isEmpty()) return MakeFont(family);
        }
        return MakeFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    }();
    return font;
}

const TextFont& FontForFile(const std::string& fontFile) {
    auto& cache = Cache();
    auto it = cache.find(fontFile);
    if (it != cache.end()) return it->second;
    QString path = QString::fromUtf8(fontFile.c_str()).replace('\\', '/');
    QFileInfo info(path);
    QString suffix = info.suffix().toLower();
    QString family;
    if ((suffix == "ttf" || suffix == "otf" || suffix == "ttc") && info.isFile()) family = LoadFamily(path);
    TextFont font = family.isEmpty() ? DefaultTextFont() : MakeFont(family);
    return cache.emplace(fontFile, font).first->second;
}

const TextFont& FontForStyle(const TextStyle* style, const Engine* engine) {
    if (style && !style->fontFile.empty())
        return FontForFile(engine ? engine->FontFile(style->fontFile) : style->fontFile);
    if (engine && !engine->defaultFont.empty()) return FontForFile(engine->defaultFont);
    return DefaultTextFont();
}

double QtTextMetrics::Width(const std::string& utf8, double height, double widthFactor,
                            const TextStyle* style) const {
    const TextFont& f = FontForStyle(style, engine_);
    return Shape(f, utf8).advance / f.capHeight * height * widthFactor;
}

} // namespace vendrix::cadengine
