// The section store given boxes that leave the section without area, or with a measure no
// form-work takes: the row keeps its values, the figure and the properties show the row, the
// refusal is returned and nothing is raised or said.
#include "base/numeros.h"
#include "data/propriedades_secao.h"
#include "drawings/formwork/gravar_secao.h"
#include "sketch_fixture.h"

namespace vendrix::teste {
namespace {

TEST(GravaSecaoSemArea, BoxesWithoutASectionLeaveTheRowAndItsFigure) {
    struct Caso {
        std::array<std::string, 9> caixas;
        std::size_t medida;
    };
    const Caso casos[] = {
        {{"0", "30", "0", "0", "0", "0", "0", "0", "0"}, 0},
        {{"50", "0", "0", "0", "0", "0", "0", "0", "0"}, 1},
        {{"50", "30", "0", "0", "0", "0", "100001", "0", "0"}, 6},
    };
    for (const Caso& c : casos) {
        Esboco e;
        e.Forma("V003");
        auto& ctx = e.t.ctx;
        ctx.EmAlteracao = Verdadeiro;
        e.tela.S0 = "S03";
        e.tela.ValoresS = {"50", "30", "0", "0", "0", "0", "0", "0", "0"};
        ctx.Forma.GeometriaSecao.TipoSecao = 1;
        std::int16_t numero = 0;
        ASSERT_FALSE(GravarSecao(e.c, numero));
        const auto antes = e.t.LeSecao(ctx.Forma.CodigoPecaAtual, 3);

        e.tela.ValoresS = c.caixas;
        std::optional<RecusaSecao> recusa;
        EXPECT_NO_THROW(recusa = GravarSecao(e.c, numero));
        ASSERT_TRUE(recusa) << c.medida;
        EXPECT_EQ(recusa->Medida, c.medida);
        EXPECT_NE(recusa->Texto.find("S03"), std::string::npos) << recusa->Texto;
        EXPECT_TRUE(e.t.dialogos.Mostradas.empty());
        const auto l = e.t.LeSecao(ctx.Forma.CodigoPecaAtual, 3);
        EXPECT_EQ(l.H, antes.H);
        EXPECT_EQ(l.B1, antes.B1);
        EXPECT_EQ(l.Ang1, antes.Ang1);
        // The figure and the properties of the row: a 30 x 50 rectangle.
        const auto soltas = e.Soltas();
        ASSERT_FALSE(soltas.empty());
        ExpectPoints(Pl(soltas[0]).vertices, {{0, 0}, {30, 0}, {30, 50}, {0, 50}, {0, 0}}, 0);
        EXPECT_EQ(e.tela.J[1], TextoNumero(1500));
        EXPECT_EQ(e.tela.J[2], TextoNumero(25));
    }
}

} // namespace
} // namespace vendrix::teste
