// Key filter of the numeric entry boxes.
#include "input/tipo_dado.h"

#include "base/numeros.h"

namespace vendrix {

int FiltraTecla(TipoDado tipo, std::string_view textoAtual, int tecla) {
    const bool digito = tecla >= '0' && tecla <= '9';
    const bool controle = tecla == 8 || tecla == 9 || tecla == 10 || tecla == 13;
    switch (tipo) {
    case TipoDado::Inteiro:
        return digito || controle ? tecla : 0;
    case TipoDado::Decimal:
        // A point or a comma is the locale's separator (a comma in Portuguese), taken once.
        if (tecla == '.' || tecla == ',') {
            const char sep = SeparadorDecimal();
            return textoAtual.find(sep) == std::string_view::npos ? sep : 0;
        }
        return digito || controle ? tecla : 0;
    default:
        return tecla;
    }
}

} // namespace vendrix
