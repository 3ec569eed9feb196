// What the calculation reads from the program context, kept for the length of a step that works
// with other values.
#pragma once

#include "data/calculo_atual.h"

namespace vendrix {

struct Programa;

// Gives the program context back, when it ends however it ends, what the calculation, its rerun, the
// diagrams, the tables and the reinforcement drawings read there: the calculation (CalculoAtual), the
// current slope (Forma.AnguloInclinacao) and the weight per metre and length of its column and beam
// pieces. A form-work drawing works at the slope and length of the form-work it draws, and the
// form-work store weighs the form-work it stores; neither may leave those values behind. Every
// form-work drawing holds one through its ContextoDesenhoForma.
class CalculoPreservado {
public:
    explicit CalculoPreservado(Programa& ctx);
    ~CalculoPreservado();
    CalculoPreservado(const CalculoPreservado&) = delete;
    CalculoPreservado& operator=(const CalculoPreservado&) = delete;

private:
    Programa& ctx_;
    const CalculoAtualDados calculo_;
    const double angulo_;
    const double pesoMetroPilar_, pesoMetroViga_, comprimentoPilar_, comprimentoViga_;
};

} // namespace vendrix
