// The one entry to a full calculation of CalculoAtual: the analysis of both load cases, the
// envelopes, the design steps and the result files, then the tie-rod and deflection checks.
#pragma once

#include "data/arquivos_resultado.h"
#include "engine/analise_portico.h"
#include "engine/etapas_projeto.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vendrix {

struct Programa;

// Second moment of area (m4) at a position along a piece (m; 0 column, 1 rafter). Empty means the
// form-work model's InerciaNaPosicao.
using FonteInercia = std::function<double(double posicaoMetros, std::int16_t tipoPeca)>;

// The frame data of CalculoAtual with the second moments of area of its 78 stations, each looked up
// once: the column at k x PeDireito / 38, the rafter at its distance along the slope (station 0 of a
// "V002" or "V003" rafter where its first segment beyond 0 ends). Checks span, column height and the
// slope's cosine before any lookup.
DadosPortico PreparaDadosPortico(Programa& ctx, const FonteInercia& fonte = {});

// The whole analysis in memory: wind case, gravity case, handling moments and envelopes. Raises on
// a zero or non-finite divisor, before anything is written.
AnalisePortico AnalisaPortico(Programa& ctx, const FonteInercia& fonte = {});

// The result files `nomes` of the data folder (all of them by default) signed and brought to the
// disk, then the folder, all together, each through the one descriptor it is read by
// (ArquivosAssinados); returns what a commit that vouches for them as CalculoAtual's records (a file
// that is missing, or not a regular file: nothing), with those files held for that commit to check.
// A disk that refuses, a file's open or read included, raises a disk error.
ResultadosSincronizados SincronizaResultados(Programa& ctx, const std::vector<std::string>& nomes = ArquivosResultado());

// Commits what `sincronizados` records as what the database vouches for, Padrao's CalculoEfetuado
// left as it is, once its files are checked to be the ones signed (raises error 53 naming the first
// that is not, and nothing is committed).
void GravaResultadosCalculo(Programa& ctx, const ResultadosSincronizados& sincronizados);

// Deletes the result files of a calculation in `pastaDados`, and only those, with the new files
// that saves of them stopped half way left behind.
void ApagaArquivosResultado(const std::string& pastaDados);

// The full calculation. When CalculoEfetuado is False it deletes the result files, analyses the
// frame, writes the result files, runs the design steps and sets CalculoEfetuado; in every case it
// then checks the tie rod (structure type 0) and the rafter's deflection (asking whether to go on
// when it is excessive), and stores CalculoEfetuado in Padrao. Whenever the run ends with
// ErroCalculo set, CalculoEfetuado ends False. A run that wrote every file without failing on the
// way (a form-work shorter than the piece, a failed design) brings them to the disk and vouches for
// them in the same commit, whatever the checks then say: they are its results, shown with their
// verdict. A run-time failure (a zero divisor, a disk error, the pieces' weights left partial by a
// failed weighing) reaches the caller with CalculoEfetuado False and nothing of this run vouched
// for; so does a file the run wrote (the analysis's, and the design's and the bar layout's when
// `etapas` has them) gone, or something else in its place, when the files are read back to be
// vouched for, raised as error 53 naming it. A disk error (3043, 3051) raised in any step, the
// analysis's, the design's, the bar layout's or the reading back of the files to vouch for them,
// reaches the caller as the disk's. A file signed that is gone, replaced or written over by the
// commit that vouches for them, or while that commit runs (the look after it), fails the run as error
// 53 naming it, nothing vouched for. One met
// before the old results were withdrawn (that commit refused included) writes nothing at all: the
// database still says of them what it said, and the message that nothing was stored is true. Once
// they were withdrawn its description says, after the cause, what was kept
// (TextoResultadosDescartados, TextoResultadosNaoValidados).
// Returns false, doing nothing, while another run is under way.
bool ExecutaCalculo(Programa& ctx, const EtapasProjeto& etapas = {}, const FonteInercia& fonte = {});
inline constexpr const char* TextoResultadosDescartados =
    "Os dados do cálculo ficaram como estavam; os resultados anteriores foram descartados e os deste "
    "cálculo não foram gravados por inteiro.";
inline constexpr const char* TextoResultadosNaoValidados =
    "Os dados do cálculo ficaram como estavam; os resultados deste cálculo foram gravados, mas não "
    "ficaram valendo.";

// The question asked when the rafter's deflection exceeds the admissible one (both in cm), the two
// figures written as every verdict writes them (TextosDoVeredito).
std::string TextoDeformacaoExcessiva(double admissivel, double ocorrida);

// Whether the data folder holds the current calculation's results as its run wrote them: the
// database names it, and every result file is there with the length and checksum its run recorded.
// When not, CalculoEfetuado becomes False in memory, so the next step that needs them runs the
// calculation again; a database held by another program past its wait tells nothing, and changes
// nothing. Holds the folder's shared lock for the check only.
bool ResultadosInteiros(Programa& ctx);

// ExecutaCalculo from the same clean run state every time, so no failure, code or check value left by
// an earlier run (or by a drawing's section lookup) decides what this one writes or vouches for, and
// the result files are written anew. Screens and vendrix-calc start runs through CalculaDoGuardado,
// which loads the stored row first.
// Returns false, changing nothing, while another run is under way.
bool CalculaDoInicio(Programa& ctx, const EtapasProjeto& etapas);

// The one way a screen or vendrix-calc runs calculation `codigo`: its stored rows are checked and
// loaded into ctx.CalculoAtual as they are on the disk, whatever a screen or an earlier load left in
// memory, then CalculaDoInicio. `carregado` is called once the row is loaded and checked, before the
// run. The recordsets ctx held are given back afterwards. Returns false, changing nothing, while
// another run is under way.
bool CalculaDoGuardado(Programa& ctx, std::int32_t codigo, const EtapasProjeto& etapas,
                       const std::function<void()>& carregado = {});

} // namespace vendrix
