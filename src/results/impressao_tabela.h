// The printed sheet of a result table: the two header lines (client and work on the left, time and
// date on the right), then the table's header rows and its rows, the columns fitted to the width of
// the page and the header rows repeated on every page.
#pragma once

#include "results/tabelas_resultado.h"

#include <vector>

class QPrinter;

namespace vendrix::resultados {

// `larguras` are the columns' widths on screen; the sheet keeps their proportions. Returns the
// number of pages.
int ImprimeTabelaResultado(QPrinter& printer, const TabelaResultado& t, const CabecalhoImpressao& cabecalho,
                           const std::vector<int>& larguras);

} // namespace vendrix::resultados
