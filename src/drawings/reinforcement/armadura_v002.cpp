// The V002 beam's reinforcement drawing: the elevation with its three main bars in place; the top
// bar's detail 2 x H above it, the bottom bar's 2.5 x H and the underside bar's 1.5 x H below it,
// dimensioned and labelled; one labelled detail per run of extra bars; the two stirrup zones under
// the elevation; the quantities.
#include "drawings/reinforcement/armadura_v002.h"

#include "base/contexto.h"
#include "base/erro.h"
#include "base/numeros.h"
#include "data/programa.h"
#include "drawings/reinforcement/textos_armadura.h"
#include "drawings/reinforcement/trechos_viga.h"
#include "engine/detalhamento_barras.h"
#include "engine/extremos_barras.h"

#include <cmath>
#include <string>

namespace vendrix {

namespace {

// Vertex k (from 1) of a bar.
Ponto V(const Polilinha& p, std::size_t k) { return VerticeDe(p, k); }

double Dist(Ponto a, Ponto b) { return Distancia(a.X, a.Y, b.X, b.Y); }

// The dimensions and labels of the three main bars' details: the top bar's, the bottom bar's and the
// underside bar's.
void CotaDetalhesV002(ContextoArmadura& a, const GeometriaV002& g, const Polilinha& superior,
                      const Polilinha& inferior, const Polilinha& misula) {
    const auto& c = a.c;
    const std::string ferro1 = "2ø" + TextoTrimStr(c.Ferro1) + " c=";
    {
        const auto& v = superior;
        a.Cota(3, V(v, 1), V(v, 2), {V(v, 1).X + 8, V(v, 1).Y});
        const Ponto r = V(v, g.Beiral ? 6 : 5);
        a.Texto(ferro1 + TextoCInt(Comprimento(v)), {r.X + 10, r.Y + 4});
        if (g.Beiral) {
            a.Cota(3, V(v, 7), V(v, 6), {V(v, 6).X - 6, V(v, 6).Y});
        } else {
            a.Cota(3, V(v, 7), V(v, 6), {V(v, 7).X, V(v, 7).Y - 7});
            a.Cota(3, V(v, 5), V(v, 6), {V(v, 6).X - 6, V(v, 6).Y});
        }
    }
    {
        const auto& v = inferior;
        a.Cota(3, V(v, 1), V(v, 2), {V(v, 1).X + 8, V(v, 1).Y});
        a.Texto(ferro1 + TextoCInt(Comprimento(v)), {V(v, 3).X + 10, V(v, 3).Y + 4});
    }
    {
        const auto& v = misula;
        a.Cota(3, V(v, 1), V(v, 2), {V(v, 2).X, V(v, 2).Y - 7});
        a.Cota(3, V(v, 2), V(v, 3), {V(v, 3).X, V(v, 3).Y - 7});
        a.Texto(ferro1 + TextoCInt(Comprimento(v)), {V(v, 3).X + 25, V(v, 3).Y + 6});
        if (g.Beiral) {
            a.Cota(3, V(v, 3), V(v, 4), {V(v, 4).X + 6, V(v, 4).Y});
            a.Cota(3, V(v, 4), V(v, 5), {V(v, 5).X, V(v, 5).Y - 7});
        } else {
            a.Cota(3, V(v, 3), V(v, 4), {V(v, 4).X - 6, V(v, 4).Y});
        }
    }
}

// The two stirrup zones under the elevation: their marks, spacings and lengths.
void DesenhaZonasEstribosV002(ContextoArmadura& a, const GeometriaV002& g, double espacamento1, double espacamento2) {
    const double yAbaixo = g.YAbaixoViga;
    const auto& Z = g.PontoZona;
    a.Camada(4);
    for (int k = 1; k <= 3; ++k) CadAddLine(a.Desenho, Z[k].X, Z[k].Y - 5, 0, Z[k].X, yAbaixo, 0);
    CadAddLine(a.Desenho, Z[1].X - 5, yAbaixo + 5, 0, Z[3].X + 5, yAbaixo + 5, 0);
    a.Camada(1);
    CadSetTextHeight(a.Desenho, 5.0);
    CadSetTextAlign(a.Desenho, 4);
    const double espacamentos[2] = {espacamento1, espacamento2};
    for (std::size_t z = 0; z < 2; ++z) a.Texto(a.TextoEstribos(espacamentos[z]), {g.Zonas[z].Centro, yAbaixo + 10});
    for (const auto& z : g.Zonas) a.Texto(TextoUmaDecimal(z.Comprimento), {z.Centro, yAbaixo});
}

} // namespace

double ExtensaoApoioV002(const PecaArmadura& p) {
    const double b = GrausParaRadianos(p.MedidasPeca[5]);
    return (p.MedidasPeca[4] - p.H * std::sin(b)) / std::cos(b);
}

GeometriaV002 GeometriaArmaduraV002(const PecaArmadura& p, const CalculoAtualDados& c) {
    const auto& M = p.MedidasPeca;
    GeometriaV002 g;
    g.Beiral = M[1] != 0 && c.Beiral != 0;
    const double a = GrausParaRadianos(M[5]);
    const double s = std::sin(a), co = std::cos(a), ta = std::tan(a);
    const double H1 = p.AlturaViga[1], H2 = p.AlturaViga[2], H3 = p.AlturaViga[3];
    g.J = ValorFinitoViga((M[4] - H3 * s) / co);
    g.M3 = ValorFinitoViga(c.Vao * 50 / co - g.J - M[2]);
    auto& P = g.P;
    P[1] = {0, 0};
    P[2] = {M[4] * co, -M[4] * s};
    P[3] = {P[2].X + M[2], P[2].Y + H3 - H2};
    P[4] = {P[3].X + g.M3 - H2 * ta, P[3].Y};
    P[5] = {P[3].X + g.M3, P[3].Y + H2};
    P[6] = {P[3].X, P[5].Y};
    P[7] = {P[2].X, P[5].Y};
    P[8] = {P[2].X - g.J, P[5].Y};
    g.Contorno = {P[8], P[7], P[6], P[5], P[4], P[3], P[2], P[1]};
    if (g.Beiral) {
        g.K = co * (H3 - H1) - (g.J + M[1]) * s;
        P[9] = {P[8].X - M[1], P[5].Y};
        P[10] = {P[9].X, P[5].Y - H1};
        P[11] = {g.K * s, g.K * co};
        g.Contorno.insert(g.Contorno.end(), {P[11], P[10], P[9]});
    }
    g.YAbaixoViga = P[2].Y - 15;
    g.PontoZona[1] = g.Beiral ? Ponto{P[9].X, P[10].Y} : Ponto{0, 0};
    g.PontoZona[2] = P[3];
    g.PontoZona[3] = {P[5].X, P[4].Y};
    g.Zonas.assign(2, {});
    g.Zonas[0].Comprimento = g.PontoZona[2].X - g.PontoZona[1].X;
    g.Zonas[0].Centro = g.PontoZona[1].X + g.Zonas[0].Comprimento / 2;
    g.Zonas[1].Comprimento = g.PontoZona[3].X - P[3].X;
    g.Zonas[1].Centro = P[3].X + g.Zonas[1].Comprimento / 2;
    return g;
}

BarrasV002 BarrasArmaduraV002(const GeometriaV002& g, const Polilinha& eixo) {
    const std::size_t n = eixo.size();
    if (n != g.Contorno.size() || n < 8)
        throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo, "Linha das barras da viga V002 sem os vértices da forma.");
    // Vertex k of the bar line, which runs by the outline's vertices and closes on its first.
    auto E = [&](std::size_t k) { return eixo[(k - 1) % n]; };
    BarrasV002 b;
    // Top bar: down the ridge cut for half its length (whole cm), along the top, then down the
    // overhang's tip face to within 1 cm of its foot, or down the outer face and 15 along the seat.
    const Ponto cumeeira = PontoNoSegmento(E(4), E(5), std::trunc(Dist(E(4), E(5)) / 2));
    const Ponto ponta = g.Beiral ? PontoNoSegmento(E(11), E(10), std::trunc(Dist(E(10), E(11))))
                                 : PontoNoSegmento(E(8), E(7), 15.0);
    b.Superior = {cumeeira, E(4), E(3), E(2), E(1), g.Beiral ? E(11) : E(8), ponta};
    // Bottom bar: up the ridge cut for half its length (nearest cm, halves to even), along the
    // bottom and straight on across the haunch zone to the bar line at the column end.
    const Polilinha fundo{PontoNoSegmento(E(5), E(4), ArredondaPar(Dist(E(4), E(5)) / 2)), E(5), E(6)};
    const auto inferior = ProlongaAtePolilinha(fundo, E(6), eixo, true);
    if (!inferior)
        throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo, "A barra inferior da viga V002 não encontra a linha das barras.");
    b.Inferior = *inferior;
    // Underside bar: 65 beyond the haunch's end on its prolongation, kept 2 below the top bar's
    // level when it would rise above it, down the haunch, along the seat, then 12 up the outer
    // face or along the overhang's underside to the tip's foot.
    Ponto extremo = PontoNoSegmento(E(6), E(7), -65.0);
    if (extremo.Y > E(4).Y) {
        const double limite = E(4).Y - 2;
        const auto x = CruzamentoRetas(extremo, E(6), {0, limite}, {400, limite});
        if (x && x->X >= 0 && x->X <= 400 && (x->Y - E(6).Y) * (extremo.Y - x->Y) >= 0) extremo = *x;
    }
    b.Misula = {extremo, E(6), E(7), E(8)};
    if (g.Beiral) b.Misula.insert(b.Misula.end(), {E(9), E(10)});
    else b.Misula.push_back(PontoNoSegmento(E(8), E(9), 12.0));
    return b;
}

void DesenhaArmaduraV002(ContextoArmadura& a) {
    const auto& c = a.c;
    const PecaArmadura& peca = a.Peca;
    // The depth of section 4 sets the seat's reach; without that section the form-work state's
    // stands in, as when the section is loaded for editing.
    if (!peca.SecaoEncontrada[3] && a.ctx.dialogos)
        a.ctx.dialogos->Mostra({TituloPrograma, "Não encontrei secao para pegar dados", Icone::Nenhum, Botoes::Ok, 1});
    const double extensaoApoio = ExtensaoApoioV002(peca);
    if (!(extensaoApoio > 0)) {
        // No station lies on the seat: there is no mean spacing to give the column end.
        const double b = GrausParaRadianos(peca.MedidasPeca[5]);
        if (a.ctx.dialogos)
            a.ctx.dialogos->Informacao(TituloPrograma,
                                       "O apoio da viga sobre o pilar (M04 = " + TextoUmaDecimal(peca.MedidasPeca[4]) +
                                           " cm) não passa da altura da seção 4 inclinada (" +
                                           TextoUmaDecimal(peca.H * std::sin(b)) +
                                           " cm): a fôrma é curta demais para a peça.\rO desenho da armadura não foi feito.",
                                       Icone::Exclamacao);
        return;
    }
    a.Bitolas();
    const double comprimentoInclinado = ComprimentoInclinadoViga(a.ctx);
    const double passoEstacao = comprimentoInclinado / 38;
    a.LeResultados(PecaViga);
    const double espacamento1 = *EspacamentoMedioAte(a.Espacamentos, passoEstacao, extensaoApoio);
    const double espacamento2 = ArredondarBarras(a.Espacamentos.at(29));

    const GeometriaV002 g = GeometriaArmaduraV002(peca, c);
    const auto& P = g.P;
    const double H = peca.H, H3 = peca.AlturaViga[3];

    a.Inicia();
    a.EstiloCota("Elemento");
    a.Contorno(g.Contorno, true);
    const BarrasV002 b = BarrasArmaduraV002(g, DeslocaContorno(g.Contorno, c.Cobrimento + c.Ferro1 / 20));
    // Each main bar as its detail beside the elevation and in place.
    const double dySuperior = 2 * H, dyInferior = -2.5 * H;
    const Polilinha superior = Desloca(b.Superior, 0, dySuperior);
    const Polilinha inferior = Desloca(b.Inferior, 0, dyInferior);
    const Polilinha misula = Desloca(b.Misula, 0, -1.5 * H);
    const auto principal = [&](const Polilinha& p) { a.Barra(p, false, a.DiametroPrincipal, BarraPrincipal, c.Ferro1); };
    principal(superior);
    principal(b.Superior);
    principal(inferior);
    principal(b.Inferior);
    principal(b.Misula);
    principal(misula);

    // Overall length along the top, 6 above it, and the main bar details' dimensions and labels.
    CadSetTextHeight(a.Desenho, 6.0);
    a.AjustaEstiloElemento();
    const Ponto topo = g.Beiral ? Ponto{P[9].X, P[5].Y} : Ponto{P[8].X, P[5].Y};
    a.Cota(1, P[5], topo, {P[5].X, P[5].Y + 6});
    CotaDetalhesV002(a, g, superior, inferior, misula);

    // One detail per run, cut at the plumb lines of its positions.
    ModelosTrechosViga modelos;
    modelos.Superior = superior;
    modelos.Inferior = inferior;
    modelos.DeslocamentoSuperior = dySuperior;
    modelos.DeslocamentoInferior = dyInferior;
    modelos.Origem = P[8];
    modelos.Tangente = std::tan(GrausParaRadianos(peca.MedidasPeca[5]));
    modelos.RotuloSuperior = g.Beiral ? 6 : 5;
    modelos.RotuloInferior = 3;
    modelos.Beiral = g.Beiral;
    modelos.H = H;
    modelos.ComprimentoInclinado = comprimentoInclinado;
    DesenhaTrechosViga(a, modelos);

    DesenhaZonasEstribosV002(a, g, espacamento1, espacamento2);

    // Quantities.
    a.Quantidades(PecaViga, {g.Zonas[0].Comprimento, 2.5 * H3 + g.YAbaixoViga - 5});
    a.Conclui();
}

} // namespace vendrix
