#include "shell/gravacao_desenho.h"

#include "shell/configuracoes.h"

#include "base/dialogos.h"

#include <QFileDialog>
#include <QFileInfo>

namespace vendrix::shell {

const std::array<TipoArquivoDesenho, 7>& TiposArquivoDesenho() {
    static const std::array<TipoArquivoDesenho, 7> tipos = {{
        {"AutoCAD 2007 (*.dwg)", "dwg", AjusteGravacao::VersaoDwg, 9},
        {"AutoCAD 2004 (*.dwg)", "dwg", AjusteGravacao::VersaoDwg, 8},
        {"AutoCAD 2000 (*.dwg)", "dwg", AjusteGravacao::VersaoDwg, 7},
        {"AutoCAD 14 (*.dwg)", "dwg", AjusteGravacao::VersaoDwg, 6},
        // The engine's DWG version for AutoCAD 2000 drawings; its DXF version stays as it is.
        {"AutoCAD 2000 (*.dxf)", "dxf", AjusteGravacao::VersaoDwg, 7},
        {"AutoCAD 14 (*.dxf)", "dxf", AjusteGravacao::VersaoDxf, 6},
        {"Vecad (*.vec)", "vec", AjusteGravacao::FiltroArquivo, 0},
    }};
    return tipos;
}

std::unique_ptr<QFileDialog> CriaDialogoSalvar(QWidget* pai, const QString& inicio) {
    auto dialogo = std::make_unique<QFileDialog>(pai, QStringLiteral("Salvar como"));
    dialogo->setOption(QFileDialog::DontUseNativeDialog, true);
    dialogo->setAcceptMode(QFileDialog::AcceptSave);
    dialogo->setFileMode(QFileDialog::AnyFile);
    QStringList filtros;
    for (const auto& t : TiposArquivoDesenho()) filtros << QString::fromUtf8(t.Legenda);
    dialogo->setNameFilters(filtros);
    dialogo->selectNameFilter(filtros[TipoPreSelecionado - 1]);
    // A name typed without an extension takes the one of the chosen type before the dialog checks
    // whether the file exists, so replacing an existing drawing is always asked about.
    auto extensao = [](const QString& filtro) {
        for (const auto& t : TiposArquivoDesenho())
            if (filtro == QString::fromUtf8(t.Legenda)) return QString::fromUtf8(t.Extensao);
        return QString();
    };
    dialogo->setDefaultSuffix(extensao(filtros[TipoPreSelecionado - 1]));
    QObject::connect(dialogo.get(), &QFileDialog::filterSelected, dialogo.get(),
                     [d = dialogo.get(), extensao](const QString& filtro) { d->setDefaultSuffix(extensao(filtro)); });
    const QFileInfo info(inicio);
    if (info.isDir()) {
        dialogo->setDirectory(info.absoluteFilePath());
    } else {
        dialogo->setDirectory(info.absolutePath());
        dialogo->selectFile(info.fileName());
    }
    return dialogo;
}

EscolhaArquivoDesenho EscolhaComDialogo(QWidget* pai) {
    return [pai](const QString& inicio, int& indice, QString& arquivo) {
        auto dialogo = CriaDialogoSalvar(pai, inicio);
        if (dialogo->exec() != QDialog::Accepted || dialogo->selectedFiles().isEmpty()) return false;
        const QString filtro = dialogo->selectedNameFilter();
        indice = 0;
        const auto& tipos = TiposArquivoDesenho();
        for (std::size_t i = 0; i < tipos.size(); ++i)
            if (filtro == QString::fromUtf8(tipos[i].Legenda)) indice = static_cast<int>(i) + 1;
        arquivo = dialogo->selectedFiles().first();
        return true;
    };
}

void GravandoDesenho(Configuracoes& cfg, const QString& caminhoPrograma, const EscolhaArquivoDesenho& escolha,
                     const GravadorDesenho& gravador, Dialogos& dialogos) {
    if (!escolha || !gravador) return;
    QString inicio = cfg.LeTexto(Grupo::Usuario, Chave::Diretorio);
    if (inicio.isEmpty()) inicio = caminhoPrograma;
    int indice = 0;
    QString arquivo;
    if (!escolha(inicio, indice, arquivo)) return;
    if (indice < 1 || indice > static_cast<int>(TiposArquivoDesenho().size())) return;
    QString erro;
    bool gravou = false;
    try {
        gravou = gravador(indice, arquivo, erro);
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    if (!gravou) {
        std::string texto = "Não foi possível gravar o desenho no arquivo\r" + arquivo.toStdString();
        if (!erro.isEmpty()) texto += "\r" + erro.toStdString();
        dialogos.Informacao("Salvar como", texto, Icone::Exclamacao);
        return;
    }
    cfg.Grava(Grupo::Usuario, Chave::Diretorio, arquivo);
}

} // namespace vendrix::shell
