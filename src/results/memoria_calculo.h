// The calculation report as a list of paragraphs: the title, the input data of the calculation, the
// tie-rod check and the deflection check, each line with its kind (which decides its placement) and
// its colour. The document, the preview and the printed pages are built from this list.
#pragma once

#include "data/calculo_atual.h"
#include "engine/registros_resultado.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendrix::resultados {

enum class TipoLinhaMemoria { Titulo, Unica, Primeira, Segunda };

struct LinhaMemoria {
    int Numero = 0; // 1..50, the place of the line in the full report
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

// The report's lines in order: 49 for a structure with a tie rod, fewer for the others, and a 50th
// in red when the beam's deflection is past the allowed one. Without
// results, the title and one line saying the calculation has none, and why.
std::vector<LinhaMemoria> LinhasMemoria(const EntradaMemoria& e, const ResultadoLido<FlechaETirante>& r);

inline constexpr const char* TituloMemoria = "Memória de Cálculo - ";

} // namespace vendrix::resultados
