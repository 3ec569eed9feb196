#include "drawings/formwork/forma_pilar.h"

#include "data/tela_forma.h"

#include <cmath>

namespace vendrix {

namespace {

// One mark: a line across the front view, its label, a line across the side view; every entity
// carries the section number, so a click on any of them finds the whole mark.
void MarcaPilar(ContextoDesenhoForma& c, std::int16_t n, double y, double X0, double B1) {
    const auto& M = c.ctx.Forma.MedidasPeca;
    c.d.Forma.NumeroCorte = n;
    c.d.Forma.Mensagem = RotuloCorte(n);
    if (c.Tela) c.Tela->AdicionaListaSecoes(c.d.Forma.Mensagem);
    CadHandle entidades[3] = {
        c.Linha(-5, y, M[2], y),
        std::isfinite(y) && std::isfinite(M[2]) ? CadAddText2(c.Desenho, c.d.Forma.Mensagem, M[2] + 15, y, 0, 4, 7.0, 1.0, 0, 0) : 0,
        c.Linha(M[2] + 30, y, X0 + B1 + 5, y),
    };
    for (CadHandle e : entidades) {
        CadEntityPutUserData(e, n);
        c.Acrescenta(e);
    }
}

} // namespace

void DesenhaCortesPilar(ContextoDesenhoForma& c) {
    const auto& f = c.ctx.Forma;
    const auto& M = f.MedidasPeca;
    const double S = M[1] + M[2] + M[3];
    const double N = c.d.Forma.NervuraPeca;
    const double B1 = f.GeometriaSecao.B1;
    const double X0 = S * 1.42 * std::cos(f.AnguloInclinacao);
    c.IniciaLista();
    if (c.Tela) c.Tela->LimpaListaSecoes();
    c.Camada(2);
    const double y0 = (M[7] != 0 && !EhVerdadeiro(c.d.PilarComCortes)) ? -M[7] : S * (-1.3) + N / 2;
    MarcaPilar(c, 1, y0 + 10, X0, B1);
    MarcaPilar(c, 2, y0 - 10, X0, B1);
}

} // namespace vendrix
