// The calculation screen's lists of column and beam form-works and of gauges, in the main window with
// the result panel, around an edit in a catalogue editor made before the screen was first shown or
// after it (Retornar then hides the screen without closing it): when the screen opens, at Alterar and
// at Inserir the lists hold what the catalogue holds, a name chosen from them is stored, and the
// calculation shown keeps the form-works and the gauges its row names.
#include "janela_com_painel.h"

#include "base/numeros.h"
#include "catalogue/tela_elementos.h"
#include "catalogue/tela_ferragem.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "input/tela_cargas.h"
#include "support/fixture_programa.h"
#include "support/itens_lista.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace vendrix {
namespace {

enum class Catalogo { Pilar, Viga, Bitola };
enum class Edicao { Inserida, Renomeada, Excluida };

struct Caso {
    Catalogo catalogo;
    Edicao edicao;
    bool depoisDeMostrada; // the calculation screen was shown (and left by Retornar) before the edit
};

std::string Nome(const Caso& c) {
    static const char* const catalogos[] = {"pilar", "viga", "bitola"};
    static const char* const edicoes[] = {"inserida", "renomeada", "excluida"};
    return std::string(catalogos[static_cast<int>(c.catalogo)]) + "_" + edicoes[static_cast<int>(c.edicao)] +
           (c.depoisDeMostrada ? "_depois" : "_antes");
}

void PrintTo(const Caso& c, std::ostream* os) { *os << Nome(c); }

class ListasCalculoCatalogos : public ::testing::TestWithParam<Caso> {};

TEST_P(ListasCalculoCatalogos, TheListsHoldWhatTheCatalogueHolds) {
    const Caso caso = GetParam();
    teste::ProgramaFixture p("listas_" + Nome(caso));
    const auto cat = teste::PreencheCatalogo(p);
    auto& ctx = p.ctx;
    auto& banco = *ctx.BancoDados;
    // A column and a beam no calculation uses, for the editor to delete.
    auto sobra = [](teste::FormaFixture f, const char* nome) {
        f.Nome = nome;
        return f;
    };
    teste::InsereFormaFixture(banco, sobra(teste::FormaPilarP002(), "Pilar de sobra"));
    teste::InsereFormaFixture(banco, sobra(teste::FormaVigaV001(), "Viga de sobra"));
    p.ReabreTabelas();
    const std::filesystem::path modelos = ctx.CaminhoPrograma + "Modelos";
    std::filesystem::create_directories(modelos);
    for (const auto& e : std::filesystem::directory_iterator(VENDRIX_MODELOS_DIR))
        std::filesystem::copy_file(e.path(), modelos / e.path().filename());

    QTemporaryDir pasta;
    shell::Configuracoes cfg(pasta.filePath(QStringLiteral("vendrix.ini")));
    JanelaComPainel janela(ctx, cfg);
    TelaCargas* tela = janela.cargas;
    auto comando = [&](const char* id) { janela.Comando(id); };
    auto* elementos = dynamic_cast<TelaElementos*>(janela.principal.Tela(shell::TipoTela::Elementos));
    auto* ferragem = dynamic_cast<TelaFerragem*>(janela.principal.Tela(shell::TipoTela::Ferragem));
    ASSERT_NE(elementos, nullptr);
    ASSERT_NE(ferragem, nullptr);

    // The column and beam the edits touch: a new one, a used one renamed (the calculations on it keep
    // it), a spare one deleted. The gauges: 14 new, 32 (in no calculation) altered to 28, or deleted.
    const bool forma = caso.catalogo != Catalogo::Bitola;
    const bool pilar = caso.catalogo == Catalogo::Pilar;
    std::string presente, ausente;
    switch (caso.edicao) {
    case Edicao::Inserida: presente = forma ? (pilar ? "Pilar novo" : "Viga nova") : TextoNumero(14); break;
    case Edicao::Renomeada:
        presente = forma ? (pilar ? "Pilar P001 renomeado" : "Viga V003 renomeada") : TextoNumero(28);
        ausente = forma ? cat.NomesFormas.at(pilar ? "P001" : "V003") : TextoNumero(32);
        break;
    case Edicao::Excluida: ausente = forma ? (pilar ? "Pilar de sobra" : "Viga de sobra") : TextoNumero(32); break;
    }

    if (caso.depoisDeMostrada) {
        comando("ID_Dimensionamento");
        ASSERT_TRUE(EhVerdadeiro(janela.estado.TelaCalculo));
        comando("ID_Retornar");
    }

    // The edit, through the editor's own commands.
    p.dialogos.RespostaPadrao = RespostaSim;
    if (forma) {
        comando(pilar ? "ID_FormasPilares" : "ID_FormaVigas");
        auto vaiPara = [&](const std::string& nome) {
            for (int i = 0; i < 8 && elementos->CaixaP[0]->Texto() != QString::fromStdString(nome); ++i)
                elementos->Movimento_Click(2);
            ASSERT_EQ(elementos->CaixaP[0]->Texto(), QString::fromStdString(nome));
        };
        if (caso.edicao == Edicao::Inserida) {
            comando("ID_Inserir");
            elementos->Botao_Click(2);
            elementos->CaixaP[0]->DefineTexto(QString::fromStdString(presente));
            comando("ID_Gravar");
        } else if (caso.edicao == Edicao::Renomeada) {
            vaiPara(ausente);
            comando("ID_Alterar");
            elementos->CaixaP[0]->DefineTexto(QString::fromStdString(presente));
            comando("ID_Gravar");
        } else {
            vaiPara(ausente);
            comando("ID_Excluir");
        }
    } else {
        comando("ID_Bitolas");
        auto preenche = [&](double bitola, double area, double peso) {
            const double v[] = {bitola, area, peso};
            for (int i = 0; i < 3; ++i) ferragem->TextoB[i]->DefineTexto(QString::fromStdString(TextoNumero(v[i])));
        };
        if (caso.edicao == Edicao::Inserida) {
            comando("ID_Inserir");
            preenche(14, 1.539, 1.208);
            comando("ID_Gravar");
        } else {
            ferragem->Movimento_Click(0);
            for (int i = 0; i < 20 && ferragem->TextoB[0]->Texto() != QString::fromStdString(ausente); ++i)
                ferragem->Movimento_Click(2);
            ASSERT_EQ(ferragem->TextoB[0]->Texto(), QString::fromStdString(ausente));
            if (caso.edicao == Edicao::Renomeada) {
                comando("ID_Alterar");
                preenche(28, 6.158, 4.834);
                comando("ID_Gravar");
            } else {
                comando("ID_Excluir");
            }
        }
    }
    const char* tabela = forma ? "Elementos" : "Ferragem";
    const char* coluna = forma ? "NomePeca" : "Bitola";
    auto guardado = [&](const std::string& nome) {
        double bitola = 0;
        if (forma) return banco.Count(tabela, db::Criteria::Equal(coluna, nome));
        EXPECT_TRUE(TextoParaNumero(nome, bitola)) << nome;
        return banco.Count(tabela, db::Criteria::Equal(coluna, bitola));
    };
    if (!presente.empty()) {
        ASSERT_EQ(guardado(presente), 1) << "the editor stored it";
    }
    if (!ausente.empty()) {
        ASSERT_EQ(guardado(ausente), 0) << "the editor took it away";
    }
    comando("ID_Retornar");

    // The lists of the catalogue edited, as the screen offers them; the available and the chosen
    // gauges together are the gauge catalogue, each gauge once.
    auto confere = [&](const char* quando) {
        SCOPED_TRACE(quando);
        QStringList bitolas = teste::ItensDaLista(tela->Lista[0]) + teste::ItensDaLista(tela->Lista[1]);
        QStringList catalogo = tela->TextoC[11]->Itens();
        bitolas.sort();
        catalogo.sort();
        EXPECT_EQ(bitolas.join('|').toStdString(), catalogo.join('|').toStdString());
        std::vector<QStringList> listas;
        if (forma) {
            listas.push_back(tela->TextoC[pilar ? 3 : 4]->Itens());
        } else {
            listas.push_back(tela->TextoC[11]->Itens());
            listas.push_back(tela->TextoC[14]->Itens());
            listas.push_back(teste::ItensDaLista(tela->Lista[0]) + teste::ItensDaLista(tela->Lista[1]));
        }
        for (const QStringList& l : listas) {
            const std::string itens = l.join('|').toStdString();
            if (!presente.empty()) {
                EXPECT_TRUE(l.contains(QString::fromStdString(presente))) << itens;
            }
            if (!ausente.empty()) {
                EXPECT_FALSE(l.contains(QString::fromStdString(ausente))) << itens;
            }
        }
    };
    // What the calculation shown holds in the boxes and lists its row names.
    auto mostrado = [&] {
        QStringList v;
        for (int i : {3, 4, 10, 11, 14}) v << tela->TextoC[i]->Texto();
        v << teste::ItensDaLista(tela->Lista[1]);
        return v;
    };

    comando("ID_Dimensionamento");
    confere("the screen opened");
    // The calculation shown names its form-works as the catalogue now calls them.
    auto nomeGuardado = [&](const char* codigo) {
        auto rs = banco.OpenSnapshot(std::string("SELECT NomePeca FROM Elementos WHERE CodigoPeca = (SELECT ") +
                                         codigo + " FROM Calculos WHERE CodigoCalculo = ?)",
                                     {static_cast<long long>(ctx.CalculoAtual.CodigoCalculo)});
        return rs->Eof() ? QString() : QString::fromStdString(rs->Text("NomePeca"));
    };
    EXPECT_EQ(tela->TextoC[3]->Texto(), nomeGuardado("CodigoPilar"));
    EXPECT_EQ(tela->TextoC[4]->Texto(), nomeGuardado("CodigoViga"));
    const QStringList antes = mostrado();

    comando("ID_Alterar");
    ASSERT_TRUE(EhVerdadeiro(ctx.EmAlteracao));
    confere("Alterar");
    EXPECT_EQ(mostrado(), antes) << "the refilled lists keep what the calculation names";
    comando("ID_Cancelar");

    comando("ID_Inserir");
    ASSERT_TRUE(EhVerdadeiro(ctx.EmInsercao));
    confere("Inserir");
    // Every box a new calculation needs; the column and beam of the fixture, or the name edited in.
    auto texto = [&](int caixa, const std::string& t) { tela->TextoC[caixa]->DefineTexto(QString::fromStdString(t)); };
    auto escolhe = [&](int caixa, const std::string& nome) {
        CaixaEntrada* c = tela->TextoC[caixa];
        const int posicao = c->ProcuraNaLista(QString::fromStdString(nome));
        ASSERT_GT(posicao, 0) << nome;
        c->EscolheItem(posicao - 1);
    };
    texto(0, "Cliente das listas");
    texto(1, "Galpão");
    texto(2, "10-05-2024");
    escolhe(3, pilar && !presente.empty() ? presente : cat.NomesFormas.at("P001"));
    escolhe(4, caso.catalogo == Catalogo::Viga && !presente.empty() ? presente : cat.NomesFormas.at("V001"));
    if (caso.catalogo == Catalogo::Bitola && !presente.empty()) escolhe(11, presente);
    texto(5, TextoNumero(12.5));
    texto(6, "5");
    texto(7, "1");
    texto(8, "6");
    p.dialogos.Mostradas.clear();
    comando("ID_Gravar");
    ASSERT_FALSE(EhVerdadeiro(ctx.EmInsercao)) << (p.dialogos.Mostradas.empty() ? "" : p.dialogos.Mostradas[0].Texto);
    auto rs = banco.OpenSnapshot("SELECT CodigoPilar, CodigoViga, Estribo FROM Calculos WHERE Nome = ?",
                                 {std::string("Cliente das listas")});
    ASSERT_FALSE(rs->Eof());
    if (forma && !presente.empty()) {
        auto peca = banco.OpenSnapshot("SELECT CodigoPeca FROM Elementos WHERE NomePeca = ?", {presente});
        ASSERT_FALSE(peca->Eof());
        EXPECT_EQ(rs->Long(pilar ? "CodigoPilar" : "CodigoViga"), peca->Long("CodigoPeca"));
    }
    if (!forma && !presente.empty()) {
        EXPECT_EQ(TextoNumero(rs->Double("Estribo")), presente);
    }
}

std::vector<Caso> Casos() {
    std::vector<Caso> casos;
    for (Catalogo c : {Catalogo::Pilar, Catalogo::Viga, Catalogo::Bitola})
        for (Edicao e : {Edicao::Inserida, Edicao::Renomeada, Edicao::Excluida})
            for (bool depois : {false, true}) casos.push_back({c, e, depois});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Todos, ListasCalculoCatalogos, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) { return Nome(i.param); });

} // namespace
} // namespace vendrix
