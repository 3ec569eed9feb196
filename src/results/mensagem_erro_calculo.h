// The message a failed calculation leaves for the result panel: box title, text and icon, and the
// page of the calculation screen that holds the data to correct.
#pragma once

#include "base/dialogos.h"

#include <string>

namespace vendrix {

struct Programa;

struct MensagemErroCalculo {
    bool Mostra = false; // false: a code with no message (nothing shown, no page turned)
    Mensagem Caixa;
    int Pagina = 0;
    bool ProcessaEventos = false; // after the deflection message the pending events run once
};

// The message of CodigoErro: 1 form-work shorter than its piece, 2 tie rod, 3 excessive deflection.
// Every value quoted is computed in double precision.
MensagemErroCalculo MensagemDoErro(const Programa& ctx);

} // namespace vendrix
