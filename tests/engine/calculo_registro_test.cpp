// The data side of the current calculation: line loads, tie-rod values, loading a stored row as the
// calculation screen shows it, and the Padrao defaults read and written.
#include "data/calculo_registro.h"

#include "base/contexto.h"
#include "data/cargas_derivadas.h"
#include "data/programa.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vendrix {
namespace {

TEST(CargasLinha, RoofLoadsOverThePurlinSpacingPlusSelfWeight) {
    CalculoAtualDados c;
    c.Espacamento = 5;
    c.EspacoTerca = 2;
    c.PesoTerca = 10;
    c.PesoCobertura = 20;
    c.CargaAcidental = 25;
    c.OutrasCargas = 0;
    c.PesoProprioNoPortico = 100;
    const auto cargas = CalculaCargasLinha(c);
    ASSERT_TRUE(cargas);
    EXPECT_DOUBLE_EQ(cargas->SemAcidental, 225);
    EXPECT_DOUBLE_EQ(cargas->ComAcidental, 350);

    Programa p;
    p.CalculoAtual = c;
    p.CalculoAtual.EspacoTerca = 0; // nothing to spread: the loads keep their values
    p.CalculoAtual.CargaNoDezavazAemAC = 1;
    p.CalculoAtual.CargaNoPorticoComAC = 2;
    FazendoContas(p);
    EXPECT_EQ(p.CalculoAtual.CargaNoDezavazAemAC, 1);
    EXPECT_EQ(p.CalculoAtual.CargaNoPorticoComAC, 2);
    p.CalculoAtual.EspacoTerca = 2;
    FazendoContas(p);
    EXPECT_DOUBLE_EQ(p.CalculoAtual.CargaNoPorticoComAC, 350);
}

TEST(ValoresTirante, AreaResistanceAndAreaInSquareMetresFromTheGaugeCatalogue) {
    teste::ProgramaFixture f("tirante");
    auto& p = f.ctx;
    p.CalculoAtual.TiranteQde = 2;
    p.CalculoAtual.TiranteBitola = 12.5;
    p.CalculoAtual.TiranteTensao = 250;
    CalculoTirante(p);
    EXPECT_NEAR(p.CalculoAtual.TiranteArea, 2.454, 1e-12);
    EXPECT_NEAR(p.Calculo.ResistenciaTirante, 6135, 1e-9);
    EXPECT_NEAR(p.Calculo.AreaTiranteM2, 0.0002454, 1e-15);
    // Gauges are matched as numbers, whatever their text would be.
    EXPECT_DOUBLE_EQ(AreaBitola(p, 12.5 + 1e-12), 1.227);
    EXPECT_DOUBLE_EQ(AreaBitola(p, 6.4), 0.322);
    // A gauge the catalogue lacks gives nothing.
    p.CalculoAtual.TiranteBitola = 11;
    CalculoTirante(p);
    EXPECT_EQ(p.CalculoAtual.TiranteArea, 0);
    EXPECT_EQ(p.Calculo.ResistenciaTirante, 0);
    EXPECT_EQ(p.Calculo.AreaTiranteM2, 0);
}

struct CarregaCalculoTeste : ::testing::Test {
    teste::ProgramaFixture f{"carrega"};
    teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    Programa& p = f.ctx;
};

TEST_F(CarregaCalculoTeste, StoredRowBecomesTheCurrentCalculationAsTheScreenShowsIt) {
    ASSERT_TRUE(CarregaCalculoPorCodigo(p, cat.Calculos.at("0R")));
    const auto& c = p.CalculoAtual;
    EXPECT_EQ(c.CodigoCalculo, cat.Calculos.at("0R"));
    EXPECT_EQ(c.Obra, "Galpão com tirante rotulado");
    EXPECT_EQ(c.Cadastro, "10-05-2024"); // day first, as the screen shows the stored date
    EXPECT_EQ(c.NomePilar, cat.NomesFormas.at("P001"));
    EXPECT_EQ(c.NomeViga, cat.NomesFormas.at("V002"));
    EXPECT_EQ(c.CodigoPilar, cat.Formas.at("P001"));
    EXPECT_EQ(c.CodigoViga, cat.Formas.at("V002"));
    EXPECT_EQ(c.ModeloViga, "V002");
    EXPECT_TRUE(EhVerdadeiro(c.Rotulada));
    EXPECT_EQ(c.Fck, 25);              // MPa, as stored
    EXPECT_EQ(p.Calculo.Fyk, 5000);    // "CA50A"
    EXPECT_EQ(c.Aco, "CA50A");
    EXPECT_EQ(c.Flecha, 250);
    EXPECT_NEAR(p.Forma.AnguloInclinacao, 11.3099 * 3.1415926535897 / 180, 1e-15);
    // Two bars of 25 mm (4.909 cm2 each) at 250 MPa.
    EXPECT_NEAR(c.TiranteArea, 9.818, 1e-12);
    EXPECT_NEAR(p.Calculo.ResistenciaTirante, 24545, 1e-8);
    EXPECT_NEAR(p.Calculo.AreaTiranteM2, 9.818e-4, 1e-15);
    // The stored line loads stand.
    const auto guardadas = *CalculaCargasLinha(teste::CalculoFixture(0, true, "", "", ""));
    EXPECT_DOUBLE_EQ(c.CargaNoPorticoComAC, guardadas.ComAcidental);
    // The pieces weighed from their form-works: a prismatic 25 x 40 cm column 7 m long.
    EXPECT_DOUBLE_EQ(p.Forma.ComprimentoPilar, 7);
    EXPECT_NEAR(p.Forma.PesoMetroPilar, 0.25 * 0.40 * 2500, 1e-9);
    EXPECT_NEAR(p.Forma.ComprimentoViga, 8 / std::cos(11.3099 * 3.1415926535897 / 180), 1e-12);
    EXPECT_GT(p.Forma.PesoMetroViga, 0);
    EXPECT_FALSE(p.Calculo.PesoPecasFalhou);
    EXPECT_TRUE(f.dialogos.Mostradas.empty());
}

TEST_F(CarregaCalculoTeste, ModulusComputedFromTheStrengthWhenTheOptionIsOn) {
    p.BancoDados->Execute("UPDATE Calculos SET OpcaoFck = -1, ModuloEc = 1 WHERE CodigoCalculo = ?",
                          {static_cast<long long>(cat.Calculos.at("1"))});
    f.ReabreTabelas();
    ASSERT_TRUE(CarregaCalculoPorCodigo(p, cat.Calculos.at("1")));
    EXPECT_EQ(p.CalculoAtual.ModuloEc, 23800); // 4760 x sqrt(25)
    EXPECT_EQ(ModuloConcretoPorFck(30), 26072);
}

TEST_F(CarregaCalculoTeste, AMissingFormWorkIsReportedAndTheFormerNameKept) {
    ASSERT_TRUE(CarregaCalculoPorCodigo(p, cat.Calculos.at("0")));
    p.BancoDados->Execute("UPDATE Calculos SET CodigoPilar = 999 WHERE CodigoCalculo = ?",
                          {static_cast<long long>(cat.Calculos.at("2"))});
    f.ReabreTabelas();
    ASSERT_TRUE(CarregaCalculoPorCodigo(p, cat.Calculos.at("2")));
    ASSERT_EQ(f.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(f.dialogos.Mostradas[0].Texto, "Nome do Pilar não encontrado");
    EXPECT_EQ(f.dialogos.Mostradas[0].Titulo, TituloPrograma);
    EXPECT_EQ(f.dialogos.Mostradas[0].Icone, Icone::Nenhum);
    EXPECT_EQ(p.CalculoAtual.NomePilar, cat.NomesFormas.at("P001"));
    EXPECT_EQ(p.CalculoAtual.CodigoPilar, cat.Formas.at("P001"));
    EXPECT_FALSE(CarregaCalculoPorCodigo(p, 4242));
}

TEST_F(CarregaCalculoTeste, AWeightThatCannotBeWorkedOutIsAFailureNotAPartialWeight) {
    // The beam's segments name a section that is no longer there.
    p.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = 5",
                          {static_cast<long long>(cat.Formas.at("V001"))});
    f.ReabreTabelas();
    EXPECT_ANY_THROW(CarregaCalculoPorCodigo(p, cat.Calculos.at("0")));
    EXPECT_TRUE(p.Calculo.PesoPecasFalhou);
}

TEST_F(CarregaCalculoTeste, DefaultsReadIntoTheMembersWithWhatTheScreenDerives) {
    p.BancoDados->Execute("UPDATE Padrao SET OpcaoFck = -1, ModuloEc = 1, Aco = 'CA60'");
    f.ReabreTabelas();
    DadosLer(p);
    const auto& c = p.CalculoAtual;
    EXPECT_EQ(c.Estrutura, 0);
    EXPECT_FALSE(EhVerdadeiro(c.Rotulada));
    EXPECT_TRUE(EhVerdadeiro(c.Beiral));
    EXPECT_TRUE(EhVerdadeiro(c.OpcaoParedes));
    EXPECT_EQ(c.Fck, 25); // MPa while inserting
    EXPECT_EQ(c.Aco, "CA60 ");
    EXPECT_EQ(c.Ferro1, 10);
    EXPECT_EQ(c.Ferro2, 12.5);
    EXPECT_EQ(c.Flecha, 250);
    EXPECT_EQ(c.GamaF, 2);
    EXPECT_EQ(c.ModuloEc, 23800);
    EXPECT_NEAR(c.TiranteArea, 2.454, 1e-12);
    EXPECT_NEAR(p.Calculo.ResistenciaTirante, 6135, 1e-9);
}

TEST_F(CarregaCalculoTeste, DefaultsWrittenFromTheMembersWithTheLastCalculationAndNoResults) {
    p.BancoDados->Execute("UPDATE Padrao SET CalculoEfetuado = -1");
    f.ReabreTabelas();
    ASSERT_TRUE(CarregaCalculoPorCodigo(p, cat.Calculos.at("2")));
    p.CalculoAtual.Fck = 30; // MPa, as while altering
    p.CalculoAtual.Flecha = 300;
    p.CalculoAtual.CoefTb = 0.3;
    p.Calculo.UltimoCalculo = cat.Calculos.at("2");
    DadosGravar(p);
    auto padrao = p.BancoDados->OpenTable("Padrao");
    EXPECT_EQ(padrao->Long("Estrutura"), 2);
    EXPECT_EQ(padrao->Double("Fck"), 30);
    EXPECT_EQ(padrao->Long("Flecha"), 300);
    EXPECT_EQ(padrao->Double("CoefTb"), 0.3);
    EXPECT_EQ(padrao->Long("UltimoCalculo"), cat.Calculos.at("2"));
    EXPECT_FALSE(padrao->Bool("CalculoEfetuado"));
    EXPECT_TRUE(padrao->Bool("OpcaoParedes"));
    // What was written reads back into the same members.
    Programa& q = p;
    const auto antes = q.CalculoAtual;
    f.ReabreTabelas();
    DadosLer(q);
    EXPECT_EQ(q.CalculoAtual.CoefTb, antes.CoefTb);
    EXPECT_EQ(q.CalculoAtual.Aco, antes.Aco);
    EXPECT_EQ(q.CalculoAtual.Beiral, antes.Beiral);
}

} // namespace
} // namespace vendrix
