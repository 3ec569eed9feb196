// The records of the analysis result files in Dados/ (station values, tie-rod forces, gravity forces,
// force extremes), their byte layouts, and the names of every result file of a calculation.
#pragma once

#include "base/arquivo_registros.h"
#include "base/erro.h"
#include "data/arquivos_resultado.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace vendrix {

inline constexpr const char* ArquivoMomentos = "gal_mom.dad";
inline constexpr const char* ArquivoCortantes = "gal_cor.dad";
inline constexpr const char* ArquivoNormais = "gal_nor.dad";
inline constexpr const char* ArquivoDeformacoes = "gal_def.dad";
inline constexpr const char* ArquivoVentoMomentos = "gal_vento_mom.dad";
inline constexpr const char* ArquivoVentoCortantes = "gal_vento_cor.dad";
inline constexpr const char* ArquivoVentoNormais = "gal_vento_nor.dad";
inline constexpr const char* ArquivoVentoDeformacoes = "gal_vento_def.dad";
inline constexpr const char* ArquivoTirante = "gal_tir.dad";
inline constexpr const char* ArquivoManuseio = "gal_man.dad";
inline constexpr const char* ArquivoResumo = "gal_resumo.dad";
inline constexpr const char* ArquivoEsforcos = "gal_esforcos.dad";
inline constexpr const char* ArquivoCalculo = "gal_calculo.dad";
inline constexpr const char* ArquivoArmadura = "gal_armadura.dad";

// Every result file of a calculation, the only files a new run deletes.
const std::vector<std::string>& ArquivosResultado();

// One station of one result file: the column value and the rafter value.
struct RegistroEstacao {
    static constexpr std::size_t Tamanho = 16;
    double ValorPilar = 0;
    double ValorViga = 0;

    void Escreve(BufferRegistro& b) const;
    static RegistroEstacao Le(const BufferRegistro& b);
    bool operator==(const RegistroEstacao&) const = default;
};

// Record 1 of gal_tir.dad. A negative ForcaVento means the tie was compressed under wind and the
// wind case was solved without it.
struct RegistroTirante {
    static constexpr std::size_t Tamanho = 20;
    std::int32_t CodigoCalculo = 0;
    double ForcaCargas = 0; // kgf, tension positive
    double ForcaVento = 0;

    void Escreve(BufferRegistro& b) const;
    static RegistroTirante Le(const BufferRegistro& b);
    bool operator==(const RegistroTirante&) const = default;
};

// Load case an extreme moment comes from.
enum OrigemEsforco : std::int16_t {
    OrigemGravidade = 0,
    OrigemManuseio = 1,
    OrigemVentoEsquerda = 2,
    OrigemVentoDireita = 3,
};

// Gravity-case forces of one station (gal_esforcos.dad): moments and normal forces as stored,
// shears as absolute values.
struct RegistroEsforcos {
    static constexpr std::size_t Tamanho = 48;
    double MomentoPilar = 0, MomentoViga = 0;
    double CortantePilar = 0, CortanteViga = 0;
    double NormalPilar = 0, NormalViga = 0;

    void Escreve(BufferRegistro& b) const;
    static RegistroEsforcos Le(const BufferRegistro& b);
    bool operator==(const RegistroEsforcos&) const = default;
};

// Force extremes of one station (gal_resumo.dad), each moment with the normal force and the load
// case it comes from.
struct RegistroResumo {
    static constexpr std::size_t Tamanho = 88;
    double MomentoMaxPilar = 0, NormalMaxPilar = 0;
    std::int16_t OrigemMaxPilar = 0;
    double MomentoMinPilar = 0, NormalMinPilar = 0;
    std::int16_t OrigemMinPilar = 0;
    double MomentoMaxViga = 0, NormalMaxViga = 0;
    std::int16_t OrigemMaxViga = 0;
    double MomentoMinViga = 0, NormalMinViga = 0;
    std::int16_t OrigemMinViga = 0;
    double CortantePilar = 0, CortanteViga = 0;

    void Escreve(BufferRegistro& b) const;
    static RegistroResumo Le(const BufferRegistro& b);
    bool operator==(const RegistroResumo&) const = default;
};

// The largest rafter deflection among the first 39 station records of gal_def.dad (0 when none is
// above 0).
double FlechaMaximaViga(const std::vector<RegistroEstacao>& deformacoes);

// Record 1 of gal_tir.dad as the run of calculation `codigoCalculo` wrote it, from `leitura`: a record
// that names another calculation was not written by it.
ResultadoLido<RegistroTirante> LeTirante(const LeituraResultados& leitura, std::int32_t codigoCalculo);

// The two result values of the frame sheet and the report: the gravity tie-rod force (LeTirante, for
// a structure with a tie rod, `Estrutura` 0) and the largest beam deflection of records 1-39 of
// gal_def.dad (FlechaMaximaViga). Absent, with why, when either file the structure needs is not
// the current calculation's whole file (`leitura`) or holds values no run writes.
struct FlechaETirante {
    double ForcaTirante = 0; // kgf
    double FlechaMaxima = 0; // cm
};
ResultadoLido<FlechaETirante> LeFlechaETirante(const LeituraResultados& leitura, std::int16_t estrutura,
                                               std::int32_t codigoCalculo);

// The largest magnitude of a force (kgf), a moment (kgf.m), a deflection, a length or a position (cm)
// a run writes (the neutral axis of the design aside, see RegistroCalculo): far past any frame the
// screens accept. A run whose analysis or design passes it stops; a value past it in a result file
// was not written by a run.
inline constexpr double LimiteValorResultado = 1e12;
// Whether `v` is a number a run writes: finite and within LimiteValorResultado.
bool ValorDeResultado(double v);

// What a run writes in each field of a record, the one statement the run checks before it writes a
// file (VerificaResultadosFinitos) and every reader reads it by (LeResultadoLido: a record outside it
// reads as altered): every number within LimiteValorResultado, the load case of an extreme one of
// the four OrigemEsforco. The design and bar files have theirs in registros_projeto.h.
bool Utilizavel(const RegistroEstacao& r);
bool Utilizavel(const RegistroTirante& r);
bool Utilizavel(const RegistroEsforcos& r);
bool Utilizavel(const RegistroResumo& r);

// Every record a result file may hold, for readers that take them all.
inline constexpr std::size_t TodosRegistros = static_cast<std::size_t>(-1);

// The structure of a calculation not known to the reader: no wind file is taken.
inline constexpr std::int16_t EstruturaDesconhecida = -1;

// The records the calculation writes each wind file with for structure type `estrutura` (0 and 1,
// the two-sided sheds: both halves; 2 and 3: the windward half only); absent for any other type.
std::optional<std::size_t> RegistrosVento(std::int16_t estrutura);

// How many records of `tamanhoRegistro` bytes result file `nome` holds when it is `bytes` long, when
// that length is one the calculation writes that file with (for a wind file, the one it writes for
// structure type `estrutura`); absent for any other length (a file cut short, grown or foreign).
std::optional<std::size_t> RegistrosEscritos(const std::string& nome, std::uint64_t bytes,
                                             std::size_t tamanhoRegistro,
                                             std::int16_t estrutura = EstruturaDesconhecida);
// The most bytes a run writes result file `nome` with, in records of `tamanhoRegistro` bytes.
std::uint64_t TamanhoMaximoResultado(const std::string& nome, std::size_t tamanhoRegistro);

// The first `usados` records of result file `nome`, from the one reading of it `leitura` makes, for
// display, printing or a drawing; with TodosRegistros every record. Absent, with why, when `leitura`
// does not give the file (not the current calculation's, missing or not whole), when its length is
// not one the calculation writes (a wind file: for structure type `estrutura`), when it holds fewer
// records than asked, or when a record read is not Utilizavel: those read as altered.
template <class R>
ResultadoLido<std::vector<R>> LeResultadoLido(const LeituraResultados& leitura, const std::string& nome,
                                              std::size_t usados = TodosRegistros,
                                              std::int16_t estrutura = EstruturaDesconhecida) {
    const auto conteudo = leitura.Conteudo(nome, TamanhoMaximoResultado(nome, R::Tamanho));
    if (!conteudo) return conteudo.Motivo();
    const auto escritos = RegistrosEscritos(nome, conteudo->size(), R::Tamanho, estrutura);
    if (!escritos) return MotivoSemResultados::ArquivosAlterados;
    if (usados == TodosRegistros) usados = *escritos;
    if (usados > *escritos) return MotivoSemResultados::ArquivosAlterados;
    std::vector<R> v;
    v.reserve(usados);
    BufferRegistro b(R::Tamanho);
    for (std::size_t n = 0; n < usados; ++n) {
        const auto registro = conteudo->subspan(n * R::Tamanho, R::Tamanho);
        std::copy(registro.begin(), registro.end(), b.Bytes().begin());
        v.push_back(R::Le(b));
        if (!Utilizavel(v.back())) return MotivoSemResultados::ArquivosAlterados;
    }
    return v;
}

// Record `numero` (1-based) of a result file; absent when the file is missing or too short. Reading
// never creates the file.
template <class R>
std::optional<R> LeRegistro(const std::string& caminho, std::int64_t numero) {
    ArquivoRegistros arq(caminho, R::Tamanho, ArquivoRegistros::Modo::Leitura);
    BufferRegistro b(R::Tamanho);
    if (!arq.Le(numero, b)) return std::nullopt;
    return R::Le(b);
}

// Every whole record of an open result file.
template <class R>
std::vector<R> LeRegistros(ArquivoRegistros& arq) {
    std::vector<R> v;
    BufferRegistro b(R::Tamanho);
    for (std::int64_t n = 1; arq.Le(n, b); ++n) v.push_back(R::Le(b));
    return v;
}

// Every whole record of a result file (empty when it is missing).
template <class R>
std::vector<R> LeArquivo(const std::string& caminho) {
    ArquivoRegistros arq(caminho, R::Tamanho, ArquivoRegistros::Modo::Leitura);
    return LeRegistros<R>(arq);
}

// Every whole record of result file `nome` of the data folder, for a step that cannot go on without
// it: a missing file raises 53 with a text that says so.
template <class R>
std::vector<R> LeArquivoNecessario(const std::string& pastaDados, const std::string& nome) {
    ArquivoRegistros arq(pastaDados + nome, R::Tamanho, ArquivoRegistros::Modo::Leitura);
    if (!arq.Aberto()) throw ErroExecucao(NumeroErro::ArquivoNaoEncontradoSo, "arquivo " + nome + " não encontrado");
    return LeRegistros<R>(arq);
}

// Writes a whole result file, replacing whatever file stood there (an empty list leaves an empty
// file). The records are laid out one after the other and written as one block to a file beside it,
// which is then renamed into place: a reader, or a run that stops half-way, never meets a file cut
// short.
template <class R>
void GravaArquivo(const std::string& caminho, const std::vector<R>& registros) {
    const std::size_t n = registros.size();
    BufferRegistro todos(n * R::Tamanho), um(R::Tamanho);
    for (std::size_t i = 0; i < n; ++i) {
        registros[i].Escreve(um);
        std::copy(um.Bytes().begin(), um.Bytes().end(), todos.Bytes().begin() + static_cast<std::ptrdiff_t>(i * R::Tamanho));
    }
    GravaArquivoInteiro(caminho, todos.Bytes());
}

} // namespace vendrix
