// The result panel in a main window over a temporary program folder: the calculation screen and the
// panel plugged in as the program plugs them, a view backend for the drawing window, and the
// section routines recorded.
#pragma once

#include "results/capa.h"

#include "base/progresso.h"
#include "base/titulo_progresso.h"
#include "cadengine/engine.h"
#include "cadengine/view/view_backend.h"
#include "input/tela_cargas.h"
#include "shell/configuracoes.h"
#include "shell/estado_shell.h"
#include "shell/principal.h"
#include "support/fixture_programa.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace vendrix::teste {

class PainelTeste {
public:
    // With `catalogo`, the fixture's form-works and six stored calculations.
    explicit PainelTeste(bool catalogo = true);
    ~PainelTeste();

    // Opens the calculation screen in the panel as the main window's command does.
    void Abre();
    // Makes the fixture calculation of that key the one the calculation screen opens on.
    void EscolheCalculo(const std::string& chave);
    // A user's click on a section button.
    void Clica(int secao) { capa->Botoes_Click(secao); }
    int Estado(const char* ferramenta) const;
    bool Disponivel(const char* ferramenta) const;
    // The section button pressed, -1 none.
    int Pressionado() const;
    std::vector<std::string> Titulos() const;

    ProgramaFixture p;
    CatalogoFixture catalogo;
    cadengine::EngineScope motor;
    std::unique_ptr<cadengine::CadViewBackend> vista;
    QTemporaryDir pasta;
    std::unique_ptr<shell::Configuracoes> cfg;
    shell::EstadoShell estado;
    std::unique_ptr<shell::Principal> principal;
    TelaCargas* cargas = nullptr;
    Capa* capa = nullptr;
    std::vector<std::string> Chamadas; // section routines run
};

// Counts the calculation's runs by the progress window each one opens.
struct ContaCorridas : ProgressoNulo {
    int Corridas = 0;
    void Inicia(const std::string& titulo, int) override {
        if (titulo == TituloProgresso) ++Corridas;
    }
};

} // namespace vendrix::teste
