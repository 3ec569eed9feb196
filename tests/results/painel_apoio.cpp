/*
 * Builds a main window over the program fixture, with the calculation screen and the result panel
 * plugged in, and each section routine replaced by a recorder that appends its name to Chamadas.
 * The helpers then drive that window as a user would: menu commands, tool states and flags, the
 * pressed section button and the titles of the dialogs shown. EscolheCalculo must run before Abre
 * to choose the stored calculation the screen opens on.
 */
#include "painel_apoio.h"

#include "aplicacao_apoio.h"

#include "input/ligacao_principal.h"
#include "results/ligacao_painel.h"
#include "shell/ferramentas.h"

#include <QMdiArea>

namespace vendrix::teste {

PainelTeste::PainelTeste(bool comCatalogo) : p("painel") {
    GaranteAplicacao();
    if (comCatalogo) catalogo = PreencheCatalogo(p);
    vista = std::make_unique<cadengine::CadViewBackend>(motor.engine());
    cfg = std::make_unique<shell::Configuracoes>(pasta.filePath(QStringLiteral("vendrix.ini")));
    principal = std::make_unique<shell::Principal>(p.ctx, estado, *cfg);
    principal->resize(1200, 900);
    cargas = LigaTelaCargas(*principal);
    capa = LigaPainel(*principal, cargas);
    capa->Rotinas.DesenharPortico = [this] { Chamadas.push_back("DesenharPortico"); };
    capa->Rotinas.MostraDiagrama = [this] { Chamadas.push_back("MostraDiagrama"); };
    capa->Rotinas.DesenhaArmadura = [this] { Chamadas.push_back("DesenhaArmadura"); };
    // Records the call and answers true, so the caller goes on without a real question.
    capa->Rotinas.ConfirmarMudancaBitolas = [this] {
        Chamadas.push_back("ConfirmarMudancaBitolas");
        return true;
    };
    principal->show();
}

// The drawing output is closed first, then the subwindows, and only then is the main window
// released.
PainelTeste::~PainelTeste() {
    if (capa->JanelaDesenho()) capa->FechaSaida(shell::Saida::Desenho);
    principal->Area()->closeAllSubWindows();
    principal.reset();
}

// Writes the key's code to Padrao's first row and to the context, so the database and memory name
// the same calculation. An unknown key throws from at().
void PainelTeste::EscolheCalculo(const std::string& chave) {
    auto& padrao = *p.ctx.TabPadrao;
    padrao.MoveFirst();
    padrao.Edit();
    padrao.SetField("UltimoCalculo", catalogo.Calculos.at(chave));
    padrao.Update();
    p.ctx.Calculo.UltimoCalculo = catalogo.Calculos.at(chave);
}

void PainelTeste::Abre() { principal->Menu_ExecutaComando(QStringLiteral("ID_Dimensionamento")); }

int PainelTeste::Estado(const char* ferramenta) const {
    return principal->Ferramentas().Estado(QString::fromLatin1(ferramenta));
}

bool PainelTeste::Disponivel(const char* ferramenta) const {
    return principal->Ferramentas().FlagA(QString::fromLatin1(ferramenta));
}

int PainelTeste::Pressionado() const {
    for (int i = 0; i < 4; ++i)
        if (capa->Botao(i)) return i;
    return -1;
}

std::vector<std::string> PainelTeste::Titulos() const {
    std::vector<std::string> t;
    for (const auto& m : p.dialogos.Mostradas) t.push_back(m.Titulo);
    return t;
}

} // namespace vendrix::teste
