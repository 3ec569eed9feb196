// Reading line types from ".lin" text files.
#include "cadengine/line_types.h"

#include "base/nomes.h"
#include "base/numeros.h"
#include "cadengine/drawing.h"

#include <fstream>
#include <sstream>

namespace vendrix::cadengine {

namespace {

std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Splits on commas outside brackets; bracketed (complex) elements are dropped.
std::vector<std::string> Fields(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    // Brackets nest by depth and neither they nor their contents reach a field, so a comma right
    // after a closing bracket ends an empty field: A,12,-3,[...],-3 gives A, 12, -3, an empty
    // field, -3.
    int depth = 0;
    for (char c : s) {
        if (c == '[') ++depth;
        if (depth == 0 && c == ',') {
            out.push_back(Trim(cur));
            cur.clear();
        } else if (depth == 0) {
            cur += c;
        }
        if (c == ']' && depth > 0) --depth;
    }
    out.push_back(Trim(cur));
    return out;
}

} // namespace

std::vector<LineType> ParseLinText(const std::string& text) {
    std::vector<LineType> result;
    std::istringstream in(text);
    std::string line;
    LineType* open = nullptr;
    while (std::getline(in, line)) {
        // A semicolon starts a comment running to the end of the line.
        std::size_t semi = line.find(';');
        if (semi != std::string::npos) line.erase(semi);
        line = Trim(line);
        if (line.empty()) continue;
        if (line[0] == '*') {
            std::size_t comma = line.find(',');
            LineType lt;
            lt.name = Trim(line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1));
            if (comma != std::string::npos) lt.description = Trim(line.substr(comma + 1));
            // A header with no name closes the current type, so a pattern line after it is
            // ignored.
            if (lt.name.empty()) {
                open = nullptr;
                continue;
            }
            result.push_back(lt);
            // open points into result and is only used before the next push_back, which may move
            // the elements.
            open = &result.back();
        } else if (open && (line[0] == 'A' || line[0] == 'a')) {
            std::vector<std::string> f = Fields(line);
            // Field 0 is the A itself; empty fields and ones the number parser rejects are left
            // out of the pattern.
            for (std::size_t i = 1; i < f.size(); ++i) {
                if (f[i].empty()) continue;
                double v = 0;
                if (TextoPontoParaNumero(f[i], v)) open->pattern.push_back(v);
            }
            // Only the first pattern line after a header is read; further ones before the next
            // header are ignored.
            open = nullptr;
        }
    }
    return result;
}

std::optional<LineType> LoadLineType(const std::string& path, const std::string& name) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    std::ostringstream ss;
    ss << f.rdbuf();
    // The first type in file order whose name MesmoNome accepts is returned.
    for (LineType& lt : ParseLinText(ss.str()))
        if (MesmoNome(lt.name, name)) return lt;
    return std::nullopt;
}

} // namespace vendrix::cadengine
