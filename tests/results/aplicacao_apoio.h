// The one QApplication of the results test program, made on first use.
#pragma once

namespace vendrix::teste {

void GaranteAplicacao();

} // namespace vendrix::teste
