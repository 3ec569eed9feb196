// The restyle and the layer roles, checked on the drawing model behind the engine calls.
#include "cad/estilos_desenho.h"

#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "data/programa.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace vendrix;
using namespace vendrix::cadengine;

namespace {

const std::string kRecursos = std::string(VENDRIX_SOURCE_DIR) + "/resources/";

// Members are built in declaration order, so the engine scope exists before CadCreate makes h;
// SetUp then sets the support folder before any test restyles.
class Estilos : public ::testing::Test {
protected:
    void SetUp() override { CurrentEngine().supportFolder = kRecursos + "Modelos/"; }
    // Dereferenced without a check: the handle must name a live drawing of this scope's engine.
    Drawing& D(CadHandle d) { return *scope.engine().GetDrawing(d); }
    // Builds every style with the given cover and ferro1, then keeps the text style id that
    // CriarEstilosDesenho writes back into f.EstiloTexto.
    void Restyle(CadHandle d, double cobrimento = 2, double ferro1 = 10) {
        FonteEstilos f{cobrimento, ferro1, 0};
        CriarEstilosDesenho(d, f);
        estiloTexto = f.EstiloTexto;
    }

    EngineScope scope;
    CadHandle h = CadCreate();
    std::int32_t estiloTexto = 0;
};

TEST_F(Estilos, NoveCamadasNaOrdemComCorTipoDeLinhaETrava) {
    Restyle(h);
    struct Linha {
        const char* nome;
        int cor;
        bool tracejada;
        bool travada;
    };
    const Linha esperadas[] = {
        {"Camada Cian", 4, false, false},          {"Camada Cinza", 9, false, false},
        {"Camada Azul Escuro", 184, false, true},  {"Camada Vermelho Bonito", 230, false, true},
        {"Camada Verde Escuro", 97, false, true},  {"Camada Verde Claro", 84, false, true},
        {"Camada Azul Bonito", 160, false, false}, {"Camada Preta", 7, false, false},
        {"Camada Magenta", 6, true, false},
    };
    const Drawing& d = D(h);
    // Index 0 is the engine's layer "0", so the nine made by the restyle are read from index 1 on.
    ASSERT_EQ(d.Layers().size(), 10u); // the engine's "0" and the nine
    for (std::size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(esperadas[i].nome);
        const Layer& l = *d.Layers()[i + 1];
        EXPECT_EQ(l.name, esperadas[i].nome);
        EXPECT_EQ(l.color, esperadas[i].cor);
        EXPECT_EQ(l.locked, esperadas[i].travada);
        // Every one of the nine layers gets line weight 20.
        EXPECT_EQ(l.lineWeight, 20);
        if (esperadas[i].tracejada) EXPECT_EQ(l.lineType, d.FindLineType("dashed"));
        else EXPECT_EQ(l.lineType, d.Continuous());
    }
    // "dashed" and "Texto" are left current; the text style names the program's font without a
    // folder, so a drawing saved from any installation names it alike.
    EXPECT_EQ(d.LineTypes().size(), 2u);
    // The restyle leaves "dashed" current even though only "Camada Magenta" uses it.
    EXPECT_EQ(d.current.lineType, d.FindLineType("dashed"));
    ASSERT_NE(d.current.textStyle, nullptr);
    EXPECT_EQ(d.current.textStyle->name, "Texto");
    // The font is named without a folder, so a drawing saved from any installation names it alike.
    EXPECT_EQ(d.current.textStyle->fontFile, "Stylus bt.vcf");
    EXPECT_EQ(estiloTexto, d.current.textStyle->id);
    // A text style id of 0 would mean no style was handed back through FonteEstilos.
    EXPECT_NE(estiloTexto, 0);
}

TEST_F(Estilos, EstilosDeCotaSecaoEElemento) {
    Restyle(h);
    const Drawing& d = D(h);
    // "Standard" may or may not be in the drawing, so the count allows either.
    ASSERT_EQ(d.DimStyles().size(), 2u + (d.FindDimStyle("Standard") ? 1u : 0u));
    const DimStyle& secao = *d.FindDimStyle("Secao");
    const DimStyle& elemento = *d.FindDimStyle("Elemento");
    for (const DimStyle* s : {&secao, &elemento}) {
        SCOPED_TRACE(s->name);
        EXPECT_EQ(s->linearDecimals, 2);
        // Linear values get 2 decimals; angular ones get -1.
        EXPECT_EQ(s->angularDecimals, -1);
        EXPECT_TRUE(s->suppressLeadingZero);
        EXPECT_TRUE(s->suppressTrailingZeros);
        EXPECT_EQ(s->arrows[0], ArrowKind::Oblique);
        EXPECT_EQ(s->arrows[1], ArrowKind::Oblique);
        EXPECT_EQ(s->dimLineColor, 252);
        EXPECT_EQ(s->extLineColor, 252);
        EXPECT_EQ(s->textColor, 7);
        EXPECT_EQ(s->textPlace, 9);
        EXPECT_EQ(s->textStyleId, estiloTexto);
    }
    // Only "Elemento" sets the leader's arrow.
    EXPECT_EQ(secao.arrows[2], ArrowKind::ClosedFilled);
    // Only Elemento sets the leader's arrow to oblique; Secao keeps closed filled.
    EXPECT_EQ(elemento.arrows[2], ArrowKind::Oblique);
    // Elemento is drawn larger: arrows, extension lines and text are 2, 2 and 7 against Secao's 1,
    // 0.5 and 1.
    EXPECT_DOUBLE_EQ(secao.arrowSize, 1.0);
    EXPECT_DOUBLE_EQ(elemento.arrowSize, 2.0);
    EXPECT_DOUBLE_EQ(secao.extBeyond, 0.5);
    EXPECT_DOUBLE_EQ(secao.extOffset, 0.5);
    EXPECT_DOUBLE_EQ(elemento.extBeyond, 2.0);
    EXPECT_DOUBLE_EQ(elemento.extOffset, 2.0);
    EXPECT_DOUBLE_EQ(secao.textHeight, 1.0);
    EXPECT_DOUBLE_EQ(elemento.textHeight, 7.0);
}

TEST_F(Estilos, MultilinhasAoLongoDaBarraEDoEstribo) {
    struct Caso {
        double cobrimento, ferro1, elemento, secao;
    };
    // Elemento's second offset is -(cobrimento + ferro1 / 20): 2 + 10/20 = 2.5, 2 + 12.5/20 =
    // 2.625, 3 + 16/20 = 3.8. Secao's is -cobrimento alone.
    for (const Caso c : {Caso{2, 10, -2.5, -2}, Caso{2, 12.5, -2.625, -2}, Caso{3, 16, -3.8, -3}}) {
        SCOPED_TRACE(c.ferro1);
        CadPurge(h, 0);
        Restyle(h, c.cobrimento, c.ferro1);
        const Drawing& d = D(h);
        const MlineStyle& el = *d.FindMlineStyle("Elemento");
        const MlineStyle& se = *d.FindMlineStyle("Secao");
        ASSERT_EQ(el.elements.size(), 2u);
        ASSERT_EQ(se.elements.size(), 2u);
        // In both styles the first element has colour 7 at offset 0; only the second moves with
        // the case.
        EXPECT_EQ(el.elements[0].color, 7);
        EXPECT_DOUBLE_EQ(el.elements[0].offset, 0);
        EXPECT_EQ(el.elements[1].color, 5);
        EXPECT_DOUBLE_EQ(el.elements[1].offset, c.elemento);
        EXPECT_EQ(se.elements[0].color, 7);
        EXPECT_EQ(se.elements[1].color, 97);
        EXPECT_DOUBLE_EQ(se.elements[1].offset, c.secao);
    }
}

TEST_F(Estilos, PapeisDeCamada) {
    Restyle(h);
    const Drawing& d = D(h);
    // Looked up once; the same pointer is expected as the current line type whenever a role is
    // dashed.
    LineType* tracejada = D(h).FindLineType("dashed");
    struct Caso {
        int papel;
        const char* camada;
        bool tracejada;
        double escala;
    };
    const Caso casos[] = {
        {1, "Camada Preta", false, 0},        {2, "Camada Magenta", true, 10},
        {3, "Camada Cian", false, 0},         {4, "Camada Cinza", false, 0},
        {5, "Camada Azul Escuro", false, 0},  {6, "Camada Azul Bonito", false, 0},
        {7, "Camada Vermelho Bonito", false, 0}, {8, "Camada Verde Claro", false, 0},
        {9, "Camada Verde Escuro", false, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.papel);
        DefinirCamada(static_cast<std::int16_t>(c.papel), h);
        EXPECT_EQ(d.current.layer->name, c.camada);
        // CamadaDoPapel gives the name from the role alone, with no drawing, and it must agree
        // with the layer DefinirCamada makes current.
        EXPECT_EQ(CamadaDoPapel(c.papel), std::string(c.camada));
        if (c.tracejada) {
            EXPECT_EQ(d.current.lineType, tracejada);
            // Role 2 sets the scale on the shared dashed line type itself, so every role using it
            // sees the new scale.
            EXPECT_DOUBLE_EQ(tracejada->scale, c.escala);
        } else {
            EXPECT_EQ(d.current.lineType, d.Continuous());
        }
    }
}

TEST_F(Estilos, Papel10PedeCamadaAusenteEPapeisForaDaFaixaNadaMudam) {
    Restyle(h);
    const Drawing& d = D(h);
    LineType* tracejada = D(h).FindLineType("dashed");
    // After role 4 the role-10 line lands on "Camada Cinza", dashed at scale 7.
    DefinirCamada(4, h);
    DefinirCamada(10, h);
    EXPECT_EQ(d.current.layer->name, "Camada Cinza");
    EXPECT_EQ(d.current.lineType, tracejada);
    EXPECT_DOUBLE_EQ(tracejada->scale, 7.0);
    // Role 10 names "Camada Tracejada", which the restyle never makes, so the layer stays that of
    // the previous role and only the line type and scale change.
    EXPECT_EQ(std::string(CamadaDoPapel(10)), "Camada Tracejada");
    // Role 2 after role 10 sets the scale back to 10, on the same line type.
    DefinirCamada(2, h);
    EXPECT_DOUBLE_EQ(tracejada->scale, 10.0);
    EXPECT_EQ(d.current.lineType, tracejada);
    // After role 1 the same holds: role 10 leaves "Camada Preta" current and switches to dashed,
    // which the loop below still finds.
    DefinirCamada(1, h);
    DefinirCamada(10, h);
    EXPECT_EQ(d.current.layer->name, "Camada Preta");
    // Line types stay at two: asking for dashed again reuses the one already loaded.
    EXPECT_EQ(d.LineTypes().size(), 2u); // the folderless file adds no second "dashed"
    // Roles 0 and 11 change neither line type nor layer.
    for (std::int16_t papel : {std::int16_t{0}, std::int16_t{11}, std::int16_t{-1}}) {
        DefinirCamada(papel, h);
        EXPECT_EQ(d.current.layer->name, "Camada Preta");
        EXPECT_EQ(d.current.lineType, tracejada);
    }
}

// A second drawing restyled the same way gets the same layers in the same order, with both
// dimension and multiline styles.
TEST_F(Estilos, DesenhoDaSecaoRecebeOsMesmosEstilos) {
    CadHandle secao = CadCreate();
    Restyle(h);
    Restyle(secao);
    EXPECT_EQ(D(secao).Layers().size(), D(h).Layers().size());
    for (std::size_t i = 0; i < D(h).Layers().size(); ++i)
        EXPECT_EQ(D(secao).Layers()[i]->name, D(h).Layers()[i]->name);
    EXPECT_NE(D(secao).FindDimStyle("Secao"), nullptr);
    EXPECT_NE(D(secao).FindMlineStyle("Elemento"), nullptr);
}

TEST_F(Estilos, ArquivoDeTiposDeLinhaAusenteDeixaSoOTracejadoDeFora) {
    // A program folder without Modelos/acad.lin: every other style is still made, and the roles
    // still choose their layers.
    CurrentEngine().supportFolder = "/nao/existe/";
    FonteEstilos f{2, 10, 0};
    CriarEstilosDesenho(h, f);
    const Drawing& d = D(h);
    EXPECT_EQ(d.FindLineType("dashed"), nullptr);
    EXPECT_EQ(d.Layers().size(), 10u);
    EXPECT_NE(d.FindDimStyle("Elemento"), nullptr);
    EXPECT_NE(d.FindMlineStyle("Secao"), nullptr);
    DefinirCamada(2, h);
    EXPECT_EQ(d.current.layer->name, "Camada Magenta");
}

TEST_F(Estilos, ArquivosSoDasPastasDoPrograma) {
    // A line-type file in the current folder is never read for a folderless name; an empty hatch
    // pattern name is a solid fill and needs no pattern file.
    const std::filesystem::path antes = std::filesystem::current_path();
    const std::filesystem::path aqui = std::filesystem::temp_directory_path() / "vendrix_estilos_pasta_atual";
    std::filesystem::create_directories(aqui);
    std::filesystem::copy_file(kRecursos + "Modelos/acad.lin", aqui / "acad.lin",
                               std::filesystem::copy_options::overwrite_existing);
    // The current folder now holds acad.lin while the support folder does not exist, so a dashed
    // line type here could only come from the current folder.
    std::filesystem::current_path(aqui);
    CurrentEngine().supportFolder = "/nao/existe/";
    DefinirCamada(2, h);
    EXPECT_EQ(D(h).FindLineType("dashed"), nullptr);
    const CadHandle circulo = CadAddCircle(h, 0, 0, 0, 2);
    // The circle's handle becomes the hatch boundary; the empty pattern name asks for a solid
    // fill, which must succeed without the missing hatches.pat.
    CadAddHatchPath(circulo);
    EXPECT_NE(CadAddHatch(h, "hatches.pat", "", 1, 0), 0);
    // Only EXPECT checks come before this, so the folder is always restored and the temporary one
    // removed.
    std::filesystem::current_path(antes);
    std::filesystem::remove_all(aqui);
}

TEST_F(Estilos, PeloContextoDoPrograma) {
    Programa ctx;
    // The program path is the resource root; the restyle reads cover and ferro1 from the current
    // calculation.
    ctx.CaminhoPrograma = kRecursos;
    ctx.CalculoAtual.Cobrimento = 2.5;
    ctx.CalculoAtual.Ferro1 = 20;
    CriarEstilosDesenho(ctx, h);
    EXPECT_EQ(ctx.Desenho.EstiloTexto, D(h).current.textStyle->id);
    // -(2.5 + 20/20) = -3.5, the same rule as the multiline cases, and the text style id goes to
    // ctx.Desenho.EstiloTexto.
    EXPECT_DOUBLE_EQ(D(h).FindMlineStyle("Elemento")->elements[1].offset, -3.5);
}

} // namespace
