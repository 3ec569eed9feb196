// The main window with both catalogue editors linked, over the fixture catalogue, for the tests that
// work the editors through the window's commands.
#pragma once

#include "catalogue/ligacao_catalogo.h"
#include "catalogue/tela_elementos.h"
#include "catalogue/tela_ferragem.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "shell/configuracoes.h"
#include "shell/principal.h"
#include "support/fixture_programa.h"

#include <QMdiArea>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>

namespace vendrix {

// The main window with both editors, over the fixture catalogue (three beam form-works, the thirteen
// gauges of a new catalogue).
struct JanelaComEditores {
    explicit JanelaComEditores(const char* nome) : p(nome), cfg(pasta.filePath(QStringLiteral("vendrix.ini"))) {
        catalogo = teste::PreencheCatalogo(p);
        // The model pictures, for an insert to take one.
        const std::filesystem::path modelos = p.ctx.CaminhoPrograma + "Modelos";
        std::filesystem::create_directories(modelos);
        for (const auto& e : std::filesystem::directory_iterator(VENDRIX_MODELOS_DIR))
            if (e.path().extension() == ".vec") std::filesystem::copy_file(e.path(), modelos / e.path().filename());
        principal = std::make_unique<shell::Principal>(p.ctx, estado, cfg);
        LigaCatalogo(*principal, nullptr);
        elementos = dynamic_cast<TelaElementos*>(principal->Tela(shell::TipoTela::Elementos));
        ferragem = dynamic_cast<TelaFerragem*>(principal->Tela(shell::TipoTela::Ferragem));
        principal->resize(1400, 950);
        principal->show();
    }
    ~JanelaComEditores() {
        if (principal && principal->isVisible()) principal->Area()->closeAllSubWindows();
    }
    void Comando(const char* id) { principal->Menu_ExecutaComando(QString::fromLatin1(id)); }
    // A value of the stored rows, read from the file once the program has closed its database.
    double Valor(const std::string& sql) {
        std::unique_ptr<db::Database> aberto;
        db::Database* banco = p.ctx.BancoDados.get();
        if (!banco) {
            aberto = db::Database::Open(p.Arquivo("Dezavaza.mdb"));
            banco = aberto.get();
        }
        auto rs = banco->OpenSnapshot(sql);
        return rs->Eof() ? -1 : rs->Values().at(0).AsDouble();
    }

    teste::ProgramaFixture p;
    teste::CatalogoFixture catalogo;
    QTemporaryDir pasta;
    shell::Configuracoes cfg;
    shell::EstadoShell estado;
    std::unique_ptr<shell::Principal> principal;
    TelaElementos* elementos = nullptr;
    TelaFerragem* ferragem = nullptr;
};

} // namespace vendrix
