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

// The name the edit brings into the catalogue (`presente`) and the one it takes away (`ausente`); either
// may be empty.
struct NomesDaEdicao {
    std::string presente, ausente;
};

// The column and beam the edits touch: a new one, a used one renamed (the calculations on it keep
// it), a spare one deleted. The gauges: 14 new, 32 (in no calculation) altered to 28, or deleted.
NomesDaEdicao NomesDoCaso(const Caso& caso, const teste::CatalogoFixture& cat) {
    const bool forma = caso.catalogo != Catalogo::Bitola;
    const bool pilar = caso.catalogo == Catalogo::Pilar;
    NomesDaEdicao n;
    switch (caso.edicao) {
    case Edicao::Inserida: n.presente = forma ? (pilar ? "Pilar novo" : "Viga nova") : TextoNumero(14); break;
    case Edicao::Renomeada:
        n.presente = forma ? (pilar ? "Pilar P001 renomeado" : "Viga V003 renomeada") : TextoNumero(28);
        n.ausente = forma ? cat.NomesFormas.at(pilar ? "P001" : "V003") : TextoNumero(32);
        break;
    case Edicao::Excluida: n.ausente = forma ? (pilar ? "Pilar de sobra" : "Viga de sobra") : TextoNumero(32); break;
    }
    return n;
}

// A column and a beam no calculation uses, for the editor to delete, and the model pictures the
// form-work editor shows.
void PreparaPrograma(teste::ProgramaFixture& p) {
    auto sobra = [](teste::FormaFixture f, const char* nome) {
        f.Nome = nome;
        return f;
    };
    teste::InsereFormaFixture(*p.ctx.BancoDados, sobra(teste::FormaPilarP002(), "Pilar de sobra"));
    teste::InsereFormaFixture(*p.ctx.BancoDados, sobra(teste::FormaVigaV001(), "Viga de sobra"));
    p.ReabreTabelas();
    const std::filesystem::path modelos = p.ctx.CaminhoPrograma + "Modelos";
    std::filesystem::create_directories(modelos);
    for (const auto& e : std::filesystem::directory_iterator(VENDRIX_MODELOS_DIR))
        std::filesystem::copy_file(e.path(), modelos / e.path().filename());
}

// The edit of a column or beam form-work, through the form-work editor's own commands.
void EditaForma(JanelaComPainel& janela, TelaElementos* elementos, const Caso& caso, const NomesDaEdicao& n) {
    janela.Comando(caso.catalogo == Catalogo::Pilar ? "ID_FormasPilares" : "ID_FormaVigas");
    auto vaiPara = [&](const std::string& nome) {
        for (int i = 0; i < 8 && elementos->CaixaP[0]->Texto() != QString::fromStdString(nome); ++i)
            elementos->Movimento_Click(2);
        ASSERT_EQ(elementos->CaixaP[0]->Texto(), QString::fromStdString(nome));
    };
    if (caso.edicao == Edicao::Inserida) {
        janela.Comando("ID_Inserir");
        elementos->Botao_Click(2);
        elementos->CaixaP[0]->DefineTexto(QString::fromStdString(n.presente));
        janela.Comando("ID_Gravar");
    } else if (caso.edicao == Edicao::Renomeada) {
        vaiPara(n.ausente);
        janela.Comando("ID_Alterar");
        elementos->CaixaP[0]->DefineTexto(QString::fromStdString(n.presente));
        janela.Comando("ID_Gravar");
    } else {
        vaiPara(n.ausente);
        janela.Comando("ID_Excluir");
    }
}

// The edit of a gauge, through the gauge editor's own commands.
void EditaBitola(JanelaComPainel& janela, TelaFerragem* ferragem, const Caso& caso, const NomesDaEdicao& n) {
    janela.Comando("ID_Bitolas");
    auto preenche = [&](double bitola, double area, double peso) {
        const double v[] = {bitola, area, peso};
        for (int i = 0; i < 3; ++i) ferragem->TextoB[i]->DefineTexto(QString::fromStdString(TextoNumero(v[i])));
    };
    if (caso.edicao == Edicao::Inserida) {
        janela.Comando("ID_Inserir");
        preenche(14, 1.539, 1.208);
        janela.Comando("ID_Gravar");
        return;
    }
    ferragem->Movimento_Click(0);
    for (int i = 0; i < 20 && ferragem->TextoB[0]->Texto() != QString::fromStdString(n.ausente); ++i)
        ferragem->Movimento_Click(2);
    ASSERT_EQ(ferragem->TextoB[0]->Texto(), QString::fromStdString(n.ausente));
    if (caso.edicao == Edicao::Renomeada) {
        janela.Comando("ID_Alterar");
        preenche(28, 6.158, 4.834);
        janela.Comando("ID_Gravar");
    } else {
        janela.Comando("ID_Excluir");
    }
}

// How many rows of the catalogue edited hold `nome` (a form-work's name, or a gauge as the screen
// writes it).
long long Guardados(db::Database& banco, bool forma, const std::string& nome) {
    double bitola = 0;
    if (forma) return banco.Count("Elementos", db::Criteria::Equal("NomePeca", nome));
    EXPECT_TRUE(TextoParaNumero(nome, bitola)) << nome;
    return banco.Count("Ferragem", db::Criteria::Equal("Bitola", bitola));
}

// The lists of the catalogue edited, as the screen offers them, hold the name edited in and not the
// one taken away; the available and the chosen gauges together are the gauge catalogue, each gauge
// once.
void ConfereListas(TelaCargas* tela, const Caso& caso, const NomesDaEdicao& n, const char* quando) {
    SCOPED_TRACE(quando);
    const bool forma = caso.catalogo != Catalogo::Bitola;
    QStringList bitolas = teste::ItensDaLista(tela->Lista[0]) + teste::ItensDaLista(tela->Lista[1]);
    QStringList catalogo = tela->TextoC[11]->Itens();
    bitolas.sort();
    catalogo.sort();
    EXPECT_EQ(bitolas.join('|').toStdString(), catalogo.join('|').toStdString());
    std::vector<QStringList> listas;
    if (forma) {
        listas.push_back(tela->TextoC[caso.catalogo == Catalogo::Pilar ? 3 : 4]->Itens());
    } else {
        listas.push_back(tela->TextoC[11]->Itens());
        listas.push_back(tela->TextoC[14]->Itens());
        listas.push_back(teste::ItensDaLista(tela->Lista[0]) + teste::ItensDaLista(tela->Lista[1]));
    }
    for (const QStringList& l : listas) {
        const std::string itens = l.join('|').toStdString();
        if (!n.presente.empty()) {
            EXPECT_TRUE(l.contains(QString::fromStdString(n.presente))) << itens;
        }
        if (!n.ausente.empty()) {
            EXPECT_FALSE(l.contains(QString::fromStdString(n.ausente))) << itens;
        }
    }
}

// What the calculation shown holds in the boxes and lists its row names.
QStringList Mostrado(TelaCargas* tela) {
    QStringList v;
    for (int i : {3, 4, 10, 11, 14}) v << tela->TextoC[i]->Texto();
    v << teste::ItensDaLista(tela->Lista[1]);
    return v;
}

// The stored name of the form-work that column `codigo` of calculation `calculo`'s row names.
QString NomeGuardado(db::Database& banco, std::int32_t calculo, const char* codigo) {
    auto rs = banco.OpenSnapshot(std::string("SELECT NomePeca FROM Elementos WHERE CodigoPeca = (SELECT ") + codigo +
                                     " FROM Calculos WHERE CodigoCalculo = ?)",
                                 {static_cast<long long>(calculo)});
    return rs->Eof() ? QString() : QString::fromStdString(rs->Text("NomePeca"));
}

// Every box a new calculation needs; the column and beam of the fixture, or the name edited in.
void PreencheCalculoNovo(TelaCargas* tela, const Caso& caso, const NomesDaEdicao& n,
                         const teste::CatalogoFixture& cat) {
    auto texto = [&](int caixa, const std::string& t) { tela->TextoC[caixa]->DefineTexto(QString::fromStdString(t)); };
    auto escolhe = [&](int caixa, const std::string& nome) {
        CaixaEntrada* c = tela->TextoC[caixa];
        const int posicao = c->ProcuraNaLista(QString::fromStdString(nome));
        ASSERT_GT(posicao, 0) << nome;
        c->EscolheItem(posicao - 1);
    };
    const bool editado = !n.presente.empty();
    texto(0, "Cliente das listas");
    texto(1, "Galpão");
    texto(2, "10-05-2024");
    escolhe(3, caso.catalogo == Catalogo::Pilar && editado ? n.presente : cat.NomesFormas.at("P001"));
    escolhe(4, caso.catalogo == Catalogo::Viga && editado ? n.presente : cat.NomesFormas.at("V001"));
    if (caso.catalogo == Catalogo::Bitola && editado) escolhe(11, n.presente);
    texto(5, TextoNumero(12.5));
    texto(6, "5");
    texto(7, "1");
    texto(8, "6");
}

class ListasCalculoCatalogos : public ::testing::TestWithParam<Caso> {};

TEST_P(ListasCalculoCatalogos, TheListsHoldWhatTheCatalogueHolds) {
    const Caso caso = GetParam();
    teste::ProgramaFixture p("listas_" + Nome(caso));
    const auto cat = teste::PreencheCatalogo(p);
    auto& ctx = p.ctx;
    auto& banco = *ctx.BancoDados;
    PreparaPrograma(p);

    QTemporaryDir pasta;
    shell::Configuracoes cfg(pasta.filePath(QStringLiteral("vendrix.ini")));
    JanelaComPainel janela(ctx, cfg);
    TelaCargas* tela = janela.cargas;
    auto comando = [&](const char* id) { janela.Comando(id); };
    auto* elementos = dynamic_cast<TelaElementos*>(janela.principal.Tela(shell::TipoTela::Elementos));
    auto* ferragem = dynamic_cast<TelaFerragem*>(janela.principal.Tela(shell::TipoTela::Ferragem));
    ASSERT_NE(elementos, nullptr);
    ASSERT_NE(ferragem, nullptr);

    const bool forma = caso.catalogo != Catalogo::Bitola;
    const bool pilar = caso.catalogo == Catalogo::Pilar;
    const NomesDaEdicao n = NomesDoCaso(caso, cat);
    const std::string& presente = n.presente;
    const std::string& ausente = n.ausente;

    if (caso.depoisDeMostrada) {
        comando("ID_Dimensionamento");
        ASSERT_TRUE(EhVerdadeiro(janela.estado.TelaCalculo));
        comando("ID_Retornar");
    }

    // The edit, through the editor's own commands.
    p.dialogos.RespostaPadrao = RespostaSim;
    if (forma) {
        EditaForma(janela, elementos, caso, n);
    } else {
        ASSERT_NO_FATAL_FAILURE(EditaBitola(janela, ferragem, caso, n));
    }
    if (!presente.empty()) {
        ASSERT_EQ(Guardados(banco, forma, presente), 1) << "the editor stored it";
    }
    if (!ausente.empty()) {
        ASSERT_EQ(Guardados(banco, forma, ausente), 0) << "the editor took it away";
    }
    comando("ID_Retornar");

    comando("ID_Dimensionamento");
    ConfereListas(tela, caso, n, "the screen opened");
    // The calculation shown names its form-works as the catalogue now calls them.
    EXPECT_EQ(tela->TextoC[3]->Texto(), NomeGuardado(banco, ctx.CalculoAtual.CodigoCalculo, "CodigoPilar"));
    EXPECT_EQ(tela->TextoC[4]->Texto(), NomeGuardado(banco, ctx.CalculoAtual.CodigoCalculo, "CodigoViga"));
    const QStringList antes = Mostrado(tela);

    comando("ID_Alterar");
    ASSERT_TRUE(EhVerdadeiro(ctx.EmAlteracao));
    ConfereListas(tela, caso, n, "Alterar");
    EXPECT_EQ(Mostrado(tela), antes) << "the refilled lists keep what the calculation names";
    comando("ID_Cancelar");

    comando("ID_Inserir");
    ASSERT_TRUE(EhVerdadeiro(ctx.EmInsercao));
    ConfereListas(tela, caso, n, "Inserir");
    PreencheCalculoNovo(tela, caso, n, cat);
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
