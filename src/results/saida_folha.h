// The window of the calculation report ("Relatório Final"): the report composed once, when the
// window is made, from the current calculation and its result files, shown as a print preview and
// printed through the print dialog. While it exists it is the output the print tool prints.
#pragma once

#include "results/janela_saida.h"
#include "results/memoria_calculo.h"

#include <memory>
#include <string>
#include <vector>

class QPrinter;
class QPrintPreviewWidget;
class QTextDocument;

namespace vendrix {
struct Programa;
namespace shell {
struct EstadoShell;
}
} // namespace vendrix

namespace vendrix::resultados {

class SaidaFolha : public JanelaSaida {
public:
    // `textoFck` is the fck as the calculation screen shows it, in MPa. Composing the report sets
    // ForcaTirante, FlechaMaxima and, for a structure with a tie rod, CoeficienteTirante.
    SaidaFolha(Programa& ctx, shell::EstadoShell& estado, const std::string& textoFck, LigacaoSaida ligacao = {},
               QWidget* parent = nullptr);
    ~SaidaFolha() override;

    // The print tool: the print dialog, then the report.
    void Imprime();
    // The printer of the preview and of the print dialog (a printer or a PDF file).
    QPrinter& Impressora() { return *printer_; }
    // The report on a printer that is ready. Returns the pages printed.
    int ImprimeEm(QPrinter& printer) const;

    const std::vector<LinhaMemoria>& Linhas() const { return linhas_; }
    const QTextDocument& Documento() const { return *documento_; }
    QPrintPreviewWidget* Folha() const { return folha_; }
    const QString& ImpressoEm() const { return impressoEm_; }

private:
    std::vector<LinhaMemoria> linhas_;
    std::unique_ptr<QTextDocument> documento_;
    QString impressoEm_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* folha_ = nullptr;
};

// The inputs of the report from the program state.
EntradaMemoria EntradaDaMemoria(Programa& ctx, const std::string& textoFck);

} // namespace vendrix::resultados
