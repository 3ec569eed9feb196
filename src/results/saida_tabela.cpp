#include "results/saida_tabela.h"

#include "results/impressao_tabela.h"

#include "base/numeros.h"
#include "data/arquivos_resultado.h"
#include "cadengine/view/printing.h"
#include "data/programa.h"
#include "engine/extremos_barras.h"
#include "shell/estado_shell.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vendrix::resultados {

namespace {

constexpr double TwipsPorPixel = 15.0; // 1440 twips an inch on a 96 dpi screen

int Pixels(double twips) { return static_cast<int>(ArredondaPar(twips / TwipsPorPixel)); }

// Cells whose text is shown whole, however narrow the column: broken into lines between words, and
// within a word only where the word alone is wider than the cell, never cut short with "…". The
// rows are made high enough for the lines (Altura).
class TextoInteiro : public QStyledItemDelegate {
public:
    explicit TextoInteiro(QTableView* grade) : QStyledItemDelegate(grade), grade_(*grade) {}

    // The height a cell `largura` pixels wide (its column or columns) needs for `texto` in `fonte`.
    int Altura(const QString& texto, const QFont& fonte, int largura) const {
        const int grade = grade_.showGrid() ? 1 : 0;
        const QString linhas = EmLinhas(texto, fonte, largura - grade);
        return QFontMetrics(fonte).boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, linhas).height() + 6 + grade;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        opcao->text = EmLinhas(opcao->text, opcao->font, opcao->rect.width());
    }

private:
    // `texto` in the lines it takes in a cell whose painted width is `largura`, less the margins the
    // style leaves beside the text.
    QString EmLinhas(const QString& texto, const QFont& fonte, int largura) const {
        const int margem = grade_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grade_) + 1;
        QTextLayout layout(texto, fonte);
        QTextOption quebra;
        quebra.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(quebra);
        QStringList linhas;
        layout.beginLayout();
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            linha.setLineWidth(std::max(1, largura - 2 * margem));
            linhas << texto.mid(linha.textStart(), linha.textLength()).trimmed();
        }
        layout.endLayout();
        return linhas.join(QChar::LineSeparator);
    }

    const QTableView& grade_;
};

QTableWidget* NovaGrade(QWidget* pai) {
    auto* g = new QTableWidget(pai);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setWordWrap(true);
    return g;
}

} // namespace

SaidaTabela::SaidaTabela(Programa& ctx, shell::EstadoShell& estado, int largura, LigacaoSaida ligacao,
                         QWidget* parent)
    : JanelaSaida(estado.MostrandoTabela, std::move(ligacao), parent) {
    setWindowTitle(QString::fromUtf8("Esforços na Estrutura"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    faixas_ = NovaGrade(this);
    faixas_->setObjectName(QStringLiteral("Cabecalho"));
    faixas_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    faixas_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    faixas_->setFocusPolicy(Qt::NoFocus);
    faixas_->setFrameShape(QFrame::NoFrame);
    tabela_ = NovaGrade(this);
    tabela_->setObjectName(QStringLiteral("Tabela"));
    tabela_->setFrameShape(QFrame::NoFrame);
    // The header rows follow the rows sideways.
    connect(tabela_->horizontalScrollBar(), &QScrollBar::valueChanged, faixas_->horizontalScrollBar(),
            &QScrollBar::setValue);
    layout->addWidget(faixas_);
    layout->addWidget(tabela_, 1);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        const LeituraResultados leitura(ctx);
        EntradaTabela e(leitura, ctx.CalculoAtual.Estrutura);
        e.TipoTabela = estado.TipoTabela;
        e.TipoPecaAtual = ctx.Forma.TipoPecaAtual;
        e.PeDireito = ctx.CalculoAtual.PeDireito;
        e.ComprimentoViga = ctx.Forma.ComprimentoViga;
        e.ComprimentoPilarCm = ComprimentoPilarCm(ctx.CalculoAtual);
        e.ComprimentoVigaCm = ComprimentoInclinadoViga(ctx);
        e.NomesSecao = estado.NomesSecao;
        dados_ = MontaTabela(e);
    }
    const QDateTime agora = QDateTime::currentDateTime();
    cabecalho_ = MontaCabecalhoImpressao(ctx.CalculoAtual.Nome, ctx.CalculoAtual.Obra, agora.time().hour(),
                                         agora.time().minute(), agora.time().second(), agora.date().day(),
                                         agora.date().month(), agora.date().year());
    MontaGrade(largura);
    QApplication::restoreOverrideCursor();
}

void SaidaTabela::MontaGrade(int largura) {
    const TabelaResultado& t = dados_;
    const int colunas = static_cast<int>(t.Colunas.size());
    if (colunas == 0) return; // a TipoTabela of no table leaves the grid as it is
    const int w = Pixels(LarguraColunaTwips(largura * TwipsPorPixel));
    const int padrao = tabela_->horizontalHeader()->defaultSectionSize();
    const QColor botao = palette().color(QPalette::Button);
    const QColor branco(Qt::white), preto(Qt::black);

    tabela_->setUpdatesEnabled(false);
    faixas_->setColumnCount(colunas);
    tabela_->setColumnCount(colunas);
    for (int c = 0; c < colunas; ++c) {
        const int lc = t.Colunas[static_cast<std::size_t>(c)].LarguraPadrao ? padrao : w;
        faixas_->setColumnWidth(c, lc);
        tabela_->setColumnWidth(c, lc);
    }

    // Header rows: spans and captions, at least as high as the layout gives them and high enough
    // for their wrapped captions.
    faixas_->setRowCount(static_cast<int>(t.Cabecalho.size()));
    auto* legendas = new TextoInteiro(faixas_);
    faixas_->setItemDelegate(legendas);
    QFont negrito = font();
    negrito.setBold(true);
    int alturaTotal = 0;
    for (int r = 0; r < static_cast<int>(t.Cabecalho.size()); ++r) {
        const LinhaCabecalho& l = t.Cabecalho[static_cast<std::size_t>(r)];
        int altura = Pixels(l.AlturaTwips);
        for (const FaixaCabecalho& f : l.Faixas) {
            if (f.Ultima > f.Primeira) faixas_->setSpan(r, f.Primeira - 1, 1, f.Ultima - f.Primeira + 1);
            auto* item = new QTableWidgetItem(QString::fromStdString(f.Texto));
            item->setTextAlignment(Qt::AlignCenter);
            item->setFont(negrito);
            item->setBackground(botao);
            item->setForeground(preto);
            faixas_->setItem(r, f.Primeira - 1, item);
            int larguraFaixa = 0;
            for (int c = f.Primeira; c <= f.Ultima; ++c) larguraFaixa += faixas_->columnWidth(c - 1);
            altura = std::max(altura, legendas->Altura(item->text(), negrito, larguraFaixa));
        }
        faixas_->setRowHeight(r, altura);
        alturaTotal += altura;
    }
    faixas_->setFixedHeight(alturaTotal + 1);

    // Rows alternate: odd rows (counted from 1) in the button-face colour, even rows white, text
    // black on both.
    QPalette cores = tabela_->palette();
    cores.setColor(QPalette::Base, botao);
    cores.setColor(QPalette::AlternateBase, branco);
    cores.setColor(QPalette::Text, preto);
    tabela_->setPalette(cores);
    tabela_->setAlternatingRowColors(true);

    const int alturaLinha = fontMetrics().height() + 6;
    tabela_->verticalHeader()->setDefaultSectionSize(alturaLinha);
    if (!t.SemResultados.empty()) {
        tabela_->setRowCount(1);
        tabela_->setSpan(0, 0, 1, colunas);
        auto* item = new QTableWidgetItem(QString::fromStdString(t.SemResultados));
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        tabela_->setItem(0, 0, item);
        // The line is shown whole, wrapped across the table, however narrow the window.
        auto* inteiro = new TextoInteiro(tabela_);
        tabela_->setItemDelegateForRow(0, inteiro);
        int larguraTotal = 0;
        for (int c = 0; c < colunas; ++c) larguraTotal += tabela_->columnWidth(c);
        tabela_->setRowHeight(0, std::max(alturaLinha, inteiro->Altura(item->text(), tabela_->font(), larguraTotal)));
    } else {
        tabela_->setRowCount(static_cast<int>(t.Linhas.size()));
        // The rows exist; their cells are laid in without a change signal each, and the view reads
        // them when it paints.
        const QSignalBlocker silencio(tabela_->model());
        for (int r = 0; r < static_cast<int>(t.Linhas.size()); ++r) {
            for (int c = 0; c < colunas; ++c) {
                const CelulaTabela& cel = t.Linhas[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                auto* item = new QTableWidgetItem(QString::fromStdString(cel.Texto));
                const ColunaTabela& col = t.Colunas[static_cast<std::size_t>(c)];
                item->setTextAlignment((col.Esquerda ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter);
                if (!cel.Vazia && col.Numero) item->setData(Qt::UserRole, cel.Valor);
                tabela_->setItem(r, c, item);
            }
        }
    }
    tabela_->setUpdatesEnabled(true);
}

std::vector<int> SaidaTabela::Larguras() const {
    std::vector<int> v;
    for (int c = 0; c < tabela_->columnCount(); ++c) v.push_back(tabela_->columnWidth(c));
    return v;
}

SaidaTabela::~SaidaTabela() = default;

int SaidaTabela::ImprimeEm(QPrinter& printer) const {
    return ImprimeTabelaResultado(printer, dados_, cabecalho_, Larguras());
}

QPrinter& SaidaTabela::Impressora() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void SaidaTabela::Imprime(int ajuste, const std::string& titulo) {
    QPrinter& printer = Impressora();
    printer.setPageOrientation(ajuste == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
    printer.setDocName(QString::fromStdString(titulo));
    if (cadengine::AskPrinter(printer, this)) ImprimeEm(printer);
}

} // namespace vendrix::resultados
