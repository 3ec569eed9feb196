// The passes of the bar layout on small station profiles: layers, merging, the knee zone, positions,
// lines, joined neighbours and the failures that must not pass as a layout; over many profiles,
// every station covered by runs that start before they end.
#include "base/erro.h"
#include "engine/detalhamento.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

using namespace vendrix;

namespace {

constexpr double A10 = 0.785, A125 = 1.227; // cm2 of a 10 mm and a 12.5 mm bar

ParametrosDetalhamento Parametros() {
    ParametrosDetalhamento p;
    p.AreaFerro1 = A10;
    p.AreaBarraExtra = A125;
    p.BitolaExtra = 12.5;
    p.Lp = 700;
    p.Lv = 800;
    p.Dp = 700.0 / 38;
    p.Dv = 800.0 / 38;
    p.PeDireitoCm = 600;
    p.Ancoragem = 47;
    p.C1 = 2.5;
    p.Np = 3;
    p.Nv = 3;
    return p;
}

// Adopted areas giving `extras` extra bars at the stations named, none elsewhere.
std::array<double, EstacoesDetalhamento> Areas(const std::map<int, int>& extras) {
    std::array<double, EstacoesDetalhamento> a{};
    for (int k = 0; k < EstacoesDetalhamento; ++k) {
        auto it = extras.find(k);
        a[k] = 2 * A10 + (it == extras.end() ? -0.5 : it->second * A125);
    }
    return a;
}

struct Trecho {
    double qde, comeco, fim;
    std::int64_t linha;
};

void Confere(const std::vector<BarraArmadura>& r, const std::vector<Trecho>& esperado) {
    ASSERT_EQ(r.size(), esperado.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].Qde, esperado[i].qde);
        EXPECT_NEAR(r[i].Comeco, esperado[i].comeco, 1e-9);
        EXPECT_NEAR(r[i].Fim, esperado[i].fim, 1e-9);
        EXPECT_EQ(r[i].Linha, esperado[i].linha);
    }
}

const double dv = 800.0 / 38, dp = 700.0 / 38;

using Necessidades = std::array<int, EstacoesDetalhamento>;

std::array<double, EstacoesDetalhamento> AreasDe(const Necessidades& n) {
    std::map<int, int> extras;
    for (int k = 0; k < EstacoesDetalhamento; ++k)
        if (n[k] > 0) extras[k] = n[k];
    return Areas(extras);
}

std::string Descreve(const Necessidades& n) {
    std::string s;
    for (int x : n) s += std::to_string(x) + " ";
    return s;
}

// Every run starts before it ends and lies on its piece, and every station has the bars it needs from the runs that reach
// over the whole of a bar of that station (as a run of that station alone is laid): on the lower
// face everywhere, on the upper face but where the short runs near the knee are dropped.
void ConfereCobertura(const Necessidades& n, const ParametrosDetalhamento& p) {
    for (std::int16_t peca : {PecaPilar, PecaViga}) {
        for (std::int16_t face : {FaceInferior, FaceSuperior}) {
            SCOPED_TRACE(testing::Message() << "peca " << peca << " face " << face << " necessidades " << Descreve(n));
            const auto r = DetalharPassada(peca, face, AreasDe(n), p);
            // The column from the foot ends of its bars to its top, the rafter from the knee to the ridge.
            const double inicio = peca == PecaPilar ? p.C1 - p.Lp : 0, fim = peca == PecaPilar ? 0 : p.Lv;
            for (const auto& b : r) {
                EXPECT_LE(b.Comeco, b.Fim) << "linha " << b.Linha;
                EXPECT_GE(b.Comeco, inicio) << "linha " << b.Linha;
                EXPECT_LE(b.Fim, fim) << "linha " << b.Linha;
                EXPECT_GE(b.Qde, 1);
                EXPECT_GE(b.Linha, 2);
            }
            for (int k = 0; k < EstacoesDetalhamento; ++k) {
                if (face == FaceSuperior &&
                    ((peca == PecaPilar && k >= EstacoesDetalhamento - 1 - p.Np) || (peca == PecaViga && k <= p.Nv)))
                    continue;
                const auto barra = DetalharPassada(peca, FaceInferior, Areas({{k, 1}}), p);
                ASSERT_EQ(barra.size(), 1u);
                double barras = 0;
                for (const auto& b : r)
                    if (b.Comeco <= barra[0].Comeco && b.Fim >= barra[0].Fim) barras += b.Qde;
                EXPECT_GE(barras, n[k]) << "estacao " << k;
            }
        }
    }
}

} // namespace

TEST(DetalharPassada, FaceSemNecessidadeNaoTemTrechos) {
    EXPECT_TRUE(DetalharPassada(PecaViga, FaceInferior, Areas({}), Parametros()).empty());
    // Exactly two corner bars' worth is no extra bar either.
    std::array<double, EstacoesDetalhamento> a{};
    a.fill(2 * A10);
    EXPECT_TRUE(DetalharPassada(PecaPilar, FaceSuperior, a, Parametros()).empty());
}

TEST(DetalharPassada, DuasCamadasDeUmDoisDoisUm) {
    auto r = DetalharPassada(PecaViga, FaceInferior, Areas({{10, 1}, {11, 2}, {12, 2}, {13, 1}}), Parametros());
    Confere(r, {{1, dv * 10 - 47, dv * 13 + 47, 2}, {1, dv * 11 - 47, dv * 12 + 47, 3}});
    for (const auto& b : r) EXPECT_EQ(b.Face, FaceInferior);
}

TEST(DetalharPassada, CamadasDeMesmaExtensaoViramUmTrecho) {
    auto r = DetalharPassada(PecaViga, FaceInferior, Areas({{5, 2}, {6, 2}, {7, 2}}), Parametros());
    Confere(r, {{2, dv * 5 - 47, dv * 7 + 47, 2}});
}

TEST(DetalharPassada, VizinhosNaMesmaLinhaSeJuntam) {
    // Layer 1: 10-12, 14-16 and 30; layer 2: 30, merged into the first 30. The runs 10-12 and 14-16
    // overlap once anchored and share line and count: they become one.
    auto r = DetalharPassada(PecaViga, FaceInferior,
                             Areas({{10, 1}, {11, 1}, {12, 1}, {14, 1}, {15, 1}, {16, 1}, {30, 2}}), Parametros());
    Confere(r, {{1, dv * 10 - 47, dv * 16 + 47, 2}, {2, dv * 30 - 47, dv * 30 + 47, 2}});
}

TEST(DetalharPassada, ZonaDoJoelhoSoNaFaceSuperior) {
    auto p = Parametros();
    auto viga = Areas({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    EXPECT_TRUE(DetalharPassada(PecaViga, FaceSuperior, viga, p).empty());
    Confere(DetalharPassada(PecaViga, FaceInferior, viga, p), {{1, 0, dv * 3 + 47, 2}});
    // One station beyond a quarter of the haunch stays.
    EXPECT_EQ(DetalharPassada(PecaViga, FaceSuperior, Areas({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}), p).size(), 1u);

    auto pilar = Areas({{35, 1}, {36, 1}, {37, 1}, {38, 1}});
    EXPECT_TRUE(DetalharPassada(PecaPilar, FaceSuperior, pilar, p).empty());
    Confere(DetalharPassada(PecaPilar, FaceInferior, pilar, p), {{1, -700 + dp * 35 - 47, 0, 2}});
    EXPECT_EQ(DetalharPassada(PecaPilar, FaceSuperior, Areas({{34, 1}, {35, 1}, {36, 1}, {37, 1}, {38, 1}}), p).size(),
              1u);
}

TEST(DetalharPassada, PosicoesNasPontasEPerto) {
    auto p = Parametros();
    struct Caso {
        std::int16_t peca;
        std::map<int, int> extras;
        double comeco, fim;
        double ancoragem = 47;
    } casos[] = {
        // Column: starts from the foot of the piece, ends from the foot of the frame's column.
        {PecaPilar, {{0, 1}}, 2.5 - 700, 47 - 600},
        {PecaPilar, {{38, 1}}, -47, 0},
        {PecaPilar, {{1, 1}}, 2.5 - 700, -600 + dp + 47},          // start below the foot: c1 - Lp
        {PecaPilar, {{20, 1}}, -700 + dp * 20 - 47, -600 + dp * 20 + 47},
        {PecaPilar, {{37, 1}}, -700 + dp * 37 - 47, 0},              // end above the top: 0
        // Rafter: from the knee to the ridge.
        {PecaViga, {{0, 1}}, 0, 47},
        {PecaViga, {{38, 1}}, 800 - 47, 800},
        {PecaViga, {{1, 1}}, 0, dv + 47},
        {PecaViga, {{37, 1}}, dv * 37 - 47, 800},
        // An anchorage longer than the piece stops at its ends at the end stations too.
        {PecaPilar, {{0, 1}}, 2.5 - 700, 0, 750},
        {PecaPilar, {{38, 1}}, 2.5 - 700, 0, 750},
        {PecaViga, {{0, 1}}, 0, 800, 850},
        {PecaViga, {{38, 1}}, 0, 800, 850},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.peca << " " << c.extras.begin()->first << " lb " << c.ancoragem);
        p.Ancoragem = c.ancoragem;
        Confere(DetalharPassada(c.peca, FaceInferior, Areas(c.extras), p), {{1, c.comeco, c.fim, 2}});
    }
}

TEST(DetalharPassada, SegundaBitolaAusenteFalhaComMensagemClara) {
    auto p = Parametros();
    p.AreaBarraExtra = 0;
    try {
        DetalharPassada(PecaViga, FaceSuperior, Areas({{20, 1}}), p);
        FAIL();
    } catch (const ErroExecucao& e) {
        EXPECT_NE(e.Descricao.find("12,5 mm"), std::string::npos) << e.Descricao;
        EXPECT_NE(e.Descricao.find("estação 20"), std::string::npos) << e.Descricao;
    }
    // Without any need the missing area is never used.
    EXPECT_TRUE(DetalharPassada(PecaViga, FaceSuperior, Areas({}), p).empty());
}

TEST(DetalharPassada, NumeroDeBarrasForaDoInteiroDezesseisFalha) {
    auto a = Areas({});
    a[12] = 2 * A10 + 40000 * A125;
    EXPECT_THROW(DetalharPassada(PecaViga, FaceInferior, a, Parametros()), ErroExecucao);
}

TEST(DetalharPassada, MuitasCamadasTerminam) {
    // Every station needs many bars: a few thousand layers, merged into one run.
    std::array<double, EstacoesDetalhamento> a{};
    a.fill(2 * A10 + 5000 * A125);
    auto r = DetalharPassada(PecaViga, FaceInferior, a, Parametros());
    Confere(r, {{5000, 0, 800, 2}});
}

TEST(DetalharPassada, TrechosCobremCadaEstacaoEmOrdem) {
    std::vector<Necessidades> perfis;
    auto perfil = [](auto f) {
        Necessidades n{};
        for (int k = 0; k < EstacoesDetalhamento; ++k) n[k] = f(k);
        return n;
    };
    // Two humps; a hump at each end; a second layer that starts again at station 0 after the first
    // one's last run, which reaches the far end.
    perfis.push_back(
        perfil([](int k) { return std::max(0, 4 - std::abs(k - 10) / 2) + std::max(0, 3 - std::abs(k - 28) / 2); }));
    perfis.push_back(perfil([](int k) { return std::max(0, 5 - k / 2) + std::max(0, 5 - (38 - k) / 2); }));
    perfis.push_back(perfil([](int k) { return k <= 3 ? 2 : k <= 9 ? 1 : k <= 15 ? 0 : k <= 29 ? 1 : 2; }));
    perfis.push_back(perfil([](int k) { return k <= 7 ? 2 : k <= 12 ? 1 : k <= 15 ? 0 : k <= 29 ? 1 : 2; }));
    // Random walks and scattered needs, from a generator whose sequence every library gives alike.
    std::mt19937 gerador(1234567);
    auto sorteio = [&](int quantos) { return static_cast<int>(gerador() % static_cast<unsigned>(quantos)); };
    for (int i = 0; i < 300; ++i) {
        Necessidades n{};
        int x = sorteio(5);
        for (int k = 0; k < EstacoesDetalhamento; ++k) {
            x = std::clamp(x + sorteio(3) - 1, 0, 5);
            n[k] = x;
        }
        perfis.push_back(n);
    }
    for (int i = 0; i < 100; ++i) {
        Necessidades n{};
        for (int& x : n) x = std::max(0, sorteio(4) - 1);
        perfis.push_back(n);
    }
    // Short and long anchorages change which runs overlap once laid; one longer than either piece
    // stops at the pieces' ends.
    for (double ancoragem : {30.0, 47.0, 80.0, 900.0}) {
        auto p = Parametros();
        p.Ancoragem = ancoragem;
        for (const auto& n : perfis) {
            ConfereCobertura(n, p);
            if (HasFailure()) return;
        }
    }
}
