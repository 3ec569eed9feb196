#include "aplicacao_apoio.h"

#include <QApplication>

namespace vendrix::teste {

void GaranteAplicacao() {
    if (QApplication::instance()) return;
    static int argc = 1;
    static char nome[] = "results_tests";
    static char* argv[] = {nome, nullptr};
    new QApplication(argc, argv);
}

} // namespace vendrix::teste
