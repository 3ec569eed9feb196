// A screen the main window opens (the column and beam editors, the gauge editor, the calculation
// screen on its own or in the result panel) whose reads the disk refuses, or that finds the database
// held by another program: the refusal is told in one box, the main window keeps its toolbar, tools,
// caption and screens, and the record commands then reach the screen really shown, or nothing.
#include "janela_com_painel.h"

#include "base/erro_disco.h"
#include "base/espera.h"
#include "base/numeros.h"
#include "catalogue/ligacao_catalogo.h"
#include "base/progresso.h"
#include "data/banco_dados.h"
#include "data/espera_banco.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "input/ligacao_principal.h"
#include "results/capa.h"
#include "results/ligacao_painel.h"
#include "shell/principal.h"
#include "support/falha_leitura.h"
#include "support/fixture_programa.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vendrix {
namespace {

enum class Tela { Pilares, Vigas, Bitolas, Calculo, Painel };
enum class Recusa { BancoTomado, LeituraRecusada };

struct Caso {
    Tela tela;
    Recusa recusa;
    bool abertaAntes; // opened once and left by Retornar before the refusal
};

std::string Nome(const Caso& c) {
    static const char* const telas[] = {"pilares", "vigas", "bitolas", "calculo", "painel"};
    return std::string(telas[static_cast<int>(c.tela)]) +
           (c.recusa == Recusa::BancoTomado ? "_banco_tomado" : "_leitura_recusada") +
           (c.abertaAntes ? "_reaberta" : "_primeira");
}

void PrintTo(const Caso& c, std::ostream* os) { *os << Nome(c); }

const char* ComandoDe(Tela t) {
    switch (t) {
    case Tela::Pilares: return "ID_FormasPilares";
    case Tela::Vigas: return "ID_FormaVigas";
    case Tela::Bitolas: return "ID_Bitolas";
    default: return "ID_Dimensionamento";
    }
}

// The main window over the fixture catalogue, with the calculation screen on its own or in the
// result panel, and both catalogue editors.
struct Janela {
    explicit Janela(bool painel) : p("abertura_recusada"), cat(teste::PreencheCatalogo(p)) {
        AbreNoCalculo(p, cat.Calculos.at("1"));
        cfg = std::make_unique<shell::Configuracoes>(pasta.filePath(QStringLiteral("vendrix.ini")));
        principal = std::make_unique<shell::Principal>(p.ctx, estado, *cfg);
        auto* cargas = LigaTelaCargas(*principal);
        LigaCatalogo(*principal, cargas);
        if (painel) {
            Capa* capa = LigaPainel(*principal, cargas);
            capa->Rotinas.DesenharPortico = [] {};
            capa->Rotinas.MostraDiagrama = [] {};
        }
        principal->resize(1400, 950);
        principal->show();
    }
    ~Janela() { principal->Area()->closeAllSubWindows(); }
    void Comando(const char* id) { principal->Menu_ExecutaComando(QString::fromLatin1(id)); }

    // What the user sees of the main window and what is stored.
    struct Vista {
        std::vector<bool> barras, janelas;
        QStringList ferramentas;
        QString titulo, contador, registro;
        bool telaElementos = false, telaFerragem = false, telaCalculo = false, editando = false;
        std::int16_t tipoPeca = 0;
        std::vector<std::vector<db::Value>> linhas;
        bool operator==(const Vista&) const = default;
    };
    Vista Ve() {
        Vista v;
        for (int n = 0; n < 5; ++n) v.barras.push_back(principal->Barra(n)->isVisible());
        for (QMdiSubWindow* j : principal->Area()->subWindowList()) v.janelas.push_back(j->isVisible());
        auto& f = principal->Ferramentas();
        for (const QString& id : f.Ids())
            v.ferramentas << QStringLiteral("%1:%2%3%4%5").arg(id).arg(f.FlagA(id)).arg(f.FlagB(id)).arg(f.Estado(id))
                                 .arg(f.Ferramenta(id) && f.Ferramenta(id)->isEnabled());
        v.titulo = principal->windowTitle();
        v.contador = principal->TextoContador();
        v.registro = principal->TextoPainel(3);
        v.telaElementos = EhVerdadeiro(p.ctx.TelaElementos);
        v.telaFerragem = EhVerdadeiro(p.ctx.TelaFerragem);
        v.telaCalculo = EhVerdadeiro(estado.TelaCalculo);
        v.editando = EhVerdadeiro(p.ctx.EmInsercao) || EhVerdadeiro(p.ctx.EmAlteracao);
        v.tipoPeca = p.ctx.Forma.TipoPecaAtual;
        for (const char* tabela : {"Elementos", "Secoes", "Segmentos", "Ferragem", "Calculos"}) {
            auto rs = p.ctx.BancoDados->OpenSnapshot(std::string("SELECT * FROM ") + tabela + " ORDER BY rowid");
            for (; !rs->Eof(); rs->MoveNext()) v.linhas.push_back(rs->Values());
        }
        return v;
    }
    std::vector<Mensagem> DitasDesde(std::size_t mostradas) const {
        return {p.dialogos.Mostradas.begin() + static_cast<std::ptrdiff_t>(mostradas), p.dialogos.Mostradas.end()};
    }

    teste::ProgramaFixture p;
    teste::CatalogoFixture cat;
    QTemporaryDir pasta;
    std::unique_ptr<shell::Configuracoes> cfg;
    shell::EstadoShell estado;
    std::unique_ptr<shell::Principal> principal;
};

// Runs `abrir`, an action of the user, while the refusal of the case stands.
void ComRecusa(Janela& j, Recusa recusa, const std::function<void()>& abrir) {
    // A new action of the user waits again for what an earlier one found held.
    EsqueceEsperasEsgotadas();
    if (recusa == Recusa::LeituraRecusada) {
        // A disk that has failed: every read of the database from here on.
        teste::FalhaNaLeitura falha("Dezavaza.mdb", {.ordem = 0, .eAsSeguintes = true});
        abrir();
        EXPECT_GE(falha.Recusadas(), 1);
        return;
    }
    auto outroPrograma = db::Database::Open(j.p.arquivo);
    outroPrograma->Execute("BEGIN EXCLUSIVE");
    outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
    // The program's wait for the holder, shown, and told to give up at its next try.
    ProgressoRegistrado progresso;
    j.p.ctx.progresso = &progresso;
    EsperaBancoOcupado(*j.p.ctx.BancoDados, [&] { return AvisoEspera(std::chrono::milliseconds(1), &progresso, nullptr); });
    abrir();
    outroPrograma->Execute("ROLLBACK");
    j.p.ctx.progresso = &j.p.progresso;
    j.p.ctx.BancoDados->SetBusyWait([](int) { return false; });
    // The wait is titled for what it waits for: no calculation runs.
    EXPECT_FALSE(progresso.Titulos.empty());
    for (const std::string& titulo : progresso.Titulos) EXPECT_EQ(titulo, TituloEsperaBanco);
}

class AberturaRecusada : public ::testing::TestWithParam<Caso> {};

TEST_P(AberturaRecusada, IsToldOnceAndLeavesTheWindowAsItWas) {
    const Caso c = GetParam();
    Janela j(c.tela == Tela::Painel);
    if (c.abertaAntes) {
        j.Comando(ComandoDe(c.tela));
        j.Comando("ID_Retornar");
    }
    const Janela::Vista antes = j.Ve();
    ASSERT_FALSE(antes.telaElementos || antes.telaFerragem || antes.telaCalculo);

    const std::size_t mostradas = j.p.dialogos.Mostradas.size();
    ComRecusa(j, c.recusa, [&] { j.Comando(ComandoDe(c.tela)); });
    const auto ditas = j.DitasDesde(mostradas);
    ASSERT_EQ(ditas.size(), 1u) << (ditas.empty() ? "" : ditas.back().Titulo + ": " + ditas.back().Texto);
    if (c.recusa == Recusa::BancoTomado) EXPECT_EQ(ditas[0].Texto, TextoBancoEmUso(j.p.arquivo));
    else EXPECT_EQ(ditas[0].Titulo, TituloErroDisco) << ditas[0].Texto;
    EXPECT_TRUE(j.Ve() == antes) << "the window or the rows changed";

    // No screen is shown: the record commands reach none, whatever the user would answer.
    for (const char* id : {"ID_Inserir", "ID_Alterar", "ID_Excluir", "ID_Gravar", "ID_Cancelar"}) {
        SCOPED_TRACE(id);
        j.p.dialogos.Respostas = {RespostaSim, RespostaSim};
        const std::size_t antesDoComando = j.p.dialogos.Mostradas.size();
        j.Comando(id);
        EXPECT_TRUE(j.DitasDesde(antesDoComando).empty()) << j.p.dialogos.Mostradas.back().Titulo;
        EXPECT_TRUE(j.Ve() == antes) << "the window or the rows changed";
    }

    // The calculation screen opened now is the one Excluir asks about.
    j.p.dialogos.Respostas = {RespostaNao};
    j.Comando("ID_Dimensionamento");
    ASSERT_TRUE(EhVerdadeiro(j.estado.TelaCalculo));
    const std::size_t antesDeExcluir = j.p.dialogos.Mostradas.size();
    j.Comando("ID_Excluir");
    const auto perguntas = j.DitasDesde(antesDeExcluir);
    ASSERT_EQ(perguntas.size(), 1u);
    EXPECT_EQ(perguntas[0].Titulo, "Excluir Cálculo");

    // Alterar there, refused as the opening was: one box, no alteration.
    const std::size_t antesDeAlterar = j.p.dialogos.Mostradas.size();
    ComRecusa(j, c.recusa, [&] { j.Comando("ID_Alterar"); });
    EXPECT_EQ(j.DitasDesde(antesDeAlterar).size(), 1u);
    EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmAlteracao));
}

std::vector<Caso> Casos() {
    std::vector<Caso> casos;
    for (Recusa r : {Recusa::BancoTomado, Recusa::LeituraRecusada}) {
        for (Tela t : {Tela::Pilares, Tela::Vigas, Tela::Bitolas, Tela::Calculo, Tela::Painel}) casos.push_back({t, r, true});
        // The result panel hides the calculation screen without unloading it: a first opening loads it.
        casos.push_back({Tela::Painel, r, false});
    }
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Telas, AberturaRecusada, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return Nome(info.param); });

// A form-work a calculation uses, as its column or as its beam, is kept whatever piece type the
// program last worked with.
TEST(FormaEmUso, IsNeverDeletedWhateverPieceTypeWasLastAskedFor) {
    for (const char* comando : {"ID_FormasPilares", "ID_FormaVigas"})
        for (const std::int16_t tipo : {0, 1}) {
            SCOPED_TRACE(std::string(comando) + ", piece type " + std::to_string(tipo));
            Janela j(true);
            j.Comando(comando);
            ASSERT_TRUE(EhVerdadeiro(j.p.ctx.TelaElementos));
            const long long codigo = j.p.ctx.Forma.CodigoPecaAtual;
            ASSERT_GT(j.p.ctx.BancoDados->Count("Calculos", db::Criteria::Equal("CodigoPilar", codigo) ||
                                                                db::Criteria::Equal("CodigoViga", codigo)),
                      0);
            const long long formas = j.p.ctx.BancoDados->Count("Elementos");
            const long long secoes = j.p.ctx.BancoDados->Count("Secoes");
            j.p.ctx.Forma.TipoPecaAtual = tipo;
            j.p.dialogos.Respostas = {RespostaSim};
            const std::size_t mostradas = j.p.dialogos.Mostradas.size();
            j.Comando("ID_Excluir");
            const auto ditas = j.DitasDesde(mostradas);
            ASSERT_EQ(ditas.size(), 2u);
            EXPECT_EQ(ditas[1].Titulo, "Peça sendo utilizada");
            const bool pilar = std::string(comando) == "ID_FormasPilares";
            EXPECT_EQ(ditas[1].Texto.find(pilar ? "Este pilar" : "Esta viga"), 0u) << ditas[1].Texto;
            EXPECT_EQ(j.p.ctx.BancoDados->Count("Elementos"), formas);
            EXPECT_EQ(j.p.ctx.BancoDados->Count("Secoes"), secoes);
        }
}

} // namespace
} // namespace vendrix
