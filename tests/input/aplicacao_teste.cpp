// One QApplication for every test of the input screens, on the offscreen platform unless the
// environment names another one.
#include "base/numeros.h"
#include "support/ambiente_qt.h"

#include <QApplication>

namespace {

[[maybe_unused]] auto* const ambiente = vendrix::teste::RegistraAmbienteQt<QApplication>(
    "vendrix_input_tests", [] { vendrix::DefineSeparadorDecimal(','); });

} // namespace
