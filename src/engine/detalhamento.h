// Bar layout: the adopted steel of gal_calculo.dad turned into runs of extra longitudinal bars along
// the column and the rafter, lengthened by the anchorage length and stacked on drawing lines, written
// to gal_armadura.dad.
#pragma once

#include "engine/analise_portico.h"
#include "engine/dimensionamento_materiais.h"
#include "engine/registros_projeto.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

struct Programa;

inline constexpr int EstacoesDetalhamento = NumeroEstacoes;

// One entry of BarrasArmadura: a run of extra bars. Comeco and Fim are station numbers while the runs
// are formed and positions along the piece (cm) once laid out.
struct BarraArmadura {
    double Qde = 0;       // bars of the run; -1 marks a run removed
    double AreaExtra = 0; // area of the extra bars at a station (station needs only)
    double Comeco = 0, Fim = 0;
    std::int64_t Linha = 0;
    std::int16_t Face = 0;
    // The first and last station the run serves, kept once Comeco and Fim are positions.
    int EstacaoComeco = 0, EstacaoFim = 0;
};

// What a pass needs besides the adopted areas of its face.
struct ParametrosDetalhamento {
    double AreaFerro1 = 0;     // one corner bar of Ferro1 (two per face are not listed)
    double AreaBarraExtra = 0; // one extra bar: Ferro2 when chosen, else Ferro1
    double BitolaExtra = 0;    // its gauge (mm), for the message when it has no area
    double Lp = 0, Lv = 0;     // column piece and rafter length (cm)
    double Dp = 0, Dv = 0;     // station steps
    double PeDireitoCm = 0;
    double Ancoragem = 0;      // lb (cm)
    double C1 = 0;             // from the column foot to a bar's end (cm)
    int Np = 0, Nv = 0;        // column and rafter stations in a quarter of the haunch
};

// The runs of one pass (piece 0 column / 1 rafter, face -1 lower / 0 upper) from the adopted area of
// that face at stations 0..38, with positions in cm. An area that needs extra bars while the extra
// bar has no area fails with a clear error; so does a bar count or a line beyond 16 bits.
std::vector<BarraArmadura> DetalharPassada(std::int16_t peca, std::int16_t face,
                                           const std::array<double, EstacoesDetalhamento>& areaAdotada,
                                           const ParametrosDetalhamento& p);

// The horizontal reach of the haunch of a beam form-work (cm): M05 for V001, cos(slope) x M04 for
// V002 (slope M05), cos(slope) x M05 for V003 (slope M07); the last two also set AnguloInclinacao.
// Nothing for other models or a form-work that is not found. `modelo`, when given, receives the
// model code of the form-work found ("" when none).
std::optional<double> ProjecaoMisula(Programa& ctx, std::int32_t codigoPeca, std::string* modelo = nullptr);

// The bar layout of the current calculation from Dados/gal_calculo.dad into Dados/gal_armadura.dad,
// leaving in `barrasArmadura` the runs of the last pass (rafter, upper face). Any failure shows its
// message and returns false with no gal_armadura.dad left behind; a disk error (3043, 3051) is
// raised instead, with no box, for the caller to say what the disk did, and so is what another
// program did to the folder or the database (EhAcaoDeOutroPrograma).
bool DetalharArmadura(Programa& ctx, std::vector<BarraArmadura>& barrasArmadura);
bool DetalharArmadura(Programa& ctx);
// The same with the materials the design run has just read.
bool DetalharArmadura(Programa& ctx, const Materiais& materiais, std::vector<BarraArmadura>& barrasArmadura);

} // namespace vendrix
