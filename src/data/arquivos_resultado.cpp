#include "data/arquivos_resultado.h"

#include "base/erro.h"
#include "data/esquema.h"
#include "data/programa.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

#include <filesystem>

namespace vendrix {

namespace fs = std::filesystem;

bool ExistemArquivosResultado(const std::string& pastaDados) {
    std::error_code erro;
    for (fs::directory_iterator it(pastaDados, erro), fim; !erro && it != fim; it.increment(erro))
        if (it->path().extension() == ".dad" && it->is_regular_file(erro)) return true;
    return false;
}

std::string TextoSemResultados(MotivoSemResultados motivo) {
    const char* causa = "";
    switch (motivo) {
    case MotivoSemResultados::CalculoInterrompido: causa = "O cálculo parou antes de gravá-los."; break;
    case MotivoSemResultados::OutroCalculo: causa = "Os arquivos da pasta de dados são de outro cálculo."; break;
    case MotivoSemResultados::ArquivosAlterados: causa = "Os arquivos foram alterados depois do cálculo."; break;
    }
    return std::string(TextoBaseSemResultados) + " " + causa;
}

MotivoSemResultados MotivoIlegivel(const std::string& caminho) {
    std::error_code erro;
    return fs::exists(caminho, erro) || erro ? MotivoSemResultados::ArquivosAlterados
                                             : MotivoSemResultados::CalculoInterrompido;
}

void AvisaSemResultados(ContextoBase& ctx, MotivoSemResultados motivo) {
    if (ctx.dialogos) ctx.dialogos->Informacao(TituloPrograma, TextoSemResultados(motivo), Icone::Exclamacao);
}

bool HaResultadosGravados(db::Database& banco) {
    const std::string tabela = TabelaResultadosCalculo().Nome;
    return banco.TableExists(tabela) && banco.Count(tabela) > 0;
}

void GravaResultadosGravados(db::Database& banco, const ResultadosGravados& r) {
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
// `gravados` receives what it vouches for.
std::optional<MotivoSemResultados> MotivoDaPasta(Programa& ctx, std::optional<ResultadosGravados>& gravados) {
    if (!ctx.BancoDados) return MotivoSemResultados::CalculoInterrompido;
    // Padrao as the database holds it now, not as a recordset of this program last read it.
    std::optional<std::int64_t> ultimo;
    IgnoraFalha([&] {
        auto padrao = ctx.BancoDados->OpenSnapshot("SELECT UltimoCalculo FROM Padrao");
        if (!padrao->Eof() && !padrao->Field("UltimoCalculo").IsNull()) ultimo = padrao->Field("UltimoCalculo").AsInteger();
    });
    IgnoraFalha([&] { gravados = LeResultadosGravados(*ctx.BancoDados); });
    const std::int32_t atual = ctx.CalculoAtual.CodigoCalculo;
    if (ultimo && *ultimo != atual) return MotivoSemResultados::OutroCalculo;
    if (!gravados || !ultimo) return MotivoSemResultados::CalculoInterrompido;
    if (gravados->CodigoCalculo != atual) return MotivoSemResultados::OutroCalculo;
    return std::nullopt;
}

} // namespace

LeituraResultados::LeituraResultados(Programa& ctx) {
    try {
        trava_.emplace(ctx.PastaDados(), ModoTrava::Compartilhada, AvisoDoContexto(ctx, ctx.Calculo.EsperaTrava));
    } catch (const std::exception&) {
        motivo_ = MotivoSemResultados::OutroCalculo;
        ctx.CalculoEfetuado = Falso;
        return;
    }
    std::optional<ResultadosGravados> gravados;
    motivo_ = MotivoDaPasta(ctx, gravados);
    if (motivo_) {
        ctx.CalculoEfetuado = Falso;
        return;
    }
    pasta_ = ctx.PastaDados();
    for (const auto& [nome, assinatura] : gravados->Arquivos) arquivos_.emplace(nome, Arquivo{assinatura, {}});
}

std::optional<MotivoSemResultados> LeituraResultados::Falta(std::string_view nome) const {
    if (motivo_) return motivo_;
    const auto it = arquivos_.find(nome);
    // A file the run's commit does not name is one the run never came to write.
    if (it == arquivos_.end()) return MotivoSemResultados::CalculoInterrompido;
    Arquivo& a = it->second;
    if (!a.falta) {
        if (!a.esperada) a.falta = MotivoSemResultados::CalculoInterrompido;
        else if (AssinaArquivo(pasta_ + it->first) != a.esperada) a.falta = MotivoSemResultados::ArquivosAlterados;
        else a.falta = std::optional<MotivoSemResultados>{};
    }
    return *a.falta;
}

std::optional<MotivoSemResultados> LeituraResultados::Falta(std::initializer_list<std::string_view> nomes) const {
    for (const auto nome : nomes)
        if (const auto falta = Falta(nome)) return falta;
    return std::nullopt;
}

} // namespace vendrix
