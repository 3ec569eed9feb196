// The drawing context of the reinforcement drawings: the drawing and window drawn on, what the
// dispatcher loaded of the piece's form-work, the design results read for the piece, the gauges
// worked out at the start, and the few mechanics every drawing uses (bars with their width, user
// data and colour; dimensions; texts). Everything a drawing works out stays here: it writes no
// slope, measure or model that the calculation or the form-work editor reads.
#pragma once

#include "cadengine/cad_api.h"
#include "drawings/reinforcement/geometria_barras.h"
#include "drawings/reinforcement/zonas_estribo.h"
#include "engine/registros_projeto.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vendrix {

struct Programa;
struct CalculoAtualDados;

// What a bar polyline is to the gauge change (its entity user data).
inline constexpr std::int32_t BarraPrincipal = 1, BarraSecundaria = 2, BarraEstribo = 3;

// One run of extra bars of the drawn piece, and what its drawing made of it.
struct TrechoArmadura {
    double Quantidade = 0;
    double PosicaoInicial = 0, PosicaoFinal = 0; // cm
    std::int16_t Linha = 0;
    std::int16_t FaceNegativa = 0;
    CadHandle BarraDesenhada = 0;
    double ComprimentoDesenhado = 0;
};

// The form-work of the drawn piece as the dispatcher loads it.
struct PecaArmadura {
    std::array<double, 19> MedidasPeca{}; // M01..M18 at 1..18
    std::string Modelo;                   // blanks trimmed
    double H = 0, B1 = 0;                 // the section read first (column: row 1)
    std::array<double, 4> LarguraViga{}, AlturaViga{}; // B1 and H of three sections, at 1..3
    std::array<bool, 4> SecaoEncontrada{};             // whether the section of element 1..3 was found
};

class ContextoArmadura {
public:
    ContextoArmadura(Programa& programa, CadHandle desenho, CadHandle janela);

    Programa& ctx;
    const CalculoAtualDados& c;
    CadHandle Desenho, Janela;
    PecaArmadura Peca;
    // Runs of the drawn piece from gal_armadura.dad, in file order.
    std::vector<TrechoArmadura> Trechos;
    // The stirrup spacing of the drawn piece at stations 0..38 (cm).
    std::vector<double> Espacamentos;
    double DiametroPrincipal = 0, DiametroSecundario = 0, BitolaSecundaria = 0;

    // DiametroPrincipal, DiametroSecundario and BitolaSecundaria from the gauges of the calculation.
    void Bitolas();
    // Reads both result files for piece 0 (column) or 1 (beam) under one check that they are the
    // current calculation's. Files that are not, or are absent or not whole, raise ErroSemResultados
    // before anything is drawn.
    void LeResultados(std::int16_t peca);
    // Purges the drawing, makes its styles again and the layer of role 1 current.
    void Inicia();
    // Regenerates and repaints the drawing and zooms to its extents.
    void Conclui();

    // An outline (concrete, colour 7).
    CadHandle Contorno(const Polilinha& p, bool fechada);
    // A bar: width the diameter in cm, user data its role, colour that of its gauge.
    CadHandle Barra(const Polilinha& p, bool fechada, double largura, std::int32_t tipo, double bitola);
    CadHandle Cota(int tipo, Ponto p0, Ponto p1, Ponto p2);
    CadHandle Texto(const std::string& texto, Ponto p);
    // The piece's concrete volume and weight ("Volume ... litros." at `volume`, "Peso ... kg." 10
    // below it), from the length and weight per metre the calculation screen worked out for the
    // column (peca 0) or the beam (1).
    void Quantidades(std::int16_t peca, Ponto volume);
    // The stirrup text of a beam's stirrup zone: "ø <Estribo> mm à cada <espacamento> cm".
    std::string TextoEstribos(double espacamento) const;
    // A beam's five stirrup zones under its elevation, on the zone line at `y` from x = `inicio` to
    // `fim`: the line and the zones' ticks (layer of role 4), then each zone's spacing above the line
    // and its length below (role 1, text height 5.0, alignment 4, which stay current).
    void ZonasEstribo(const std::vector<ZonaEstribo>& zonas, double inicio, double fim, double y);
    // Makes the layer of a role current.
    void Camada(int papel);
    // Makes dimension style `nome` current and returns it.
    CadHandle EstiloCota(const std::string& nome);
    // Makes dimension style "Elemento" current with the settings of the bar dimensions: text height
    // 4, zero suppression (1, 1), rounding 1, precision (0, 0), text placement 6.
    void AjustaEstiloElemento();
};

} // namespace vendrix
