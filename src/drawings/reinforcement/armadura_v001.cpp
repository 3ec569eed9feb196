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
#include "drawings/reinforcement/zonas_estribo.h"
#include "engine/extremos_barras.h"

#include <cmath>
#include <string>

namespace vendrix {

namespace {

// Vertex k (from 1) of a bar whose vertex count is what the drawing expects of it.
Ponto V(const Polilinha& p, std::size_t k) { return Vertice(p, k - 1, p.size()); }

// The abscissa, on the part of a run detail leading from its column-end corner (vertex 4) towards
// the ridge, at straight distance r from that corner.
double CorteTrecho(const Polilinha& copia, double r) {
    return CorteNaDistancia(copia, V(copia, 4), r, AbscissaVertice(copia, 3), -1);
}

} // namespace

GeometriaV001 GeometriaArmaduraV001(const PecaArmadura& p, const CalculoAtualDados& c) {
    const auto& M = p.MedidasPeca;
    GeometriaV001 g;
    g.Beiral = M[1] != 0 && c.Beiral != 0;
    const double a = GrausParaRadianos(M[7]), b = GrausParaRadianos(M[6]);
    const double H1 = p.AlturaViga[1], H2 = p.AlturaViga[2], H3 = p.AlturaViga[3];
    g.ComprimentoTrechos = M[2] + M[3] + M[4];
    const double ta = std::tan(a);
    g.TrechoVariavel = Finito(c.Vao * 50 / std::cos(a) - (M[5] - H3 * ta));
    g.AlturaCumeeira = InterpolarMedida(g.TrechoVariavel, g.ComprimentoTrechos, H3, H2);
    g.AlturaExtremidade =
        Finito(g.AlturaCumeeira * g.TrechoVariavel / (g.TrechoVariavel - (H3 - g.AlturaCumeeira) * ta));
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
    const double comprimentoInclinado = ComprimentoInclinadoViga(c);
    const double passoEstacao = comprimentoInclinado / 38;
    a.LeResultados(PecaViga);

    GeometriaV001 g = GeometriaArmaduraV001(a.Peca, c);
    EspacamentosZonas(g.Zonas, a.Espacamentos, passoEstacao);
    const auto& P = g.P;
    const double H = a.Peca.H, H3 = a.Peca.AlturaViga[3];
    const double M1 = a.Peca.MedidasPeca[1];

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
        const Ponto corteCumeeira = NoSegmento(V(v, 3), V(v, 4), std::trunc(Distancia(V(v, 3).X, V(v, 3).Y, V(v, 4).X, V(v, 4).Y) / 2));
        if (g.Beiral) {
            const Ponto corteBeiral = NoSegmento(V(v, 8), V(v, 7), std::trunc(Distancia(V(v, 8).X, V(v, 8).Y, V(v, 7).X, V(v, 7).Y)));
            superior = {corteCumeeira, V(v, 3), V(v, 2), V(v, 1), V(v, 8), corteBeiral};
        } else {
            superior = {corteCumeeira, V(v, 3), V(v, 2), V(v, 1), V(v, 6), NoSegmento(V(v, 6), V(v, 5), 15.0)};
        }
    }
    // Bottom bar, from the ridge: up the ridge face for half its length (nearest cm), along the
    // bottom to the column end, and on under the overhang to its tip.
    Polilinha inferior;
    {
        const Polilinha v = Desloca(eixo, 0, -2 * H);
        const double r = ArredondaPar(Distancia(V(v, 3).X, V(v, 3).Y, V(v, 4).X, V(v, 4).Y) / 2);
        inferior = {NoSegmento(V(v, 4), V(v, 3), r), V(v, 4), V(v, 5), V(v, 6)};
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
    {
        const auto& v = superior;
        const Ponto r = V(v, g.Beiral ? 5 : 4);
        a.Texto(a.RotuloPrincipal(comprimento1), {r.X + 10, r.Y + 4});
        if (!g.Beiral) a.Cota(3, V(v, 4), V(v, 5), {V(v, 5).X - 7, V(v, 5).Y});
        a.Cota(3, V(v, 5), V(v, 6), {V(v, 6).X - 7, V(v, 6).Y});
    }
    {
        const auto& v = inferior;
        a.Cota(3, V(v, 1), V(v, 2), {V(v, 1).X + 8, V(v, 1).Y});
        a.Cota(3, V(v, 4), V(v, 3), {V(v, 4).X - 7, V(v, 4).Y});
        if (g.Beiral) a.Cota(3, V(v, 4), V(v, 5), {V(v, 4).X - 7, V(v, 4).Y});
        a.Texto(a.RotuloPrincipal(comprimento2), {V(v, 4).X + 10, V(v, 4).Y + 4});
    }

    // One detail per run: a copy of the main bar detail of its face, stacked by its line, cut at
    // distances from its column-end corner.
    for (auto& t : a.Trechos) {
        const bool negativa = t.FaceNegativa != 0;
        const std::int32_t linha = static_cast<std::int32_t>(t.Linha) - 1;
        const double dy = negativa ? linha * -30.0 : g.Beiral ? linha * 30.0 : linha * H + 5.0;
        const Polilinha copia = Desloca(negativa ? inferior : superior, 0, dy);
        const std::size_t fimBeiral = negativa ? (g.Beiral ? 5 : 4) : 6;
        (void)V(copia, fimBeiral); // the eave end the cuts keep or remove is where it is expected
        Polilinha detalhe = copia;
        Ponto rotulo;
        if (t.PosicaoInicial == 0) {
            if (t.PosicaoFinal != comprimentoInclinado)
                detalhe = Trecho(copia, CorteTrecho(copia, t.PosicaoFinal + (g.Beiral ? M1 : 0)), Comprimento(copia));
            rotulo = V(copia, !negativa && g.Beiral ? 5 : 4);
        } else if (t.PosicaoFinal == comprimentoInclinado) {
            detalhe = Trecho(copia, 0, CorteTrecho(copia, t.PosicaoInicial));
            rotulo = Vertice(detalhe, 2, detalhe.size());
        } else {
            detalhe = Trecho(copia, CorteTrecho(copia, t.PosicaoFinal), CorteTrecho(copia, t.PosicaoInicial));
            rotulo = Vertice(detalhe, 1, detalhe.size());
        }
        t.BarraDesenhada = a.Barra(detalhe, false, a.DiametroSecundario, BarraSecundaria, a.BitolaSecundaria);
        t.ComprimentoDesenhado = Comprimento(detalhe);
        a.Texto(a.RotuloTrecho(t), {rotulo.X + 10, rotulo.Y + 4});
        if (t.PosicaoInicial != 0 && t.PosicaoFinal != comprimentoInclinado) {
            const Ponto p1 = detalhe.front(), p2 = V(copia, 2);
            a.Cota(3, p1, p2, {(p1.X + p2.X) / 2, (p1.Y + p2.Y) / 2});
        }
    }

    // Stirrup zones under the elevation, and the quantities.
    const double yAbaixo = P[1].Y - 15;
    a.ZonasEstribo(g.Zonas, g.InicioZonas, P[4].X, yAbaixo);
    a.QuantidadesViga(g.Zonas[0].Comprimento, 3 * H3 + yAbaixo - 5);
    a.Conclui();
}

} // namespace vendrix
