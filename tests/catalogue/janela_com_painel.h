// The main window with the calculation screen, its result panel (the frame sheet and the diagrams left
// undrawn) and both catalogue editors, over a program context, for the tests that calculate through
// the panel around catalogue edits.
#pragma once

#include "catalogue/ligacao_catalogo.h"
#include "input/ligacao_principal.h"
#include "results/capa.h"
#include "results/ligacao_painel.h"
#include "shell/configuracoes.h"
#include "shell/estado_shell.h"
#include "shell/principal.h"

#include "support/fixture_programa.h"

#include <QMdiArea>

#include <filesystem>

namespace vendrix {

// Makes the stored calculation `codigo` the one the calculation screen opens on, with the model
// pictures the form-work editor shows copied into the program folder.
inline void AbreNoCalculo(teste::ProgramaFixture& p, std::int32_t codigo) {
    p.ctx.BancoDados->Execute("UPDATE Padrao SET UltimoCalculo = ?", {static_cast<long long>(codigo)});
    const std::filesystem::path modelos = p.ctx.CaminhoPrograma + "Modelos";
    std::filesystem::create_directories(modelos);
    for (const auto& e : std::filesystem::directory_iterator(VENDRIX_MODELOS_DIR))
        std::filesystem::copy_file(e.path(), modelos / e.path().filename());
    p.ReabreTabelas();
    p.ctx.Calculo.UltimoCalculo = codigo;
}

struct JanelaComPainel {
    JanelaComPainel(Programa& ctx, shell::Configuracoes& cfg) : principal(ctx, estado, cfg) {
        cargas = LigaTelaCargas(principal);
        LigaCatalogo(principal, cargas);
        capa = LigaPainel(principal, cargas);
        capa->Rotinas.DesenharPortico = [] {};
        capa->Rotinas.MostraDiagrama = [] {};
        principal.resize(1400, 950);
        principal.show();
    }
    ~JanelaComPainel() { principal.Area()->closeAllSubWindows(); }
    void Comando(const char* id) { principal.Menu_ExecutaComando(QString::fromLatin1(id)); }

    shell::EstadoShell estado;
    shell::Principal principal;
    TelaCargas* cargas = nullptr;
    Capa* capa = nullptr;
};

} // namespace vendrix
