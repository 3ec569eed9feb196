// A stored calculation of the fixture program, run, for the tests of the result windows; and the
// independent readers of the PDF files they print (pdftotext and pdftoppm of poppler-utils).
#pragma once

#include "shell/estado_shell.h"
#include "support/dialogo_modal.h"
#include "support/fixture_programa.h"

#include <QImage>
#include <QString>

#include <string>

class QPrinter;

namespace vendrix::resultados::teste {

struct CalculoExecutado {
    explicit CalculoExecutado(const char* chave = "0");
    vendrix::teste::ProgramaFixture f{"saidas"};
    vendrix::teste::CatalogoFixture cat;
    Programa& ctx = f.ctx;
    shell::EstadoShell estado;
    // Runs the stored calculation `chave` ("0", "1", "2", "3", ...), making it current.
    void Executa(const char* chave);
};

// The folder the tests write their PDF and PNG files in, the test process's own, removed when it ends.
QString PastaSaida();
// A printer writing a PDF file.
void ParaPdf(QPrinter& printer, const QString& arquivo);
// pdftotext -layout of the whole file.
QString TextoPdf(const QString& arquivo);
// Page `pagina` rendered by pdftoppm at `dpi` to a PNG beside the PDF; returns the image.
QImage PaginaPdf(const QString& arquivo, int pagina, int dpi);
using vendrix::teste::ConfirmaProximoDialogo;
// Pixels of the image that are clearly red.
int PixelsVermelhos(const QImage& imagem);

} // namespace vendrix::resultados::teste
