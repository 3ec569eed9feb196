#include "drawings/formwork/forma_viga.h"

#include "data/leitura_secao.h"
#include "data/tela_forma.h"
#include "drawings/formwork/forma_viga_v003.h"

#include <cmath>

namespace vendrix {

namespace {

// The cut line of one view from y1 down to y2 at x, by kind, and its label under the line's foot.
void MarcaNaVista(ContextoDesenhoForma& c, int tipo, double x, double y1, double y2, std::int32_t n) {
    double lado = 0; // kind 1 straight; 2 set back and footed towards -x; 3 towards +x
    if (tipo == 2) lado = -1;
    if (tipo == 3) lado = 1;
    c.Camada(2);
    CadHandle linha = lado == 0 ? c.Polilinha({{x, y1}, {x, y2}}, 0)
                                : c.Polilinha({{x + lado, y1}, {x + lado, y2}, {x + 11 * lado, y2}}, 0);
    c.Acrescenta(linha);
    CadEntityPutUserData(linha, n);
    c.Camada(1);
    const double xt = x + 11 * lado, yt = y2 - 7;
    c.Vertices({{xt, yt}});
    CadHandle rotulo = std::isfinite(xt) && std::isfinite(yt)
                           ? CadAddText2(c.Desenho, c.d.Forma.Mensagem, xt, yt, 0, 4, 7.0, 1.0, 0, 0)
                           : 0;
    c.Acrescenta(rotulo);
    CadEntityPutUserData(rotulo, n);
}

// Numbers the next mark, lists its label and draws it: in the side view from yLado down to
// yLado - profundidade, in the top view above the beam's axis.
void DesenhaCorte(ContextoDesenhoForma& c, int TipoCorte, double PosicaoCorte, double yLado, double profundidade) {
    const auto& dim = c.ctx.Forma.DimensoesPeca;
    c.d.Forma.NumeroCorte = static_cast<std::int16_t>(c.d.Forma.NumeroCorte + 1);
    const std::int16_t n = c.d.Forma.NumeroCorte;
    c.d.Forma.Mensagem = RotuloCorte(n);
    if (c.Tela) c.Tela->AdicionaListaSecoes(c.d.Forma.Mensagem);
    const double H = dim.HReferencia, B1 = dim.B1Referencia;
    MarcaNaVista(c, TipoCorte, PosicaoCorte, yLado, yLado - profundidade, n);
    MarcaNaVista(c, TipoCorte, PosicaoCorte, B1 / 2 + H * 3, B1 / 2 + H + H, n);
}

} // namespace

void DesenhaCorteViga(ContextoDesenhoForma& c, int TipoCorte, double PosicaoCorte) {
    const double H = c.ctx.Forma.DimensoesPeca.HReferencia;
    DesenhaCorte(c, TipoCorte, PosicaoCorte, H, H * 1.3);
}

void DesenhaCorteVigaV003(ContextoDesenhoForma& c, int TipoCorte, double PosicaoCorte) {
    const auto& g = c.ctx.Forma.GeometriaSecao;
    LerSecao(c.ctx, 4);
    const double H4 = g.H;
    LerSecao(c.ctx, 5);
    const double Hc = g.H > H4 ? g.H : H4;
    DesenhaCorte(c, TipoCorte, PosicaoCorte, c.ctx.Forma.DimensoesPeca.CotaTopo, Hc);
}

} // namespace vendrix
