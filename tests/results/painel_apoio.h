// The result panel in a main window over a temporary program folder: the calculation screen and the
// panel plugged in as the program plugs them, a view backend for the drawing window, and the
// section routines recorded; the ways out of the calculation screen.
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

// A way out of the calculation screen: a click on a section button, or the user's choice of that
// section in the menu "Dimensionamento do Pórtico".
struct SaidaDosDados {
    const char* nome;
    int secao;
    const char* ferramenta; // nullptr: the button
};
inline constexpr SaidaDosDados kSaidasDosDados[] = {
    {"button Pórtico", 1, nullptr},         {"button Esforços", 2, nullptr},
    {"button Armadura", 3, nullptr},        {"menu Desenho do Pórtico", 1, "ID_Desenho"},
    {"menu Esforços no Pórtico", 2, "ID_Esforco"}, {"menu Armadura no Pórtico", 3, "ID_Armadura"},
};
void SaiDosDados(PainelTeste& t, const SaidaDosDados& s);

// What the section's own routine records (PainelTeste::Chamadas) when it shows the section.
const char* RotinaDaSecao(int secao);

} // namespace vendrix::teste
