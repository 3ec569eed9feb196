// Where the drawing tests leave their files and pictures, and whether a picture shows anything.
#pragma once

#include <QImage>

#include <cstdlib>
#include <filesystem>

namespace vendrix::teste {

// The folder VENDRIX_CAPTURAS names, where files are left for a person to look at, else `senaoHouver`;
// made when missing.
inline std::filesystem::path PastaCapturas(const std::filesystem::path& senaoHouver) {
    const char* c = std::getenv("VENDRIX_CAPTURAS");
    std::filesystem::path pasta = c && *c ? std::filesystem::path(c) : senaoHouver;
    std::filesystem::create_directories(pasta);
    return pasta;
}

// How many of every third pixel, across and down, differ from the top-left one: a picture of one
// colour has nothing drawn on it.
inline int PontosDesenhados(const QImage& imagem) {
    const QRgb fundo = imagem.pixel(0, 0);
    int desenhados = 0;
    for (int y = 0; y < imagem.height(); y += 3)
        for (int x = 0; x < imagem.width(); x += 3) desenhados += imagem.pixel(x, y) != fundo;
    return desenhados;
}

} // namespace vendrix::teste
