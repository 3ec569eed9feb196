// The reinforcement drawing of a V001 beam, in the beam's own frame: X along the rafter from the
// column end (origin at the bottom corner of the column-end plumb line) to the ridge, Y across it
// with the top face up. The elevation with its two main bars in place; the top bar's detail 2 x H
// above it and the bottom bar's 2 x H below it, dimensioned and labelled; one labelled detail per
// run of extra bars; the five stirrup zones under the elevation; the quantities.
#include "drawings/reinforcement/desenha_armadura.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"
#include "drawings/reinforcement/textos_armadura.h"
#include "drawings/reinforcement/trechos_viga.h"
#include "drawings/reinforcement/zonas_estribo.h"
#include "engine/extremos_barras.h"

#include <cmath>
#include <string>

namespace vendrix {

namespace {

// Vertex k (from 1) of a bar.
Ponto V(const Polilinha& p, std::size_t k) { return VerticeDe(p, k); }

} // namespace

GeometriaV001 GeometriaArmaduraV001(const PecaArmadura& p, const CalculoAtualDados& c) {
    const auto& M = p.MedidasPeca;
    GeometriaV001 g;
    g.Beiral = M[1] != 0 && c.Beiral != 0;
    const double a = GrausParaRadianos(M[7]), b = GrausParaRadianos(M[6]);
    const double H1 = p.AlturaViga[1], H2 = p.AlturaViga[2], H3 = p.AlturaViga[3];
    g.ComprimentoTrechos = M[2] + M[3] + M[4];
    const double ta = std::tan(a);
    g.TrechoVariavel = ValorFinitoViga(c.Vao * 50 / std::cos(a) - (M[5] - H3 * ta));
    g.AlturaCumeeira = InterpolarMedida(g.TrechoVariavel, g.ComprimentoTrechos, H3, H2);
    g.AlturaExtremidade =
        ValorFinitoViga(g.AlturaCumeeira * g.TrechoVariavel / (g.TrechoVariavel - (H3 - g.AlturaCumeeira) * ta));
    auto& P = g.P;
    P[1] = {0, 0};
    P[2] = {M[5], 0};
    P[3] = {M[5] + g.TrechoVariavel - ta * g.AlturaExtremidade, H3 - g.AlturaExtremidade};
    P[4] = {M[5] + g.TrechoVariavel, H3};
    P[5] = {M[5], H3};
    P[6] = {H3 * ta, H3};
    P[7] = {g.Beiral ? P[6].X - M[1] : P[6].X, H3};
    P[8] = g.Beiral ? Ponto{P[7].X + H1 * std::cos(b), H3 - H1 * std::sin(b)} : Ponto{P[6].X, H3};

    g.InicioZonas = g.Beiral ? P[7].X : 0;
    g.Zonas.assign(5, {});
    g.Zonas[0].Comprimento = g.Beiral ? M[5] - P[7].X : M[5];
    const double comprimentoZona = (P[4].X - P[2].X) / 4;
    g.Zonas[0].Centro = g.InicioZonas + g.Zonas[0].Comprimento / 2;
    for (int n = 2; n <= 5; ++n) {
        auto& z = g.Zonas[static_cast<std::size_t>(n - 1)];
        z.Comprimento = comprimentoZona;
        z.Centro = g.InicioZonas + g.Zonas[0].Comprimento + (2.0 * n - 3) / 2 * comprimentoZona;
    }
    g.Contorno = {P[6], P[5], P[4], P[3], P[2], P[1]};
    if (g.Beiral) g.Contorno.insert(g.Contorno.end(), {P[8], P[7]});
    return g;
}

void DesenhaArmaduraV001(ContextoArmadura& a) {
    const auto& c = a.c;
    a.Bitolas();
    const double comprimentoInclinado = ComprimentoInclinadoViga(a.ctx);
    const double passoEstacao = comprimentoInclinado / 38;
    a.LeResultados(PecaViga);

    GeometriaV001 g = GeometriaArmaduraV001(a.Peca, c);
    EspacamentosZonas(g.Zonas, a.Espacamentos, passoEstacao);
    const auto& P = g.P;
    const double H = a.Peca.H, H3 = a.Peca.AlturaViga[3];

    a.Inicia();
    a.EstiloCota("Elemento");
    a.Contorno(g.Contorno, true);
    const Polilinha eixo = DeslocaContorno(g.Contorno, c.Cobrimento + c.Ferro1 / 20);

    // Top bar, from the ridge: down the ridge face for half its length (whole cm), along the top,
    // then down the tip face to within 1 cm of its foot, or down the column-end face and 15 along
    // the bottom.
    Polilinha superior;
    {
        const Polilinha v = Desloca(eixo, 0, 2 * H);
        const Ponto corteCumeeira = PontoNoSegmento(V(v, 3), V(v, 4), std::trunc(Distancia(V(v, 3).X, V(v, 3).Y, V(v, 4).X, V(v, 4).Y) / 2));
        if (g.Beiral) {
            const Ponto corteBeiral = PontoNoSegmento(V(v, 8), V(v, 7), std::trunc(Distancia(V(v, 8).X, V(v, 8).Y, V(v, 7).X, V(v, 7).Y)));
            superior = {corteCumeeira, V(v, 3), V(v, 2), V(v, 1), V(v, 8), corteBeiral};
        } else {
            superior = {corteCumeeira, V(v, 3), V(v, 2), V(v, 1), V(v, 6), PontoNoSegmento(V(v, 6), V(v, 5), 15.0)};
        }
    }
    // Bottom bar, from the ridge: up the ridge face for half its length (nearest cm), along the
    // bottom to the column end, and on under the overhang to its tip.
    Polilinha inferior;
    {
        const Polilinha v = Desloca(eixo, 0, -2 * H);
        const double r = ArredondaPar(Distancia(V(v, 3).X, V(v, 3).Y, V(v, 4).X, V(v, 4).Y) / 2);
        inferior = {PontoNoSegmento(V(v, 4), V(v, 3), r), V(v, 4), V(v, 5), V(v, 6)};
        if (g.Beiral) inferior.push_back(V(v, 7));
    }
    a.Barra(superior, false, a.DiametroPrincipal, BarraPrincipal, c.Ferro1);
    a.Barra(Desloca(superior, 0, -2 * H), false, a.DiametroPrincipal, BarraPrincipal, c.Ferro1);
    a.Barra(inferior, false, a.DiametroPrincipal, BarraPrincipal, c.Ferro1);
    a.Barra(Desloca(inferior, 0, 2 * H), false, a.DiametroPrincipal, BarraPrincipal, c.Ferro1);
    const double comprimento1 = Comprimento(superior), comprimento2 = Comprimento(inferior);

    // Dimensions and labels of the main bar details.
    CadSetTextHeight(a.Desenho, 6.0);
    a.AjustaEstiloElemento();
    a.Cota(1, P[4], g.Beiral ? P[7] : P[6], {P[4].X, P[4].Y + 6.0});
    const std::string ferro1 = "2ø" + TextoTrimStr(c.Ferro1);
    {
        const auto& v = superior;
        const Ponto r = V(v, g.Beiral ? 5 : 4);
        a.Texto(ferro1 + " c=" + TextoCInt(comprimento1), {r.X + 10, r.Y + 4});
        if (!g.Beiral) a.Cota(3, V(v, 4), V(v, 5), {V(v, 5).X - 7, V(v, 5).Y});
        a.Cota(3, V(v, 5), V(v, 6), {V(v, 6).X - 7, V(v, 6).Y});
    }
    {
        const auto& v = inferior;
        a.Cota(3, V(v, 1), V(v, 2), {V(v, 1).X + 8, V(v, 1).Y});
        a.Cota(3, V(v, 4), V(v, 3), {V(v, 4).X - 7, V(v, 4).Y});
        if (g.Beiral) a.Cota(3, V(v, 4), V(v, 5), {V(v, 4).X - 7, V(v, 4).Y});
        a.Texto(ferro1 + " c=" + TextoCInt(comprimento2), {V(v, 4).X + 10, V(v, 4).Y + 4});
    }

    // One detail per run, cut at the plumb lines of its positions.
    ModelosTrechosViga modelos;
    modelos.Superior = superior;
    modelos.Inferior = inferior;
    modelos.DeslocamentoSuperior = 2 * H;
    modelos.DeslocamentoInferior = -2 * H;
    modelos.Origem = P[6];
    modelos.Tangente = std::tan(GrausParaRadianos(a.Peca.MedidasPeca[7]));
    modelos.RotuloSuperior = g.Beiral ? 5 : 4;
    modelos.RotuloInferior = 4;
    modelos.Beiral = g.Beiral;
    modelos.H = H;
    modelos.ComprimentoInclinado = comprimentoInclinado;
    DesenhaTrechosViga(a, modelos);

    // Stirrup zones under the elevation.
    const double yAbaixo = P[1].Y - 15;
    a.ZonasEstribo(g.Zonas, g.InicioZonas, P[4].X, yAbaixo);

    // Quantities.
    a.Quantidades(PecaViga, {g.Zonas[0].Comprimento, 3 * H3 + yAbaixo - 5});
    a.Conclui();
}

} // namespace vendrix
