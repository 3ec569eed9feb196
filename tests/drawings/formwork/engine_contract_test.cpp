// What the sketches take for granted of the CAD engine: a block takes its entities out of the
// drawing, a pick on a block's entity gives the insert, exploding keeps user data, handle 0 is a
// no-op, and a layer the drawing lacks leaves the current one.
#include "cadengine/queries.h"
#include "sketch_fixture.h"

namespace vendrix::teste {
namespace {

class ContratoMotor : public ::testing::Test {
protected:
    ContratoMotor() {
        CadPurge(e.desenho, 0);
        e.c.CriaEstilos();
        e.c.Camada(1);
    }
    Esboco e;
};

TEST_F(ContratoMotor, ABlockTakesItsEntitiesAndAPickGivesTheInsert) {
    const CadHandle linha = e.c.Linha(0, 0, 100, 0);
    CadEntityPutUserData(linha, 7);
    const CadHandle bloco = CadAddBlock(e.desenho, "Viga", 0, 0, 0);
    CadBlockAddEntity(bloco, linha);
    EXPECT_TRUE(e.Soltas().empty()); // shown only through the block's inserts
    const CadHandle insercao = CadAddInsBlock(e.desenho, CadBlockGetID(bloco), 0, 0, 0, 1.0, 0);
    const Entity* pega = cadengine::PickEntity(e.D(), {50, 0}, 0.5);
    ASSERT_NE(pega, nullptr);
    EXPECT_EQ(pega->Kind(), EntityKind::Insert);
    EXPECT_EQ(cadengine::CurrentEngine().HandleOf(e.desenho, const_cast<Entity*>(pega)), insercao);

    CadSelectEntity(e.desenho, insercao, -1);
    CadSelExplode(e.desenho);
    const auto soltas = e.Soltas();
    ASSERT_EQ(soltas.size(), 1u);
    EXPECT_EQ(soltas[0]->Kind(), EntityKind::Line);
    EXPECT_EQ(soltas[0]->userData, 7);
}

TEST_F(ContratoMotor, HandleZeroChangesNothing) {
    const CadHandle bloco = CadAddBlock(e.desenho, "Cotas", 0, 0, 0);
    CadBlockAddEntity(bloco, 0);
    CadEntityPutColor(0, 7);
    CadEntityPutUserData(0, 3);
    CadDimPutText(0, "M01");
    EXPECT_TRUE(e.DoBloco("Cotas").empty());
    EXPECT_TRUE(e.Soltas().empty());
}

TEST_F(ContratoMotor, AMissingLayerLeavesTheCurrentOne) {
    e.c.Camada(4);
    const CadHandle antes = CadGetCurLayer(e.desenho);
    e.c.Camada(10); // "Camada Tracejada" is never made
    EXPECT_EQ(CadGetCurLayer(e.desenho), antes);
    ASSERT_NE(e.c.Linha(0, 0, 1, 1), 0);
    EXPECT_EQ(e.Soltas().back()->layer->name, "Camada Cinza");
}

} // namespace
} // namespace vendrix::teste
