// The plain rules behind the calculation screen: gauge lists, wind panel, joints, boxes, dates.
#include "input/caixas_calculo.h"
#include "input/datas.h"
#include "input/listas_bitolas.h"
#include "input/opcoes_estrutura.h"

#include <gtest/gtest.h>

using namespace vendrix;
using Lista = std::vector<std::string>;

TEST(ListasBitolas, EscolhaDosPadroes) {
    ListasBitolas l{{"8", "10", "12,5", "16"}, {}};
    // EscolheBitola compares gauges by number, so 12.5 matches "12,5". Chosen gauges are appended
    // in call order.
    EscolheBitola(l, 10);
    EscolheBitola(l, 12.5);
    EXPECT_EQ(l.Escolhidas, (Lista{"10", "12,5"}));
    EXPECT_EQ(l.Disponiveis, (Lista{"8", "16"}));

    ListasBitolas iguais{{"8", "10", "16"}, {}};
    EscolheBitola(iguais, 10);
    // Choosing 10 a second time adds it again, while Disponiveis lost it only once.
    EscolheBitola(iguais, 10);
    EXPECT_EQ(iguais.Escolhidas, (Lista{"10", "10"}));
    EXPECT_EQ(iguais.Disponiveis, (Lista{"8", "16"}));

    ListasBitolas ausente{{"8", "16"}, {}};
    EscolheBitola(ausente, 20);
    // A value not in Disponiveis (20) is still appended, while 0 is ignored.
    EscolheBitola(ausente, 0);
    EXPECT_EQ(ausente.Escolhidas, (Lista{"20"}));
    EXPECT_EQ(ausente.Disponiveis, (Lista{"8", "16"}));
}

TEST(ListasBitolas, BotoesEFerros) {
    ListasBitolas l{{"8", "10", "12,5", "16"}, {}};
    double f1 = -1, f2 = -1;
    // AdicionaBitola takes the gauge at that position in Disponiveis: index 2 is "12,5", then
    // index 0 of what remains is "8".
    EXPECT_TRUE(AdicionaBitola(l, 2));
    EXPECT_TRUE(AdicionaBitola(l, 0));
    // FerrosDaLista reads the chosen gauges in order, so f1 = 12.5 and f2 = 8.
    FerrosDaLista(l, f1, f2);
    EXPECT_EQ(f1, 12.5);
    EXPECT_EQ(f2, 8);
    EXPECT_FALSE(AdicionaBitola(l, 0)) << "a third gauge is refused";
    EXPECT_EQ(l.Disponiveis, (Lista{"10", "16"}));
    // Moving the first gauge up or the last one down does nothing.
    SobeBitola(l, 0);
    DesceBitola(l, 1);
    EXPECT_EQ(l.Escolhidas, (Lista{"12,5", "8"})) << "the first cannot go up nor the last down";
    DesceBitola(l, 0);
    EXPECT_EQ(l.Escolhidas, (Lista{"8", "12,5"}));
    SobeBitola(l, 1);
    EXPECT_EQ(l.Escolhidas, (Lista{"12,5", "8"}));
    RemoveBitola(l, 0);
    // A removed gauge goes back into Disponiveis at its place in size order, here between 10 and
    // 16.
    EXPECT_EQ(l.Disponiveis, (Lista{"10", "12,5", "16"})) << "back between its neighbours";
    RemoveBitola(l, 0);
    EXPECT_EQ(l.Disponiveis, (Lista{"8", "10", "12,5", "16"}));
    // With nothing chosen, both gauges come out as 0.
    FerrosDaLista(l, f1, f2);
    EXPECT_EQ(f1, 0);
    EXPECT_EQ(f2, 0);
    // Index -1 is accepted by both calls, and afterwards nothing is chosen.
    EXPECT_TRUE(AdicionaBitola(l, -1));
    RemoveBitola(l, -1);
    EXPECT_TRUE(l.Escolhidas.empty());
    AdicionaBitola(l, 3);
    RemoveBitola(l, 0);
    EXPECT_EQ(l.Disponiveis.back(), "16") << "the largest goes back to the end";
}

TEST(PainelVento, TabelaPorEstruturaEParedes) {
    struct Caso {
        int tipo;
        bool paredes;
        int esboco;
        std::array<bool, 4> visiveis;
        int top27, left29;
    };
    const Caso casos[] = {
        {0, true, 0, {true, true, true, true}, 960, 7380},   {1, false, 1, {true, true, false, false}, 960, 7380},
        {2, true, 2, {true, false, true, false}, 960, 7380}, {2, false, 3, {true, false, false, false}, 960, 7380},
        {3, true, 4, {true, true, true, true}, 1260, 6900},  {3, false, 5, {true, true, false, false}, 1260, 7380},
        {-1, true, -1, {true, true, true, true}, 960, 7380},
    };
    for (const auto& c : casos) {
        // Across these rows, only structure 3 moves box 27 down, to 1260, and only structure 3
        // with walls moves box 29, to 6900. Box 26's left and box 28's top are the same in every
        // row. An unknown type (-1) gives sketch -1 with all four boxes shown.
        auto p = PainelVento(c.tipo, c.paredes);
        EXPECT_EQ(p.Esboco, c.esboco) << c.tipo;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(p.Caixas[i].Visivel, c.visiveis[i]) << c.tipo << " box " << 26 + i;
        EXPECT_EQ(p.Caixas[1].Top, c.top27);
        EXPECT_EQ(p.Caixas[3].Left, c.left29);
        EXPECT_EQ(p.Caixas[0].Left, 4620);
        EXPECT_EQ(p.Caixas[2].Top, 1920);
    }
    EXPECT_EQ(LegendaParede(1), "Estrutura fechada com paredes laterais");
    EXPECT_EQ(LegendaParede(2), "Estrutura fechada com parede lateral");
}

TEST(Ligacao, PorEstrutura) {
    // Structures 0 and 1 select 1. Structure 2 selects 0 with Rotulada only, and structure 3
    // selects -1 with neither flag.
    EXPECT_EQ(LigacaoDaEstrutura(0).Seleciona, 1);
    EXPECT_EQ(LigacaoDaEstrutura(1).Seleciona, 1);
    auto l2 = LigacaoDaEstrutura(2);
    EXPECT_EQ(l2.Seleciona, 0);
    EXPECT_TRUE(l2.Rotulada);
    EXPECT_FALSE(l2.Engastada);
    auto l3 = LigacaoDaEstrutura(3);
    EXPECT_EQ(l3.Seleciona, -1);
    EXPECT_FALSE(l3.Rotulada || l3.Engastada);
}

TEST(CaixasCalculo, TabelaEPaginas) {
    const auto& cx = CaixasCalculo();
    // Each entry's Indice equals its position, so the table can be indexed by box number.
    for (int i = 0; i < NumeroCaixasCalculo; ++i) EXPECT_EQ(cx[i].Indice, i);
    // Pages split at the boxes checked here: 8 is the last box on page 0, 9 to 15 are on page 1,
    // 16 to 29 are on page 2, and 30 starts page 3.
    EXPECT_EQ(PaginaDaCaixa(8), 0);
    EXPECT_EQ(PaginaDaCaixa(9), 1);
    EXPECT_EQ(PaginaDaCaixa(15), 1);
    EXPECT_EQ(PaginaDaCaixa(16), 2);
    EXPECT_EQ(PaginaDaCaixa(29), 2);
    EXPECT_EQ(PaginaDaCaixa(30), 3);
    // Each box's Pano leads to the same page as its index, so either lookup may be used.
    for (const auto& c : cx) EXPECT_EQ(PaginaDoPano(c.Pano), PaginaDaCaixa(c.Indice)) << c.Indice;
    EXPECT_EQ(PaginaDoPano(14), 0);
    EXPECT_STREQ(cx[15].Formato, "####.##");
    EXPECT_TRUE(cx[22].SomenteLeitura && cx[23].SomenteLeitura && cx[25].SomenteLeitura);
    EXPECT_EQ(cx[13].Tipo, TipoDado::Inteiro);
    EXPECT_EQ(cx[36].Tipo, TipoDado::Inteiro);
    EXPECT_EQ(cx[2].Tipo, TipoDado::Data);
}

TEST(CaixasCalculo, ArmazenaCaixa) {
    CalculoAtualDados c;
    ArmazenaCaixa(c, 36, "250,5", 250.5, true);
    // Box 36 rounds ties to the even integer: 250.5 gives 250 and 251.5 gives 252.
    EXPECT_EQ(c.Flecha, 250);
    ArmazenaCaixa(c, 36, "251,5", 251.5, true);
    EXPECT_EQ(c.Flecha, 252);
    // A limit past the member's range is kept at its bound, which the check refuses as it refuses
    // the typed one, never an older limit.
    ArmazenaCaixa(c, 36, "40000", 40000, true);
    // 40000 is cut to 32767, the largest 16-bit value, which still lies above the range maximum.
    EXPECT_EQ(c.Flecha, 32767);
    EXPECT_GT(c.Flecha, FaixaDaCaixa(36)->Maximo);
    // Box 10 is trimmed and then padded with spaces to five characters, so "CA5" becomes "CA5  "
    // and an empty text becomes five spaces.
    ArmazenaCaixa(c, 10, " CA50A  ", 0, false);
    EXPECT_EQ(c.Aco, "CA50A");
    ArmazenaCaixa(c, 10, "CA5", 0, false);
    EXPECT_EQ(c.Aco, "CA5  ");
    ArmazenaCaixa(c, 10, "", 0, false);
    EXPECT_EQ(c.Aco, "     ");
    // Box 2 stores a date as dd-mm-yyyy, and any text that is not a date is kept as typed.
    ArmazenaCaixa(c, 2, "5/3/2024", 0, false);
    EXPECT_EQ(c.Cadastro, "05-03-2024");
    ArmazenaCaixa(c, 2, "ontem", 0, false);
    EXPECT_EQ(c.Cadastro, "ontem");
    ArmazenaCaixa(c, 5, "12", 12, true);
    // When the number flag is false, 0 is stored whatever the box held before.
    ArmazenaCaixa(c, 5, ",", 0, false);
    EXPECT_EQ(c.Vao, 0) << "a box that shows no number never keeps an older value";
    ArmazenaCaixa(c, 5, "12", 12, true);
    ArmazenaCaixa(c, 5, "", 0, false);
    EXPECT_EQ(c.Vao, 0);
    ArmazenaCaixa(c, 31, "23800", 23800, true);
    EXPECT_EQ(c.ModuloEc, 23800);
    ArmazenaCaixa(c, 4, "V20", 0, false);
    EXPECT_EQ(c.NomeViga, "V20");
}

TEST(CaixasCalculo, LimpaCalculoGuardaOsCodigos) {
    CalculoAtualDados c;
    c.CodigoCalculo = 7;
    c.CodigoViga = 3;
    c.ModeloViga = "V002";
    c.Nome = "X";
    c.Vao = 12;
    c.Beiral = Verdadeiro;
    c.Aco = "CA50A";
    // LimpaCalculo empties the fields but keeps the two codes and ModeloViga; Aco becomes five
    // spaces, as an empty entry does.
    LimpaCalculo(c);
    EXPECT_EQ(c.CodigoCalculo, 7);
    EXPECT_EQ(c.CodigoViga, 3);
    EXPECT_EQ(c.ModeloViga, "V002");
    EXPECT_EQ(c.Nome, "");
    EXPECT_EQ(c.Vao, 0);
    EXPECT_EQ(c.Beiral, Falso);
    EXPECT_EQ(c.Aco, "     ");
}

TEST(Datas, LeituraEFormato) {
    struct Caso {
        const char* texto;
        const char* dma; // "" when no date
    };
    // Accepted forms are '-', '/' or '.' used throughout, a two-digit year read as 20xx, and
    // yyyy-mm-dd with an optional time. Impossible days (29-02-2023, 31-04-2024), mixed
    // separators, and month 13 in "12/13/2026" are refused, since the day always comes first.
    const Caso casos[] = {
        {"05-03-2024", "05-03-2024"}, {"5/3/2024", "05-03-2024"}, {"05.03.24", "05-03-2024"},
        {"2024-03-05", "05-03-2024"}, {"2024-03-05 00:00:00", "05-03-2024"}, {"29-02-2024", "29-02-2024"},
        {"29-02-2023", ""},           {"31-04-2024", ""},         {"", ""},
        {"5-3", ""},                  {"05-03/2024", ""},         {"ab-cd-efgh", ""},
        {"13/12/2026", "13-12-2026"}, {"13-12-2026", "13-12-2026"}, {"12/13/2026", ""},
    };
    for (const auto& c : casos) {
        // EhData must be true exactly when the row expects a formatted date.
        EXPECT_EQ(EhData(c.texto), *c.dma != 0) << c.texto;
        if (*c.dma) {
            EXPECT_EQ(FormataDataDMA(std::string_view(c.texto)), c.dma) << c.texto;
        }
    }
    // DataParaBanco turns dd-mm-yyyy into yyyy-mm-dd and gives "" for a text that is no date.
    EXPECT_EQ(DataParaBanco("05-03-2024"), "2024-03-05");
    EXPECT_EQ(DataParaBanco("x"), "");
    EXPECT_TRUE(EhData(DataDeHoje()));
}
