// The derived Secoes rows of each model, rewritten from the measures, the key rows, the chosen
// section type and the section boxes.
#include "data/medidas_forma.h"
#include "data/medidas_seguidas.h"
#include "data/modelos_padrao.h"
#include "data/propriedades_secao.h"
#include "data/secoes_forma.h"
#include "programa_teste.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace vendrix;

namespace {

struct Secoes : teste::ProgramaTeste {
    teste::TelaFalsa tela;
    std::int32_t codigo = 0;
    void Forma(const std::string& modelo) { codigo = FormaPadrao(modelo, tela); }
    GeometriaSecaoDados Linha(int n) { return LeSecao(codigo, n); }
    void Grava() { GravaSecoesForma(ctx, tela); }
    void Medida(int k, double v) { tela.P[k] = TextoNumero(v); }
    void MudaSecao(int n, const char* campo, double v) {
        ctx.BancoDados->Execute(std::string("UPDATE Secoes SET ") + campo + " = ? WHERE CodigoPeca = ? AND NumeroSecao = ?",
                                {v, static_cast<long long>(codigo), n});
    }
};

void EsperaIgual(const GeometriaSecaoDados& a, const GeometriaSecaoDados& b, const char* onde) {
    EXPECT_EQ(a.TipoSecao, b.TipoSecao) << onde;
    EXPECT_EQ(a.H, b.H) << onde;
    EXPECT_EQ(a.B1, b.B1) << onde;
    EXPECT_EQ(a.B2, b.B2) << onde;
    EXPECT_EQ(a.Bw, b.Bw) << onde;
    EXPECT_EQ(a.Hi1, b.Hi1) << onde;
    EXPECT_EQ(a.Hi2, b.Hi2) << onde;
    EXPECT_EQ(a.Ang1, b.Ang1) << onde;
    EXPECT_EQ(a.Ang2, b.Ang2) << onde;
    EXPECT_EQ(a.Ang3, b.Ang3) << onde;
}

// A double T from the default boxes (web 5, flange 5.5 at the tips).
void EsperaDuploTPadrao(const GeometriaSecaoDados& s, double ang1, const char* onde) {
    EXPECT_EQ(s.TipoSecao, 2) << onde;
    EXPECT_EQ(s.Bw, 5) << onde;
    EXPECT_EQ(s.Hi1, 5.5) << onde;
    EXPECT_EQ(s.Hi2, 0) << onde;
    EXPECT_NEAR(s.Ang1, ang1, 1e-6) << onde;
    EXPECT_EQ(s.Ang2, 0) << onde;
    EXPECT_EQ(s.Ang3, 0) << onde;
}

} // namespace

TEST(SecoesV001, InterpoladasEntreAsLinhas2E7) {
    Secoes t;
    t.Forma("V001");
    auto antes1 = t.Linha(1), antes2 = t.Linha(2), antes7 = t.Linha(7);
    t.Grava();
    for (int n : {3, 4}) {
        EXPECT_NEAR(t.Linha(n).H, 32.898586, 1e-6) << n;
        EXPECT_NEAR(t.Linha(n).B1, 23.567218, 1e-6) << n;
    }
    for (int n : {5, 6}) {
        EXPECT_NEAR(t.Linha(n).H, 19.389498, 1e-6) << n;
        EXPECT_NEAR(t.Linha(n).B1, 14.356476, 1e-6) << n;
    }
    EsperaIgual(t.Linha(1), antes1, "linha 1");
    EsperaIgual(t.Linha(2), antes2, "linha 2");
    EsperaIgual(t.Linha(7), antes7, "linha 7");
    EsperaDuploTPadrao(t.Linha(4), 17.007283, "linha 4");
    EsperaDuploTPadrao(t.Linha(5), 17.007283, "linha 5");
    EXPECT_EQ(t.Linha(3).TipoSecao, 1); // rows 3 and 6 keep their own type
    EXPECT_EQ(t.Linha(6).TipoSecao, 1);
    EXPECT_EQ(t.ctx.Forma.MedidasPeca[4], 212.84);

    // Running again with the same boxes and rows changes nothing.
    auto l4 = t.Linha(4), l5 = t.Linha(5);
    t.Grava();
    EsperaIgual(t.Linha(4), l4, "linha 4");
    EsperaIgual(t.Linha(5), l5, "linha 5");
}

TEST(SecoesV001, ComprimentosNulos) {
    Secoes t;
    t.Forma("V001");
    t.Medida(2, 0), t.Medida(3, 0), t.Medida(4, 0);
    t.Grava();
    for (int n = 3; n <= 6; ++n) EXPECT_EQ(t.Linha(n).H, 35) << n;
    t.Medida(2, 70);
    t.Grava();
    for (int n = 3; n <= 6; ++n) EXPECT_EQ(t.Linha(n).B1, 10) << n;
}

TEST(SecoesV001, LinhaDerivadaAusenteEPulada) {
    Secoes t;
    t.Forma("V001");
    t.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE NumeroSecao = 3");
    t.Grava();
    EXPECT_EQ(t.ctx.BancoDados->Count("Secoes", db::Criteria::Equal("NumeroSecao", 3)), 0);
    EXPECT_NEAR(t.Linha(4).H, 32.898586, 1e-6);
    EXPECT_NEAR(t.Linha(6).H, 19.389498, 1e-6);
    EXPECT_TRUE(t.dialogos.Mostradas.empty());
}

TEST(SecoesV001, LinhaChaveAusenteNaoDerivaNada) {
    Secoes t;
    t.Forma("V001");
    t.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE NumeroSecao = 7");
    t.ctx.Forma.GeometriaSecao.H = 999; // whatever an earlier routine left there
    auto l3 = t.Linha(3), l6 = t.Linha(6);
    t.Grava();
    ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto, "Não encontrei secao para pegar dados");
    EsperaIgual(t.Linha(3), l3, "linha 3");
    EsperaIgual(t.Linha(6), l6, "linha 6");
}

TEST(SecoesForma, UmaMensagemPorLeituraDeLinhaChaveAusente) {
    // Every key row a model reads is looked for, each missing one with its own message, even when an
    // earlier one was missing already (V002 looks for row 6 twice).
    struct {
        const char* modelo;
        std::vector<int> ausentes;
        std::size_t mensagens;
    } casos[] = {{"V001", {2, 7}, 2}, {"V002", {4, 1}, 2}, {"V002", {6}, 2},
                 {"V003", {5, 9}, 2}, {"V003", {4}, 1},    {"P001", {1}, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        Secoes t;
        t.Forma(c.modelo);
        for (int n : c.ausentes)
            t.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = ?",
                                      {static_cast<long long>(t.codigo), n});
        t.Grava();
        EXPECT_EQ(t.dialogos.Mostradas.size(), c.mensagens);
        for (const auto& m : t.dialogos.Mostradas) EXPECT_EQ(m.Texto, "Não encontrei secao para pegar dados");
    }
}

TEST(SecaoForma, TiposDaSecaoDominante) {
    Secoes t;
    t.Forma("V001");
    // Type 3 from the T boxes.
    t.ctx.Forma.TipoSecaoPeca = 3;
    t.tela.T = {"25", "24", "10", "9", "8", "1", "21", ""};
    t.Grava();
    auto s = t.Linha(4);
    EXPECT_EQ(s.TipoSecao, 3);
    EXPECT_EQ(s.Bw, 9);
    EXPECT_EQ(s.B2, 9);
    EXPECT_EQ(s.Hi1, 8);
    EXPECT_NEAR(s.Ang3, 88.636072, 1e-6);
    EXPECT_NEAR(s.Ang2, 8.130102, 1e-6);
    EXPECT_NEAR(s.Ang1, 86.423666, 1e-6);
    GeometriaSecaoDados g = s;
    g.Hi2 = 0;
    EXPECT_NEAR(s.Hi2, CalculaCotaInclinada(g), 1e-9); // web depth of the row's own H and B1
    EXPECT_GT(s.Hi2, 0);
    t.tela.T[2] = "9"; // vertical web faces
    t.Grava();
    EXPECT_EQ(t.Linha(4).Ang3, 90);

    // Type 2 with a vertical flange underside, then types 1 and 4 that change only the type.
    t.ctx.Forma.TipoSecaoPeca = 2;
    t.tela.T = {"5", "5", "", "", "2.84", "5.5", "", ""};
    t.Grava();
    EXPECT_EQ(t.Linha(4).Ang1, 90);
    EXPECT_EQ(t.Linha(4).B2, 9); // not written by the double T
    auto l5 = t.Linha(5);
    for (std::int16_t tipo : {1, 4}) {
        t.ctx.Forma.TipoSecaoPeca = tipo;
        t.Grava();
        auto n = t.Linha(5);
        EXPECT_EQ(n.TipoSecao, tipo);
        n.TipoSecao = l5.TipoSecao;
        EsperaIgual(n, l5, "linha 5");
    }
}

TEST(SecaoForma, CaixaSemNumeroNaoEscreveOCampo) {
    Secoes t;
    t.Forma("V001");
    t.MudaSecao(4, "Hi1", 7.25);
    t.tela.T[5] = "abc";
    t.tela.P[3] = "x"; // M03 taken as 0
    t.Grava();
    EXPECT_EQ(t.Linha(4).Hi1, 7.25);
    EXPECT_EQ(t.Linha(4).Bw, 5);
    EXPECT_EQ(t.ctx.Forma.MedidasPeca[3], 0);
}

TEST(SecoesV002, LinhasDoInicioEDoFim) {
    Secoes t;
    t.Forma("V002");
    t.Grava();
    EXPECT_NEAR(t.Linha(3).H, 28.436897, 1e-6);
    EXPECT_NEAR(t.Linha(2).H, 23.749962, 1e-6);
    EXPECT_EQ(t.Linha(3).B1, 25);
    EXPECT_EQ(t.Linha(2).B1, 25);
    auto l6 = t.Linha(6);
    EXPECT_EQ(l6.H, 30);
    EXPECT_EQ(l6.Bw, 9);
    EXPECT_EQ(l6.B2, 9);
    EsperaIgual(t.Linha(5), l6, "linha 5 igual a 6");
}

TEST(SecoesV002, Linha5TomaOTipoDaLinha6) {
    Secoes t;
    t.Forma("V002");
    t.ctx.Forma.TipoSecaoPeca = 2;
    t.tela.T = {"5", "23.57", "", "", "2.84", "5.5", "", ""};
    t.Grava();
    auto l6 = t.Linha(6);
    EXPECT_EQ(l6.TipoSecao, 2);
    EsperaIgual(t.Linha(5), l6, "linha 5 igual a 6");
}

TEST(SecoesV003, PadraoDoModelo) {
    Secoes t;
    t.Forma("V003");
    auto l4 = t.Linha(4), l9 = t.Linha(9), l1 = t.Linha(1);
    t.ctx.CalculoAtual.Inclinacao = 10;
    t.ctx.Forma.AnguloInclinacao = 0.25;
    t.Grava();
    for (int n : {7, 8}) {
        EXPECT_NEAR(t.Linha(n).H, 21, 1e-9) << n;
        EXPECT_NEAR(t.Linha(n).B1, 13.615, 1e-9) << n;
    }
    EXPECT_NEAR(t.Linha(3).H, 22.000053, 1e-6);
    EXPECT_EQ(t.Linha(3).B1, 24.46);
    EsperaDuploTPadrao(t.Linha(6), 17.007283, "linha 6");
    EsperaDuploTPadrao(t.Linha(7), 17.007283, "linha 7");
    EXPECT_EQ(t.Linha(8).TipoSecao, 1);
    EsperaIgual(t.Linha(4), l4, "linha 4");
    EsperaIgual(t.Linha(9), l9, "linha 9");
    EsperaIgual(t.Linha(1), l1, "linha 1");
    // Writing a form-work's rows moves neither the calculation's slope nor the current one.
    EXPECT_EQ(t.ctx.CalculoAtual.Inclinacao, 10);
    EXPECT_EQ(t.ctx.Forma.AnguloInclinacao, 0.25);
}

TEST(SecoesV003, MedidasNulas) {
    Secoes t;
    t.Forma("V003");
    t.Medida(2, 0);
    t.Grava();
    EXPECT_EQ(t.Linha(4).H, 33);
    EXPECT_EQ(t.Linha(4).B1, 24.46);
    EXPECT_NEAR(t.Linha(3).H, 33 - 90 * std::tan(11.3099 * Pi / 180), 1e-9);
    t.Medida(3, 0);
    t.Grava();
    EXPECT_EQ(t.Linha(7).H, 33);
    EXPECT_EQ(t.Linha(8).B1, 24.46);
}

TEST(SecoesV003, Linhas1E2NaoInfluemETiposSemForma) {
    Secoes t;
    t.Forma("V003");
    t.Grava();
    std::vector<GeometriaSecaoDados> derivadas;
    for (int n = 3; n <= 8; ++n) derivadas.push_back(t.Linha(n));
    // The user's own rows 1 and 2 keep what they were given and change no other row.
    t.MudaSecao(1, "H", 99);
    t.MudaSecao(2, "B1", 77);
    t.Grava();
    EXPECT_EQ(t.Linha(1).H, 99);
    EXPECT_EQ(t.Linha(2).B1, 77);
    for (int n = 3; n <= 8; ++n) EsperaIgual(t.Linha(n), derivadas[static_cast<std::size_t>(n - 3)], "linha");
    // Types 1 and 4 have no shape of their own: rows 6 and 7 take only the type, H and B1.
    for (std::int16_t tipo : {4, 1}) {
        t.ctx.Forma.TipoSecaoPeca = tipo;
        t.Grava();
        for (int n : {6, 7}) {
            auto l = t.Linha(n);
            EXPECT_EQ(l.TipoSecao, tipo) << n;
            l.TipoSecao = 2;
            EsperaIgual(l, derivadas[static_cast<std::size_t>(n - 3)], "linha 6 ou 7");
        }
    }
}

TEST(SecoesP001, ColunaRetangularEmCimaDuploTEmbaixo) {
    Secoes t;
    t.Forma("P001");
    t.MudaSecao(1, "Bw", 3); // row 1 becomes a plain rectangle whatever it held
    t.Grava();
    GeometriaSecaoDados l1;
    l1.TipoSecao = 1, l1.H = 35, l1.B1 = 25;
    EsperaIgual(t.Linha(1), l1, "linha 1");
    auto l2 = t.Linha(2);
    EXPECT_EQ(l2.H, 35);
    EXPECT_EQ(l2.B1, 25);
    EXPECT_EQ(l2.B2, 0);
    EsperaDuploTPadrao(l2, 17.007947, "linha 2");
    t.tela.T[1] = "5";
    t.Grava();
    EXPECT_EQ(t.Linha(2).Ang1, 90);
    for (std::int16_t tipo : {3, 4}) {
        t.ctx.Forma.TipoSecaoPeca = tipo;
        t.MudaSecao(1, "H", 40);
        t.Grava();
        EXPECT_EQ(t.Linha(2).TipoSecao, tipo);
        EXPECT_EQ(t.Linha(2).H, 40);
        EXPECT_EQ(t.Linha(2).Bw, 5);
    }
    t.ctx.Forma.TipoSecaoPeca = 1;
    t.Grava();
    EXPECT_EQ(t.Linha(2).Bw, 0);
    EXPECT_EQ(t.Linha(2).Ang1, 0);
}

TEST(SecoesForma, CodigoDesconhecidoNaoEscreveNada) {
    for (const char* modelo : {"P002.vec", "v001.vec", "X"}) {
        Secoes t;
        t.Forma("V001");
        t.ctx.Forma.ModeloAtual = modelo;
        auto l3 = t.Linha(3);
        t.Grava();
        EsperaIgual(t.Linha(3), l3, modelo);
        EXPECT_EQ(t.ctx.Forma.MedidasPeca[2], 70); // the measures are still read
    }
}

// What the form-work screen says follows (MedidasSeguidasDaSecao), held against what the store
// writes, for every section row of every model, under each dominant section type and with M02 0 and
// not: a measure said to follow is written by the store from elsewhere, and any other measure is kept
// as typed, but for the depth and width of the sections the model keeps to itself.
TEST(MedidasSeguidas, CadaLinhaDeCadaModeloComoAGravacaoAEscreve) {
    // Two sets of plausible measures, in the order of the section boxes: a measure the store leaves
    // alone (or writes back from the row itself) keeps either; one it writes from elsewhere keeps
    // neither.
    const std::array<double, 9> marcas[2] = {{41, 26, 9.5, 7.5, 6.5, 1.5, 81, 8, 85},
                                             {43, 27, 10.5, 8.5, 7.5, 2.5, 83, 9, 87}};
    for (const char* modelo : {"V001", "V002", "V003", "P001", "P002"}) {
        Secoes t;
        t.Forma(modelo);
        const ModeloPadrao& padrao = *PadraoDoModelo(modelo);
        // The code the store and the screen go by: a P002 is drawn and derived as a P001.
        const std::string codigo = CodigoModelo(padrao.Modelo);
        t.tela.T = {"25", "24", "10", "9", "8", "1", "21", "0"};
        // One transaction for the whole sweep: a commit per write would take a minute.
        t.ctx.BancoDados->BeginTransaction();
        for (const auto& linha : padrao.Secoes)
            for (const std::int16_t tipo : {1, 2, 3})
                for (const double m02 : {0.0, 80.0}) {
                    SCOPED_TRACE(std::string(modelo) + " S0" + std::to_string(linha.NumeroSecao) + " type " +
                                 std::to_string(tipo) + " M02 " + TextoNumero(m02));
                    t.ctx.Forma.TipoSecaoPeca = tipo;
                    t.Medida(2, m02);
                    std::array<bool, 9> escrito{};
                    for (const auto& marca : marcas) {
                        t.ctx.BancoDados->Execute(
                            "UPDATE Secoes SET H = ?, B1 = ?, B2 = ?, Bw = ?, Hi1 = ?, Hi2 = ?, Ang1 = ?, Ang2 = ?, "
                            "Ang3 = ? WHERE CodigoPeca = ? AND NumeroSecao = ?",
                            {marca[0], marca[1], marca[2], marca[3], marca[4], marca[5], marca[6], marca[7], marca[8],
                             static_cast<long long>(t.codigo), static_cast<long long>(linha.NumeroSecao)});
                        GravaSecoesForma(t.ctx, t.tela, FalhaPasso::Propaga);
                        const GeometriaSecaoDados g = t.Linha(linha.NumeroSecao);
                        const double lidas[9] = {g.H, g.B1, g.B2, g.Bw, g.Hi1, g.Hi2, g.Ang1, g.Ang2, g.Ang3};
                        for (std::size_t k = 0; k < marca.size(); ++k) escrito[k] = escrito[k] || !(lidas[k] == marca[k]);
                    }
                    const auto seguidas = MedidasSeguidasDaSecao(codigo, linha.NumeroSecao, tipo, m02);
                    for (std::size_t k = 0; k < escrito.size(); ++k) {
                        if (seguidas.Campos[k]) {
                            EXPECT_TRUE(escrito[k]) << CamposMedidasSecao[k] << " said to follow, kept";
                        } else if (escrito[k]) {
                            // Only the depth and width of a section the model keeps to itself are
                            // worked out without a word: the model locks all its boxes.
                            EXPECT_TRUE(k < 2 && !linha.Mexivel) << CamposMedidasSecao[k] << " written, not said";
                        }
                    }
                    EXPECT_TRUE(t.dialogos.Mostradas.empty());
                }
        t.ctx.BancoDados->Rollback();
    }
}
