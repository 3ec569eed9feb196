// The column's reinforcement drawing: the elevation along X (foot at x = -L, top at x = 0, faces
// y = 0 and y = -H) with its two main bars, a dimensioned and labelled detail of each main bar
// above and below it, the cross-section with its stirrup and a dimensioned copy of the stirrup, the
// stirrup and quantity texts, and one labelled detail per run of extra bars.
#include "drawings/reinforcement/desenha_armadura.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/programa.h"
#include "drawings/reinforcement/detalhes_pilar.h"
#include "drawings/reinforcement/textos_armadura.h"
#include "engine/extremos_barras.h"

#include <cmath>
#include <stdexcept>

namespace vendrix {

namespace {

Ponto Cruza(Ponto a1, Ponto a2, Ponto b1, Ponto b2) {
    auto p = CruzamentoRetas(a1, a2, b1, b2);
    if (!p) throw ErroExecucao(NumeroErro::DivisaoPorZero, "Forma do pilar sem encontro das barras na cabeça.");
    return *p;
}

std::string RotuloPrincipal(const ContextoArmadura& a, double comprimento) {
    return "2ø" + TextoTrimStr(a.c.Ferro1) + " c=" + TextoCInt(comprimento);
}

// The cross-section above the foot end (its left side at x = X0) with the stirrup at one cover inside
// it; the stirrup again beside it with its inner dimensions, its texts and the quantities.
void DesenhaSecaoPilar(ContextoArmadura& a, double X0, double espacamentoEstribo) {
    const auto& c = a.c;
    const double H = a.Peca.H, B = a.Peca.B1, cob = c.Cobrimento;
    const Polilinha secao{{X0, H + 20.0}, {X0 + B, H + 20.0}, {X0 + B, 20.0}, {X0, 20.0}};
    a.Contorno(secao, true);
    const Polilinha estribo = DeslocaContorno(secao, cob);
    a.Barra(estribo, true, c.Estribo / 10, BarraEstribo, c.Estribo);
    CadHandle estiloSecao = a.EstiloCota("Secao");
    CadDimStylePutTextHeight(estiloSecao, 3.0);
    CadDimStylePutTextPlace(estiloSecao, 5);
    a.Cota(1, secao[3], secao[2], {secao[2].X, secao[2].Y - 3.5});
    a.Cota(2, secao[1], secao[2], {secao[2].X + 3.5, secao[2].Y});

    // The stirrup beside the section with its inner dimensions.
    const Polilinha copia = Desloca(estribo, B + 10.0, 0);
    a.Barra(copia, true, c.Estribo / 10, BarraEstribo, c.Estribo);
    const Ponto e2 = Vertice(copia, 1, 4), e3 = Vertice(copia, 2, 4), e4 = Vertice(copia, 3, 4);
    a.Cota(1, e4, e3, {e3.X, e3.Y - 3.5 - cob});
    a.Cota(2, e2, e3, {e3.X + 3.5 + cob, e3.Y});
    const double desenvolvido = Comprimento(copia, true) + 12.0;

    const double xs = e2.X, ys = e2.Y;
    a.Texto("Estribo ø" + TextoTrimStr(c.Estribo) + "mm - Medidas Internas", {xs + 24.0, ys - 5.0});
    a.Texto("Compr. " + TextoUmaDecimal(desenvolvido) + " cm./ a cada " + TextoUmaDecimal(espacamentoEstribo) + " cm.",
            {xs + 24.0, ys - 15.0});
    a.Quantidades(PecaPilar, {xs + 254.0, ys - 5.0});
}

// One detail per run of extra bars, cut from the main-bar detail of its face (d1 on face y = 0, d2
// on face y = -H) and stacked by its line.
void DesenhaTrechosPilar(ContextoArmadura& a, const Polilinha& d1, const Polilinha& d2, double limiteInferior,
                         double xInicioBarra) {
    for (auto& t : a.Trechos) {
        const bool negativa = t.FaceNegativa != 0;
        const double dy = negativa ? static_cast<double>((static_cast<std::int32_t>(t.Linha) - 1) * -25)
                                   : -limiteInferior * (static_cast<std::int32_t>(t.Linha) - 1);
        const Polilinha modelo = Desloca(negativa ? d2 : d1, 0, dy);
        const char caso = CasoTrechoPilar(t.FaceNegativa, t.PosicaoInicial, t.PosicaoFinal, xInicioBarra);
        const Polilinha detalhe = CortaTrechoPilar(modelo, caso, t.PosicaoInicial, t.PosicaoFinal, xInicioBarra);
        t.BarraDesenhada = a.Barra(detalhe, false, a.DiametroSecundario, BarraSecundaria, a.BitolaSecundaria);
        t.ComprimentoDesenhado = Comprimento(detalhe);
        a.Texto(TextoTrimStr(t.Quantidade) + "ø" + TextoTrimStr(a.BitolaSecundaria) + " c=" +
                    TextoCInt(t.ComprimentoDesenhado),
                {detalhe.front().X + 10.0, detalhe.front().Y + 4.0});
    }
}

} // namespace

void DesenhaArmaduraP001(ContextoArmadura& a) {
    const auto& c = a.c;
    const auto& M = a.Peca.MedidasPeca;
    a.Bitolas();
    const double recuo = RecuoBarrasPilar(c);
    const double xInicioBarra = InicioBarrasPilar(c);
    a.LeResultados(PecaPilar);
    const double espacamentoEstribo = a.Espacamentos.at(0);

    a.Inicia();
    const double L = ComprimentoPilarCm(c);
    const double H = a.Peca.H;
    const double ang = GrausParaRadianos(M[4]);
    const double S = M[1] + M[2] + M[3];
    const double sa = std::sin(ang), ca = std::cos(ang);

    // Elevation and the path of the main bars inside it.
    const Polilinha contorno{{-L, 0}, {0, 0}, {S * sa, -S * ca}, {S * sa - M[5], -S * ca}, {-M[6], -H}, {-L, -H}};
    a.Contorno(contorno, true);
    const Polilinha w = DeslocaContorno(contorno, recuo);
    const double cob = c.Cobrimento;
    // Bar 1 runs along face y = 0, over the head and back down its face parallel to the axis to
    // the line of its long leg moved one cover further in.
    const Ponto P = Cruza(w[3], w[4], Desloca(w[0], 0, -cob), Desloca(w[1], 0, -cob));
    const Polilinha barra1{w[0], w[1], w[2], w[3], P};
    // Bar 2 runs along face y = -H to the line of the sloped top moved one cover towards the foot,
    // then 15 cm parallel to the top towards face y = 0.
    const Ponto Q = Cruza(w[5], w[4], Desloca(w[1], -cob, 0), Desloca(w[2], -cob, 0));
    const Polilinha barra2{w[5], Q, {Q.X - 15 * sa, Q.Y + 15 * ca}};
    a.Barra(barra1, false, a.DiametroPrincipal, BarraPrincipal, c.Ferro1);
    a.Barra(barra2, false, a.DiametroPrincipal, BarraPrincipal, c.Ferro1);

    a.AjustaEstiloElemento();
    a.Cota(1, contorno[0], contorno[1], {-L, 6});
    double esq = 0, limiteInferior = 0, dir = 0, topo = 0;
    CadGetExtentRect(a.Desenho, esq, limiteInferior, dir, topo);

    // Detail of bar 1 above the elevation, detail of bar 2 below it.
    const Polilinha d1 = Desloca(barra1, 0, 20 - limiteInferior);
    const Polilinha d2 = Desloca(barra2, 0, limiteInferior);
    const double comprimento1 = Comprimento(d1), comprimento2 = Comprimento(d2);
    a.Barra(d1, false, a.DiametroPrincipal, BarraPrincipal, c.Ferro1);
    a.Barra(d2, false, a.DiametroPrincipal, BarraPrincipal, c.Ferro1);
    {
        const Ponto v1 = Vertice(d1, 0, 5), v2 = Vertice(d1, 1, 5), v3 = Vertice(d1, 2, 5), v4 = Vertice(d1, 3, 5),
                    v5 = Vertice(d1, 4, 5);
        a.Cota(3, v5, v4, {v5.X - 9, v5.Y});
        a.Cota(1, v4, v3, {v3.X, v3.Y - 9});
        a.Cota(3, v3, v2, {v2.X + 9, v2.Y});
        CadSetTextHeight(a.Desenho, 6.0);
        a.Texto(RotuloPrincipal(a, comprimento1), {v1.X + 10, v1.Y + 4});
    }
    {
        const Ponto v1 = Vertice(d2, 0, 3), v2 = Vertice(d2, 1, 3), v3 = Vertice(d2, 2, 3);
        a.Cota(3, v3, v2, {v2.X + 9, v2.Y});
        a.Texto(RotuloPrincipal(a, comprimento2), {v1.X + 10, v1.Y + 4});
    }

    DesenhaSecaoPilar(a, -L, espacamentoEstribo);
    DesenhaTrechosPilar(a, d1, d2, limiteInferior, xInicioBarra);
    a.Conclui();
}

} // namespace vendrix
