// The frame sheet of a stored calculation: the frame assembled from its column and beam form-works,
// ground line, tie rod, wall, dimensions, title block and the tie rod's verdict, checked against the
// worked values of a 10 m span with 5 m columns embedded 1 m; saved as DXF 2000 and read back by an
// independent reader, and rendered to PNG to be looked at.
#include "apoio_diagramas.h"

#include "cadengine/cad_api.h"
#include "cadengine/dimension.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "cadengine/view/offscreen.h"
#include "data/arquivos_resultado.h"
#include "data/descarte_resultados.h"
#include "drawings/frame/folha_portico.h"
#include "drawings/frame/mostra_diagrama.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"
#include "engine/support/fixture_programa.h"
#include "support/tipos_linha_programa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>

using namespace vendrix;
using namespace vendrix::teste;
using namespace vendrix::cadengine;
namespace fs = std::filesystem;

namespace {

// Builds, before each test, a stored and calculated shed on a fresh program fixture, then reads
// the sheet back from the model space of the drawing behind h, so each test only changes what it
// checks and calls DesenharPortico.
class FolhaPorticoTest : public ::testing::Test {
protected:
    // The order matters: forms and result files are written before MarcaCalculado, so the mark
    // covers exactly these files. As the no-results test shows, a file changed after the mark
    // reads as altered.
    void SetUp() override {
        TiposDeLinhaDoPrograma(p.pasta);
        auto& C = p.ctx.CalculoAtual;
        C.Nome = "Cliente";
        C.Obra = "Galpão";
        C.Cadastro = "12-12-2026";
        C.Estrutura = 0;
        // The sheet works in centimetres: a 10 m span is 1000 wide, the 5 m column puts the ground
        // at y -500, and the 1 m embedment gives dimensions of 500, 100 and 500 + 100 = 600.
        C.Vao = 10, C.PeDireito = 5, C.Engastamento = 1;
        // With a resistance of 3000 kgf and a force of 2000 kgf, the coefficient is 3000 / 2000 =
        // 1.5. The title block writes it as "1,50" next to GamaF's "1,5".
        C.TiranteQde = 2, C.TiranteBitola = 12.5, C.GamaF = 1.5;
        C.Beiral = Verdadeiro;
        p.ctx.Calculo.ResistenciaTirante = 3000;
        Pilar(FormaPilarP001());
        Viga(FormaVigaV001());
        // The largest value, 2.75, becomes FlechaMaxima and is written to one decimal as "2,8
        // cm.".
        Flechas({0.5, 1.25, 2.75});
        // Written with this calculation's own code, so the sheet accepts the record.
        Tirante(2000);
        // Marked after both result files exist; a test that rewrites a file must mark again, or
        // the sheet reports the files as altered.
        MarcaCalculado(p);
        // DesenharPortico draws into the drawing behind this handle, which D() and the helpers
        // below read back.
        p.ctx.Desenho.DesenhoPrincipal = h;
    }

    // Stores the form-work and names it as the current calculation's column. The tables are
    // reopened after the database write and before any drawing looks the name up.
    void Pilar(FormaFixture f) {
        InsereFormaFixture(*p.ctx.BancoDados, f);
        p.ctx.CalculoAtual.NomePilar = f.Nome;
        p.ReabreTabelas();
    }
    void Viga(FormaFixture f) {
        InsereFormaFixture(*p.ctx.BancoDados, f);
        p.ctx.CalculoAtual.NomeViga = f.Nome;
        p.ReabreTabelas();
    }
    // The beam deflections of the gravity case at the first stations, the rest 0.
    void Flechas(std::vector<double> valores) {
        // Always 39 records, one per station. A file with fewer bytes reads as damaged, as the
        // cut-file case below shows with half of 39 * 16.
        std::vector<RegistroEstacao> r(39);
        for (std::size_t k = 0; k < valores.size(); ++k) r[k].ValorViga = valores[k];
        GravaArquivo(p.Arquivo(ArquivoDeformacoes), r);
    }
    // A nonzero deltaCodigo tags the record with another calculation's code, which the sheet
    // treats as altered files even after MarcaCalculado.
    void Tirante(double forca, std::int32_t deltaCodigo = 0) {
        RegistroTirante t;
        t.CodigoCalculo = p.ctx.CalculoAtual.CodigoCalculo + deltaCodigo;
        t.ForcaCargas = forca;
        GravaArquivo(p.Arquivo(ArquivoTirante), std::vector<RegistroTirante>{t});
    }

    // Dereferences the engine's drawing for h without a check, so it relies on h staying the live
    // sheet handle for the whole test.
    Drawing& D() { return *scope.engine().GetDrawing(h); }
    // Model-space entities only: block contents are not listed, so an insert counts once here
    // however many entities its block holds.
    std::vector<Entity*> Soltas() { return D().ModelEntities(); }
    std::vector<const DimensionGeom*> Cotas() {
        std::vector<const DimensionGeom*> v;
        for (Entity* e : Soltas())
            if (auto* g = e->As<DimensionGeom>()) v.push_back(g);
        return v;
    }
    // The title block's texts by their text.
    std::map<std::string, const Entity*> Textos() {
        std::map<std::string, const Entity*> m;
        for (Entity* e : Soltas())
            if (auto* g = e->As<TextGeom>()) m[g->text] = e;
        return m;
    }
    // Prefix match through rfind at position 0; with several matches it returns the first in the
    // map's alphabetical order, and nullptr when none matches.
    const Entity* TextoQueComeca(const std::string& inicio) {
        for (const auto& [t, e] : Textos())
            if (t.rfind(inicio, 0) == 0) return e;
        return nullptr;
    }
    // Counts inserts by block name; an insert whose block pointer is null is skipped rather than
    // dereferenced.
    int Inserts(const std::string& bloco) {
        int n = 0;
        for (Entity* e : Soltas())
            if (auto* g = e->As<InsertGeom>(); g && g->block && g->block->name == bloco) ++n;
        return n;
    }
    // The tie rod and the wall are both two-vertex polylines, so callers tell them apart by vertex
    // count and position.
    std::vector<const Entity*> Polilinhas() {
        std::vector<const Entity*> v;
        for (Entity* e : Soltas())
            if (e->As<PolylineGeom>()) v.push_back(e);
        return v;
    }

    // Members are built in declaration order, so the fixture and the engine scope exist before
    // CadCreate makes the handle.
    ProgramaFixture p{"folha_portico"};
    EngineScope scope;
    CadHandle h = CadCreate();
};

// Call only on text entities: the result of As is dereferenced without a check.
const TextGeom& Tx(const Entity* e) { return *e->As<TextGeom>(); }

// The base case: Estrutura 0 draws the whole frame with its tie rod, and no message may be shown.
TEST_F(FolhaPorticoTest, GalpaoComTiranteLinhasCotasELegenda) {
    DesenharPortico(p.ctx);
    for (const auto& m : p.dialogos.Mostradas) ADD_FAILURE() << m.Texto;

    // Ground line 70 cm beyond both columns, grey.
    int chao = 0;
    // The ground is the one line whose two ends lie at y -500, the level of the column feet.
    for (Entity* e : Soltas())
        if (auto* l = e->As<LineGeom>(); l && std::abs(l->p1.y + 500) < 1e-9 && std::abs(l->p2.y + 500) < 1e-9) {
            // 70 cm beyond the left column at x 0, and likewise beyond the right column at x 1000:
            // 1000 + 70 = 1070.
            EXPECT_DOUBLE_EQ(l->p1.x, -70);
            EXPECT_DOUBLE_EQ(l->p2.x, 1070);
            EXPECT_EQ(e->color, 252);
            ++chao;
        }
    EXPECT_EQ(chao, 1);

    // Three vertical dimensions on the left and the span under the feet.
    const auto cotas = Cotas();
    // In drawing order: column height 500, embedment 100, their total 600, then the span 1000.
    ASSERT_EQ(cotas.size(), 4u);
    const double medidas[] = {500, 100, 600, 1000};
    // The two partial dimensions share the line at x -20; the total sits further out at -40. The
    // span has no entry because it lies horizontally.
    const double linhaX[] = {-20, -20, -40};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(DimensionMeasurement(*cotas[static_cast<std::size_t>(i)]), medidas[i], 1e-9) << i;
        if (i < 3) {
            EXPECT_DOUBLE_EQ(cotas[static_cast<std::size_t>(i)]->points[2].x, linhaX[i]);
        }
    }
    // The span's dimension line is 120 below the ground at -500.
    EXPECT_DOUBLE_EQ(cotas[3]->points[2].y, -620);
    EXPECT_EQ(DimensionText(*cotas[3]), "1000");

    // The title block.
    struct Linha {
        const char* texto;
        double x, y;
    };
    // Two columns of text at x 100 and x 450, rows 20 apart downward from -400. The deflection row
    // at -560 shares its row with the verdict on the right.
    const Linha linhas[] = {
        {"Nome do Cliente: Cliente", 100, -400},
        {"Descrição Obra : Galpão", 100, -420},
        {"Data Cadastro  : 12-12-2026", 100, -440},
        {"Fôrma Pilar: Pilar P001 25x40", 100, -460},
        {"Fôrma Viga : Viga V001", 100, -480},
        {"Deformação Máxima : 2,8 cm.", 100, -560},
        {"Qde. Tirantes : 2", 100, -520},
        {"Bitola Tirante: : 12,5 mm", 100, -540},
        {"Força no Tirante  : 2000 Kgf", 450, -520},
        {"Resist. do Tirante: 3000 Kgf", 450, -540},
        {"Coef. Segurança: 1,50 Abaixo do coef. estipulado: 1,5", 450, -560},
    };
    // Asserting the key before using operator[] keeps a missing text from inserting a null entry
    // and then dereferencing it.
    auto textos = Textos();
    for (const auto& l : linhas) {
        ASSERT_TRUE(textos.count(l.texto)) << l.texto;
        const auto& g = Tx(textos[l.texto]);
        EXPECT_DOUBLE_EQ(g.position.x, l.x) << l.texto;
        EXPECT_DOUBLE_EQ(g.position.y, l.y) << l.texto;
        EXPECT_DOUBLE_EQ(g.height, 10.0);
    }
    // Matched by prefix because the length is the sheet's own computed value, which is then
    // rebuilt with std::to_string to check the exact text.
    const Entity* comprimento = TextoQueComeca("Comprimento da Viga: ");
    ASSERT_NE(comprimento, nullptr);
    EXPECT_DOUBLE_EQ(Tx(comprimento).position.x, 450);
    EXPECT_DOUBLE_EQ(Tx(comprimento).position.y, -480);
    EXPECT_EQ(Tx(comprimento).text,
              "Comprimento da Viga: " + std::to_string(p.ctx.Desenho.ComprimentoVigaDesenho) + " cm.");
    // The title block and the verdict go on different layers, and the verdict's layer depends on
    // the coefficient, as VereditoTest shows.
    EXPECT_EQ(textos["Nome do Cliente: Cliente"]->layer->name, "Camada Azul Bonito");
    EXPECT_EQ(textos["Coef. Segurança: 1,50 Abaixo do coef. estipulado: 1,5"]->layer->name, "Camada Verde Escuro");

    // Both halves: each block inserted twice, the right half turned over the ridge.
    EXPECT_EQ(Inserts("Pilar"), 2);
    EXPECT_EQ(Inserts("Viga"), 2);
    // Tie rod from the column head's anchor to its mirror image, as wide as the bar.
    int tirantes = 0;
    // No wall is drawn for Estrutura 0, so here every two-vertex polyline is the tie rod.
    for (const Entity* e : Polilinhas()) {
        const auto& pl = std::get<PolylineGeom>(e->geom);
        if (pl.vertices.size() != 2) continue;
        ++tirantes;
        EXPECT_DOUBLE_EQ(pl.vertices[0].x, p.ctx.Desenho.PontoTiranteX);
        // The right end mirrors the left about the ridge at midspan: x becomes 1000 - x.
        EXPECT_DOUBLE_EQ(pl.vertices[1].x, 1000 - p.ctx.Desenho.PontoTiranteX);
        EXPECT_DOUBLE_EQ(pl.vertices[0].y, pl.vertices[1].y);
        EXPECT_EQ(e->color, 7);
    }
    EXPECT_EQ(tirantes, 1);

    // The shared values it leaves: the beam is the current piece.
    EXPECT_EQ(p.ctx.Forma.TipoPecaAtual, 1);
    EXPECT_EQ(p.ctx.Forma.ModeloAtual, "V001.vec");
    EXPECT_FALSE(EhVerdadeiro(p.ctx.Forma.OpcaoTopoPilar));
    EXPECT_TRUE(EhVerdadeiro(p.ctx.Desenho.CriarBlocos));
    EXPECT_FALSE(EhVerdadeiro(p.ctx.Desenho.PilarComCortes));
    EXPECT_DOUBLE_EQ(p.ctx.CalculoAtual.Vao, 10);
    EXPECT_DOUBLE_EQ(p.ctx.Calculo.FlechaMaxima, 2.75);
    EXPECT_DOUBLE_EQ(p.ctx.Calculo.ForcaTirante, 2000);
    EXPECT_DOUBLE_EQ(p.ctx.Calculo.CoeficienteTirante, 1.5);
}

// Drawing twice must not add entities: a redraw replaces what the first call drew.
TEST_F(FolhaPorticoTest, DuasChamadasDaoOMesmoDesenho) {
    // A fingerprint of each entity: kind, layer name, text, and for lines the start x and end y,
    // in entity order.
    auto resumo = [this] {
        std::vector<std::string> v;
        for (Entity* e : Soltas()) {
            std::string s = std::to_string(static_cast<int>(e->Kind())) + (e->layer ? e->layer->name : "");
            if (auto* t = e->As<TextGeom>()) s += t->text;
            if (auto* l = e->As<LineGeom>()) s += std::to_string(l->p1.x) + std::to_string(l->p2.y);
            v.push_back(s);
        }
        return v;
    };
    DesenharPortico(p.ctx);
    const auto primeira = resumo();
    // The right extent is compared too, since leftover or shifted geometry from the first call
    // would change it.
    const double direita = CadGetExtentRight(h);
    DesenharPortico(p.ctx);
    EXPECT_EQ(resumo(), primeira);
    EXPECT_DOUBLE_EQ(CadGetExtentRight(h), direita);
}

// One frame type: inserts of each block, whether a tie rod and a wall are drawn, the span
// dimension, and the x where the ground line ends.
struct CasoEstrutura {
    std::int16_t estrutura;
    int inserts;       // of each block
    bool tirante, parede;
    double vaoCota, fimChao;
};

class EstruturaFolhaTest : public FolhaPorticoTest, public ::testing::WithParamInterface<CasoEstrutura> {};

// Each case changes only Estrutura from the base setup; the result files and the mark stay those
// of SetUp.
TEST_P(EstruturaFolhaTest, MeiaOuInteira) {
    const auto c = GetParam();
    p.ctx.CalculoAtual.Estrutura = c.estrutura;
    DesenharPortico(p.ctx);
    EXPECT_EQ(Inserts("Pilar"), c.inserts);
    EXPECT_EQ(Inserts("Viga"), c.inserts);
    const auto cotas = Cotas();
    ASSERT_EQ(cotas.size(), 4u);
    // The span dimension is the fourth, measuring 1000 for the whole frame and 500 for a half.
    EXPECT_NEAR(DimensionMeasurement(*cotas[3]), c.vaoCota, 1e-9);
    bool chao = false;
    // Only a ground line starting at -70 counts, and the last such line decides the result.
    for (Entity* e : Soltas())
        if (auto* l = e->As<LineGeom>(); l && l->p1.y == -500 && l->p2.y == -500 && l->p1.x == -70)
            chao = l->p2.x == c.fimChao;
    EXPECT_TRUE(chao);
    int tirantes = 0, paredes = 0;
    for (const Entity* e : Polilinhas()) {
        const auto& pl = std::get<PolylineGeom>(e->geom);
        if (pl.vertices.size() != 2) continue;
        // The wall stands at midspan x 500, from above the beam line at 0 down to the ground at
        // -500, drawn 2 wide.
        if (pl.vertices[0].x == 500 && pl.vertices[1].x == 500) {
            ++paredes;
            EXPECT_DOUBLE_EQ(pl.vertices[1].y, -500);
            EXPECT_GT(pl.vertices[0].y, 0);
            EXPECT_DOUBLE_EQ(pl.width, 2.0);
        } else {
            ++tirantes;
        }
    }
    EXPECT_EQ(tirantes, c.tirante ? 1 : 0);
    EXPECT_EQ(paredes, c.parede ? 1 : 0);
    // The tie-rod rows of the title block come and go with the rod, while the deflection row stays
    // in every case.
    EXPECT_EQ(TextoQueComeca("Qde. Tirantes") != nullptr, c.tirante);
    EXPECT_EQ(TextoQueComeca("Coef. Segurança") != nullptr, c.tirante);
    EXPECT_NE(TextoQueComeca("Deformação Máxima"), nullptr);
}

// Type 1 is the whole frame with no tie; types 2 and 3 draw one half ending at midspan, and only
// type 2 adds the wall there.
INSTANTIATE_TEST_SUITE_P(Estruturas, EstruturaFolhaTest,
                         ::testing::Values(CasoEstrutura{1, 2, false, false, 1000, 1070},
                                           CasoEstrutura{2, 1, false, true, 500, 500},
                                           CasoEstrutura{3, 1, false, false, 500, 500}));

// A tie force and the verdict text and layer the sheet must give it.
struct CasoVeredito {
    double forca;
    const char* texto;
    const char* camada;
};

class VereditoTest : public FolhaPorticoTest, public ::testing::WithParamInterface<CasoVeredito> {};

// Resistance 3000 kgf, GamaF 1.5: the coefficient is 3000 / force. The verdict is the one text at
// the verdict's place (x 450, 60 below the ground at -500).
TEST_P(VereditoTest, CoeficienteDoTirante) {
    // The new tie file is marked again so the sheet accepts it rather than reporting altered
    // files.
    const auto c = GetParam();
    Tirante(c.forca);
    MarcaCalculado(p);
    DesenharPortico(p.ctx);
    std::vector<const Entity*> veredito;
    for (Entity* e : Soltas())
        if (auto* t = e->As<TextGeom>(); t && t->position.x == 450 && t->position.y == -560) veredito.push_back(e);
    ASSERT_EQ(veredito.size(), 1u);
    EXPECT_EQ(Tx(veredito[0]).text, c.texto);
    EXPECT_EQ(veredito[0]->layer->name, c.camada);
    // No other line quotes a safety factor.
    for (Entity* e : Soltas())
        if (auto* t = e->As<TextGeom>(); t && t->text.rfind("Coef. Segurança", 0) == 0) { EXPECT_EQ(e, veredito[0]); }
}

// A coefficient below 1 is written without its leading zero (",999"). With resistance 3000, a
// force of 1999.9 gives 3000 / 1999.9 ≈ 1.50008, written "1,5001 > 1,5000", while 2000 gives
// exactly 1.5 and the green "Abaixo" text.
INSTANTIATE_TEST_SUITE_P(
    Limites, VereditoTest,
    ::testing::Values(// At the breaking bound: the decimals that tell the coefficient from it, on either side.
                      CasoVeredito{3000 / 0.999, "Coef. Segurança: ,999  (Tirante ROMPE!! Verifique!)",
                                   "Camada Vermelho Bonito"},
                      CasoVeredito{3000 / 0.9999, "Coef. Segurança: ,9999  (Tirante ROMPE!! Verifique!)",
                                   "Camada Vermelho Bonito"},
                      CasoVeredito{3000 / 0.99996, "Coef. Segurança: ,99996  (Tirante ROMPE!! Verifique!)",
                                   "Camada Vermelho Bonito"},
                      CasoVeredito{3000 / 1.00004, "Coef. Segurança: 1,00004 Abaixo do coef. estipulado: 1,5",
                                   "Camada Verde Escuro"},
                      CasoVeredito{3000, "Coef. Segurança: 1,00 Abaixo do coef. estipulado: 1,5", "Camada Verde Escuro"},
                      CasoVeredito{2000, "Coef. Segurança: 1,50 Abaixo do coef. estipulado: 1,5", "Camada Verde Escuro"},
                      // Just over: both with the decimals that set the coefficient above.
                      CasoVeredito{1999.9, "Coef. Segurança: 1,5001 > 1,5000", "Camada Azul Bonito"},
                      // Pushed, the rod resists nothing: no safety factor, a failure of its own.
                      CasoVeredito{-1500, "Tirante COMPRIMIDO!! Verifique!", "Camada Vermelho Bonito"},
                      CasoVeredito{-0.6, "Tirante COMPRIMIDO!! Verifique!", "Camada Vermelho Bonito"},
                      // No force (a flat roof), or less than the half kgf the sheet writes as none.
                      CasoVeredito{0, "Tirante não solicitado", "Camada Azul Bonito"},
                      CasoVeredito{0.5, "Tirante não solicitado", "Camada Azul Bonito"},
                      CasoVeredito{-0.4, "Tirante não solicitado", "Camada Azul Bonito"},
                      // A tie force far beyond a 16-bit whole number is still written.
                      CasoVeredito{1.0e6, "Coef. Segurança: ,00  (Tirante ROMPE!! Verifique!)", "Camada Vermelho Bonito"}));

// Span 10 m: under L/400 the allowed deflection is 2,5 cm. A larger one is drawn red with its mark,
// and only that line: every text after it stays on the title block's layer.
TEST_F(FolhaPorticoTest, DeformacaoAcimaDaPermissivelMarcada) {
    // limite is the span divisor: 1000 cm / 400 = 2,5 cm and 1000 / 125 = 8,0 cm allowed.
    struct Caso {
        double flecha;
        double limite;
        const char* texto;
        const char* camada;
    };
    const Caso casos[] = {
        {2.5, 400, "Deformação Máxima : 2,5 cm.", "Camada Azul Bonito"},
        {2.75, 400, "Deformação Máxima : 2,8 cm. > 2,5 cm!!", "Camada Vermelho Bonito"},
        {12.5, 125, "Deformação Máxima : 12,5 cm. > 8,0 cm!!", "Camada Vermelho Bonito"},
        // No limit to compare with: no mark.
        {12.5, 0, "Deformação Máxima : 12,5 cm.", "Camada Azul Bonito"},
    };
    // Every case draws into the same drawing, relying on the redraw replacing the previous case's
    // texts.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Flecha holds the divisor, so 0 means no limit to compare against.
        p.ctx.CalculoAtual.Flecha = c.limite;
        Flechas({c.flecha});
        MarcaCalculado(p);
        DesenharPortico(p.ctx);
        const auto textos = Textos();
        ASSERT_TRUE(textos.count(c.texto));
        const Entity* e = textos.at(c.texto);
        EXPECT_EQ(e->layer->name, c.camada);
        EXPECT_EQ(Tx(e).position.x, 100);
        EXPECT_EQ(Tx(e).position.y, -560);
        // Only the deflection line and the safety-factor line, whose layer follows the verdict,
        // may leave the blue layer.
        for (const auto& [texto, outro] : textos)
            if (outro != e && texto.rfind("Coef. Segurança", 0) != 0) {
                EXPECT_EQ(outro->layer->name, "Camada Azul Bonito") << texto;
            }
        // Only the 8 cm case is saved as an image.
        if (c.limite == 125) {
            const fs::path pasta = DIAGRAMAS_SAIDA;
            fs::create_directories(pasta);
            EXPECT_TRUE(SaveDrawingPng(scope.engine(), D(), (pasta / "folha_portico_flecha.png").string(), 1600, 1000));
        }
    }
}

// With GamaF 2 and a force of 1000, the coefficient is 3000 / 1000 = 3, written "3,00 > 2": a
// whole GamaF is written with no decimal separator.
TEST_F(FolhaPorticoTest, GamaFInteiroEscritoSemSeparador) {
    p.ctx.CalculoAtual.GamaF = 2;
    Tirante(1000);
    MarcaCalculado(p);
    DesenharPortico(p.ctx);
    EXPECT_NE(Textos().count("Coef. Segurança: 3,00 > 2"), 0u);
}

// Zero force and deflections that are never positive: the largest is 0, written ",0 cm.", and no
// safety factor is computed.
TEST_F(FolhaPorticoTest, ForcaZeroSemCoeficienteEFlechasNaoPositivas) {
    Tirante(0);
    Flechas({0, -0.5, -2});
    MarcaCalculado(p);
    // Preset to a nonzero value to show the sheet resets it along with the zero force.
    p.ctx.Calculo.CoeficienteTirante = 7;
    DesenharPortico(p.ctx);
    auto textos = Textos();
    EXPECT_TRUE(textos.count("Força no Tirante  : 0 Kgf"));
    EXPECT_TRUE(textos.count("Deformação Máxima : ,0 cm."));
    EXPECT_EQ(TextoQueComeca("Coef. Segurança"), nullptr);
    EXPECT_TRUE(textos.count("Tirante não solicitado"));
    EXPECT_TRUE(textos.count("Qde. Tirantes : 2"));
    EXPECT_DOUBLE_EQ(p.ctx.Calculo.CoeficienteTirante, 0); // cleared with the force
    EXPECT_DOUBLE_EQ(p.ctx.Calculo.FlechaMaxima, 0);
}

// Both files removed: the sheet only reads them, must not create them, and draws no deflection
// row.
TEST_F(FolhaPorticoTest, ArquivosDeResultadoSoLidos) {
    fs::remove(p.Arquivo(ArquivoTirante));
    fs::remove(p.Arquivo(ArquivoDeformacoes));
    DesenharPortico(p.ctx);
    EXPECT_FALSE(fs::exists(p.Arquivo(ArquivoTirante)));
    EXPECT_FALSE(fs::exists(p.Arquivo(ArquivoDeformacoes)));
    EXPECT_EQ(TextoQueComeca("Deformação Máxima"), nullptr);
}

// Result files that are not whole, or not this calculation's: the sheet says there are no results,
// as the tables do, and draws no deflection, tie force or safety factor from them; the force and
// the factor are cleared together. What does not come from the files is drawn as always.
TEST_F(FolhaPorticoTest, SemResultadosAvisaENaoDesenhaValorNenhum) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Caso {
        const char* descricao;
        std::function<void()> estraga;
        MotivoSemResultados motivo;
    };
    const auto alterados = MotivoSemResultados::ArquivosAlterados;
    // Each case damages one file after a good draw; the expected reason is ArquivosAusentes only
    // where the file is removed.
    const Caso casos[] = {
        {"deflections NaN", [&] { Flechas(std::vector<double>(39, nan)); }, alterados},
        {"deflections zeroed", [&] { Flechas(std::vector<double>(39, 0)); }, alterados},
        {"deflections cut", [&] { fs::resize_file(p.Arquivo(ArquivoDeformacoes), 39 * 16 / 2); }, alterados},
        {"deflections missing", [&] { fs::remove(p.Arquivo(ArquivoDeformacoes)); }, MotivoSemResultados::ArquivosAusentes},
        {"tie force NaN", [&] { Tirante(nan); }, alterados},
        {"tie file cut", [&] { fs::resize_file(p.Arquivo(ArquivoTirante), 10); }, alterados},
        {"tie file missing", [&] { fs::remove(p.Arquivo(ArquivoTirante)); }, MotivoSemResultados::ArquivosAusentes},
        // Vouched for as they stand, but the tie record names another calculation.
        {"tie record of another calculation",
         [&] {
             Tirante(2000, 1);
             MarcaCalculado(p);
         },
         alterados},
        {"another calculation's",
         [&] {
             // Pointing UltimoCalculo at the next code makes the stored results belong to another
             // calculation.
             p.ctx.BancoDados->Execute("UPDATE Padrao SET UltimoCalculo = ?",
                                       {static_cast<long long>(p.ctx.CalculoAtual.CodigoCalculo) + 1});
         },
         MotivoSemResultados::OutroCalculo},
        {"run stopped before writing them",
         [&] { DescartaResultados(p.ctx); },
         MotivoSemResultados::CalculoInterrompido},
    };
    // Each case first restores good files, marks them and checks the factor is drawn, so the
    // missing values come from that case's damage alone.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        Flechas({0.5, 1.25, 2.75});
        Tirante(2000);
        MarcaCalculado(p);
        DesenharPortico(p.ctx);
        ASSERT_NE(TextoQueComeca("Coef. Segurança"), nullptr);
        // Cleared so that exactly one message, the one for the damaged state, is counted.
        p.dialogos.Mostradas.clear();
        c.estraga();
        DesenharPortico(p.ctx);
        ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(p.dialogos.Mostradas[0].Texto, TextoSemResultados(c.motivo));
        // Values read from the files are gone, while rows built from the calculation's data are
        // still drawn.
        for (const char* valor : {"Deformação Máxima", "Força no Tirante", "Coef. Segurança"})
            EXPECT_EQ(TextoQueComeca(valor), nullptr) << valor;
        for (const char* dado : {"Qde. Tirantes", "Resist. do Tirante", "Comprimento da Viga"})
            EXPECT_NE(TextoQueComeca(dado), nullptr) << dado;
        // The stored results are reset, so nothing from the previous good draw survives.
        EXPECT_EQ(p.ctx.Calculo.FlechaMaxima, 0);
        EXPECT_EQ(p.ctx.Calculo.ForcaTirante, 0);
        EXPECT_EQ(p.ctx.Calculo.CoeficienteTirante, 0);
    }
}

// Form-work names with an apostrophe must still be found in the database and printed unchanged in
// the title block.
TEST_F(FolhaPorticoTest, NomeComApostrofoEncontradoEDesenhado) {
    auto pilar = FormaPilarP001();
    pilar.Nome = "Pilar d'água";
    Pilar(pilar);
    auto viga = FormaVigaV001();
    viga.Nome = "Viga d'água";
    Viga(viga);
    DesenharPortico(p.ctx);
    for (const auto& m : p.dialogos.Mostradas) ADD_FAILURE() << m.Texto;
    EXPECT_EQ(Inserts("Pilar"), 2);
    EXPECT_EQ(Inserts("Viga"), 2);
    EXPECT_TRUE(Textos().count("Fôrma Viga : Viga d'água"));
}

// An unknown beam name: one message, the column still drawn on both sides, and no beam insert.
TEST_F(FolhaPorticoTest, FormaNaoEncontradaAvisaENaoDesenhaAPeca) {
    p.ctx.CalculoAtual.NomeViga = "Outra";
    DesenharPortico(p.ctx);
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Texto, "Nome da Viga não encontrado");
    EXPECT_EQ(Inserts("Pilar"), 2);
    EXPECT_EQ(Inserts("Viga"), 0);
}

// The other beam models: both halves drawn; V002 anchors the tie on the beam, V003 on the column head.
TEST_F(FolhaPorticoTest, VigasV002EV003) {
    // V002 sets OpcaoTopoPilar, unlike V001 in the base case.
    Viga(FormaVigaV002());
    DesenharPortico(p.ctx);
    for (const auto& m : p.dialogos.Mostradas) ADD_FAILURE() << m.Texto;
    EXPECT_TRUE(EhVerdadeiro(p.ctx.Forma.OpcaoTopoPilar));
    EXPECT_EQ(Inserts("Viga"), 2);
    EXPECT_EQ(p.ctx.Forma.ModeloAtual, "V002.vec");
    // Kept so the V003 tie point can be shown to differ.
    const double xV002 = p.ctx.Desenho.PontoTiranteX, yV002 = p.ctx.Desenho.PontoTiranteY;

    Viga(FormaVigaV003());
    DesenharPortico(p.ctx);
    for (const auto& m : p.dialogos.Mostradas) ADD_FAILURE() << m.Texto;
    EXPECT_FALSE(EhVerdadeiro(p.ctx.Forma.OpcaoTopoPilar));
    EXPECT_EQ(Inserts("Viga"), 2);
    EXPECT_EQ(Inserts("Pilar"), 2);
    EXPECT_TRUE(xV002 != p.ctx.Desenho.PontoTiranteX || yV002 != p.ctx.Desenho.PontoTiranteY);
    const fs::path pasta = DIAGRAMAS_SAIDA;
    fs::create_directories(pasta);
    EXPECT_TRUE(SaveDrawingPng(scope.engine(), D(), (pasta / "folha_portico_v003.png").string(), 1600, 1000));
}

// CadSetDwgVersion(7) saves DXF 2000, which the independent reader must see as AC1015 with four
// inserts and the verdict text.
TEST_F(FolhaPorticoTest, Dxf2000LidoEAuditadoEImagem) {
    DesenharPortico(p.ctx);
    const fs::path pasta = DIAGRAMAS_SAIDA;
    fs::create_directories(pasta);
    ASSERT_TRUE(SaveDrawingPng(scope.engine(), D(), (pasta / "folha_portico.png").string(), 1600, 1000));
    if (!TemEzdxf()) GTEST_SKIP() << "no ezdxf";
    const std::string dxf = (pasta / "folha_portico.dxf").string();
    CadSetDwgVersion(7);
    ASSERT_EQ(CadFileSaveAs(h, CadGetWindow(h), dxf), 1) << scope.engine().lastError;
    std::string out;
    EXPECT_EQ(VerificaDxf(dxf,
                          {"--version", "AC1015", "--layer", "Camada Azul Bonito", "--count", "INSERT=4", "--text",
                           "Coef. Segurança: 1,50 Abaixo do coef. estipulado: 1,5"},
                          out),
              0)
        << out;
}

// A roof typed at 10 degrees on beam form-works of 11.3099: the sheet turns the beam by the
// form-work's slope, and leaves the calculation's span, slope and current slope as they were, so
// every diagram drawn after it is the one drawn before it.
class InclinacaoFolhaTest : public DesenhoTeste, public ::testing::WithParamInterface<const char*> {
protected:
    // Every diagram of both load cases, as the entities it leaves on the drawing.
    std::vector<std::string> Diagramas(Programa& ctx) {
        // Diagrams 0 to 4, each without and with wind: ten drawings in the drawing behind h,
        // concatenated in order.
        std::vector<std::string> v;
        for (int diagrama = 0; diagrama <= 4; ++diagrama)
            for (bool vento : {false, true}) {
                // Pede selects the diagram and the load case, and MostraDiagrama then draws it.
                Pede(ctx, h, diagrama, vento);
                MostraDiagrama(ctx, controles);
                const auto entidades = EntidadesEmTexto(D());
                v.insert(v.end(), entidades.begin(), entidades.end());
            }
        return v;
    }
};

// The stored row's slope is changed to 10 and the tables reopened before the calculation becomes
// current, so the run reads that slope.
TEST_P(InclinacaoFolhaTest, FolhaNaoMudaOCalculoNemOsDiagramas) {
    ProgramaFixture p(std::string("folha_inclinacao_") + GetParam());
    TiposDeLinhaDoPrograma(p.pasta);
    const auto cat = PreencheCatalogo(p);
    const auto codigo = cat.Calculos.at(GetParam());
    p.ctx.BancoDados->Execute("UPDATE Calculos SET Inclinacao = 10 WHERE CodigoCalculo = ?",
                              {static_cast<long long>(codigo)});
    p.ReabreTabelas();
    TornaCorrente(p, codigo);
    ASSERT_EQ(p.ctx.CalculoAtual.Inclinacao, 10);
    p.dialogos.RespostaPadrao = RespostaSim;
    ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto()));
    ASSERT_TRUE(EhVerdadeiro(p.ctx.CalculoEfetuado));

    // The diagrams, the calculation and the form-work angle are captured before the sheet is
    // drawn.
    const auto antes = Diagramas(p.ctx);
    const CalculoAtualDados calculo = p.ctx.CalculoAtual;
    const double angulo = p.ctx.Forma.AnguloInclinacao;

    // A separate handle, so the sheet does not draw over the drawing the diagrams use.
    CadHandle folha = CadCreate();
    p.ctx.Desenho.DesenhoPrincipal = folha;
    DesenharPortico(p.ctx);
    // The beam stands at its form-work's slope on the sheet, both halves.
    int vigas = 0;
    for (const Entity* e : scope.engine().GetDrawing(folha)->ModelEntities())
        if (const auto* g = e->As<InsertGeom>(); g && g->block && g->block->name == "Viga") {
            ++vigas;
            EXPECT_NEAR(std::abs(RadianosParaGraus(g->angle)), 11.3099, 1e-9); // the right half mirrored
        }
    EXPECT_GE(vigas, 1);
    EXPECT_EQ(p.ctx.CalculoAtual.Inclinacao, 10);
    EXPECT_EQ(p.ctx.CalculoAtual.Vao, calculo.Vao);
    EXPECT_EQ(p.ctx.Forma.AnguloInclinacao, angulo);
    EXPECT_EQ(p.ctx.Forma.TipoPecaAtual, 1) << "the current piece is the beam";

    // Redrawn after the sheet, every diagram must give the same entities as before.
    EXPECT_EQ(Diagramas(p.ctx), antes);
}

// For single-character parameters the second character is the terminating null, so only "0R" names
// V002; "0" is V001 and "1" is V003.
INSTANTIATE_TEST_SUITE_P(Vigas, InclinacaoFolhaTest, ::testing::Values("0", "0R", "1"),
                         [](const auto& i) { return std::string(i.param[1] == 'R' ? "V002" : i.param[0] == '0' ? "V001" : "V003"); });

} // namespace
