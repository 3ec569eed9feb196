// The span a beam form-work takes, decided as the run decides it: the beam stations the analysis and
// the design look up along the rafter, each held by a segment of the form-work. The calculation
// screen states and checks the largest such span, and the run checks the same before it computes, so
// a span the screen accepts never ends in a form-work shorter than the piece.
#pragma once

#include "data/estado_calculo.h"
#include "data/secao_posicao.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

namespace db {
class Database;
}
struct FormaLida;
struct Programa;

// Intervals between the stations of a piece: stations 0..38.
inline constexpr int IntervalosEstacoes = 38;

// The distance between two beam stations of a frame of span `vao` (m), along the horizontal: in
// metres as the analysis takes it, in centimetres as the design takes it. Station k lies along the
// rafter at k times the step divided by the cosine of the slope, except station 0 of a V002 or V003
// rafter, which lies where its first segment beyond 0 ends (FimPrimeiroSegmentoPositivo).
double PassoEstacaoViga(double vao);
double PassoEstacaoVigaCm(double vao);

// What of a beam form-work the span check reads.
struct FormaVigaPortico {
    std::string Modelo;                  // model file name ("V001.vec")
    std::optional<double> Alcance;       // VaoMaximoViga (m); none for no beam model
    std::vector<SegmentoPeca> Segmentos; // in stored order
    std::optional<double> InclinacaoPropria; // degrees, InclinacaoPropriaViga; none for no beam model
};

// The slope (radians) of a frame whose rafters are `forma` and whose calculation states
// `inclinacaoGraus`: the form-work's own slope where it has one (V001, V002, V003), the calculation's
// otherwise. The screen's checks, the run's check and every consumer below take this one slope.
double AnguloDoPortico(const FormaVigaPortico& forma, double inclinacaoGraus);

// The slope of a frame on the beam form-work `viga` as read, whose calculation states
// `inclinacaoGraus`.
InclinacaoLida InclinacaoDasLinhas(const FormaLida& viga, double inclinacaoGraus);

// The same rule on the stored beam form-work of key `codigoViga` (degrees): its own slope, or
// `inclinacaoGraus` when it has none or there is no such form-work. Reads the database only.
double InclinacaoDaViga(db::Database& banco, std::int32_t codigoViga, double inclinacaoGraus);

// The same in the program: while a run is under way, the slope it read for that form-work and stated
// slope (FixaInclinacao), without reading the form-work again; otherwise from the database as stored
// now; without a database, `inclinacaoGraus`.
InclinacaoLida InclinacaoLidaDaViga(Programa& ctx, std::int32_t codigoViga, double inclinacaoGraus);
double InclinacaoDaViga(Programa& ctx, std::int32_t codigoViga, double inclinacaoGraus);

// The one slope of CalculoAtual's frame, from its beam form-work CodigoViga (InclinacaoDaViga): the
// slope the run checks, analyses and designs at, and the one the bar layout, the beam's weight, the
// reinforcement drawings, the bar list, the diagrams, the frame sheet, the report and the calculation
// screen take. Degrees, and radians (as the trigonometry takes it).
double InclinacaoDoCalculo(Programa& ctx);
double AnguloDoCalculo(Programa& ctx);

// Holds, for as long as it lives, the slope a run (or a load of a row) read from its stored rows as the
// one every step of it takes (EstadoCalculo::InclinacaoDaExecucao): the form-work is read once per
// run, by the run's checks. What was held before comes back when it ends, so nothing of a run
// outlives it.
class FixaInclinacao {
public:
    explicit FixaInclinacao(Programa& ctx);
    ~FixaInclinacao();
    FixaInclinacao(const FixaInclinacao&) = delete;
    FixaInclinacao& operator=(const FixaInclinacao&) = delete;
    void Fixa(const InclinacaoLida& lida);

private:
    Programa& ctx_;
    std::optional<InclinacaoLida> antes_;
};

// Whether the run finds a segment at every beam station of a frame of span `vao` (m) whose rafter
// slopes `angulo` radians, by the run's own segment search: stations 1 to 38 as the analysis and as
// the design take them, and station 0, which does not move with the span: at 0, or for a V002 or V003
// rafter where its first segment beyond 0 ends, as the analysis takes it and the design takes the
// haunch's station 0.
bool FormaComportaVao(const FormaVigaPortico& forma, double vao, double angulo);

// The largest span (m) in whole centimetres, not above twice the form-work's reach, at which the
// form-work holds every station (FormaComportaVao); 0 when there is none.
double VaoMaximoPortico(const FormaVigaPortico& forma, double angulo);

// The beam form-work of rows read for a check.
FormaVigaPortico FormaVigaDasLinhas(const FormaLida& viga);

// The beam form-work NomeViga of CalculoAtual as the program's database holds it, its segments as the
// run's search reads them; none when no beam of that name exists.
std::optional<FormaVigaPortico> FormaVigaDoCalculo(Programa& ctx);

} // namespace vendrix
