// The print tool with the form-work editor in front prints the editor's sketch, whatever output a
// result window showed before it.
#include "catalogue/ligacao_catalogo.h"

#include "cadengine/cad_api.h"
#include "cadengine/view/view_backend.h"
#include "input/ligacao_principal.h"
#include "results/ligacao_painel.h"
#include "shell/configuracoes.h"
#include "shell/estado_shell.h"
#include "shell/principal.h"
#include "support/dialogo_modal.h"
#include "support/fixture_programa.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vendrix {
namespace {

TEST(ImpressaoElementos, PrintWithTheEditorInFrontPrintsItsSketch) {
    enum class Antes { Nada, Tabela, Folha };
    // Six cases: type 0 opens the column editor and type 1 the beam editor, each after no output,
    // a result table or the report.
    for (int tipo : {0, 1})
        for (Antes antes : {Antes::Nada, Antes::Tabela, Antes::Folha}) {
            SCOPED_TRACE("piece type " + std::to_string(tipo) + " output before " +
                         std::to_string(static_cast<int>(antes)));
            // Each case builds its own fixture, settings file and window, so no flag or print left
            // by one case reaches the next.
            teste::ProgramaFixture p("impressao_elementos");
            teste::PreencheCatalogo(p);
            QTemporaryDir pasta;
            shell::Configuracoes cfg(pasta.filePath(QStringLiteral("vendrix.ini")));
            shell::EstadoShell estado;
            shell::Principal principal(p.ctx, estado, cfg);
            TelaCargas* cargas = LigaTelaCargas(principal);
            LigaCatalogo(principal, cargas);
            LigaPainel(principal, cargas);
            principal.resize(1400, 950);
            principal.show();
            // The flags a result table or the report leaves when its window goes.
            estado.MostrandoTabela = ParaBooleano16(antes == Antes::Tabela);
            estado.MostrandoFolha = ParaBooleano16(antes == Antes::Folha);
            // The drawing flag starts false, so the check after the command shows that opening the
            // editor set it.
            p.ctx.Desenho.MostrandoDesenho = Falso;

            // Opening the editor must raise the print tool's flag, set the drawing flag and clear
            // both output flags the earlier window left.
            principal.Menu_ExecutaComando(QString::fromLatin1(tipo == 0 ? "ID_FormasPilares" : "ID_FormaVigas"));
            ASSERT_TRUE(EhVerdadeiro(p.ctx.TelaElementos));
            EXPECT_TRUE(principal.Ferramentas().FlagA(QStringLiteral("ID_Imprimir")));
            EXPECT_TRUE(EhVerdadeiro(p.ctx.Desenho.MostrandoDesenho));
            EXPECT_FALSE(EhVerdadeiro(estado.MostrandoTabela));
            EXPECT_FALSE(EhVerdadeiro(estado.MostrandoFolha));

            auto* vista = cadengine::ViewBackendOf(cadengine::CurrentEngine());
            ASSERT_NE(vista, nullptr);
            const QString pdf = pasta.filePath(QStringLiteral("esboco.pdf"));
            // The print goes to a PDF in the temporary folder, so both the file and the recorded
            // layout can be checked.
            vista->Target().pdfPath = pdf.toStdString();
            vista->Target().alwaysPdf = true;
            vista->Print(0); // forgets any earlier print
            // The print command shows a dialog, so its answer is set up before the command runs.
            teste::ConfirmaProximoDialogo();
            principal.Menu_ExecutaComando(QStringLiteral("ID_Imprimir"));
            const auto& impresso = vista->LastPrint();
            EXPECT_TRUE(impresso.ok);
            EXPECT_TRUE(QFile::exists(pdf));
            // The sketch's extents, the whole of it and nothing else.
            const CadHandle esboco = p.ctx.Desenho.DesenhoPrincipal;
            // Each edge is compared exactly, so a layout taken from a table's or report's extents
            // fails here.
            EXPECT_DOUBLE_EQ(impresso.layout.area.minX, CadGetExtentLeft(esboco));
            EXPECT_DOUBLE_EQ(impresso.layout.area.maxX, CadGetExtentRight(esboco));
            EXPECT_DOUBLE_EQ(impresso.layout.area.minY, CadGetExtentBottom(esboco));
            EXPECT_DOUBLE_EQ(impresso.layout.area.maxY, CadGetExtentTop(esboco));
            // The target is reset so no later print writes to this case's PDF.
            vista->Target() = {};
            // The editor is left and the sub-windows closed while the window still exists, before
            // the loop's scope destroys it.
            principal.Menu_ExecutaComando(QStringLiteral("ID_Retornar"));
            principal.Area()->closeAllSubWindows();
        }
}

} // namespace
} // namespace vendrix
