/*
 * Defines what a result file must hold to be read, and the byte layout of each record.
 * RegistrosEscritos turns a file length into a record count, accepting only the counts in
 * Contagens or, for the four wind files, the count RegistrosVento gives for the structure.
 * TamanhoMaximoResultado caps the bytes a reader takes. LeTirante and LeFlechaETirante read
 * through LeResultadoLido, which applies these counts and each record's Utilizavel. Each Escreve
 * and Le pair must use the same offsets, and these add up to the record's Tamanho.
 */
#include "engine/registros_resultado.h"

#include "engine/analise_portico.h"
#include "engine/registros_projeto.h"

#include <cmath>

namespace vendrix {

// A NaN value never replaces the running maximum, since every comparison with NaN is false.
double FlechaMaximaViga(const std::vector<RegistroEstacao>& deformacoes) {
    double flecha = 0;
    for (std::size_t i = 0; i < deformacoes.size() && i < NumeroEstacoes; ++i)
        if (deformacoes[i].ValorViga > flecha) flecha = deformacoes[i].ValorViga;
    return flecha;
}

const std::vector<std::string>& ArquivosResultado() {
    // Built once on first use. It names all fourteen files, including the four wind files that
    // Contagens leaves out.
    static const std::vector<std::string> nomes = {
        ArquivoMomentos,       ArquivoCortantes,    ArquivoNormais,      ArquivoDeformacoes,
        ArquivoVentoMomentos,  ArquivoVentoCortantes, ArquivoVentoNormais, ArquivoVentoDeformacoes,
        ArquivoTirante,        ArquivoManuseio,     ArquivoResumo,       ArquivoEsforcos,
        ArquivoCalculo,        ArquivoArmadura};
    return nomes;
}

// 1e12 itself passes; 1.5e12, -1.5e12, NaN and the infinities fail.
bool ValorDeResultado(double v) { return std::isfinite(v) && std::fabs(v) <= LimiteValorResultado; }

bool Utilizavel(const RegistroEstacao& r) { return ValorDeResultado(r.ValorPilar) && ValorDeResultado(r.ValorViga); }
bool Utilizavel(const RegistroTirante& r) { return ValorDeResultado(r.ForcaCargas) && ValorDeResultado(r.ForcaVento); }
bool Utilizavel(const RegistroEsforcos& r) {
    for (double v : {r.MomentoPilar, r.MomentoViga, r.CortantePilar, r.CortanteViga, r.NormalPilar, r.NormalViga})
        if (!ValorDeResultado(v)) return false;
    return true;
}
bool Utilizavel(const RegistroResumo& r) {
    for (double v : {r.MomentoMaxPilar, r.NormalMaxPilar, r.MomentoMinPilar, r.NormalMinPilar, r.MomentoMaxViga,
                     r.NormalMaxViga, r.MomentoMinViga, r.NormalMinViga, r.CortantePilar, r.CortanteViga})
        if (!ValorDeResultado(v)) return false;
    // An origin code outside 0 to 3, such as 4, rejects the whole record.
    for (std::int16_t origem : {r.OrigemMaxPilar, r.OrigemMinPilar, r.OrigemMaxViga, r.OrigemMinViga})
        if (origem < OrigemGravidade || origem > OrigemVentoDireita) return false;
    return true;
}

namespace {

// The record counts the calculation writes each result file with. A station file holds the 39
// stations; the wind files hold the windward half and, for a two-sided frame (a shed, with or
// without tie rod), the leeward half after it; the tie-rod file is left empty without a tie rod.
// The bar layout holds any number of runs, but at most one per extent in each of its four passes
// (runs of equal extent are merged), so no more than 4 x 39 x 40 / 2.
struct ContagensArquivo {
    const char* Nome;
    std::size_t Minimo, Maximo;
};

constexpr std::size_t N = NumeroEstacoes;
constexpr std::size_t MaximoTrechosArmadura = 4 * MaximoTrechosPassada;
// With 39 stations a pass has 39 × 40 / 2 = 780 extents, so the four passes hold at most 4 × 780 =
// 3120 runs.
static_assert(MaximoTrechosPassada == N * (N + 1) / 2);

// The bar file at its largest, 3120 × 30 = 93600 bytes, is the largest size any result file may
// reach.
static_assert(MaximoTrechosArmadura * RegistroArmadura::Tamanho == TamanhoMaximoArquivoResultado);

// The wind files are not in this table: their count depends on the structure, and they are handled
// before the table is searched.
const ContagensArquivo Contagens[] = {
    {ArquivoMomentos, N, N},    {ArquivoCortantes, N, N}, {ArquivoNormais, N, N},
    {ArquivoDeformacoes, N, N}, {ArquivoTirante, 0, 1},   {ArquivoManuseio, N, N},
    {ArquivoResumo, N, N},      {ArquivoEsforcos, N, N},  {ArquivoCalculo, N, N},
    {ArquivoArmadura, 0, MaximoTrechosArmadura},
};

bool ArquivoVento(const std::string& nome) {
    return nome == ArquivoVentoMomentos || nome == ArquivoVentoCortantes || nome == ArquivoVentoNormais ||
           nome == ArquivoVentoDeformacoes;
}

} // namespace

std::optional<std::size_t> RegistrosVento(std::int16_t estrutura) {
    if (estrutura == 0 || estrutura == 1) return 2 * N;
    if (estrutura == 2 || estrutura == 3) return N;
    return std::nullopt;
}

std::optional<std::size_t> RegistrosEscritos(const std::string& nome, std::uint64_t bytes,
                                             std::size_t tamanhoRegistro, std::int16_t estrutura) {
    // A zero record size would divide by zero, and a remainder means a partial record. For
    // example, 630 bytes of 16-byte records leaves 6 bytes over and is rejected.
    if (tamanhoRegistro == 0 || bytes % tamanhoRegistro != 0) return std::nullopt;
    const std::uint64_t n = bytes / tamanhoRegistro;
    if (ArquivoVento(nome)) {
        const auto vento = RegistrosVento(estrutura);
        // EstruturaDesconhecida, or any type outside 0 to 3, gives no count, so every wind file
        // then reads as not written.
        if (!vento || n != *vento) return std::nullopt;
        return static_cast<std::size_t>(n);
    }
    for (const auto& c : Contagens) {
        if (nome != c.Nome) continue;
        if (n < c.Minimo || n > c.Maximo) return std::nullopt;
        return static_cast<std::size_t>(n);
    }
    // A name that is neither a wind file nor in the table has no accepted length.
    return std::nullopt;
}

std::uint64_t TamanhoMaximoResultado(const std::string& nome, std::size_t tamanhoRegistro) {
    std::size_t maximo = 0;
    // The structure is not known here, so a wind file gets the larger of its two counts: 78
    // records, or 1248 bytes at 16 bytes each. An unknown name yields 0.
    if (ArquivoVento(nome)) maximo = 2 * N;
    for (const auto& c : Contagens)
        if (nome == c.Nome) maximo = c.Maximo;
    return static_cast<std::uint64_t>(maximo) * tamanhoRegistro;
}

ResultadoLido<RegistroTirante> LeTirante(const LeituraResultados& leitura, std::int32_t codigoCalculo) {
    // Exactly one record is asked for, so an empty tie-rod file, which the counts allow, reads as
    // altered here.
    const auto lido = LeResultadoLido<RegistroTirante>(leitura, ArquivoTirante, 1);
    if (!lido) return lido.Motivo();
    // A tie-rod record carrying another calculation's code is left over from an earlier run.
    if (lido->front().CodigoCalculo != codigoCalculo) return MotivoSemResultados::ArquivosAlterados;
    return lido->front();
}

ResultadoLido<FlechaETirante> LeFlechaETirante(const LeituraResultados& leitura, std::int16_t estrutura,
                                               std::int32_t codigoCalculo) {
    // All 39 deformation records must be present and usable before the deflection is taken.
    const auto def = LeResultadoLido<RegistroEstacao>(leitura, ArquivoDeformacoes, NumeroEstacoes);
    if (!def) return def.Motivo();
    FlechaETirante r;
    // Without a tie rod the calculation leaves gal_tir.dad empty; its force is then not used.
    if (estrutura == 0) {
        const auto tirante = LeTirante(leitura, codigoCalculo);
        if (!tirante) return tirante.Motivo();
        r.ForcaTirante = tirante->ForcaCargas;
    }
    r.FlechaMaxima = FlechaMaximaViga(*def);
    return r;
}

void RegistroEstacao::Escreve(BufferRegistro& b) const {
    b.Double(0, ValorPilar);
    b.Double(8, ValorViga);
}

// The braced list fills ValorPilar and then ValorViga in declaration order, matching the offsets
// Escreve uses.
RegistroEstacao RegistroEstacao::Le(const BufferRegistro& b) { return {b.Double(0), b.Double(8)}; }

// A 4-byte code followed by two doubles: 4 + 8 + 8 = 20 bytes.
void RegistroTirante::Escreve(BufferRegistro& b) const {
    b.Int32(0, CodigoCalculo);
    b.Double(4, ForcaCargas);
    b.Double(12, ForcaVento);
}

RegistroTirante RegistroTirante::Le(const BufferRegistro& b) { return {b.Int32(0), b.Double(4), b.Double(12)}; }

// Six doubles at 8-byte steps make 48 bytes.
void RegistroEsforcos::Escreve(BufferRegistro& b) const {
    b.Double(0, MomentoPilar);
    b.Double(8, MomentoViga);
    b.Double(16, CortantePilar);
    b.Double(24, CortanteViga);
    b.Double(32, NormalPilar);
    b.Double(40, NormalViga);
}

RegistroEsforcos RegistroEsforcos::Le(const BufferRegistro& b) {
    return {b.Double(0), b.Double(8), b.Double(16), b.Double(24), b.Double(32), b.Double(40)};
}

// Four groups of moment, normal force and 2-byte origin take 18 bytes each, reaching offset 72;
// the two shears end the record at 88.
void RegistroResumo::Escreve(BufferRegistro& b) const {
    b.Double(0, MomentoMaxPilar);
    b.Double(8, NormalMaxPilar);
    b.Int16(16, OrigemMaxPilar);
    b.Double(18, MomentoMinPilar);
    b.Double(26, NormalMinPilar);
    b.Int16(34, OrigemMinPilar);
    b.Double(36, MomentoMaxViga);
    b.Double(44, NormalMaxViga);
    b.Int16(52, OrigemMaxViga);
    b.Double(54, MomentoMinViga);
    b.Double(62, NormalMinViga);
    b.Int16(70, OrigemMinViga);
    b.Double(72, CortantePilar);
    b.Double(80, CortanteViga);
}

RegistroResumo RegistroResumo::Le(const BufferRegistro& b) {
    RegistroResumo r;
    r.MomentoMaxPilar = b.Double(0);
    r.NormalMaxPilar = b.Double(8);
    r.OrigemMaxPilar = b.Int16(16);
    r.MomentoMinPilar = b.Double(18);
    r.NormalMinPilar = b.Double(26);
    r.OrigemMinPilar = b.Int16(34);
    r.MomentoMaxViga = b.Double(36);
    r.NormalMaxViga = b.Double(44);
    r.OrigemMaxViga = b.Int16(52);
    r.MomentoMinViga = b.Double(54);
    r.NormalMinViga = b.Double(62);
    r.OrigemMinViga = b.Int16(70);
    r.CortantePilar = b.Double(72);
    r.CortanteViga = b.Double(80);
    return r;
}

} // namespace vendrix
