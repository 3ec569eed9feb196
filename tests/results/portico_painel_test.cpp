// Section 1 of the result panel with the frame sheet plugged in as the program plugs it: the frame of
// the stored calculation drawn on the drawing window after the calculation ran, and a gauge change
// after it on a roof whose slope is not the beam form-work's. With
// VENDRIX_CAPTURAS naming a folder (run under Xvfb, xcb platform) the main window is captured.
#include "painel_apoio.h"

#include "cadengine/drawing.h"
#include "cad/eventos_desenho.h"
#include "engine/registros_resultado.h"
#include "results/ligacao_bitola.h"
#include "results/portico_painel.h"
#include "shell/servicos.h"

#include <QUrl>

#include <QApplication>
#include <QDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace vendrix::teste {
namespace {

TEST(PorticoPainel, SecaoUmDesenhaAFolhaDoPortico) {
    PainelTeste t;
    t.EscolheCalculo("0");
    t.p.dialogos.RespostaPadrao = RespostaSim;
    LigaPortico(*t.capa, t.p.ctx);
    t.principal->resize(1400, 900);
    t.Abre();
    t.Clica(1);
    ASSERT_NE(t.capa->JanelaDesenho(), nullptr);
    const auto& d = *t.motor.engine().GetDrawing(t.p.ctx.Desenho.DesenhoPrincipal);
    int inserts = 0, textos = 0;
    for (const auto* e : d.ModelEntities()) {
        inserts += e->Kind() == cadengine::EntityKind::Insert;
        if (const auto* g = e->As<cadengine::TextGeom>(); g && g->text.rfind("Nome do Cliente: ", 0) == 0) ++textos;
    }
    EXPECT_EQ(inserts, 4);
    EXPECT_EQ(textos, 1);
    EXPECT_EQ(t.p.ctx.Forma.TipoPecaAtual, 1);

    const QString pasta = qEnvironmentVariable("VENDRIX_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    EXPECT_TRUE(t.principal->grab().save(QDir(pasta).filePath("secao1_portico.png")));
}

// The drawing window's drawing events: coordinates in panel 2, F1 the help of the piece shown by the
// main window (the editor is never loaded for it), a click selects the drawing.
TEST(PorticoPainel, EventosDaJanelaDeDesenho) {
    PainelTeste t;
    t.EscolheCalculo("0");
    t.p.dialogos.RespostaPadrao = RespostaSim;
    LigaPortico(*t.capa, t.p.ctx);
    std::vector<QUrl> ajuda;
    t.principal->DefineAbridor([&](const QUrl& u) {
        ajuda.push_back(u);
        return true;
    });
    t.Abre();
    t.Clica(1);
    ASSERT_NE(t.capa->JanelaDesenho(), nullptr);
    DefineSeparadorDecimal(',');
    const CadHandle h = t.p.ctx.Desenho.DesenhoPrincipal;
    auto& r = RoteadorDoPrograma();
    r.AoMoverMouse(h, 0, 0, 0, 0, 12.5, 0.25, 0);
    EXPECT_EQ(t.principal->TextoPainel(2).toStdString(), "X = 12,5    Y = ,25");
    r.AoTeclar(h, 112, 0, 0, 0);
    ASSERT_EQ(ajuda.size(), 1u);
    EXPECT_EQ(t.p.ctx.TelaElementos, Falso);
    r.AoTeclar(h, 65, 0, 0, 0);
    EXPECT_EQ(ajuda.size(), 1u);
    t.p.ctx.Desenho.DesenhoSelecionado = 0;
    r.AoClicarDesenho(h, 1, 0, 0, 0, 7, 3, 0);
    EXPECT_EQ(t.p.ctx.Desenho.DesenhoSelecionado, h);
}

std::string Bytes(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A roof typed at 10 degrees on a V003 beam form-work of 11.3099: the frame sheet, then a gauge
// change answered No (the stored gauges, unchanged, designed again) gives the design files back byte
// for byte.
TEST(PorticoPainel, FolhaDeOutraInclinacaoEDepoisNaoDevolveOsArquivos) {
    PainelTeste t;
    Programa& ctx = t.p.ctx;
    ctx.BancoDados->Execute("UPDATE Calculos SET Inclinacao = 10 WHERE CodigoCalculo = ?",
                            {static_cast<long long>(t.catalogo.Calculos.at("1"))});
    t.p.ReabreTabelas();
    t.EscolheCalculo("1");
    t.p.dialogos.RespostaPadrao = RespostaSim;
    LigaPortico(*t.capa, ctx);
    LigaMudancaBitola(*t.capa, ctx);
    t.capa->Rotinas.DesenhaArmadura = [] {};
    t.Abre();
    t.Clica(1); // the calculation runs, then the frame sheet is drawn
    ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_EQ(ctx.CalculoAtual.Inclinacao, 10);
    const std::string calculo = Bytes(ctx.PastaDados() + ArquivoCalculo);
    const std::string armadura = Bytes(ctx.PastaDados() + ArquivoArmadura);
    ASSERT_FALSE(calculo.empty());

    ctx.Desenho.BitolaAlterada = Verdadeiro;
    t.p.dialogos.Respostas = {RespostaNao};
    t.Clica(3);
    ASSERT_FALSE(t.p.dialogos.Mostradas.empty());
    EXPECT_EQ(t.p.dialogos.Mostradas.back().Titulo, "Alteração nas bitolas");
    EXPECT_EQ(ctx.Desenho.BitolaAlterada, Falso);
    EXPECT_EQ(ctx.CalculoAtual.Inclinacao, 10);
    EXPECT_TRUE(Bytes(ctx.PastaDados() + ArquivoCalculo) == calculo);
    EXPECT_TRUE(Bytes(ctx.PastaDados() + ArquivoArmadura) == armadura);
}

} // namespace
} // namespace vendrix::teste
