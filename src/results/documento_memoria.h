// The calculation report as a text document, and its pages: the body laid out on the printer's page
// with the footer "Impresso em: ..." on the left and "Página n de N" on the right of every page.
#pragma once

#include "results/memoria_calculo.h"

#include <QString>

#include <memory>
#include <vector>

class QPrinter;
class QTextDocument;

namespace vendrix::resultados {

// The paragraphs of the report: the title in style "Titulo", every other line in style "Normal"
// (Tahoma 12), a pair's first line and the single lines at one indent, a pair's second line at
// another, the verdict red when it is red.
std::unique_ptr<QTextDocument> CriaDocumentoMemoria(const std::vector<LinhaMemoria>& linhas);

// The page margins of the report (left 1100, top 1300, right 720, bottom 720 twips).
void AjustaPaginaMemoria(QPrinter& printer);

// Lays the document out on the printer's pages and prints every page with its footer. Returns the
// number of pages.
int ImprimeDocumentoMemoria(const QTextDocument& documento, QPrinter& printer, const QString& impressoEm);

} // namespace vendrix::resultados
