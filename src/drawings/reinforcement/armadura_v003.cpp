// The V003 beam's drawing: the elevation with its three main bars in place (two without an eave);
// the top bar's detail 2 x H above it, the bottom bar's 3 x H below it (2.5 x H without an eave) and
// the third bar's 2.5 x H below, dimensioned and labelled; one labelled detail per run of extra bars;
// the five stirrup zones under the elevation; the quantities. H is the depth at the column head.
#include "drawings/reinforcement/armadura_v003.h"

#include "base/contexto.h"
#include "base/dialogos.h"
#include "base/erro.h"
#include "base/numeros.h"
#include "data/calculo_atual.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"
#include "drawings/reinforcement/desenha_armadura.h"
#include "drawings/reinforcement/textos_armadura.h"
#include "drawings/reinforcement/trechos_viga.h"
#include "engine/detalhamento_barras.h"
#include "engine/dimensionamento_materiais.h"
#include "engine/extremos_barras.h"

#include <cmath>

namespace vendrix {

namespace {

// Vertex k (from 1) of a bar.
Ponto V(const Polilinha& p, std::size_t k) { return VerticeDe(p, k); }

// The point `d` from `a` on the side towards `b`; a side shorter than the cut is an error, not a bar
// running past its corner.
Ponto NoLado(Ponto a, Ponto b, double d) {
    if (d > Distancia(a.X, a.Y, b.X, b.Y) + 1e-9)
        throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo,
                           "A barra principal não cabe na viga (corte a " + TextoNumeroPonto(d) + " cm).");
    return PontoNoSegmento(a, b, d);
}

double Dist(Ponto a, Ponto b) { return Distancia(a.X, a.Y, b.X, b.Y); }

// The anchorage length of the third bar: of the main gauge, or of the secondary one without a main.
double AncoragemTerceiraBarra(Programa& ctx) {
    if (!ctx.TabCalculos) LancaErro(NumeroErro::ErroBancoGenerico);
    const auto& c = ctx.CalculoAtual;
    Materiais m;
    MateriaisAco(m, ctx.TabCalculos->Double("Fck"), c.Aco);
    return ComprimentoAncoragem(c.Ferro1 != 0 ? c.Ferro1 : c.Ferro2, m.Fck, m.Fyk, c.GamaC, c.GamaS);
}

} // namespace

SecoesV003 LeSecoesV003(Programa& ctx, const PecaArmadura& p) {
    const bool beiral = p.MedidasPeca[1] > 0 && ctx.CalculoAtual.Beiral != 0;
    double anterior = p.H;
    auto le = [&](int numero) {
        double b1 = 0, h = 0;
        if (LeSecaoArmadura(ctx, ctx.CalculoAtual.CodigoViga, numero, b1, h))
            anterior = h;
        else if (ctx.dialogos)
            ctx.dialogos->Mostra({TituloPrograma, "Não encontrei secao para pegar dados", Icone::Nenhum, Botoes::Ok, 1});
        return anterior;
    };
    SecoesV003 s;
    s.H4 = le(4);
    s.H1 = beiral ? le(1) : p.AlturaViga[1];
    s.H9 = le(9);
    s.H5 = le(5);
    if (beiral) s.H2 = le(2);
    return s;
}

std::string RecusaV003(const PecaArmadura& p, const CalculoAtualDados& c) {
    const auto& M = p.MedidasPeca;
    const std::string fim = ": a armadura da viga V003 não foi desenhada.";
    if (M[2] < 0) return "O comprimento do trecho reto da viga (M02) é negativo" + fim;
    if (c.Beiral == 0) return "";
    if (M[1] < 0) return "O beiral da viga (M01) é negativo" + fim;
    if (M[1] > 0 && !(M[6] > 0 && M[6] < 180))
        return "O ângulo da ponta do beiral (M06) deve estar entre 0 e 180 graus" + fim;
    return "";
}

GeometriaV003 GeometriaArmaduraV003(const PecaArmadura& p, const CalculoAtualDados& c, const SecoesV003& s) {
    const std::string recusa = RecusaV003(p, c);
    if (!recusa.empty()) throw ErroExecucao(NumeroErro::ChamadaInvalida, recusa);
    const auto& M = p.MedidasPeca;
    GeometriaV003 g;
    g.Beiral = M[1] > 0 && c.Beiral != 0;
    g.Variante = M[2] > 0 ? (g.Beiral ? 1 : 3) : (g.Beiral ? 2 : 4);
    const double a = GrausParaRadianos(M[7]);
    const double sa = std::sin(a), ca = std::cos(a), ta = std::tan(a);
    g.XApoio = M[5] * ca;
    g.YTopoViga = s.H4 - sa * M[5];
    g.DeslocamentoApoio = g.XApoio - (s.H4 - sa * M[5]) * ta;
    g.TrechoVariavel = ValorFinitoViga(c.Vao * 100 / (2 * ca) - (g.DeslocamentoApoio + M[2]));
    g.ComprimentoTrechos = M[4] + M[3];
    g.AlturaCumeeira = InterpolarMedida(g.TrechoVariavel, g.ComprimentoTrechos, s.H5, s.H9);
    g.AlturaExtremidade =
        ValorFinitoViga(g.AlturaCumeeira * g.TrechoVariavel / (g.TrechoVariavel - (s.H5 - g.AlturaCumeeira) * ta));
    g.XTopoCumeeira = ValorFinitoViga(c.Vao * 50 / ca + g.XApoio - g.DeslocamentoApoio);

    auto& P = g.P;
    P[1] = {0, 0};
    P[2] = {g.XApoio, -M[5] * sa};
    P[3] = {g.XApoio + M[2], g.YTopoViga - s.H5};
    P[4] = {g.XTopoCumeeira - ta * g.AlturaExtremidade, g.YTopoViga - g.AlturaExtremidade};
    P[5] = {g.XTopoCumeeira, g.YTopoViga};
    P[6] = {g.XApoio - g.DeslocamentoApoio, g.YTopoViga};
    if (g.Beiral) {
        P[7] = {P[6].X - M[1], g.YTopoViga};
        P[8] = {ValorFinitoViga(P[7].X + s.H1 / std::tan(GrausParaRadianos(M[6]))), g.YTopoViga - s.H1};
        const PontoPlano x = IntersecaoRetas(P[8].X, P[8].Y, P[6].X, g.YTopoViga - s.H2, P[6].X, P[6].Y, P[1].X, P[1].Y);
        P[9] = {ValorFinitoViga(x.X), ValorFinitoViga(x.Y)};
    }
    static constexpr int ordem[5][9] = {{}, {9, 8, 7, 6, 5, 4, 3, 2, 1}, {9, 8, 7, 6, 5, 4, 2, 1}, {6, 5, 4, 3, 2, 1},
                                        {6, 5, 4, 2, 1}};
    for (int k : ordem[g.Variante])
        if (k != 0) g.Contorno.push_back(P[static_cast<std::size_t>(k)]);

    g.YAbaixoViga = P[2].Y - 15.0;
    g.InicioZonas = g.Beiral ? P[7].X : 0;
    const double comprimentoZona = (g.XTopoCumeeira - g.XApoio) / 4;
    g.Zonas.assign(5, {});
    g.Zonas[0].Comprimento = g.XApoio - g.InicioZonas;
    g.Zonas[0].Centro = g.Zonas[0].Comprimento / 2 + g.InicioZonas;
    for (std::size_t z = 1; z < 5; ++z) {
        g.Zonas[z].Comprimento = comprimentoZona;
        g.Zonas[z].Centro =
            g.InicioZonas + g.Zonas[0].Comprimento + comprimentoZona * static_cast<double>(2 * z - 1) / 2;
    }
    return g;
}

BarrasV003 BarrasArmaduraV003(const GeometriaV003& g, const Polilinha& eixo, double ancoragem) {
    // Corner k of the bar axis contour, from 1; k = n + 1 is the contour's closing corner, V(1).
    const std::size_t n = g.Contorno.size();
    auto E = [&](std::size_t k) { return V(eixo, k == n + 1 ? 1 : k); };
    BarrasV003 b;
    // Ridge cut of the axis contour, from its top corner to its foot.
    const Ponto cumeeira = E(g.Beiral ? 5 : 2), pe = E(g.Beiral ? 6 : 3);
    const double meioCumeeira = std::trunc(Dist(cumeeira, pe) / 2);
    if (g.Beiral) {
        // From the eave end, Fix(its length) below the top corner, along the top and down the ridge cut.
        b.Superior = {NoLado(E(3), E(2), std::trunc(Dist(E(3), E(2)))), E(3), E(4), E(5), NoLado(E(5), E(6), meioCumeeira)};
    } else {
        // Down the column's outer face to Fix(its length) from the top, or, when that face is 12 or
        // less, round the corner and 15 along the column head.
        const double d = Dist(E(n), E(n + 1));
        if (d > 12.0) {
            b.Superior = {NoLado(E(1), E(n), std::trunc(d)), E(1), E(2), NoLado(E(2), E(3), meioCumeeira)};
        } else {
            b.GanchoCurto = true;
            b.Superior = {NoLado(E(n), E(n - 1), 15.0), E(n), E(1), E(2), NoLado(E(2), E(3), meioCumeeira)};
        }
    }
    b.Inferior = {NoLado(pe, cumeeira, meioCumeeira)};
    for (std::size_t k = g.Beiral ? 6 : 3; k <= n; ++k) b.Inferior.push_back(E(k));
    if (g.Beiral) b.Terceira = {E(2), E(1), Desloca(E(1), ancoragem, 0)};
    return b;
}

void DesenhaArmaduraV003(ContextoArmadura& a) {
    const auto& c = a.c;
    if (const std::string recusa = RecusaV003(a.Peca, c); !recusa.empty()) {
        if (a.ctx.dialogos) a.ctx.dialogos->Informacao(TituloPrograma, recusa, Icone::Exclamacao);
        return;
    }
    const SecoesV003 secoes = LeSecoesV003(a.ctx, a.Peca);
    GeometriaV003 g = GeometriaArmaduraV003(a.Peca, c, secoes);
    a.Bitolas();
    const double comprimentoInclinado = ComprimentoInclinadoViga(a.ctx);
    a.LeResultados(PecaViga);
    EspacamentosZonas(g.Zonas, a.Espacamentos, comprimentoInclinado / 38);
    const double ancoragem = g.Beiral ? AncoragemTerceiraBarra(a.ctx) : 0;
    const double H = secoes.H4;
    const auto& P = g.P;
    const std::string ferro1 = "2ø" + TextoTrimStr(c.Ferro1) + " c=";

    a.Inicia();
    a.EstiloCota("Elemento");
    a.Contorno(g.Contorno, true);
    const BarrasV003 b = BarrasArmaduraV003(g, DeslocaContorno(g.Contorno, c.Cobrimento + c.Ferro1 / 20), ancoragem);

    // The details beside the elevation, and the bars in place.
    const double dySuperior = 2 * H, dyInferior = g.Beiral ? -3 * H : -2.5 * H;
    const Polilinha superior = Desloca(b.Superior, 0, dySuperior);
    const Polilinha inferior = Desloca(b.Inferior, 0, dyInferior);
    const Polilinha terceira = Desloca(b.Terceira, 0, -2.5 * H);
    auto principal = [&](const Polilinha& p) { a.Barra(p, false, a.DiametroPrincipal, BarraPrincipal, c.Ferro1); };
    principal(inferior);
    if (g.Beiral) principal(terceira);
    principal(b.Superior);
    principal(b.Inferior);
    if (g.Beiral) principal(b.Terceira);

    // The top face's length and the details' dimensions and labels.
    CadSetTextHeight(a.Desenho, 6.0);
    a.AjustaEstiloElemento();
    const double xInicioTopo = g.Beiral ? P[7].X : P[6].X;
    a.Cota(1, {xInicioTopo, g.YTopoViga}, {P[5].X, g.YTopoViga}, {xInicioTopo, g.YTopoViga + 6});
    Ponto rotulo;
    {
        const auto& v = superior;
        const std::size_t n = v.size();
        if (b.GanchoCurto) {
            a.Cota(3, V(v, 1), V(v, 2), {V(v, 1).X, V(v, 1).Y - 6});
            a.Cota(3, V(v, 2), V(v, 3), {V(v, 2).X - 6, V(v, 2).Y});
            a.Cota(3, V(v, 4), V(v, 5), {V(v, 4).X + 6, V(v, 4).Y});
            rotulo = V(v, 3);
        } else {
            a.Cota(3, V(v, 1), V(v, 2), {V(v, 1).X - 6, V(v, 1).Y});
            a.Cota(3, V(v, n - 1), V(v, n), {V(v, n - 1).X + 6, V(v, n - 1).Y});
            rotulo = V(v, 2);
        }
        a.Texto(ferro1 + TextoCInt(Comprimento(v)), {rotulo.X + 10, rotulo.Y + 4});
    }
    {
        const auto& v = inferior;
        for (std::size_t i = v.size(); i >= 2; --i)
            a.Cota(3, V(v, i), V(v, i - 1),
                   i == 2 ? Ponto{V(v, 1).X + 7, V(v, 1).Y - 7} : Ponto{V(v, i - 1).X, V(v, i - 1).Y - 7});
        a.Texto(ferro1 + TextoCInt(Comprimento(v)), {v.back().X + 10, v.back().Y + 4});
    }
    if (g.Beiral) a.Texto(ferro1 + TextoCInt(Comprimento(terceira)), {terceira.front().X + 10, terceira.front().Y + 4});
    // The top detail runs from the ridge, as the positive-face runs copied from it.
    const Polilinha primeira = Invertida(superior);
    principal(primeira);

    // One detail per run, cut at the plumb lines of its positions; a positive-face run from the
    // column end that is cut is labelled where its copy meets position 0, the top of the column's
    // outer face (uncut, at its own copy's corner).
    ModelosTrechosViga modelos;
    modelos.Superior = primeira;
    modelos.Inferior = inferior;
    modelos.DeslocamentoSuperior = dySuperior;
    modelos.DeslocamentoInferior = dyInferior;
    modelos.Origem = P[6];
    modelos.Tangente = std::tan(GrausParaRadianos(a.Peca.MedidasPeca[7]));
    modelos.RotuloSuperior = g.Beiral ? 4 : 3;
    modelos.RotuloInferior = inferior.size();
    modelos.Beiral = g.Beiral;
    modelos.H = H;
    modelos.Afastamento = 0;
    modelos.ComprimentoInclinado = comprimentoInclinado;
    modelos.RotuloNoFim = true;
    modelos.RotuloNaOrigem = true;
    DesenhaTrechosViga(a, modelos);

    a.ZonasEstribo(g.Zonas, g.InicioZonas, g.XTopoCumeeira, g.YAbaixoViga);
    a.Quantidades(PecaViga, {g.Zonas[0].Comprimento, 3 * H + g.YAbaixoViga - 5});
    a.Conclui();
}

} // namespace vendrix
