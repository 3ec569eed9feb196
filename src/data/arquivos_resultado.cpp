#include "data/arquivos_resultado.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "data/banco_dados.h"
#include "data/descarte_resultados.h"
#include "data/esquema.h"
#include "data/programa.h"
#include "data/transacao.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vendrix {

namespace fs = std::filesystem;

bool ExistemArquivosResultado(const std::string& pastaDados) {
    std::error_code erro;
    for (fs::directory_iterator it(pastaDados, erro), fim; !erro && it != fim; it.increment(erro))
        if (it->path().extension() == ".dad" && it->is_regular_file(erro)) return true;
    return false;
}

std::string TextoSemResultados(MotivoSemResultados motivo) {
    switch (motivo) {
    case MotivoSemResultados::CalculoInterrompido:
        return "Este cálculo não tem resultados gravados: o cálculo não terminou de gravá-los, ou os dados mudaram "
               "depois dele; calcule o pórtico novamente.";
    case MotivoSemResultados::OutroCalculo:
        return "Este cálculo não tem resultados: os arquivos de resultado da pasta de dados são de outro cálculo; "
               "calcule o pórtico novamente.";
    case MotivoSemResultados::ArquivosAlterados:
        return "Este cálculo não tem resultados: os arquivos de resultado foram alterados depois do cálculo; "
               "calcule o pórtico novamente.";
    case MotivoSemResultados::ArquivosAusentes:
        return "Este cálculo não tem resultados: arquivos de resultado foram apagados da pasta de dados depois do "
               "cálculo; calcule o pórtico novamente.";
    case MotivoSemResultados::VersaoAnterior:
        return "Este cálculo não tem resultados: o banco de dados foi feito por uma versão anterior do programa, "
               "que não registrava os resultados; calcule o pórtico novamente.";
    case MotivoSemResultados::BancoEmUso:
        return "Os resultados deste cálculo não podem ser lidos agora: o banco de dados está em uso por outro "
               "programa; tente novamente quando ele o liberar.";
    // The words every request for the lock says, the file named as it stands in the data folder.
    case MotivoSemResultados::TravaImpropria: return ErroTravaImpropria(ArquivoTrava).Descricao;
    }
    return {};
}

bool NadaVerificado(MotivoSemResultados motivo) {
    return motivo == MotivoSemResultados::BancoEmUso || motivo == MotivoSemResultados::TravaImpropria;
}

void AvisaSemResultados(ContextoBase& ctx, MotivoSemResultados motivo, const std::string& arquivo) {
    if (!ctx.dialogos) return;
    const std::string texto = TextoSemResultados(motivo);
    ctx.dialogos->Informacao(TituloPrograma, arquivo.empty() ? texto : texto + " (" + arquivo + ")", Icone::Exclamacao);
}

void AvisaSemResultadosParaGravar(Programa& ctx, MotivoSemResultados motivo, const std::string& arquivo) {
    if (motivo == MotivoSemResultados::BancoEmUso)
        AvisaAcaoDeOutroPrograma(ctx, ErroExecucao(NumeroErro::ArquivoEmUso, ""),
                                 ctx.BancoDados ? ctx.BancoDados->Path() : std::string());
    else AvisaSemResultados(ctx, motivo, arquivo);
}

bool HaResultadosGravados(db::Database& banco) {
    const std::string tabela = TabelaResultadosCalculo().Nome;
    return banco.TableExists(tabela) && banco.Count(tabela) > 0;
}

std::string TextoArquivoAlterado(const ErroArquivoAlterado& e) {
    return "O arquivo de resultado " + e.Nome + " não é mais o que foi gravado." +
           (e.NaoRetirados.empty() ? std::string() : "\r" + e.NaoRetirados);
}

void ExigeRegistroDosAssinados(const ResultadosGravados& r, const ArquivosAssinados& conferir) {
    // Both ways: an entry of the record no file signed here backs would be vouched for unread.
    std::map<std::string, std::optional<AssinaturaArquivo>> assinados;
    for (const auto& [caminho, assinatura] : conferir.Assinaturas()) {
        const std::string nome = fs::path(caminho).filename().string();
        const auto it = r.Arquivos.find(nome);
        if (it == r.Arquivos.end() || it->second != assinatura || !assinados.emplace(nome, assinatura).second)
            throw ErroArquivoAlterado(nome);
    }
    for (const auto& [nome, assinatura] : r.Arquivos)
        if (!assinados.contains(nome)) throw ErroArquivoAlterado(nome);
}

namespace {

// Why the withdrawal that followed a look after a commit failed, in the words of its cause; nothing
// when it went through.
std::optional<std::string> RetiraAposGravar(Programa& ctx, std::int32_t codigo) {
    try {
        DescartaResultados(ctx, {.SoDoCalculo = codigo});
        return std::nullopt;
    } catch (const ErroExecucao& f) {
        const std::string causa = f.Numero == NumeroErro::ArquivoEmUso && ctx.BancoDados
                                      ? TextoBancoEmUso(ctx.BancoDados->Path())
                                      : f.Descricao;
        return "Os resultados não puderam ser retirados: " + causa;
    } catch (const std::exception& f) {
        return std::string("Os resultados não puderam ser retirados: ") + f.what();
    }
}

} // namespace

void GravaResultadosGravados(Programa& ctx, const ResultadosGravados& r, const ArquivosAssinados& conferir) {
    ExigeRegistroDosAssinados(r, conferir);
    auto& banco = *ctx.BancoDados;
    Transacao t(ctx);
    const TabelaEsquema& tabela = TabelaResultadosCalculo();
    if (!banco.TableExists(tabela.Nome)) banco.Execute(ComandoCriaTabela(tabela));
    banco.Execute("DELETE FROM ResultadosCalculo");
    for (const auto& [nome, assinatura] : r.Arquivos) {
        db::Value tamanho, soma;
        if (assinatura) {
            tamanho = static_cast<long long>(assinatura->Tamanho);
            soma = static_cast<long long>(assinatura->Soma);
        }
        banco.Execute("INSERT INTO ResultadosCalculo (CodigoCalculo, Arquivo, Tamanho, Soma) VALUES (?, ?, ?, ?)",
                      {static_cast<long long>(r.CodigoCalculo), nome, tamanho, soma});
    }
    conferir.Confere();
    ctx.Calculo.ConferirAposGravar.push_back({r, conferir});
    t.Confirma();
}

void ConfereAposGravar(Programa& ctx) {
    const auto vouchados = std::exchange(ctx.Calculo.ConferirAposGravar, {});
    for (const auto& v : vouchados) {
        // What the commit vouched for is no longer there as it was summed, or could not be looked
        // at: nothing vouches for it any more (another calculation's record stays its own). A
        // withdrawal that fails too is told with what the look found.
        try {
            v.Arquivos.Confere();
        } catch (const ErroArquivoAlterado& e) {
            const auto naoRetirados = RetiraAposGravar(ctx, v.Gravados.CodigoCalculo);
            if (!naoRetirados) throw;
            throw ErroArquivoAlterado(e.Nome, *naoRetirados);
        } catch (const ErroExecucao& e) {
            const auto naoRetirados = RetiraAposGravar(ctx, v.Gravados.CodigoCalculo);
            if (!naoRetirados) throw;
            throw ErroExecucao(e.Numero, e.Descricao + "\r" + *naoRetirados);
        } catch (...) {
            RetiraAposGravar(ctx, v.Gravados.CodigoCalculo);
            throw;
        }
    }
}

void RetiraResultadosGravados(db::Database& banco) {
    if (HaResultadosGravados(banco)) banco.Execute("DELETE FROM ResultadosCalculo");
}

std::optional<ResultadosGravados> LeResultadosGravados(db::Database& banco) {
    if (!banco.TableExists(TabelaResultadosCalculo().Nome)) return std::nullopt;
    auto rs = banco.OpenSnapshot("SELECT CodigoCalculo, Arquivo, Tamanho, Soma FROM ResultadosCalculo");
    if (rs->Eof()) return std::nullopt;
    ResultadosGravados r;
    bool primeira = true;
    for (; !rs->Eof(); rs->MoveNext()) {
        const auto codigo = rs->Field("CodigoCalculo"), arquivo = rs->Field("Arquivo");
        const auto tamanho = rs->Field("Tamanho"), soma = rs->Field("Soma");
        // Rows the program did not write vouch for nothing: one calculation, plain file names of
        // the folder, whole numbers in range or Null together.
        if (!codigo.IsInteger() || !arquivo.IsText()) return std::nullopt;
        const std::string nome = arquivo.AsText();
        if (nome.empty() || nome.find('/') != std::string::npos || nome.front() == '.') return std::nullopt;
        if (primeira) r.CodigoCalculo = static_cast<std::int32_t>(codigo.AsInteger());
        else if (codigo.AsInteger() != r.CodigoCalculo) return std::nullopt;
        primeira = false;
        if (tamanho.IsNull() && soma.IsNull()) {
            r.Arquivos[nome] = std::nullopt;
            continue;
        }
        if (!tamanho.IsInteger() || !soma.IsInteger() || tamanho.AsInteger() < 0 || soma.AsInteger() < 0 ||
            soma.AsInteger() > 0xFFFFFFFFLL)
            return std::nullopt;
        r.Arquivos[nome] = AssinaturaArquivo{static_cast<std::uint64_t>(tamanho.AsInteger()),
                                             static_cast<std::uint32_t>(soma.AsInteger())};
    }
    return r;
}

namespace {

// Whether the database names the current calculation as the one whose run wrote the files there;
// `gravados` receives what it vouches for. A database another program holds past the wait answers
// nothing; a read the disk refused raises its error with its cause, for a record it could not read
// is no record missing; any other failure to read it counts as nothing vouched for.
std::optional<MotivoSemResultados> MotivoDaPasta(Programa& ctx, std::optional<ResultadosGravados>& gravados) {
    if (!ctx.BancoDados) return MotivoSemResultados::CalculoInterrompido;
    auto& banco = *ctx.BancoDados;
    bool emUso = false;
    const auto consulta = [&](auto&& passo) {
        try {
            passo();
        } catch (const ErroExecucao& e) {
            if (EhErroDisco(e.Numero)) throw;
            if (e.Numero == NumeroErro::ArquivoEmUso) emUso = true;
        } catch (const std::exception&) {
        }
    };
    // Padrao as the database holds it now, not as a recordset of this program last read it.
    std::optional<std::int64_t> ultimo;
    consulta([&] {
        auto padrao = banco.OpenSnapshot("SELECT UltimoCalculo FROM Padrao");
        if (!padrao->Eof() && !padrao->Field("UltimoCalculo").IsNull()) ultimo = padrao->Field("UltimoCalculo").AsInteger();
    });
    bool registra = true;
    consulta([&] { registra = banco.TableExists(TabelaResultadosCalculo().Nome); });
    if (registra) consulta([&] { gravados = LeResultadosGravados(banco); });
    if (emUso) return MotivoSemResultados::BancoEmUso;
    const std::int32_t atual = ctx.CalculoAtual.CodigoCalculo;
    if (ultimo && *ultimo != atual) return MotivoSemResultados::OutroCalculo;
    if (!registra) return MotivoSemResultados::VersaoAnterior;
    // This program's gauge change not yet kept stands only while the database vouches for nothing:
    // what it vouches for now came after it.
    auto& pendente = ctx.Calculo.MudancaBitolaPendente;
    if (gravados) pendente.reset();
    else if (pendente && ultimo) gravados = pendente->Gravados;
    if (!gravados || !ultimo) return MotivoSemResultados::CalculoInterrompido;
    if (gravados->CodigoCalculo != atual) return MotivoSemResultados::OutroCalculo;
    return std::nullopt;
}

// Result file `caminho`, read whole into `bytes` when it is the regular file `esperada` recorded, no
// longer than `maximo`: its length is compared before anything is read, then its checksum over the
// very bytes the readers get. Only nothing at the path is a file gone (NadaNoCaminho); an open, a
// look or a read the disk refused otherwise raises its error with its cause.
std::optional<MotivoSemResultados> LeConferido(const std::string& caminho, const AssinaturaArquivo& esperada,
                                               std::uint64_t maximo, std::vector<std::uint8_t>& bytes) {
    if (esperada.Tamanho > maximo) return MotivoSemResultados::ArquivosAlterados;
    // Never left waiting on a pipe put in the file's place.
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int causa = errno;
        if (NadaNoCaminho(causa)) return MotivoSemResultados::ArquivosAusentes;
        // Something put in the file's place that no file opens as: a socket, a loop of links.
        if (causa == ENXIO || causa == ELOOP) return MotivoSemResultados::ArquivosAlterados;
        throw ErroDoDisco(causa);
    }
    struct Fecha {
        int fd;
        ~Fecha() { ::close(fd); }
    } fecha{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw ErroDoDisco(errno);
    bool inteiro = S_ISREG(st.st_mode) && static_cast<std::uint64_t>(st.st_size) == esperada.Tamanho;
    if (inteiro) {
        bytes.resize(static_cast<std::size_t>(esperada.Tamanho));
        std::size_t lidos = 0;
        while (lidos < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + lidos, bytes.size() - lidos);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw ErroDoDisco(errno);
            if (n == 0) break;
            lidos += static_cast<std::size_t>(n);
        }
        inteiro = lidos == bytes.size() && Crc32(bytes.data(), bytes.size()) == esperada.Soma;
    }
    if (inteiro) return std::nullopt;
    bytes.clear();
    bytes.shrink_to_fit();
    return MotivoSemResultados::ArquivosAlterados;
}

} // namespace

LeituraResultados::LeituraResultados(Programa& ctx) {
    try {
        trava_.emplace(ctx.PastaDados(), ModoTrava::Compartilhada, AvisoDoContexto(ctx, ctx.Calculo.EsperaTrava));
    } catch (const ErroTravaImpropria&) {
        motivo_ = MotivoSemResultados::TravaImpropria;
        return;
    } catch (const std::exception&) {
        motivo_ = MotivoSemResultados::OutroCalculo;
        ctx.CalculoEfetuado = Falso;
        return;
    }
    std::optional<ResultadosGravados> gravados;
    motivo_ = MotivoDaPasta(ctx, gravados);
    if (motivo_) {
        if (!NadaVerificado(*motivo_)) ctx.CalculoEfetuado = Falso;
        return;
    }
    pasta_ = ctx.PastaDados();
    for (const auto& [nome, assinatura] : gravados->Arquivos) arquivos_[nome].esperada = assinatura;
    gravados_ = std::move(gravados);
}

LeituraResultados::LeituraResultados(std::string pastaDados, const ResultadosGravados& gravados,
                                     std::int32_t codigoCalculo)
    : pasta_(std::move(pastaDados)) {
    if (gravados.CodigoCalculo != codigoCalculo) {
        motivo_ = MotivoSemResultados::OutroCalculo;
        return;
    }
    for (const auto& [nome, assinatura] : gravados.Arquivos) arquivos_[nome].esperada = assinatura;
    gravados_ = gravados;
}

ResultadoLido<std::span<const std::uint8_t>> LeituraResultados::Conteudo(std::string_view nome,
                                                                         std::uint64_t maximo) const {
    if (motivo_) return *motivo_;
    const auto it = arquivos_.find(nome);
    // A file the run's commit does not name is one the run never came to write.
    if (it == arquivos_.end()) return MotivoSemResultados::CalculoInterrompido;
    Arquivo& a = it->second;
    if (!a.lido) {
        a.lido = true;
        a.falta = a.esperada ? LeConferido(pasta_ + it->first, *a.esperada, maximo, a.bytes)
                             : std::optional<MotivoSemResultados>(MotivoSemResultados::CalculoInterrompido);
    }
    if (a.falta) return *a.falta;
    return std::span<const std::uint8_t>(a.bytes);
}

std::optional<MotivoSemResultados> LeituraResultados::Falta(std::string_view nome) const {
    const auto conteudo = Conteudo(nome);
    if (!conteudo) return conteudo.Motivo();
    return std::nullopt;
}

std::optional<MotivoSemResultados> LeituraResultados::Falta(std::initializer_list<std::string_view> nomes) const {
    for (const auto nome : nomes)
        if (const auto falta = Falta(nome)) return falta;
    return std::nullopt;
}

} // namespace vendrix
