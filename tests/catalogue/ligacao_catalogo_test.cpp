// The catalogue editors in the main window: "ID_Bitolas", "ID_FormasPilares" and "ID_FormaVigas"
// open them, the record commands reach them, "ID_Retornar" closes them.
#include "catalogue/ligacao_catalogo.h"

#include "catalogue/tela_elementos.h"
#include "catalogue/tela_ferragem.h"
#include "shell/configuracoes.h"
#include "shell/principal.h"
#include "support/fixture_programa.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vendrix {
namespace {

TEST(LigacaoCatalogo, CommandsOpenWorkAndCloseBothEditors) {
    teste::ProgramaFixture p("ligacao_catalogo");
    auto catalogo = teste::PreencheCatalogo(p);
    QTemporaryDir pasta;
    shell::Configuracoes cfg(pasta.filePath(QStringLiteral("vendrix.ini")));
    shell::EstadoShell estado;
    shell::Principal principal(p.ctx, estado, cfg);
    LigaCatalogo(principal, nullptr);
    auto* ferragem = dynamic_cast<TelaFerragem*>(principal.Tela(shell::TipoTela::Ferragem));
    auto* elementos = dynamic_cast<TelaElementos*>(principal.Tela(shell::TipoTela::Elementos));
    ASSERT_NE(ferragem, nullptr);
    ASSERT_NE(elementos, nullptr);
    principal.resize(1400, 950);
    principal.show();

    principal.Menu_ExecutaComando(QStringLiteral("ID_Bitolas"));
    EXPECT_TRUE(EhVerdadeiro(p.ctx.TelaFerragem));
    EXPECT_FALSE(ferragem->parentWidget()->isHidden());
    EXPECT_EQ(principal.TextoPainel(3), "Registro 1/13");
    const QByteArray capturas = qgetenv("VENDRIX_CAPTURAS");
    auto captura = [&](const QString& nome) {
        QApplication::processEvents();
        if (!capturas.isEmpty()) principal.grab().save(QString::fromLocal8Bit(capturas) + "/principal_" + nome + ".png");
    };
    captura(QStringLiteral("bitolas"));
    principal.Menu_ExecutaComando(QStringLiteral("ID_Inserir"));
    ferragem->TextoB[0]->DefineTexto(QStringLiteral("7"));
    ferragem->TextoB[1]->DefineTexto(QStringLiteral("0,385"));
    ferragem->TextoB[2]->DefineTexto(QStringLiteral("0,302"));
    principal.Menu_ExecutaComando(QStringLiteral("ID_Gravar"));
    EXPECT_EQ(p.ctx.BancoDados->Count("Ferragem"), 14);
    principal.Menu_ExecutaComando(QStringLiteral("ID_Retornar"));
    EXPECT_FALSE(EhVerdadeiro(p.ctx.TelaFerragem));
    EXPECT_TRUE(ferragem->parentWidget()->isHidden());

    for (const char* id : {"ID_FormasPilares", "ID_FormaVigas"}) {
        principal.Menu_ExecutaComando(QString::fromUtf8(id));
        EXPECT_TRUE(EhVerdadeiro(p.ctx.TelaElementos)) << id;
        EXPECT_FALSE(elementos->parentWidget()->isHidden());
        const bool pilares = std::string(id) == "ID_FormasPilares";
        EXPECT_EQ(elementos->TextoP(0), catalogo.NomesFormas.at(pilares ? "P001" : "V001"));
        EXPECT_EQ(principal.TextoPainel(3), pilares ? "Registro 1/2" : "Registro 1/3");
        captura(QString::fromUtf8(id));
        principal.Menu_ExecutaComando(QStringLiteral("ID_Alterar"));
        EXPECT_TRUE(EhVerdadeiro(p.ctx.EmAlteracao));
        principal.Menu_ExecutaComando(QStringLiteral("ID_Cancelar"));
        EXPECT_FALSE(EhVerdadeiro(p.ctx.EmAlteracao));
        principal.Menu_ExecutaComando(QStringLiteral("ID_Retornar"));
        EXPECT_FALSE(EhVerdadeiro(p.ctx.TelaElementos));
        EXPECT_TRUE(elementos->parentWidget()->isHidden());
    }
    principal.Area()->closeAllSubWindows();
}

} // namespace
} // namespace vendrix
