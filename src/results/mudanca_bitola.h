// The change of a bar gauge from a reinforcement drawing: a click on a bar asks for another gauge,
// the section design and the bar layout run again on the existing result files and the drawing is
// drawn again; the change stays in memory until ConfirmarMudancaBitolas asks whether to keep it.
#pragma once

#include "cadengine/cad_api.h"
#include "data/arquivos_resultado.h"
#include "data/calculo_atual.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

struct Programa;

// What a bar mark (the polyline's user data) changes: the gauge member of CalculoAtual and the
// dialog's caption and label.
struct MarcaBarra {
    std::int32_t TipoBarra = 0; // 1 main bar, 2 secondary bar, 3 stirrup
    const char* TituloBitola = "";
    const char* NomeBitola = "";
    double CalculoAtualDados::* Bitola = nullptr;
};

// The mark of a user data value; nullptr for anything that is not a bar.
const MarcaBarra* MarcaDaBarra(std::int32_t tipoBarra);

// The gauges of the catalogue (Ferragem, in gauge order, empty gauges left out).
std::vector<double> BitolasFerragem(Programa& ctx);

// What the gauge dialog exchanges: the caption, the label and the current gauge going in; the
// chosen gauge and whether OK was pressed coming out.
struct EscolhaBitola {
    std::string TituloBitola, NomeBitola;
    double BitolaEscolhida = 0; // mm
    bool Sinalizador = false;
};

// The windows around the change: the modal gauge dialog, the drawing window hidden and shown again
// around the rerun, the reinforcement drawing of TipoPecaAtual, the drawing window emptied, and the
// pending window events.
struct AmbienteMudancaBitola {
    std::function<void(EscolhaBitola&)> MudaBitola;
    std::function<void(bool visivel)> MostraDesenho;
    std::function<void()> DesenhaArmadura;
    std::function<void()> ApagaDesenho;
    std::function<void()> ProcessaEventos;
};

// The design and the bar layout again with the gauges of CalculoAtual, at the calculation's own
// slope, under the data folder's hold. Only when the last run's record names the calculation on
// screen and every file it vouches for stands as it says (the forces and their summary read from that
// very reading, EsforcosParaRefazer): otherwise nothing is written, neither file nor record, the one
// no-results box (TextoSemResultados) says why, naming the file that does not stand, and it returns
// false. A read the disk refused before anything is written (the stored gauges, the record, a result
// file, the beam's form-work, Padrao's verdict) is told by its cause with TextoBitolasNaoRefeitas, and nothing is
// written either. On success CalculoEfetuado is True and the record vouches for the new design and
// layout in place of the old, and for the analysis's files only while each still sums to what the
// record said of it (ErroArquivoAlterado naming one that does not). On a failure everything is put
// back as it was: the gauges and the rest of CalculoAtual, both result files byte for byte (or their
// absence), CalculoEfetuado in memory and in Padrao, and a gauge change not yet kept as it stood;
// files that cannot be put back leave CalculoEfetuado False.
// Either way the gauges the row holds are compared with those the files were designed with in the
// transaction that vouches for them (RevalidaResultados): under other gauges, stored meanwhile by
// another program, nothing is vouched for.
// A disk that refused the rerun, or a file of the rerun no longer the one it wrote before the commit
// vouching for it looked at it again, is told in its own box (by the disk's words, or the file by
// name), with what was kept. `recusa`, when given, takes why the files were refused, when they were.
bool RefazComBitolas(Programa& ctx, std::optional<MotivoSemResultados>* recusa = nullptr);
inline constexpr const char* TextoBitolasNaoRefeitas =
    "O dimensionamento não foi refeito; os resultados ficaram como estavam.";
inline constexpr const char* TextoResultadosNaoRepostos =
    "O dimensionamento não foi refeito, e os resultados anteriores não puderam ser repostos: o cálculo "
    "será feito de novo.";

// Sets the gauge of the mark and reruns; equal main gauges leave no secondary one, so the row kept
// later and the result files agree. False, with the gauges as before, when the rerun failed or was
// refused (`recusa` as RefazComBitolas gives it).
bool TrocaBitola(Programa& ctx, const MarcaBarra& marca, double bitola,
                 std::optional<MotivoSemResultados>* recusa = nullptr);

// The whole change for the bar entity clicked: the dialog with the bar's gauge (its width x 10),
// and, when another catalogue gauge is chosen, the rerun and the redraw of the same piece's drawing.
// A rerun refused for results that are not the calculation's leaves the drawing window empty, as
// every output shows none of such results. BitolaAlterada becomes True only when the rerun succeeded. Anything that is not a bar (user data
// other than 1, 2, 3, or no width) opens nothing.
void MudaBitolaDaBarra(Programa& ctx, CadHandle entidade, AmbienteMudancaBitola& ambiente);

// The drawing window's click: only the left button goes on; the selection is cleared and the entity
// under the cursor, if any, goes to MudaBitolaDaBarra.
void CliqueMudaBitola(Programa& ctx, CadHandle desenho, int botao, AmbienteMudancaBitola& ambiente);

} // namespace vendrix
