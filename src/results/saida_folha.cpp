#include "results/saida_folha.h"

#include "results/documento_memoria.h"

#include "data/arquivos_resultado.h"
#include "cadengine/view/printing.h"
#include "data/programa.h"
#include "data/vao_forma_viga.h"
#include "engine/estado_tirante.h"
#include "shell/estado_shell.h"

#include <QDateTime>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vendrix::resultados {

EntradaMemoria EntradaDaMemoria(Programa& ctx, const std::string& textoFck) {
    EntradaMemoria e;
    e.Calculo = ctx.CalculoAtual;
    // The slope the frame was analysed, designed and laid out at, whatever the row states.
    e.Calculo.Inclinacao = InclinacaoDoCalculo(ctx);
    e.TextoFck = textoFck;
    e.ResistenciaTirante = ctx.Calculo.ResistenciaTirante;
    e.ComprimentoViga = ctx.Forma.ComprimentoViga;
    e.PesoMetroViga = ctx.Forma.PesoMetroViga;
    e.ComprimentoPilar = ctx.Forma.ComprimentoPilar;
    e.PesoMetroPilar = ctx.Forma.PesoMetroPilar;
    return e;
}

SaidaFolha::SaidaFolha(Programa& ctx, shell::EstadoShell& estado, const std::string& textoFck,
                       LigacaoSaida ligacao, QWidget* parent)
    : JanelaSaida(estado.MostrandoFolha, std::move(ligacao), parent) {
    setWindowTitle(QString::fromUtf8("Relatório Final"));

    const EntradaMemoria e = EntradaDaMemoria(ctx, textoFck);
    // Pieces that could not be weighed have no weights to print: the report says it has no results.
    ResultadoLido<FlechaETirante> resultados = MotivoSemResultados::CalculoInterrompido;
    if (!ctx.Calculo.PesoPecasFalhou) {
        const LeituraResultados leitura(ctx);
        resultados = LeFlechaETirante(leitura, e.Calculo.Estrutura, e.Calculo.CodigoCalculo);
    }
    if (resultados) {
        ctx.Calculo.ForcaTirante = resultados->ForcaTirante;
        ctx.Calculo.FlechaMaxima = resultados->FlechaMaxima;
        if (e.Calculo.Estrutura == 0)
            ctx.Calculo.CoeficienteTirante = CoeficienteDoTirante(e.ResistenciaTirante, resultados->ForcaTirante);
    }
    linhas_ = LinhasMemoria(e, resultados);
    documento_ = CriaDocumentoMemoria(linhas_);
    impressoEm_ = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));

    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setDocName(QString::fromUtf8("Relatório Final"));
    AjustaPaginaMemoria(*printer_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    folha_ = new QPrintPreviewWidget(printer_.get(), this);
    folha_->setObjectName(QStringLiteral("Folha"));
    connect(folha_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { ImprimeEm(*p); });
    layout->addWidget(folha_);
}

SaidaFolha::~SaidaFolha() = default;

int SaidaFolha::ImprimeEm(QPrinter& printer) const {
    return ImprimeDocumentoMemoria(*documento_, printer, impressoEm_);
}

void SaidaFolha::Imprime() {
    if (cadengine::AskPrinter(*printer_, this)) ImprimeEm(*printer_);
}

} // namespace vendrix::resultados
