// Storing a form-work: its Elementos fields, the segments of each model from its defaults, the weight
// written to its own row, a form-work the calculation would refuse not stored, and a failing store
// undone and reported.
#include "data/grava_forma.h"
#include "data/mara_forma.h"
#include "data/propriedades_secao.h"
#include "data/secao_posicao.h"
#include "data/verifica_linhas.h"
#include "programa_teste.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

using namespace vendrix;

namespace {

struct Gravacao : teste::ProgramaTeste {
    teste::TelaFalsa tela;
    std::int32_t codigo = 0;
    void Forma(const std::string& modelo, const std::string& nome) {
        codigo = FormaPadrao(modelo, tela);
        tela.P[0] = nome;
        ctx.Forma.ComprimentoPeca = modelo[0] == 'P' ? 800 : 0; // as the sketch of the piece leaves it
    }
    std::vector<SegmentoForma> Segmentos() {
        std::vector<SegmentoForma> v;
        auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM Segmentos WHERE CodigoPeca = ? ORDER BY rowid",
                                               {static_cast<long long>(codigo)});
        for (; !rs->Eof(); rs->MoveNext())
            v.push_back({rs->Double("Inicio"), rs->Double("Fim"), static_cast<int>(rs->Long("SecaoIni")),
                         static_cast<int>(rs->Long("SecaoFim"))});
        return v;
    }
    std::unique_ptr<db::Recordset> Elemento() {
        return ctx.BancoDados->OpenSnapshot("SELECT * FROM Elementos WHERE CodigoPeca = ?",
                                            {static_cast<long long>(codigo)});
    }
};

void EsperaSegmentos(const std::vector<SegmentoForma>& obtidos, const std::vector<SegmentoForma>& esperados) {
    ASSERT_EQ(obtidos.size(), esperados.size());
    for (std::size_t i = 0; i < obtidos.size(); ++i) {
        EXPECT_NEAR(obtidos[i].Inicio, esperados[i].Inicio, 1e-6) << "linha " << i + 1;
        EXPECT_NEAR(obtidos[i].Fim, esperados[i].Fim, 1e-6) << "linha " << i + 1;
        EXPECT_EQ(obtidos[i].SecaoIni, esperados[i].SecaoIni) << "linha " << i + 1;
        EXPECT_EQ(obtidos[i].SecaoFim, esperados[i].SecaoFim) << "linha " << i + 1;
    }
}

} // namespace

TEST(GravaForma, SegmentosDosModelosPadrao) {
    struct Caso {
        const char* modelo;
        std::vector<SegmentoForma> segmentos;
    } casos[] = {
        {"V001", {{-90, 0, 1, 2}, {0, 83.000021, 2, 2}, {83.000021, 153.000021, 2, 3}, {153.000021, 603.000021, 4, 5},
                  {603.000021, 815.840021, 6, 7}}},
        {"V002", {{-70.312637, 5.687363, 1, 2}, {5.687363, 88.252271, 3, 4}, {88.252271, 141.912271, 4, 5},
                  {141.912271, 821.532271, 5, 6}}},
        {"V003", {{-85.530094, 4.469906, 1, 2}, {4.469906, 88.252271, 3, 4}, {88.252271, 118.252271, 4, 5},
                  {118.252271, 718.252271, 6, 7}, {718.252271, 918.252271, 8, 9}}},
        {"P001", {{0, -76.9, 1, 1}, {-76.9, -800, 2, 2}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        Gravacao t;
        t.Forma(c.modelo, "F");
        t.ctx.Forma.ComprimentoTrecho2 = 999; // a stale value from another sketch plays no part
        ASSERT_TRUE(GravaForma(t.ctx, t.tela));
        EsperaSegmentos(t.Segmentos(), c.segmentos);
        // Stored again: the same rows, not twice as many.
        t.ctx.TabElementos->Edit();
        ASSERT_TRUE(GravaForma(t.ctx, t.tela));
        EsperaSegmentos(t.Segmentos(), c.segmentos);
        EXPECT_TRUE(t.dialogos.Mostradas.empty());
    }
}

TEST(GravaForma, EstacaoZeroDasVigasComMisulaCaiNaSecao3) {
    // The solvers take station 0 of a V002 or V003 rafter at the end of its first segment. Written
    // with 15 digits that position lies just beyond the stored end: section 3, not section 2.
    struct { const char* modelo; double h3, h2; } casos[] = {{"V002", 28.436897, 23.749962}, {"V003", 22.000053, 15}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        Gravacao t;
        t.Forma(c.modelo, "V");
        ASSERT_TRUE(GravaForma(t.ctx, t.tela));
        EXPECT_NEAR(t.LeSecao(t.codigo, 2).H, c.h2, 1e-6);
        t.ctx.CalculoAtual.CodigoViga = t.codigo;
        const double x0 = FimPrimeiroSegmentoPositivo(t.ctx, t.codigo) / 100;
        InerciaNaPosicao(t.ctx, x0, 1);
        EXPECT_NEAR(t.ctx.Forma.GeometriaSecao.H, c.h3, 1e-6);
        EXPECT_EQ(t.ctx.ErroCalculo, Falso);
    }
}

TEST(GravaForma, V002ComprimentoDoTrechoEAlturaRebaixada) {
    Gravacao t;
    t.Forma("V002", "V");
    t.ctx.Forma.AnguloInclinacao = 0.5; // the slope of some calculation: not the form-work's
    t.ctx.CalculoAtual.Inclinacao = 30;
    ASSERT_TRUE(GravaForma(t.ctx, t.tela));
    EXPECT_NEAR(t.ctx.Forma.ComprimentoTrecho2, 82.564908, 1e-6);
    EXPECT_NEAR(t.ctx.Forma.DimensoesPeca.AlturaRebaixada, 46.0873 - std::sin(11.3099 * Pi / 180) * 90, 1e-12);
    EXPECT_NEAR(t.Segmentos()[0].Fim, 5.687363, 1e-6);
}

TEST(GravaForma, PrimeiroTrechoNulo) {
    for (const char* modelo : {"V001", "V002", "V003"}) {
        SCOPED_TRACE(modelo);
        Gravacao t;
        t.Forma(modelo, "V");
        t.tela.P[1] = "0";
        ASSERT_TRUE(GravaForma(t.ctx, t.tela));
        auto s = t.Segmentos();
        EXPECT_EQ(s[0].Inicio, 0);
        EXPECT_EQ(s[0].Fim, s[1].Inicio);
    }
}

TEST(GravaForma, CamposDoElemento) {
    Gravacao t;
    t.Forma("V002", "  VT 20 ");
    t.tela.D[0] = "";
    t.tela.D[1] = "abc"; // not a number: the field keeps what it had
    t.tela.T[7] = "";
    t.tela.Figura = 2;
    t.tela.T[1] = "30"; // a double T's flanges wider than its web: its faces slope the right way
    t.ctx.Forma.ModeloAtual = "V002.vec.extra";
    t.ctx.Forma.MaraPeca = 61.5; // left by the last sketch: not what the measures give
    ASSERT_TRUE(GravaForma(t.ctx, t.tela));
    auto e = t.Elemento();
    EXPECT_EQ(e->Text("NomePeca"), "  VT 20 ");
    EXPECT_EQ(e->Double("Espacamento"), 0);
    EXPECT_TRUE(e->Field("Nervura").IsNull());
    EXPECT_EQ(e->Long("TipoPeca"), 1);
    EXPECT_EQ(e->Text("Modelo"), "V002.vec");
    EXPECT_EQ(e->Double("M04"), 90);
    EXPECT_EQ(e->Double("M18"), 0);
    EXPECT_EQ(e->Long("TipoSecao"), 2);
    EXPECT_EQ(t.ctx.Forma.TipoSecaoPeca, 2);
    EXPECT_EQ(e->Double("B1"), 25);
    EXPECT_EQ(e->Double("D3"), 21);
    EXPECT_EQ(e->Double("D4"), 0);
    // The Mara of the stored measures and sections, the one the sketch of the stored beam works out.
    const double mara = MaraV002(90, e->Double("M05"), t.LeSecao(t.codigo, 4).H, t.LeSecao(t.codigo, 6).Hi1);
    EXPECT_EQ(e->Double("Mara"), mara);
    EXPECT_NE(mara, 61.5);
    EXPECT_FALSE(e->Bool("Marca"));
}

// A measure no drawing can place (pasted, or left in a box by another route) is refused by name and
// nothing of the form-work is written.
TEST(GravaForma, MedidaForaDoIntervaloRecusada) {
    struct Caso {
        char caixa;
        int indice;
        const char* campo;
    } casos[] = {{'P', 3, "M03"}, {'P', 18, "M18"}, {'T', 0, "B1"}, {'D', 0, "Espacamento"}, {'D', 1, "Nervura"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        Gravacao t;
        t.Forma("V001", "F");
        ASSERT_TRUE(GravaForma(t.ctx, t.tela));
        const double antes = t.Elemento()->Double("M03");
        const auto segmentos = t.Segmentos();
        auto& caixa = c.caixa == 'P' ? t.tela.P[c.indice] : c.caixa == 'T' ? t.tela.T[c.indice] : t.tela.D[c.indice];
        caixa = "100000000000000000000";
        t.tela.P[3] = c.indice == 3 && c.caixa == 'P' ? caixa : "500";
        t.ctx.TabElementos->Edit();
        EXPECT_FALSE(GravaForma(t.ctx, t.tela));
        ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(t.dialogos.Mostradas[0].Titulo, "Valor inválido");
        EXPECT_NE(t.dialogos.Mostradas[0].Texto.find(c.campo), std::string::npos) << t.dialogos.Mostradas[0].Texto;
        EXPECT_EQ(t.Elemento()->Double("M03"), antes);
        EsperaSegmentos(t.Segmentos(), segmentos);
    }
    // The largest measure itself is taken.
    Gravacao t;
    t.Forma("V001", "F");
    t.tela.P[18] = "100000";
    EXPECT_TRUE(GravaForma(t.ctx, t.tela));
}

TEST(GravaForma, MaraSoDaV002) {
    for (const char* modelo : {"V001", "V003", "P001"}) {
        Gravacao t;
        t.Forma(modelo, "F");
        t.ctx.Forma.MaraPeca = 61.5; // left by the sketch of some V002
        ASSERT_TRUE(GravaForma(t.ctx, t.tela));
        EXPECT_EQ(t.Elemento()->Double("Mara"), 0) << modelo;
    }
}

TEST(GravaForma, PesoNaPropriaLinha) {
    Gravacao t;
    auto outra = t.NovaForma("P", 0, "P001.vec"); // another column already named like the new one
    t.Forma("P001", "P");
    ASSERT_TRUE(GravaForma(t.ctx, t.tela));
    GeometriaSecaoDados duploT;
    duploT.H = 35, duploT.B1 = 25, duploT.Bw = 5, duploT.Hi1 = 5.5, duploT.Ang1 = 17.007947;
    DerivaAlturasMesa(duploT);
    const double volume = 35 * 25 * 76.9 + AreaSecao(duploT, 2) * (800 - 76.9);
    const double peso = volume * 2500 / 1e6;
    // The piece weighed and the row written are this form-work's, whatever else bears its name.
    EXPECT_EQ(t.ctx.Forma.CodigoPecaAtual, t.codigo);
    EXPECT_NEAR(t.Elemento()->Double("PesoPeca"), peso, 1e-6);
    // The weight box shows the weight stored, in whole kilograms.
    EXPECT_EQ(t.tela.D[2], TextoInteiro(t.Elemento()->Double("PesoPeca")));
    auto rs = t.ctx.BancoDados->OpenSnapshot("SELECT PesoPeca FROM Elementos WHERE CodigoPeca = ?",
                                             {static_cast<long long>(outra)});
    EXPECT_TRUE(rs->Field("PesoPeca").IsNull());
}

TEST(GravaForma, PesoDaViga) {
    Gravacao t;
    t.Forma("V001", "V");
    ASSERT_TRUE(GravaForma(t.ctx, t.tela)); // span and sketch length 0: no weight
    EXPECT_EQ(t.Elemento()->Double("PesoPeca"), 0);
    t.ctx.CalculoAtual.Vao = 2 * 815.840021 * std::cos(11.3099 * Pi / 180) / 100;
    t.ctx.CalculoAtual.Inclinacao = 11.3099;
    t.ctx.TabElementos->Edit();
    ASSERT_TRUE(GravaForma(t.ctx, t.tela));
    EXPECT_GT(t.Elemento()->Double("PesoPeca"), 0);
    EXPECT_NEAR(t.ctx.Forma.ComprimentoPeca, 815.840021, 1e-6);
}

TEST(GravaForma, P002SemSegmentosComPeso) {
    Gravacao t;
    t.Forma("P001", "P");
    ASSERT_TRUE(GravaForma(t.ctx, t.tela));
    t.ctx.Forma.ModeloAtual = "P002.vec";
    t.ctx.Forma.CodigoPecaAtual = t.codigo;
    t.ctx.TabElementos->Edit();
    ASSERT_TRUE(GravaForma(t.ctx, t.tela));
    EXPECT_TRUE(t.Segmentos().empty());
    EXPECT_EQ(t.Elemento()->Double("PesoPeca"), 0);
    EXPECT_EQ(t.tela.D[2], "0");
}

TEST(GravaForma, NomeEmBrancoNaoGrava) {
    Gravacao t;
    t.Forma("P001", "P");
    ASSERT_TRUE(GravaForma(t.ctx, t.tela));
    t.ctx.TabElementos->Edit();
    t.tela.P[0] = "   ";
    EXPECT_FALSE(GravaForma(t.ctx, t.tela));
    ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(t.dialogos.Mostradas[0].Titulo, "Falta nome no elemento");
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "Esta fôrma não será gravada!\r\nO nome dela está em branco!");
    EXPECT_EQ(t.Segmentos().size(), 2u);
    EXPECT_EQ(t.Elemento()->Text("NomePeca"), "P");
}

// A failure is raised, for the command to put the screen back and tell it once.
TEST(GravaForma, FalhaDesfazTudoESobe) {
    Gravacao t;
    t.Forma("V001", "V antigo");
    ASSERT_TRUE(GravaForma(t.ctx, t.tela));
    const auto antes = t.Segmentos();
    const auto linha4 = t.LeSecao(t.codigo, 4);
    // An alteration whose new weight the database refuses, after the segments were written.
    t.ctx.BancoDados->Execute("CREATE TEMP TRIGGER RecusaPeso BEFORE UPDATE OF PesoPeca ON Elementos "
                              "WHEN NEW.PesoPeca IS NOT OLD.PesoPeca BEGIN SELECT RAISE(ABORT, 'peso recusado'); END");
    t.ctx.TabElementos->Edit();
    t.tela.P[0] = "V novo";
    t.tela.P[2] = "100";
    t.ctx.Forma.ComprimentoPeca = 900;
    EXPECT_ANY_THROW(GravaForma(t.ctx, t.tela));

    EsperaSegmentos(t.Segmentos(), antes);
    // The long-lived recordset no longer lists the segments the failed store had added.
    EXPECT_EQ(t.ctx.TabSegmentos->RecordCount(), t.ctx.BancoDados->Count("Segmentos"));
    EXPECT_EQ(t.Elemento()->Text("NomePeca"), "V antigo");
    EXPECT_EQ(t.Elemento()->Double("M02"), 70);
    EXPECT_EQ(t.LeSecao(t.codigo, 4).H, linha4.H);
    EXPECT_TRUE(t.dialogos.Mostradas.empty());
    // The row is back in edit: once the database takes the weight, a new confirm stores.
    EXPECT_EQ(t.ctx.TabElementos->GetEditMode(), db::EditMode::InProgress);
    EXPECT_EQ(t.ctx.Forma.CodigoPecaAtual, t.codigo);
    t.ctx.BancoDados->Execute("DROP TRIGGER RecusaPeso");
    EXPECT_TRUE(GravaForma(t.ctx, t.tela));
    EXPECT_EQ(t.Elemento()->Text("NomePeca"), "V novo");
    EXPECT_EQ(t.Elemento()->Double("M02"), 100);
}

TEST(GravaForma, SecoesLidasDepoisDeGravarSaoAsNovas) {
    Gravacao t;
    t.Forma("P001", "P");
    t.ctx.CalculoAtual.CodigoPilar = t.codigo;
    t.ctx.CalculoAtual.PeDireito = 6;
    ASSERT_TRUE(GravaForma(t.ctx, t.tela));
    InerciaNaPosicao(t.ctx, 6, 0);
    EXPECT_EQ(t.ctx.Forma.GeometriaSecao.H, 35);
    t.ctx.BancoDados->Execute("UPDATE Secoes SET H = 45 WHERE CodigoPeca = ? AND NumeroSecao = 1",
                              {static_cast<long long>(t.codigo)});
    t.ctx.TabElementos->Edit();
    ASSERT_TRUE(GravaForma(t.ctx, t.tela));
    InerciaNaPosicao(t.ctx, 6, 0);
    EXPECT_EQ(t.ctx.Forma.GeometriaSecao.H, 45);
}

// The editor stores no form-work the calculation's run would refuse, and says so with the run's own
// check: a column whose two lengths are each within a box's range but whose piece ends beyond what a
// form-work takes. Nothing is stored and the row stays in edit; on the bound both take it.
TEST(GravaForma, FormaQueOCalculoRecusariaNaoEGravada) {
    Gravacao t;
    t.Forma("P001", "P");
    ASSERT_TRUE(GravaForma(t.ctx, t.tela));
    const auto segmentos = t.Segmentos();
    const double m07 = t.Elemento()->Double("M07");
    t.ctx.TabElementos->Edit();
    t.tela.P[7] = "60000";
    t.tela.P[8] = "60000";
    EXPECT_FALSE(GravaForma(t.ctx, t.tela));
    ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(t.dialogos.Mostradas[0].Titulo, "Valor inválido");
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "Esta fôrma não será gravada!\r\nUm segmento da fôrma \"P\" tem Fim = "
                                             "-120000.\r\nAs medidas de uma fôrma vão de 0 a 100000.");
    EXPECT_EQ(t.Elemento()->Double("M07"), m07);
    EsperaSegmentos(t.Segmentos(), segmentos);
    EXPECT_EQ(t.ctx.TabElementos->GetEditMode(), db::EditMode::InProgress);
    EXPECT_EQ(t.ctx.Forma.CodigoPecaAtual, t.codigo);

    // The same rows written by another program: the run refuses them in the same words.
    t.ctx.BancoDados->Execute("UPDATE Segmentos SET Fim = -120000 WHERE rowid = "
                              "(SELECT MAX(rowid) FROM Segmentos WHERE CodigoPeca = ?)",
                              {static_cast<long long>(t.codigo)});
    const auto recusa = VerificaForma(LeForma(*t.ctx.BancoDados, t.codigo));
    ASSERT_TRUE(recusa);
    EXPECT_EQ(TextoRecusaCalculo(*recusa),
              "Cálculo recusado: um segmento da fôrma \"P\" tem Fim = -120000. Corrija a fôrma e calcule de novo.");

    t.tela.P[8] = "40000";
    EXPECT_TRUE(GravaForma(t.ctx, t.tela));
    EXPECT_EQ(t.Elemento()->Double("M08"), 40000);
    EXPECT_EQ(t.Segmentos().back().Fim, -100000);
    EXPECT_FALSE(VerificaForma(LeForma(*t.ctx.BancoDados, t.codigo)));
}
