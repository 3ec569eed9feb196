/*
 * Sets up the CAD engine the shell draws with: the DWG writer and the view are attached once, the
 * engine-wide colours, parameters, menus and fonts are set from the program folder, and
 * GravadorCad returns the callback a drawing's Save As calls. That callback reads the selected
 * drawing through a reference when it runs, so the referenced value must outlive it.
 */
#include "shell/cad_padrao.h"

#include "base/caminhos.h"
#include "cadengine/cad_api.h"
#include "cadengine/dwg/drawing_dwg.h"
#include "cadengine/view/view_backend.h"

#include <QCoreApplication>

namespace vendrix::shell {

void PreparaMotorCad() {
    auto& motor = cadengine::CurrentEngine();
    // Each part is installed only when the engine has none, so a second call changes nothing.
    if (!motor.dwgWriter) cadengine::dwg::InstallDwgWriter(motor);
    // The drawing windows: the view lives as long as the application.
    if (!motor.view && QCoreApplication::instance())
        (new cadengine::CadViewBackend(motor))->setParent(QCoreApplication::instance());
}

void ConfiguraCadPadrao(const std::string& caminhoPrograma) {
    // Line-type files named without a folder are found among the model files, font files among the
    // program's fonts.
    cadengine::CurrentEngine().supportFolder = caminhoPrograma + "Modelos/";
    cadengine::CurrentEngine().fontFolder = PastaFontes(caminhoPrograma);
    CadSetColor(0, CadRGB(0, 0, 0));
    CadSetColor(261, CadRGB(255, 255, 0));
    CadSetParam(19, 0);
    CadSetParam(17, 0);
    CadSetParam(37, 0);
    CadSetMsgTitle("Vendrix");
    CadSetParam(11, 0);
    CadSetParam(12, 0);
    CadSetParam(40, 2);
    CadSetParam(6, 1);
    CadSetParam(5, 1);
    CadSetCharQuality(7);
    CadSetDrawCheckStep(3000);
    // Each menu is cleared before its entries are added, so running this again does not duplicate
    // them; the "-" entries carry command 0.
    CadMenuClear(3);
    const std::pair<const char*, int> menuDesenho[] = {{"Repetir ", 913},     {"-", 0},
                                                       {"Todo desenho", 102}, {"Ampliar janela", 106},
                                                       {"Zoom Anterior", 105}, {"-", 0},
                                                       {"Desfazer", 301},     {"Refazer", 302}};
    for (const auto& [texto, comando] : menuDesenho) CadMenuAdd(3, texto, comando);
    CadMenuClear(1);
    const std::pair<const char*, int> menuJanela[] = {{"Imprimir", 902}, {"-", 0}, {"Sair", 904}};
    for (const auto& [texto, comando] : menuJanela) CadMenuAdd(1, texto, comando);
    CadSetDefaultFont(PastaFontes(caminhoPrograma) + FonteTexto);
}

GravadorDesenho GravadorCad(const std::int32_t& desenhoSelecionado) {
    return [&desenhoSelecionado](int indice, const QString& arquivo, QString& erro) {
        // The selection is read at save time, not when the writer was made; 0 means nothing is
        // chosen.
        const CadHandle desenho = desenhoSelecionado;
        if (desenho == 0) {
            erro = QStringLiteral("Nenhum desenho foi escolhido.");
            return false;
        }
        const auto& tipos = TiposArquivoDesenho();
        // indice is 1-based into TiposArquivoDesenho; outside that range the save fails with erro
        // left unchanged.
        if (indice < 1 || indice > static_cast<int>(tipos.size())) return false;
        const auto& tipo = tipos[static_cast<std::size_t>(indice - 1)];
        switch (tipo.Ajuste) {
        case AjusteGravacao::VersaoDwg: CadSetDwgVersion(tipo.Valor); break;
        case AjusteGravacao::VersaoDxf: CadSetDxfVersion(tipo.Valor); break;
        case AjusteGravacao::FiltroArquivo: CadSetFileFilter(tipo.Valor); break;
        }
        const CadHandle janela = CadGetWindow(desenho);
        // Only a return of 1 counts as saved; any other value reports the engine's last error
        // message.
        if (CadFileSaveAs(desenho, janela, arquivo.toStdString()) == 1) return true;
        erro = QString::fromStdString(cadengine::CurrentEngine().lastError);
        return false;
    };
}

} // namespace vendrix::shell
