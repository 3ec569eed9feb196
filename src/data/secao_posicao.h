// The cross-section of the calculation's column or beam at a position along the piece: the second
// moment of area for the frame analysis, the whole section for the design run.
//
// Positions follow the piece coordinate of the Segmentos rows (cm): a beam's grow along the rafter,
// a column's are 0 at the top and negative downward. The segments and sections of each piece are
// read once and kept in Programa::CacheSecoes; the cache notices any change written through the
// program's database connection, and InvalidaCacheSecoes drops it explicitly.
#pragma once

#include "data/geometria_secao.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vendrix {

struct Programa;

// Second moment of area (m4) of the section at `posicaoMetros` along the column (tipoPeca 0: height
// above the column's base) or the beam (tipoPeca 1: distance along the rafter) of CalculoAtual.
// Sets CodigoPecaAtual to the piece searched and leaves the section, with its properties, in
// GeometriaSecao. When no segment holds the position: TextoPeca names the piece, CodigoErro = 1,
// ErroCalculo = True, and the result is 1.0. A segment naming a section the form-work lacks raises
// error 3021.
double InerciaNaPosicao(Programa& ctx, double posicaoMetros, std::int16_t tipoPeca);

// The section at `posicaoCm` along the piece CodigoPecaAtual (column: height above its base in cm),
// left in GeometriaSecao without its properties. When no segment holds the position it sets
// TextoPeca, shows the "Fôrma menor que o tamanho da peça" box and leaves GeometriaSecao as it was;
// it returns whether a section was set.
bool SecaoNaPosicao(Programa& ctx, double posicaoCm, std::int16_t tipoPeca);

// The box of a form-work shorter than the piece, naming the piece by TextoPeca (also shown by the
// result panel after a calculation that ended with error code 1).
void MensagemFormaMenor(Programa& ctx);

// Drops every cached piece: call when form-works or the calculation's pieces change outside the
// program's own database connection, or to force a fresh read.
void InvalidaCacheSecoes(Programa& ctx);

// The `Fim` of the first segment of piece `codigoPeca` (in stored order) that ends beyond 0, in cm;
// 0 when there is none. The frame solvers and the design run take the beam's station 0 of V002 and
// V003 rafters there.
double FimPrimeiroSegmentoPositivo(Programa& ctx, std::int32_t codigoPeca);

// A position as the segment search compares it: at most 15 significant digits.
double PosicaoCriterio(double posicaoCm);
// A column position rounded to 10 decimal places (half to even).
double ArredondaDezCasas(double x);

// ---- the cache -------------------------------------------------------------------------------

struct SegmentoPeca {
    double Inicio = 0, Fim = 0; // cm; NaN for a Null value (never holds a position)
    std::int16_t SecaoIni = 0, SecaoFim = 0;
    bool SecoesNulas = false; // SecaoIni or SecaoFim is Null
};

struct SecaoPeca {
    GeometriaSecaoDados Geometria; // type and the nine dimensions as stored
    bool CampoNulo = false;        // a field needed by the lookups is Null
};

// The first segment of non-zero length that holds the position (cm, as the search compares it, see
// PosicaoCriterio), in stored order; null when none does: the form-work is shorter than the piece.
const SegmentoPeca* SegmentoQueContem(const std::vector<SegmentoPeca>& segmentos, double posicao);

// FimPrimeiroSegmentoPositivo over a piece's segments in stored order.
double FimPrimeiroSegmentoPositivo(const std::vector<SegmentoPeca>& segmentos);

struct DadosPeca {
    std::int32_t Codigo = 0;
    std::string Nome; // NomePeca, "" when the form-work has no Elementos row
    double Mara = 0;  // cm, the form-work's stored Mara (0 without one): where a flange taper ends
    std::string Modelo; // the model file name, without its blanks; "" without one
    std::vector<SegmentoPeca> Segmentos; // in stored order
    std::map<std::int16_t, SecaoPeca> Secoes; // the first stored row of each section number
    const SecaoPeca* Secao(std::int16_t numero) const;
};

// The form-work as a message names it: its name in quotes, or its code when it has no name.
std::string TextoForma(const std::string& nome, std::int32_t codigo);
std::string TextoForma(const DadosPeca& peca);

// Error 3021 for section `numero`, named by a segment of `peca` and missing from the form-work; the
// message names the form-work and the section, so the user knows what to mend in the catalogue.
[[noreturn]] void LancaSecaoAusente(const DadosPeca& peca, std::int16_t numero);

struct CacheSecoesPecas {
    const void* Banco = nullptr;   // the connection the pieces were read from
    long long Alteracoes = -1;     // its change count at that time
    std::unordered_map<std::int32_t, DadosPeca> Pecas;
    long long Leituras = 0;        // pieces read from the database (for tests and benchmarks)
};

// The segments and sections of a piece, from the cache or read now.
const DadosPeca& PecaEmCache(Programa& ctx, std::int32_t codigoPeca);

} // namespace vendrix
