// The reinforcement drawing of the current calculation's column or beam: the dispatcher loads the
// measures, model and key sections of the piece's form-work and calls the drawing of its model
// ("P001" and the beams; any other model has none and the drawing shown stays as it was).
#pragma once

#include "drawings/reinforcement/contexto_armadura.h"
#include "drawings/reinforcement/zonas_estribo.h"

#include <array>
#include <vector>

#include <cstdint>
#include <optional>

namespace vendrix {

struct Programa;

// The drawing of the piece TipoPecaAtual (0 column, 1 beam) on the program's main drawing
// (DesenhoPrincipal, JanelaDesenho), or on the drawing given. The busy pointer shows while it runs
// and is put back on every path; an error reaches the caller with the drawing as far as it was
// built. A request made while a drawing is being made is refused: false, nothing drawn.
bool DesenhaArmadura(Programa& ctx);
bool DesenhaArmadura(Programa& ctx, CadHandle desenho, CadHandle janela);

// The form-work of the calculation's column (tipoPeca 0) or beam (1): its measures and model, and
// for a beam model the B1 and H of its three key sections (V001: rows 2, 1 and 7 into elements 3,
// 1 and 2; V002 and V003: rows 4, 1 and 6 / 9), H and B1 from the first. A missing section row
// keeps the value the form-work state holds. None when the calculation has no such form-work.
std::optional<PecaArmadura> CarregaPecaArmadura(Programa& ctx, std::int16_t tipoPeca);

// B1 and H of Secoes row `numero` of form-work `codigo`; false when it has none.
bool LeSecaoArmadura(Programa& ctx, std::int32_t codigo, int numero, double& b1, double& h);

void DesenhaArmaduraP001(ContextoArmadura& a);
void DesenhaArmaduraV001(ContextoArmadura& a);

// The elevation of a V001 beam in its own frame (slope and eave angle from the form-work's M07 and
// M06): points P1..P8 (at 1..8), the clockwise outline P6, P5, P4, P3, P2, P1 (then P8, P7 with an
// overhang, that is M01 not 0 and Beiral), and the five stirrup zones' lengths and centres.
struct GeometriaV001 {
    bool Beiral = false;
    double ComprimentoTrechos = 0, TrechoVariavel = 0, AlturaCumeeira = 0, AlturaExtremidade = 0;
    std::array<Ponto, 9> P{};
    Polilinha Contorno;
    double InicioZonas = 0;
    std::vector<ZonaEstribo> Zonas;
};
GeometriaV001 GeometriaArmaduraV001(const PecaArmadura& p, const CalculoAtualDados& c);

} // namespace vendrix
