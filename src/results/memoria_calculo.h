// The calculation report as a list of paragraphs: the title, the input data of the calculation, the
// tie-rod check and the deflection check, each line with its kind (which decides its placement) and
// its colour. The document, the preview and the printed pages are built from this list.
#pragma once

#include "data/calculo_atual.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendrix::resultados {

enum class TipoLinhaMemoria { Titulo, Unica, Primeira, Segunda };

struct LinhaMemoria {
    int Numero = 0; // 1..49, the place of the line in the full report
    TipoLinhaMemoria Tipo = TipoLinhaMemoria::Unica;
    std::string Texto; // '\n' where the paragraph breaks its line
    bool Vermelha = false;
};

// What the report reads besides CalculoAtual.
struct EntradaMemoria {
    CalculoAtualDados Calculo;
    std::string TextoFck; // the fck as the calculation screen holds it, in MPa
    double ResistenciaTirante = 0; // kgf
    double ComprimentoViga = 0, PesoMetroViga = 0, ComprimentoPilar = 0, PesoMetroPilar = 0;
};

// The two result-file values of the report: the gravity tie-rod force (record 1 of gal_tir.dad)
// and the largest beam deflection of records 1-39 of gal_def.dad (strictly greater replaces,
// starting from 0). Absent when gal_def.dad has fewer than 39 records, or when the structure has a
// tie rod and gal_tir.dad no record; the files are only read.
struct ResultadosMemoria {
    double ForcaTirante = 0;
    double FlechaMaxima = 0;
};
std::optional<ResultadosMemoria> LeResultadosMemoria(const std::string& pastaDados, std::int16_t estrutura);

// ResistenciaTirante / ForcaTirante, or 0 when the force rounds to the whole number 0.
double CoeficienteDoTirante(double resistencia, double forca);

// The report's lines in order: 49 for a structure with a tie rod, fewer for the others. Without
// results, the title and one line saying the calculation has none.
std::vector<LinhaMemoria> LinhasMemoria(const EntradaMemoria& e, const std::optional<ResultadosMemoria>& r);

inline constexpr const char* TituloMemoria = "Memória de Cálculo - ";

} // namespace vendrix::resultados
