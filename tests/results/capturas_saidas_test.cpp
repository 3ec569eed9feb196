// Screenshots of the three tables and of the report preview, alone and docked in the result panel,
// for a reader to look at: written only
// when VENDRIX_CAPTURAS names a folder (run under Xvfb with the xcb platform).
#include "results/saida_folha.h"
#include "results/saida_tabela.h"

#include "painel_apoio.h"
#include "saidas_apoio.h"

#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QPixmap>
#include <QPrintPreviewWidget>

#include <gtest/gtest.h>

namespace vendrix::resultados {
namespace {

QString PastaCapturas() { return qEnvironmentVariable("VENDRIX_CAPTURAS"); }

void Captura(QWidget& janela, const QString& nome) {
    janela.resize(1215, 800);
    janela.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QString arquivo = QDir(PastaCapturas()).filePath(nome);
    ASSERT_TRUE(janela.grab().save(arquivo)) << arquivo.toStdString();
}

TEST(Capturas, TablesAndReport) {
    if (PastaCapturas().isEmpty()) GTEST_SKIP() << "VENDRIX_CAPTURAS not set";
    QDir().mkpath(PastaCapturas());
    teste::CalculoExecutado calc("0");
    calc.ctx.CalculoAtual.GamaF = 1000; // the verdict in red
    const struct { std::int16_t tipo, peca; const char* nome; } tabelas[] = {
        {1, 0, "tabela_esforcos_pilar.png"}, {1, 1, "tabela_esforcos_viga.png"},
        {2, 0, "tabela_armadura_pilar.png"}, {2, 1, "tabela_armadura_viga.png"}, {3, 0, "tabela_bitolas.png"}};
    for (const auto& t : tabelas) {
        calc.estado.TipoTabela = t.tipo;
        calc.ctx.Forma.TipoPecaAtual = t.peca;
        SaidaTabela s(calc.ctx, calc.estado, 1215);
        Captura(s, QString::fromLatin1(t.nome));
    }
    SaidaFolha f(calc.ctx, calc.estado, "25");
    f.Folha()->setZoomFactor(1.0);
    Captura(f, QStringLiteral("memoria_previa.png"));
}

TEST(Capturas, TablesAndReportDockedInThePanel) {
    if (PastaCapturas().isEmpty()) GTEST_SKIP() << "VENDRIX_CAPTURAS not set";
    QDir().mkpath(PastaCapturas());
    vendrix::teste::PainelTeste t;
    t.principal->resize(1400, 900);
    t.estado.NomesSecao = {"Retangular", "Duplo T", "Secao T", "Secao T assimétrico"}; // as the main window's load
    t.Abre();
    vendrix::teste::TornaCorrente(t.p, t.catalogo.Calculos.at("0"));
    ASSERT_TRUE(ExecutaCalculo(t.p.ctx, EtapasDoProjeto()));
    t.p.ctx.CalculoAtual.GamaF = 1000; // the verdict in red
    const struct { const char* id; const char* nome; } saidas[] = {
        {"ID_EsforcoPilar", "painel_esforcos_pilar.png"}, {"ID_CalculoViga", "painel_armadura_viga.png"},
        {"ID_TabelaArmadura", "painel_bitolas.png"},      {"ID_MemoriaCalculo", "painel_memoria.png"}};
    for (const auto& s : saidas) {
        t.principal->DefineEstadoFerramenta(QString::fromLatin1(s.id), true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
        const QString arquivo = QDir(PastaCapturas()).filePath(QString::fromLatin1(s.nome));
        ASSERT_TRUE(t.principal->grab().save(arquivo)) << arquivo.toStdString();
    }
}

} // namespace
} // namespace vendrix::resultados
