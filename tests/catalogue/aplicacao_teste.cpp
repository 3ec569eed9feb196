// One QApplication for every test of the catalogue editors, on the offscreen platform unless the
// environment names another one.
#include "base/numeros.h"
#include "shell/cad_padrao.h"
#include "support/ambiente_qt.h"

#include <QApplication>

namespace {

[[maybe_unused]] auto* const ambiente =
    vendrix::teste::RegistraAmbienteQt<QApplication>("vendrix_catalogue_tests", [] {
        vendrix::DefineSeparadorDecimal(',');
        vendrix::shell::PreparaMotorCad();
    });

} // namespace
