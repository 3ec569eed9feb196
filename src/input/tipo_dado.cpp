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
        // A point or a comma is the program's decimal separator, taken once; the desktop's locale has
        // no say in it.
        if (tecla == '.' || tecla == ',') {
            const char sep = SeparadorDecimal();
            return textoAtual.find(sep) == std::string_view::npos ? sep : 0;
        }
        return digito || controle ? tecla : 0;
    default:
        return tecla;
    }
}

std::optional<std::string> FiltraTexto(TipoDado tipo, std::string_view texto) {
    if (!EhNumerico(tipo)) return std::string(texto);
    std::string filtrado;
    for (const char ch : texto) {
        const int tecla = static_cast<unsigned char>(ch);
        const int resultado = FiltraTecla(tipo, filtrado, tecla);
        // The control keys pass the key filter but are no part of a number.
        if (resultado == 0 || resultado < 0x20) return std::nullopt;
        filtrado.push_back(static_cast<char>(resultado));
    }
    return filtrado;
}

} // namespace vendrix
