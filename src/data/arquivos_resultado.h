// The result files of the data folder: whether there are any, what the commit that ended a run
// vouches for, and whether those there are the current calculation's.
#pragma once

#include "base/erro.h"
#include "base/soma_verificacao.h"
#include "data/trava_dados.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vendrix {

namespace db {
class Database;
}

struct ContextoBase;
struct Programa;

bool ExistemArquivosResultado(const std::string& pastaDados);

// Why a table, the report, the frame sheet, a diagram or a reinforcement drawing has no results of
// the current calculation to show.
enum class MotivoSemResultados {
    // No run of it recorded them: it stopped first, its inputs changed since, or it never ran.
    CalculoInterrompido,
    // The files there are another calculation's (or another run is writing them now).
    OutroCalculo,
    // Its run wrote them, but they were cut, zeroed or replaced since, or hold values no run writes.
    ArquivosAlterados,
    // Its run wrote them, and a file is gone since.
    ArquivosAusentes,
    // The database is from a version of the program that did not record what its runs wrote.
    VersaoAnterior,
    // Another program held the database past the wait: nothing could be checked, nothing changed.
    BancoEmUso,
    // The folder's lock file stands as a link or anything but a plain file (ErroTravaImpropria):
    // nothing could be checked, nothing changed.
    TravaImpropria,
};

// The one sentence every output says for each: its cause and what to do.
std::string TextoSemResultados(MotivoSemResultados motivo);

// Whether a reading that ended so checked nothing (BancoEmUso, TravaImpropria): whoever meets it says
// so and changes nothing, neither the calculation's state nor its files, and runs nothing again.
bool NadaVerificado(MotivoSemResultados motivo);

// Values read from the result files for an output, or why there are none.
template <class T>
class ResultadoLido {
public:
    ResultadoLido(T valor) : valor_(std::move(valor)) {}
    ResultadoLido(MotivoSemResultados motivo) : motivo_(motivo) {}
    explicit operator bool() const { return valor_.has_value(); }
    const T& operator*() const { return *valor_; }
    const T* operator->() const { return &*valor_; }
    // Meaningful only without values.
    MotivoSemResultados Motivo() const { return motivo_; }

private:
    std::optional<T> valor_;
    MotivoSemResultados motivo_ = MotivoSemResultados::CalculoInterrompido;
};

// The box that says it, for a drawing whose results are missing, with the result file that does not
// stand as its run wrote it when one is named.
void AvisaSemResultados(ContextoBase& ctx, MotivoSemResultados motivo, const std::string& arquivo = {});
// The same for a step that would have written (a run, a redesign), with the result file that does
// not stand as its run wrote it, when one is named: a database another program held past the wait is
// said in the words of every wait for it (AvisaAcaoDeOutroPrograma).
void AvisaSemResultadosParaGravar(Programa& ctx, MotivoSemResultados motivo, const std::string& arquivo = {});

// Raised by a drawing that finds the result files it needs missing, damaged or not the current
// calculation's, before it draws anything of them. The screen that asked for the drawing says
// TextoSemResultados(Motivo): it is no fault of the program, and nothing goes to the error log.
class ErroSemResultados : public ErroExecucao {
public:
    ErroSemResultados(MotivoSemResultados motivo, int numero, std::string descricao, std::string arquivo = {})
        : ErroExecucao(numero, std::move(descricao)), Motivo(motivo), Arquivo(std::move(arquivo)) {}
    MotivoSemResultados Motivo;
    // The result file that does not stand as the current calculation's run wrote it, when one is.
    std::string Arquivo;
};

// What the commit that ends a run records of the result files it wrote: whose they are and, for
// every result file, its length and checksum, or nothing for one the run did not write.
struct ResultadosGravados {
    std::int32_t CodigoCalculo = 0;
    std::map<std::string, std::optional<AssinaturaArquivo>> Arquivos;
    bool operator==(const ResultadosGravados&) const = default;
};

// The three gauges of a calculation: main, secondary and stirrup, in mm.
struct BitolasCalculo {
    double Ferro1 = 0, Ferro2 = 0, Estribo = 0;
    bool operator==(const BitolasCalculo&) const = default;
};

// What a run, or a gauge change, brought to the disk for a commit to vouch for: the record, and the
// files it was summed from, held open until that commit checks them.
struct ResultadosSincronizados {
    ResultadosGravados Gravados;
    ArquivosAssinados Arquivos;
};

// A gauge change's design and bar layout, made with gauges the calculation's Calculos row does not
// hold: until the user keeps the gauges the database vouches for none of the files (a restart finds
// no results), and only this program's readings take them, as `Gravados` says.
struct ResultadosPendentes {
    ResultadosGravados Gravados;
    bool PadraoEfetuado = false; // Padrao's verdict of the run they come from
    BitolasCalculo Bitolas;      // the gauges they were designed with
    // Every file of Gravados, those the change wrote and those it kept, signed and held open for the
    // commit that vouches for them to check.
    ArquivosAssinados Arquivos;
};

// The sentence that says it: the file by name, and why nothing could withdraw the results when so.
std::string TextoArquivoAlterado(const ErroArquivoAlterado& e);

// Whether `r` and `conferir` tell of the same files: each entry of the record is a file signed there,
// each file signed is in the record, with the signature summed (nothing on both sides for a file that
// was not there). Raises ErroArquivoAlterado naming the first that is not.
void ExigeRegistroDosAssinados(const ResultadosGravados& r, const ArquivosAssinados& conferir);

// The one way the database comes to vouch for result files: in a transaction (the caller's when one is
// open, whose commit follows), ResultadosGravados becomes what the database vouches for (the table is
// made in a file that lacks it), only while the record tells of exactly the files of `conferir`
// (ExigeRegistroDosAssinados, checked before anything is written) and each of them is the very one
// that was summed (raises ErroArquivoAlterado naming the first that is not; a look the disk refuses
// raises its error). Checked once the record is written, and again once the commit that vouches has
// gone through: a file changed by then, or a look refused, withdraws the record, in a transaction of
// its own, and the commit raises that error; a withdrawal that fails too is told with it, in the same
// error (its number the look's), never in its place. Whatever stops calling the result files the current calculation's
// (a run that starts, an input that changes) withdraws it first.
void GravaResultadosGravados(Programa& ctx, const ResultadosGravados& r, const ArquivosAssinados& conferir);
// The look of the files vouched for by the commit that has just gone through (called by Transacao).
void ConfereAposGravar(Programa& ctx);
// Withdraws what the database vouches for, in the caller's transaction.
void RetiraResultadosGravados(db::Database& banco);
// What the database vouches for now; absent when nothing (or a file made before the table).
std::optional<ResultadosGravados> LeResultadosGravados(db::Database& banco);
// Whether it holds anything, vouching or not, to withdraw.
bool HaResultadosGravados(db::Database& banco);

// The most bytes a run writes any result file with: the bar layout's most runs (3,120 of 30 bytes).
inline constexpr std::uint64_t TamanhoMaximoArquivoResultado = 93600;

// Every reading of result files for display, printing or a drawing goes through one of these: it
// holds the data folder's shared lock while it lives, so no run of another process rewrites the
// files meanwhile, and checks once what the database vouches for. The files are the current
// calculation's when the last run's commit names it (ResultadosGravados and Padrao's UltimoCalculo
// are CalculoAtual's code), whether or not that run's checks passed: CalculoEfetuado says that, not
// this. Each file is then read once, whole, and used only when it has the length and checksum that
// commit recorded. A run of another calculation on the folder, by vendrix-calc or by another copy of
// the program, leaves Padrao naming that one: the files are then not the current calculation's, and
// CalculoEfetuado becomes False in memory so the next step that needs them runs the calculation
// again. A folder still held by a run past the wait counts as another calculation's; a database held
// by another program past its wait, or a lock file that is no plain file, tells nothing, and nothing
// is changed for it. A gauge change this program has not yet had kept
// (EstadoCalculo::MudancaBitolaPendente) stands for the commit while the database vouches for
// nothing; a record the database holds supersedes it.
class LeituraResultados {
public:
    explicit LeituraResultados(Programa& ctx);
    // A reading of the files `gravados` vouches for in `pastaDados` (with a trailing '/'), for
    // calculation `codigoCalculo`, with no database to ask and no hold of the folder: for a caller
    // that holds both already.
    LeituraResultados(std::string pastaDados, const ResultadosGravados& gravados, std::int32_t codigoCalculo);

    bool DoCalculoAtual() const { return !motivo_; }
    // What the reading found vouched for the current calculation (the database's record, or this
    // program's pending gauge change when the database vouches for nothing); absent without it.
    const std::optional<ResultadosGravados>& Gravados() const { return gravados_; }
    // Why the folder as a whole holds no results of the current calculation; nothing when it does.
    std::optional<MotivoSemResultados> Motivo() const { return motivo_; }

    // The bytes of result file `nome` as its run wrote them, read once for every reader of this
    // reading; or why not: the run did not write it, it is gone, or its length or checksum is not
    // the recorded one. `maximo` is the most bytes any run writes that file with: a file recorded or
    // found longer is not read at all.
    ResultadoLido<std::span<const std::uint8_t>> Conteudo(std::string_view nome,
                                                          std::uint64_t maximo = TamanhoMaximoArquivoResultado) const;
    // Why result file `nome` cannot be read as the current calculation's (Conteudo); nothing when it
    // stands as its run wrote it. Of several, the first reason.
    std::optional<MotivoSemResultados> Falta(std::string_view nome) const;
    std::optional<MotivoSemResultados> Falta(std::initializer_list<std::string_view> nomes) const;

private:
    std::optional<TravaDados> trava_;
    std::optional<MotivoSemResultados> motivo_;
    std::optional<ResultadosGravados> gravados_;
    std::string pasta_;
    // Each file the commit names, with what it vouched for; read when a reader first asks for it,
    // and the answer kept.
    struct Arquivo {
        std::optional<AssinaturaArquivo> esperada;
        bool lido = false;
        std::optional<MotivoSemResultados> falta;
        std::vector<std::uint8_t> bytes;
    };
    mutable std::map<std::string, Arquivo, std::less<>> arquivos_;
};

} // namespace vendrix
