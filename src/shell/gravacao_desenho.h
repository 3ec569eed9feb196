// Saving the selected drawing as a file for a CAD program: the Save As dialog with its seven file
// types ("AutoCAD 2004 (*.dwg)" preselected), the writer, and the folder remembered in `Diretorio`.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

namespace vendrix {
class Dialogos;
}

namespace vendrix::shell {

class Configuracoes;

// What the CAD engine is told before it writes a file of each type.
enum class AjusteGravacao { VersaoDwg, VersaoDxf, FiltroArquivo };

struct TipoArquivoDesenho {
    const char* Legenda;   // "AutoCAD 2004 (*.dwg)"
    const char* Extensao;  // "dwg"
    AjusteGravacao Ajuste;
    int Valor;
};

// The seven types in the dialog's order; index 1 is the first.
const std::array<TipoArquivoDesenho, 7>& TiposArquivoDesenho();
inline constexpr int TipoPreSelecionado = 2;

// Writes the selected drawing as file type `indice` (1..7) to `arquivo`; false, with the reason,
// when nothing was written.
using GravadorDesenho = std::function<bool(int indice, const QString& arquivo, QString& erro)>;
// Asks for the file, starting from `inicio` (a folder, or a file name with its folder); false when the
// user cancelled.
using EscolhaArquivoDesenho = std::function<bool(const QString& inicio, int& indice, QString& arquivo)>;

// The Save dialog, set up and not yet shown.
std::unique_ptr<QFileDialog> CriaDialogoSalvar(QWidget* pai, const QString& inicio);
EscolhaArquivoDesenho EscolhaComDialogo(QWidget* pai);

// The whole save. A cancelled dialog does nothing; a failed write is reported and leaves `Diretorio`
// as it was; a successful one stores the chosen file name in `Diretorio`.
void GravandoDesenho(Configuracoes& cfg, const QString& caminhoPrograma, const EscolhaArquivoDesenho& escolha,
                     const GravadorDesenho& gravador, Dialogos& dialogos);

} // namespace vendrix::shell
