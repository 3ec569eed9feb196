// What leaves a calculation's results as they were, on the result panel: an edit of the calculation
// given up or stored as it stood, and a diagram whose reading could check nothing (the database held
// by another program, the folder's lock file standing as a link). The record and Padrao stay as
// stored, the calculation in memory stays calculated, and nothing runs again.
#include "painel_apoio.h"

#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "data/trava_dados.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "engine/registros_resultado.h"
#include "results/diagramas_painel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace vendrix::teste {
namespace {

namespace fs = std::filesystem;

// Padrao's verdict and last calculation, and what vouches for the result files, as the database holds
// them (a store rewrites the defaults beside them, which no run reads).
struct Gravado {
    std::vector<db::Value> Padrao;
    std::optional<ResultadosGravados> Registro;
    bool operator==(const Gravado&) const = default;
};

Gravado Le(db::Database& banco) {
    Gravado g;
    g.Padrao = banco.OpenSnapshot("SELECT CalculoEfetuado, UltimoCalculo FROM Padrao")->Values();
    g.Registro = LeResultadosGravados(banco);
    return g;
}

std::map<std::string, std::optional<std::string>> Arquivos(const Programa& ctx) {
    std::map<std::string, std::optional<std::string>> m;
    for (const auto& nome : ArquivosResultado()) {
        std::ifstream f(ctx.PastaDados() + nome, std::ios::binary);
        m[nome] = f ? std::optional<std::string>(std::string(std::istreambuf_iterator<char>(f), {})) : std::nullopt;
    }
    return m;
}

enum class Passo { Cancelar, GravarSemMudanca, DiagramaBancoEmUso, DiagramaTravaImpropria };

TEST(ResultadosMantidos, NadaQueOCalculoLeMudouNadaERetiradoNemCalculadoDeNovo) {
    struct Caso {
        const char* nome;
        Passo passo;
        std::optional<MotivoSemResultados> dito; // the one message, for a diagram
    };
    const Caso casos[] = {
        {"Alterar then Cancelar, nothing typed", Passo::Cancelar, std::nullopt},
        {"Alterar then Gravar, nothing changed", Passo::GravarSemMudanca, std::nullopt},
        {"a diagram read while another program holds the database", Passo::DiagramaBancoEmUso,
         MotivoSemResultados::BancoEmUso},
        {"a diagram read while the lock file is a link", Passo::DiagramaTravaImpropria,
         MotivoSemResultados::TravaImpropria},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        PainelTeste t;
        Programa& ctx = t.p.ctx;
        t.EscolheCalculo("0");
        t.p.dialogos.RespostaPadrao = RespostaSim;
        LigaDiagramas(*t.capa, ctx);
        t.Abre();
        t.Clica(2); // leaves the calculation screen: the calculation runs
        ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
        const Gravado antes = Le(*ctx.BancoDados);
        ASSERT_TRUE(antes.Registro);
        const auto arquivos = Arquivos(ctx);
        const double flecha = ctx.Calculo.FlechaMaxima;
        auto comando = [&](const char* id) { t.principal->Menu_ExecutaComando(QString::fromLatin1(id)); };
        std::unique_ptr<db::Database> outroPrograma;
        const fs::path trava = fs::path(ctx.PastaDados()) / ArquivoTrava;
        switch (c.passo) {
        case Passo::Cancelar:
        case Passo::GravarSemMudanca:
            t.Clica(0);
            t.p.dialogos.Mostradas.clear();
            comando("ID_Alterar");
            comando(c.passo == Passo::Cancelar ? "ID_Cancelar" : "ID_Gravar");
            break;
        case Passo::DiagramaBancoEmUso:
            EsperaBancoOcupado(*ctx.BancoDados, [&] { return AvisoDoContexto(ctx, ctx.Calculo.EsperaTrava); });
            ctx.Calculo.EsperaTrava = std::chrono::milliseconds(100);
            outroPrograma = db::Database::Open(t.p.arquivo);
            outroPrograma->Execute("BEGIN EXCLUSIVE");
            outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
            t.p.dialogos.Mostradas.clear();
            t.principal->DefineEstadoFerramenta(QStringLiteral("ID_EsfFletor"), true);
            outroPrograma->Execute("ROLLBACK");
            outroPrograma.reset();
            break;
        case Passo::DiagramaTravaImpropria:
            fs::remove(trava);
            fs::create_symlink(fs::path(ctx.PastaDados()) / "fora", trava);
            t.p.dialogos.Mostradas.clear();
            t.principal->DefineEstadoFerramenta(QStringLiteral("ID_EsfFletor"), true);
            fs::remove(trava);
            break;
        }
        if (c.dito) {
            ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
            // The holder's words for a database in use, as every wait for it says them.
            EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto, *c.dito == MotivoSemResultados::BancoEmUso
                                                            ? TextoBancoEmUso(t.p.arquivo)
                                                            : TextoSemResultados(*c.dito));
        } else {
            EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
        }
        EXPECT_EQ(Le(*ctx.BancoDados), antes);
        EXPECT_EQ(Arquivos(ctx), arquivos);
        EXPECT_EQ(ctx.CalculoEfetuado, Verdadeiro);
        EXPECT_EQ(ctx.Calculo.FlechaMaxima, flecha);
        EXPECT_TRUE(LeituraResultados(ctx).DoCalculoAtual());
    }
}

} // namespace
} // namespace vendrix::teste
