// The window of the result tables ("Esforços na Estrutura"): the table chosen by TipoTabela for the
// piece TipoPecaAtual, built once when the window is made and never refreshed, with the header of its
// printed sheet fixed at that moment. While it exists it is the output the print tool prints.
#pragma once

#include "results/janela_saida.h"
#include "results/tabelas_resultado.h"

#include <memory>
#include <vector>

class QPrinter;
class QTableWidget;

namespace vendrix {
struct Programa;
namespace shell {
struct EstadoShell;
}
} // namespace vendrix

namespace vendrix::resultados {

class SaidaTabela : public JanelaSaida {
public:
    // Builds the table from the program state. `largura` is the width in pixels the window is
    // given when it is docked (the column width is taken from it once).
    SaidaTabela(Programa& ctx, shell::EstadoShell& estado, int largura, LigacaoSaida ligacao = {},
                QWidget* parent = nullptr);
    ~SaidaTabela() override;

    // The print tool: the print dialog, then the sheet. `ajuste` 1 prints upright (the bar list),
    // 2 across the page; `titulo` names the print job.
    void Imprime(int ajuste, const std::string& titulo);
    // The printer the print dialog sets up (a printer or a PDF file); it keeps the last choice.
    QPrinter& Impressora();
    // The sheet on a printer that is ready (a PDF file, a chosen printer). Returns the pages printed.
    int ImprimeEm(QPrinter& printer) const;

    const TabelaResultado& Dados() const { return dados_; }
    const CabecalhoImpressao& CabecalhoDaImpressao() const { return cabecalho_; }
    QTableWidget* Tabela() const { return tabela_; }
    QTableWidget* Cabecalho() const { return faixas_; }
    std::vector<int> Larguras() const;

private:
    void MontaGrade(int largura);

    TabelaResultado dados_;
    CabecalhoImpressao cabecalho_;
    QTableWidget* faixas_ = nullptr;
    QTableWidget* tabela_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace vendrix::resultados
