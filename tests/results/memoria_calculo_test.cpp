// The report's lines: which lines each structure type gets, the tie-rod verdict at and around the
// safety factor, the deflection's verdict at and around its limit, the whole-number force beyond
// 16 bits, the number formats of the lines, and a calculation without results.
#include "results/memoria_calculo.h"

#include "base/numeros.h"
#include "engine/registros_resultado.h"
#include "support/leitura_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>

namespace vendrix::resultados {
namespace {

// Keeps the line numbers in the order LinhasMemoria returns them, so comparing with an expected
// list checks both which lines a structure type gets and their order.
std::vector<int> Numeros(const std::vector<LinhaMemoria>& v) {
    std::vector<int> n;
    for (const auto& l : v) n.push_back(l.Numero);
    return n;
}

// Indexes lines by number for lookup, and a repeated number keeps the last line. Tests that read
// with m[n] get a default line for a missing number, so its text check fails, while .at throws.
std::map<int, LinhaMemoria> PorNumero(const std::vector<LinhaMemoria>& v) {
    std::map<int, LinhaMemoria> m;
    for (const auto& l : v) m[l.Numero] = l;
    return m;
}

// One input for every test, with only the structure type varying. Its numbers set the edges the
// tests probe: a 16 m span at L/300 allows 1600/300 = 5,33 cm, and a resistance of 6000 against a
// force of 4000 gives a coefficient of 1,5, exactly GamaF.
EntradaMemoria Entrada(std::int16_t estrutura) {
    EntradaMemoria e;
    CalculoAtualDados& c = e.Calculo;
    c.Nome = "Ana";
    c.Obra = "Galpão 1";
    c.Cadastro = "03-07-2026";
    c.Estrutura = estrutura;
    c.NomePilar = "P 40x30";
    c.NomeViga = "V 50";
    c.Vao = 16; c.PeDireito = 6.5; c.Engastamento = 1; c.Espacamento = 5;
    c.TiranteBitola = 12.5;
    c.Aco = "CA50 ";
    c.Ferro1 = 12.5; c.Ferro2 = 0; c.Estribo = 4.2;
    c.EspacoTerca = 1.5; c.PesoTerca = 8; c.PesoCobertura = 5; c.CargaAcidental = 25; c.OutrasCargas = 0;
    c.PesoProprioNoPortico = 120.25; c.CargaNoDezavazAemAC = 200; c.CargaNoPorticoComAC = 325.5;
    c.OpcaoParedes = Verdadeiro; c.PressaoVento = 50;
    c.CoefParEsq = 0.85; c.CoefParDir = -0.5; c.CoefTa = -1.2; c.CoefTb = -0.4;
    c.Inclinacao = 11.3099; c.ModuloEs = 210000; c.ModuloEc = 25000;
    c.GamaE = 1.4; c.GamaS = 1.15; c.GamaC = 1.4; c.GamaF = 1.5;
    c.Cobrimento = 2; c.Flecha = 300;
    e.TextoFck = "25";
    e.ResistenciaTirante = 6000;
    e.ComprimentoViga = 8.2; e.PesoMetroViga = 150;   // 1230 kgf, 492 litres
    e.ComprimentoPilar = 7; e.PesoMetroPilar = 187.6; // 1313,2 kgf, 525,28 litres
    return e;
}

struct Memoria : ::testing::Test {
    // The expected texts use a decimal comma, as in "6,5 m.", so the separator is set before each
    // test and the formatting follows it.
    void SetUp() override { DefineSeparadorDecimal(','); }
};

TEST_F(Memoria, LineSetsOfEachStructureType) {
    auto faixa = [](int a, int b) {
        std::vector<int> v;
        for (int i = a; i <= b; ++i) v.push_back(i);
        return v;
    };
    std::vector<int> tipo1 = faixa(1, 11), tipo2 = faixa(1, 11);
    tipo1.push_back(16);
    for (int i = 17; i <= 49; ++i) tipo1.push_back(i), tipo2.push_back(i);
    const FlechaETirante r{4000, 1.2};
    EXPECT_EQ(Numeros(LinhasMemoria(Entrada(0), r)), faixa(1, 49));
    EXPECT_EQ(Numeros(LinhasMemoria(Entrada(1), r)), tipo1);
    EXPECT_EQ(Numeros(LinhasMemoria(Entrada(2), r)), tipo2);
    EXPECT_EQ(Numeros(LinhasMemoria(Entrada(3), r)), tipo2);
}

TEST_F(Memoria, TextsAndKindsOfTheLines) {
    auto m = PorNumero(LinhasMemoria(Entrada(0), FlechaETirante{4000, -0.04}));
    using T = TipoLinhaMemoria;
    const std::vector<std::tuple<int, T, std::string>> casos = {
        {1, T::Titulo, "Memória de Cálculo - Ana\n"},
        {2, T::Primeira, "\nObra: Galpão 1"},
        {3, T::Segunda, "Calculado em: 03-07-2026\n"},
        {4, T::Unica, "Tipo de Estrutura: Galpão com tirante\n"},
        {7, T::Primeira, "Vão: 16 m."},
        {8, T::Segunda, "Pé Direito: 6,5 m.\n"},
        {11, T::Unica, "Tipo de Estrutura: Galpão com tirante\n"},
        {12, T::Primeira, "Resist. do tirante na tensão de escoamento: 6000 kgf."},
        {13, T::Segunda, "Força no tirante: 4000 kgf.\n"},
        {15, T::Segunda, "Bitola do Tirante: 12,5 mm.\n"},
        {16, T::Unica, "Tipo de união viga-viga: Engastada\n"},
        {17, T::Primeira, "Resist. Concreto (fck): 25 MPa."},
        {18, T::Segunda, "Aço utilizado: CA50 \n"},
        {19, T::Primeira, "Armadura Longitudinal: Bitola 12.5 mm."},
        {20, T::Segunda, "Armadura Transversal: Bitola 4.2 mm.\n"},
        {26, T::Segunda, "Peso próprio no pórtico: 120,25 kgf/m\n"},
        {29, T::Primeira, "Estrutura fechada: Sim"},
        {31, T::Primeira, "Coef.Pressão Parede Barlavento: 0,85"},
        {35, T::Unica, "Inclinação da Cobertura (em graus): 11,3099\n"},
        {38, T::Primeira, "Volume da Viga : 492 litros."},
        {39, T::Segunda, "Peso da Viga : 1230 kgf.\n"},
        {40, T::Primeira, "Volume do Pilar : 525 litros."},
        {41, T::Segunda, "Peso do Pilar : 1313 kgf.\n"},
        {45, T::Segunda, "Minoração da resist. tirante: 1,5\n"},
        {47, T::Segunda, "Limite de deformação (flecha) :  L/300\n"},
        {48, T::Primeira, "Deformação permissível : 5,3 cm."},
        // Every deflection negative: the largest stays 0, written with no digit before the comma.
        {49, T::Segunda, "Deformação na Viga : ,0 cm.\n"},
    };
    // Each listed line is checked for kind, text and colour, and none of them is red with this
    // input.
    for (const auto& [n, tipo, texto] : casos) {
        EXPECT_EQ(m[n].Tipo, tipo) << n;
        EXPECT_EQ(m[n].Texto, texto) << n;
        EXPECT_FALSE(m[n].Vermelha) << n;
    }
    EXPECT_EQ(m[4].Texto, m[11].Texto);

    EntradaMemoria e = Entrada(1);
    e.Calculo.Ferro2 = 16;
    e.Calculo.Rotulada = Verdadeiro;
    e.Calculo.OpcaoParedes = Falso;
    m = PorNumero(LinhasMemoria(e, FlechaETirante{0, 2.25}));
    EXPECT_EQ(m[19].Texto, "Armadura Longitudinal: Bitolas 12.5 e 16 mm.");
    EXPECT_EQ(m[16].Texto, "Tipo de união viga-viga: Rotulada\n");
    EXPECT_EQ(m[29].Texto, "Estrutura fechada: Não");
    EXPECT_EQ(m[49].Texto, "Deformação na Viga : 2,3 cm.\n");
}

TEST_F(Memoria, VerdictAroundTheSafetyFactor) {
    struct Caso { double resistencia, forca, gamaF; const char* texto; bool vermelha; };
    const Caso casos[] = {
        {6000, 4000, 1.5, "Coef. de segurança é maior (1,50) que o estabelecido (1,50)", false},
        // Just under: both with the decimals that set the coefficient below.
        {5999, 4000, 1.5, "Coef. de segurança é menor (1,4998) que o estabelecido (1,5000)", true},
        {6000, 3000, 1.5, "Coef. de segurança é maior (2,00) que o estabelecido (1,50)", false},
        {3400, 4000, 1.5, "Coef. de segurança é menor (,85) que o estabelecido (1,50)", true},
        // No force (a flat roof), or one that rounds to 0 kgf: nothing to resist, no coefficient.
        {6000, 0, 1.5, "O tirante não é solicitado: força nula.", false},
        {6000, 0.4, 1.5, "O tirante não é solicitado: força nula.", false},
        {6000, 0.5, 1.5, "O tirante não é solicitado: força nula.", false},
        {6000, 0.4, 0, "O tirante não é solicitado: força nula.", false},
        {6000, -0.4, 1.5, "O tirante não é solicitado: força nula.", false},
        // Pushed: a rod resists no compression, whatever its resistance.
        {6000, -3000, 1.5, "O tirante está comprimido: um tirante não resiste à compressão.", true},
        {6000, -0.6, 0, "O tirante está comprimido: um tirante não resiste à compressão.", true},
    };
    for (const auto& c : casos) {
        EntradaMemoria e = Entrada(0);
        e.ResistenciaTirante = c.resistencia;
        e.Calculo.GamaF = c.gamaF;
        const auto m = PorNumero(LinhasMemoria(e, FlechaETirante{c.forca, 1}));
        EXPECT_EQ(m.at(14).Texto, c.texto);
        EXPECT_EQ(m.at(14).Tipo, TipoLinhaMemoria::Primeira);
        EXPECT_EQ(m.at(14).Vermelha, c.vermelha) << c.texto;
    }
}

// Span 16 m, limit L/300: 5,33 cm allowed. Past it a red line says by how much; at it, or with no
// limit to compare with, the report ends at line 49.
TEST_F(Memoria, DeflectionVerdictAroundTheLimit) {
    struct Caso { double flecha, limite; const char* texto; };
    // The 16 m span in centimetres over the L/300 limit gives 5,333... cm, the exact edge.
    const double permissivel = 1600.0 / 300;
    const Caso casos[] = {
        {permissivel, 300, nullptr},
        {std::nextafter(permissivel, 100.0), 300, "Deformação na viga é maior (5,3 cm) que a permissível (5,3 cm)"},
        {12.5, 200, "Deformação na viga é maior (12,5 cm) que a permissível (8,0 cm)"},
        {12.5, 0, nullptr},
    };
    for (const auto& c : casos) {
        for (std::int16_t estrutura : {0, 3}) {
            EntradaMemoria e = Entrada(estrutura);
            e.Calculo.Flecha = c.limite;
            const auto v = LinhasMemoria(e, FlechaETirante{4000, c.flecha});
            const auto m = PorNumero(v);
            EXPECT_EQ(m.at(49).Texto, "Deformação na Viga : " + Formata(c.flecha, "#.0") + " cm.\n");
            EXPECT_FALSE(m.at(49).Vermelha);
            if (!c.texto) {
                EXPECT_EQ(v.back().Numero, 49) << c.flecha;
                continue;
            }
            ASSERT_EQ(v.back().Numero, 50) << c.flecha;
            EXPECT_EQ(v.back().Texto, c.texto);
            EXPECT_EQ(v.back().Tipo, TipoLinhaMemoria::Unica);
            EXPECT_TRUE(v.back().Vermelha);
            // The tie rod's verdict keeps its own colour.
            if (estrutura == 0) { EXPECT_FALSE(m.at(14).Vermelha); }
        }
    }
}

// 40000.4 is past 32767, the largest 16-bit signed value, and the line must still write 40000. The
// coefficient 90000/40000.4 = 2,2499... prints 2,25.
TEST_F(Memoria, TieForceBeyondSixteenBitsIsWrittenWhole) {
    EntradaMemoria e = Entrada(0);
    e.ResistenciaTirante = 90000;
    const auto m = PorNumero(LinhasMemoria(e, FlechaETirante{40000.4, 1}));
    EXPECT_EQ(m.at(13).Texto, "Força no tirante: 40000 kgf.\n");
    EXPECT_EQ(m.at(14).Texto, "Coef. de segurança é maior (2,25) que o estabelecido (1,50)");
    // -70000.5, past the 16-bit range on the negative side, is written -70000.
    EXPECT_EQ(PorNumero(LinhasMemoria(e, FlechaETirante{-70000.5, 1})).at(13).Texto,
              "Força no tirante: -70000 kgf.\n");
}

// Each test gets its own temporary folder, removed with the fixture. dir is declared before pasta
// so it exists when pasta is built from its path, and pasta ends in a slash so file names append
// directly.
struct ArquivosMemoria : Memoria {
    QTemporaryDir dir;
    std::string pasta = dir.path().toStdString() + "/";
    void Deformacoes(int registros, double base) {
        std::vector<RegistroEstacao> v;
        // Record r holds base + 0,1·r, except record 20, which holds base + 3,5. With base 0 and
        // 39 records the largest is record 39 at 3,9, above record 20.
        for (int r = 1; r <= registros; ++r) v.push_back({99, base + (r == 20 ? 3.5 : 0.1 * r)});
        GravaArquivo(pasta + ArquivoDeformacoes, v);
    }
};

TEST_F(ArquivosMemoria, ReadsTheTieForceAndTheLargestDeflection) {
    Deformacoes(39, 0);
    // One tie record tagged 7, the calculation code the reading below passes.
    GravaArquivo(pasta + ArquivoTirante, std::vector<RegistroTirante>{{7, 4321.5, -10}});
    const auto r = LeFlechaETirante(teste::LeituraDaPasta(pasta, 7), 0, 7);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ForcaTirante, 4321.5);
    EXPECT_DOUBLE_EQ(r->FlechaMaxima, 3.9); // record 39
    Deformacoes(39, -100);
    // Base -100 makes every deflection negative, and the largest is reported as 0, not as the
    // least negative value.
    EXPECT_EQ(LeFlechaETirante(teste::LeituraDaPasta(pasta, 7), 0, 7)->FlechaMaxima, 0.0);
    // A tie record another calculation's run wrote is not this one's force.
    const auto outro = LeFlechaETirante(teste::LeituraDaPasta(pasta, 8), 0, 8);
    ASSERT_FALSE(outro);
    EXPECT_EQ(outro.Motivo(), MotivoSemResultados::ArquivosAlterados);
}

TEST_F(ArquivosMemoria, WithoutResultsTheReportSaysSoAndMakesNoFile) {
    namespace fs = std::filesystem;
    // In an empty folder, with the second argument 0 or 2, the reason is an interrupted
    // calculation, and the reading creates neither file.
    EXPECT_EQ(LeFlechaETirante(teste::LeituraDaPasta(pasta, 7), 0, 7).Motivo(), MotivoSemResultados::CalculoInterrompido);
    EXPECT_EQ(LeFlechaETirante(teste::LeituraDaPasta(pasta, 7), 2, 7).Motivo(), MotivoSemResultados::CalculoInterrompido);
    EXPECT_FALSE(fs::exists(pasta + ArquivoTirante));
    EXPECT_FALSE(fs::exists(pasta + ArquivoDeformacoes));
    // No tie rod: an empty gal_tir.dad is what the calculation leaves.
    Deformacoes(39, 0);
    GravaArquivo(pasta + ArquivoTirante, std::vector<RegistroTirante>{});
    // With 1 as the second argument, an empty tie file and 39 deflection records read as results;
    // with 0 the same files count as altered.
    EXPECT_TRUE(LeFlechaETirante(teste::LeituraDaPasta(pasta, 7), 1, 7));
    EXPECT_EQ(LeFlechaETirante(teste::LeituraDaPasta(pasta, 7), 0, 7).Motivo(), MotivoSemResultados::ArquivosAlterados);
    // 38 records, one station short, are rejected even with 1.
    Deformacoes(38, 0);
    EXPECT_EQ(LeFlechaETirante(teste::LeituraDaPasta(pasta, 7), 1, 7).Motivo(), MotivoSemResultados::ArquivosAlterados);

    // The line says why, for each cause.
    for (const auto motivo : {MotivoSemResultados::CalculoInterrompido, MotivoSemResultados::OutroCalculo,
                              MotivoSemResultados::ArquivosAlterados, MotivoSemResultados::ArquivosAusentes,
                              MotivoSemResultados::VersaoAnterior, MotivoSemResultados::BancoEmUso}) {
        // Given a reason instead of results, the report is only the title and one line stating
        // that reason.
        const auto linhas = LinhasMemoria(Entrada(0), motivo);
        ASSERT_EQ(linhas.size(), 2u);
        EXPECT_EQ(linhas[0].Texto, "Memória de Cálculo - Ana\n");
        EXPECT_EQ(linhas[1].Texto, "\n" + TextoSemResultados(motivo));
    }
}

} // namespace
// Damaged or foreign files give the report of a calculation without results: a value that is not
// finite or is past what a run writes, a length the calculation never writes.
TEST_F(ArquivosMemoria, DamagedFilesGiveNoResults) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Caso {
        const char* descricao;
        std::function<void()> estraga;
    };
    const Caso casos[] = {
        {"deflection NaN", [&] { Deformacoes(39, nan); }},
        {"deflection Inf", [&] { Deformacoes(39, inf); }},
        // Finite, but past anything a run writes.
        {"deflection of 2.2e307 cm", [&] { Deformacoes(39, 2.2e307); }},
        {"deflection of 1e13 cm", [&] { Deformacoes(39, 1e13); }},
        {"tie force of 238 digits", [&] {
             Deformacoes(39, 0);
             GravaArquivo(pasta + ArquivoTirante, std::vector<RegistroTirante>{{7, 1e237, 0}});
         }},
        {"deflections of a station more", [&] { Deformacoes(40, 0); }},
        {"deflections grown to 36 MB", [&] {
             Deformacoes(39, 0);
             // 36u << 20 is 37 748 736 bytes, and resize_file pads the file with zero bytes.
             std::filesystem::resize_file(pasta + ArquivoDeformacoes, 36u << 20);
         }},
        {"tie force NaN", [&] {
             Deformacoes(39, 0);
             GravaArquivo(pasta + ArquivoTirante, std::vector<RegistroTirante>{{7, nan, 0}});
         }},
        {"tie force of two records", [&] {
             Deformacoes(39, 0);
             // Two default-constructed tie records, where one is expected.
             GravaArquivo(pasta + ArquivoTirante, std::vector<RegistroTirante>(2));
         }},
    };
    // Cases run in order on the same folder. Each one rewrites the deflection file, but a tie file
    // written by an earlier case stays for the later ones unless it is rewritten.
    for (const Caso& c : casos) {
        c.estraga();
        const auto lidos = LeFlechaETirante(teste::LeituraDaPasta(pasta, 7), 0, 7);
        ASSERT_FALSE(lidos) << c.descricao;
        EXPECT_EQ(lidos.Motivo(), MotivoSemResultados::ArquivosAlterados) << c.descricao;
    }
}

} // namespace vendrix::resultados
