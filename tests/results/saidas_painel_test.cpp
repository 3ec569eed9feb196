// The result tables and the report in the result panel: their tools dock them, the print tool
// follows the output in front and prints it through the print dialog, and releasing a tool takes
// its output away.
#include "painel_apoio.h"
#include "saidas_apoio.h"

#include "results/saida_folha.h"
#include "results/saida_tabela.h"

#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QPrinter>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vendrix::teste {
namespace {

struct SaidasNoPainel : ::testing::Test {
    PainelTeste t;
    void SetUp() override {
        DefineSeparadorDecimal(',');
        t.Abre();
        TornaCorrente(t.p, t.catalogo.Calculos.at("0"));
        ASSERT_TRUE(ExecutaCalculo(t.p.ctx, EtapasDoProjeto()));
    }
    // Windows taken out of the pane are deleted when the event loop comes round.
    static void Apaga() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void Pressiona(const char* id, bool pressionado = true) {
        t.principal->DefineEstadoFerramenta(QString::fromLatin1(id), pressionado);
        Apaga();
    }
    resultados::SaidaTabela* Tabela() const { return dynamic_cast<resultados::SaidaTabela*>(t.capa->Acoplada()); }
    resultados::SaidaFolha* Folha() const { return dynamic_cast<resultados::SaidaFolha*>(t.capa->Acoplada()); }
    std::string Titulo() const { return Tabela()->Cabecalho()->item(0, 0)->text().toStdString(); }
};

TEST_F(SaidasNoPainel, ToolsDockEachOutputAndThePrintToolFollowsIt) {
    EXPECT_FALSE(t.Disponivel("ID_Imprimir"));
    struct Caso { const char* id; int tipoTabela, peca; const char* titulo; };
    const Caso casos[] = {
        {"ID_EsforcoPilar", 1, 0, "Esforços no Pilar - Momento (Kgf.m) e Normal (Kgf.)"},
        {"ID_EsforcoViga", 1, 1, "Esforços na Viga - Momento (Kgf.m) e Normal (Kgf.)"},
        {"ID_CalculoPilar", 2, 0, "Armadura no Pilar - Unidades kg e cm."},
        {"ID_CalculoViga", 2, 1, "Armadura na Viga - Unidades kg e cm."},
        {"ID_TabelaArmadura", 3, 1, "Peça"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.id);
        Pressiona(c.id);
        ASSERT_NE(Tabela(), nullptr);
        EXPECT_EQ(Titulo(), c.titulo);
        EXPECT_EQ(t.estado.TipoTabela, c.tipoTabela);
        EXPECT_EQ(t.p.ctx.Forma.TipoPecaAtual, c.peca);
        EXPECT_EQ(t.estado.CanalAtual, 2);
        EXPECT_TRUE(EhVerdadeiro(t.estado.MostrandoTabela));
        EXPECT_TRUE(t.Disponivel("ID_Imprimir"));
    }
    // The columns take their width from the pane: W = (width in twips - 440) / 12.
    const int pane = t.capa->Acoplada()->parentWidget()->width();
    EXPECT_NEAR(Tabela()->Tabela()->columnWidth(0), (pane * 15 - 440) / 12.0 / 15, 1.0);

    Pressiona("ID_MemoriaCalculo");
    ASSERT_NE(Folha(), nullptr);
    EXPECT_EQ(t.estado.CanalAtual, 3);
    EXPECT_FALSE(EhVerdadeiro(t.estado.MostrandoTabela));
    EXPECT_TRUE(EhVerdadeiro(t.estado.MostrandoFolha));
    EXPECT_TRUE(t.Disponivel("ID_Imprimir"));
    EXPECT_EQ(Folha()->Linhas().size(), 49u);

    Pressiona("ID_MemoriaCalculo", false);
    EXPECT_EQ(t.capa->Acoplada(), nullptr);
    EXPECT_FALSE(EhVerdadeiro(t.estado.MostrandoFolha));
    EXPECT_FALSE(t.Disponivel("ID_Imprimir"));
}

TEST_F(SaidasNoPainel, TheBarListStandsOnTheReinforcementBandBesideTheReport) {
    t.Clica(3);
    QToolBar* barra = t.principal->Barra(3);
    ASSERT_NE(barra, nullptr);
    QAction* lista = t.principal->Ferramentas().Ferramenta(QStringLiteral("ID_TabelaArmadura"));
    QAction* memoria = t.principal->Ferramentas().Ferramenta(QStringLiteral("ID_MemoriaCalculo"));
    const auto acoes = barra->actions();
    const auto posicao = acoes.indexOf(lista);
    ASSERT_GE(posicao, 0);
    EXPECT_EQ(acoes.indexOf(memoria), posicao + 1);
    // A click on its button docks the bar list like the other tables; a second click takes it away.
    auto* botao = qobject_cast<QToolButton*>(barra->widgetForAction(lista));
    ASSERT_NE(botao, nullptr);
    EXPECT_TRUE(botao->isEnabled());
    botao->click();
    Apaga();
    ASSERT_NE(Tabela(), nullptr);
    EXPECT_EQ(Titulo(), "Peça");
    EXPECT_EQ(t.estado.TipoTabela, 3);
    EXPECT_TRUE(EhVerdadeiro(t.estado.MostrandoTabela));
    EXPECT_TRUE(t.Disponivel("ID_Imprimir"));
    // Another table of the band releases it.
    qobject_cast<QToolButton*>(barra->widgetForAction(memoria))->click();
    Apaga();
    EXPECT_EQ(t.Estado("ID_TabelaArmadura"), 0);
    ASSERT_NE(Folha(), nullptr);
    botao->click();
    Apaga();
    ASSERT_NE(Tabela(), nullptr);
    botao->click();
    Apaga();
    EXPECT_EQ(t.capa->Acoplada(), nullptr);
    EXPECT_FALSE(EhVerdadeiro(t.estado.MostrandoTabela));
}

TEST_F(SaidasNoPainel, PrintToolPrintsTheOutputInFrontThroughTheDialog) {
    Pressiona("ID_TabelaArmadura");
    ASSERT_NE(Tabela(), nullptr);
    const QString lista = resultados::teste::PastaSaida() + QStringLiteral("/painel_lista.pdf");
    QFile::remove(lista);
    Tabela()->Impressora().setOutputFileName(lista);
    resultados::teste::ConfirmaProximoDialogo();
    t.principal->Menu_ExecutaComando(QStringLiteral("ID_Imprimir"));
    // The bar list prints upright, every table under the job name "Tabela de Esforços".
    EXPECT_EQ(Tabela()->Impressora().pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_EQ(Tabela()->Impressora().docName(), QString::fromUtf8("Tabela de Esforços"));
    EXPECT_TRUE(resultados::teste::TextoPdf(lista).contains(QStringLiteral("Nome do Cliente:")));

    Pressiona("ID_EsforcoViga");
    const QString esforcos = resultados::teste::PastaSaida() + QStringLiteral("/painel_esforcos.pdf");
    QFile::remove(esforcos);
    Tabela()->Impressora().setOutputFileName(esforcos);
    resultados::teste::ConfirmaProximoDialogo();
    t.principal->Menu_ExecutaComando(QStringLiteral("ID_Imprimir"));
    EXPECT_EQ(Tabela()->Impressora().pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_TRUE(resultados::teste::TextoPdf(esforcos).contains(QString::fromUtf8("Esforços na Viga")));

    Pressiona("ID_MemoriaCalculo");
    const QString memoria = resultados::teste::PastaSaida() + QStringLiteral("/painel_memoria.pdf");
    QFile::remove(memoria);
    Folha()->Impressora().setOutputFileName(memoria);
    resultados::teste::ConfirmaProximoDialogo();
    t.principal->Menu_ExecutaComando(QStringLiteral("ID_Imprimir"));
    EXPECT_TRUE(resultados::teste::TextoPdf(memoria).contains(QString::fromUtf8("Memória de Cálculo - ")));
}

// What the style of a grid is handed to paint: each cell's text, font and rectangle, and the text the
// cell holds.
class CelulasPintadas : public QProxyStyle {
public:
    struct Celula {
        QString pintado, texto;
        QFont fonte;
        QRect retangulo;
    };
    mutable std::vector<Celula> Celulas;
    void drawControl(ControlElement elemento, const QStyleOption* opcao, QPainter* p, const QWidget* w) const override {
        if (const auto* v = qstyleoption_cast<const QStyleOptionViewItem*>(opcao); v && elemento == CE_ItemViewItem)
            Celulas.push_back({v->text, v->index.data().toString(), v->font, v->rect});
        QProxyStyle::drawControl(elemento, opcao, p, w);
    }
};

// The lines the style lays a cell's text in, wrapped at spaces as a grid that wraps does; a line
// wider than the cell is one it cuts short with "…".
std::vector<double> LarguraDasLinhas(const QString& texto, const QFont& fonte, int largura) {
    QTextLayout layout(QString(texto).replace(QLatin1Char('\n'), QChar::LineSeparator), fonte);
    QTextOption quebra;
    quebra.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(quebra);
    std::vector<double> v;
    layout.beginLayout();
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        linha.setLineWidth(largura);
        v.push_back(linha.naturalTextWidth());
    }
    layout.endLayout();
    return v;
}

// At the narrowest main window a screen gives it (1036 px) every caption of every table's header is shown whole: its lines fit the width of their
// cell and the cell is high enough for them, whatever the font.
TEST_F(SaidasNoPainel, AtTheNarrowestWindowNoCaptionIsCutShort) {
    const int largura = 1036;
    for (const char* id : {"ID_EsforcoPilar", "ID_CalculoViga", "ID_TabelaArmadura"}) {
        SCOPED_TRACE(testing::Message() << id << " at " << largura << " px");
        t.principal->resize(largura, 700);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        Pressiona(id);
        ASSERT_NE(Tabela(), nullptr);
        QTableWidget& faixas = *Tabela()->Cabecalho();
        CelulasPintadas estilo;
        faixas.setStyle(&estilo);
        // Every column in view, at the widths the pane gave them.
        int total = 0;
        for (int c = 0; c < faixas.columnCount(); ++c) total += faixas.columnWidth(c);
        faixas.resize(total + 2, faixas.height());
        const QPixmap imagem = faixas.grab();
        const int margem = estilo.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &faixas) + 1;
        int vistas = 0;
        for (const auto& c : estilo.Celulas) {
            if (c.texto.isEmpty()) continue;
            SCOPED_TRACE(c.texto.toStdString());
            ++vistas;
            const int largura = c.retangulo.width() - 2 * margem;
            const auto linhas = LarguraDasLinhas(c.pintado, c.fonte, largura);
            for (double l : linhas) EXPECT_LE(l, largura);
            const QFontMetricsF fm(c.fonte);
            EXPECT_LE(fm.height() + fm.lineSpacing() * (static_cast<double>(linhas.size()) - 1), c.retangulo.height());
            // Every letter of the caption is there.
            const auto letras = [](QString x) {
                x.removeIf([](QChar ch) { return ch.isSpace(); });
                return x;
            };
            EXPECT_EQ(letras(c.pintado), letras(c.texto));
        }
        EXPECT_GT(vistas, 0);
        const QString pasta = qEnvironmentVariable("VENDRIX_CAPTURAS");
        if (!pasta.isEmpty() && QDir().mkpath(pasta))
            imagem.save(
                QDir(pasta).filePath(QStringLiteral("estreita_%1_%2.png").arg(QLatin1String(id)).arg(largura)));
        faixas.setStyle(nullptr);
        Pressiona(id, false);
    }
}

} // namespace
} // namespace vendrix::teste
