#include "results/saida_folha.h"

#include "results/documento_memoria.h"

#include "data/programa.h"
#include "shell/estado_shell.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QShowEvent>
#include <QHideEvent>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTextDocument>
#include <QVBoxLayout>

namespace vendrix::resultados {

namespace {
// The report that raised MostrandoFolha last (see the tables).
const SaidaFolha* g_atual = nullptr;
} // namespace

EntradaMemoria EntradaDaMemoria(const Programa& ctx, const std::string& textoFck) {
    EntradaMemoria e;
    e.Calculo = ctx.CalculoAtual;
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
    : QWidget(parent), estado_(estado), ligacao_(std::move(ligacao)) {
    setWindowTitle(QString::fromUtf8("Relatório Final"));
    EmFrente(true);

    const EntradaMemoria e = EntradaDaMemoria(ctx, textoFck);
    const auto resultados = LeResultadosMemoria(ctx.PastaDados(), e.Calculo.Estrutura);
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

SaidaFolha::~SaidaFolha() {
    // A docked window leaves the front when the panel hides it to unload it; while the main window
    // itself is being destroyed its tools are no longer there to be told.
    if (!parentWidget()) EmFrente(false);
}

void SaidaFolha::EmFrente(bool emFrente) {
    if (emFrente) {
        g_atual = this;
    } else {
        if (g_atual != this) return;
        g_atual = nullptr;
    }
    estado_.MostrandoFolha = ParaBooleano16(emFrente);
    if (ligacao_.OfereceImpressao) ligacao_.OfereceImpressao(emFrente);
}

void SaidaFolha::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!e->spontaneous()) EmFrente(true);
}

void SaidaFolha::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hidden by itself (unloaded or undocked), not with the window around it.
    if (!e->spontaneous() && isHidden()) EmFrente(false);
}

int SaidaFolha::ImprimeEm(QPrinter& printer) const {
    return ImprimeDocumentoMemoria(*documento_, printer, impressoEm_);
}

void SaidaFolha::Imprime() {
    QPrintDialog dialogo(printer_.get(), this);
    if (dialogo.exec() == QDialog::Accepted) ImprimeEm(*printer_);
}

void SaidaFolha::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        if (ligacao_.MostraAjuda) ligacao_.MostraAjuda(AjudaSaidas);
        return;
    }
    e->accept();
}

} // namespace vendrix::resultados
