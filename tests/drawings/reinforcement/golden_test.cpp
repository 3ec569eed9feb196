// Each drawing of a small fixture (written result files with one run of each face) listed entity
// by entity (kind, colour, user data, width, vertices, texts, dimension points) and compared with
// the reviewed listing kept beside the tests. VENDRIX_NOVA_LISTAGEM=1 rewrites the listings.
#include "armadura_fixture.h"

#include "engine/extremos_barras.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vendrix::teste {
namespace {

void ComparaListagem(const Armadura& a, const std::string& nome) {
    const std::string arquivo = std::string(VENDRIX_SOURCE_DIR) + "/tests/drawings/reinforcement/listagens/" + nome;
    const std::string atual = a.Listagem();
    if (std::getenv("VENDRIX_NOVA_LISTAGEM")) std::ofstream(arquivo) << atual;
    std::ifstream f(arquivo);
    ASSERT_TRUE(f) << arquivo;
    std::stringstream esperado;
    esperado << f.rdbuf();
    EXPECT_EQ(atual, esperado.str());
}

TEST(ListagemArmadura, Column) {
    Armadura a;
    a.GravaCalculo(15, 12.1);
    a.GravaTrechos({{PecaPilar, -1, 2, 2, -400, -100}, {PecaPilar, 0, 3, 2, -400, -100}, {PecaViga, -1, 2, 1, 0, 300}});
    ASSERT_TRUE(a.Desenha(0));
    ComparaListagem(a, "pilar_p001.txt");
}

TEST(ListagemArmadura, BeamV001) {
    Armadura a;
    a.GravaCalculo(15, 12.1);
    a.GravaTrechos({{PecaViga, -1, 2, 1, 0, 300}, {PecaViga, 0, 3, 2, 100, 300}, {PecaPilar, -1, 2, 1, -400, -100}});
    ASSERT_TRUE(a.Desenha(1));
    ComparaListagem(a, "viga_v001.txt");
}

// The haunched beams, with a run of each case: from the column end on both faces (one of them to
// the ridge), inside the rafter, and to the ridge.
void ListagemViga(const char* calculo, const std::string& nome) {
    Armadura a(calculo);
    a.GravaCalculo(15, 12.1);
    const double l = ComprimentoInclinadoViga(a.ctx);
    a.GravaTrechos({{PecaViga, -1, 2, 2, 0, 300},
                    {PecaViga, 0, 3, 2, 100, 300},
                    {PecaViga, -1, 2, 3, 150, l},
                    {PecaViga, 0, 2, 1, 0, l},
                    {PecaPilar, -1, 2, 1, -400, -100}});
    ASSERT_TRUE(a.Desenha(1));
    ComparaListagem(a, nome);
}

TEST(ListagemArmadura, BeamV002) { ListagemViga("0R", "viga_v002.txt"); }

TEST(ListagemArmadura, BeamV003) { ListagemViga("1", "viga_v003.txt"); }

} // namespace
} // namespace vendrix::teste
