// vendrix-calc: calculates a stored calculation of the program folder's database without a window.
#include "base/caminhos.h"
#include "engine/calculo_sem_janela.h"
#include "engine/dimensionamento.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The run catches what it meets while it runs; what fails outside it, before anything is written
    // (an allocation that fails), ends the program as a refusal does, told in words.
    try {
        const std::vector<std::string> argumentos(argv + 1, argv + argc);
        return vendrix::ExecutaCalculoSemJanela(argumentos, vendrix::PastaDoExecutavel(), std::cout, std::cerr,
                                                vendrix::EtapasDoProjeto());
    } catch (const std::exception& e) {
        std::cerr << "vendrix-calc: " << vendrix::TextoDaFalha(e, false) << "\n";
    }
    return vendrix::SaidaUsoInvalido;
}
