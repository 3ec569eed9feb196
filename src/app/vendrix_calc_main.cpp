// vendrix-calc: calculates a stored calculation of the program folder's database without a window.
#include "base/caminhos.h"
#include "engine/calculo_sem_janela.h"
#include "engine/dimensionamento.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
    return vendrix::ExecutaCalculoSemJanela(argumentos, vendrix::PastaDoExecutavel(), std::cout, std::cerr,
                                            vendrix::EtapasDoProjeto());
}
