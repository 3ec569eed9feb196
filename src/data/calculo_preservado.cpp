/*
 * Copies the calculation, current slope, and column and beam weights per metre and lengths from
 * the context at construction, then writes each back at destruction, including when an exception
 * unwinds the scope.
 */
#include "data/calculo_preservado.h"

#include "data/programa.h"

namespace vendrix {

CalculoPreservado::CalculoPreservado(Programa& ctx)
    : ctx_(ctx), calculo_(ctx.CalculoAtual), angulo_(ctx.Forma.AnguloInclinacao),
      pesoMetroPilar_(ctx.Forma.PesoMetroPilar), pesoMetroViga_(ctx.Forma.PesoMetroViga),
      comprimentoPilar_(ctx.Forma.ComprimentoPilar), comprimentoViga_(ctx.Forma.ComprimentoViga) {}

CalculoPreservado::~CalculoPreservado() {
    auto& f = ctx_.Forma;
    // Overwrites any change made meanwhile to these values.
    ctx_.CalculoAtual = calculo_;
    f.AnguloInclinacao = angulo_;
    f.PesoMetroPilar = pesoMetroPilar_, f.PesoMetroViga = pesoMetroViga_;
    f.ComprimentoPilar = comprimentoPilar_, f.ComprimentoViga = comprimentoViga_;
}

} // namespace vendrix
