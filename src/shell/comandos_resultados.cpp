// The commands of the result panel and of the drawings: the section tools, the diagrams and the wind
// case, the tables, the report and the reinforcement drawings, printing, saving a drawing, and the two
// view tools of the form-work editor.
#include "shell/principal.h"

#include "shell/estado_shell.h"
#include "shell/texto.h"

#include "data/programa.h"

namespace vendrix::shell {

namespace {

// One output tool: its identifier, the piece kind and table kind it sets, and the output window it
// opens.
struct SaidaFerramenta {
    const char* Id;
    int TipoPeca;   // -1 unchanged
    int TipoTabela; // -1 unchanged
    Saida Janela;
};

// For example, ID_CalculoViga sets piece kind 1 and table kind 2 and opens a table.
// ID_TabelaArmadura changes only the table kind, and ID_MemoriaCalculo changes neither and opens a
// sheet.
constexpr SaidaFerramenta kSaidas[] = {
    {"ID_EsforcoPilar", 0, 1, Saida::Tabela}, {"ID_EsforcoViga", 1, 1, Saida::Tabela},
    {"ID_CalculoPilar", 0, 2, Saida::Tabela}, {"ID_CalculoViga", 1, 2, Saida::Tabela},
    {"ID_TabelaArmadura", -1, 3, Saida::Tabela}, {"ID_MemoriaCalculo", -1, -1, Saida::Folha},
};

// Linear search by exact identifier; an identifier not in kSaidas gives nullptr, which
// ComandoSaida treats as nothing to do.
const SaidaFerramenta* SaidaDe(const QString& id) {
    for (const auto& s : kSaidas)
        if (id == QLatin1String(s.Id)) return &s;
    return nullptr;
}

} // namespace

// Each command is registered together with whether what it acts on exists: the result panel, the
// drawing recorder, or the form-work editor.
void Principal::RegistraComandosResultados() {
    const bool painel = painel_ != nullptr;
    // The index becomes the section number given to ComandoSecao, so the order counts:
    // ID_CadastroDezavaza is section 0 and ID_Armadura section 3.
    const char* secoes[] = {"ID_CadastroDezavaza", "ID_Desenho", "ID_Esforco", "ID_Armadura"};
    for (int n = 0; n < 4; ++n) {
        const QString id = QString::fromLatin1(secoes[n]);
        Registra(painel, id, [this, id, n] { ComandoSecao(id, n); });
    }
    // Each diagram tool is paired with the EstadoDesenho member it switches; the member pointer
    // lets one ComandoDiagrama serve all five.
    const std::pair<const char*, Booleano16 EstadoDesenho::*> diagramas[] = {
        {"ID_Carregamento", &EstadoDesenho::MostraCarregamento}, {"ID_EsfNormal", &EstadoDesenho::MostraNormal},
        {"ID_EsfCortante", &EstadoDesenho::MostraCortante},      {"ID_EsfFletor", &EstadoDesenho::MostraFletor},
        {"ID_EsfDeformacao", &EstadoDesenho::MostraDeformacao},
    };
    for (const auto& [nome, flag] : diagramas) {
        const QString id = QString::fromLatin1(nome);
        // The structured binding is copied into a named capture because C++17 lambdas cannot
        // capture structured bindings directly.
        Registra(painel, id, [this, id, flag = flag] { ComandoDiagrama(id, flag); });
    }
    // Unlike the other diagrams, the wind tool does not clear the buttons or change the print and
    // save tools; it only sets its flag and redraws.
    Registra(painel, QStringLiteral("ID_EsfVento"), [this] {
        ctx_.Desenho.MostraVento = ParaBooleano16(ferramentas_->Estado(QStringLiteral("ID_EsfVento")) == 1);
        PassoRegistrado(ctx_, "MostraDiagrama", [&] { painel_->MostraDiagrama(); });
    });
    for (const auto& s : kSaidas) {
        const QString id = QString::fromLatin1(s.Id);
        Registra(painel, id, [this, id] { ComandoSaida(id); });
    }
    // As in kSaidas, ID_ArmaduraPilar sets piece kind 0 and ID_ArmaduraViga piece kind 1.
    Registra(painel, QStringLiteral("ID_ArmaduraPilar"),
             [this] { ComandoArmadura(QStringLiteral("ID_ArmaduraPilar"), 0); });
    Registra(painel, QStringLiteral("ID_ArmaduraViga"), [this] { ComandoArmadura(QStringLiteral("ID_ArmaduraViga"), 1); });
    Registra(painel, QStringLiteral("ID_Imprimir"), [this] { ComandoImprimir(); });
    Registra(static_cast<bool>(gravador_), QStringLiteral("ID_Salvarcomo"), [this] { GravandoDesenho(); });

    auto* elementos = Tela(TipoTela::Elementos);
    Registra(elementos != nullptr, QStringLiteral("ID_Rotacao"), [this] {
        // The editor is looked up again when the command runs, and without it the command does
        // nothing.
        auto* tela = Tela(TipoTela::Elementos);
        if (!tela) return;
        // State 1 means pressed: the sketch turns by the drawing's inclination. A release turns it
        // by the negated angle, so a press then a release leaves it where it was.
        if (ferramentas_->Estado(QStringLiteral("ID_Rotacao")) == 1) {
            ctx_.Desenho.VigaRotacionada = Verdadeiro;
            PassoRegistrado(ctx_, "GiraEsboco", [&] { tela->GiraEsboco(ctx_.Desenho.InclinacaoDesenho); });
        } else {
            ctx_.Desenho.VigaRotacionada = Falso;
            PassoRegistrado(ctx_, "GiraEsboco", [&] { tela->GiraEsboco(-ctx_.Desenho.InclinacaoDesenho); });
        }
    });
    Registra(elementos != nullptr, QStringLiteral("ID_PilarInteiro"), [this] {
        // The flag is the inverse of the tool: pressed means no cuts. The redraw happens only when
        // a current piece code is set (non-zero).
        ctx_.Desenho.PilarComCortes = ParaBooleano16(ferramentas_->Estado(QStringLiteral("ID_PilarInteiro")) != 1);
        if (ctx_.Forma.CodigoPecaAtual != 0)
            if (auto* tela = Tela(TipoTela::Elementos)) PassoRegistrado(ctx_, "RedesenhaPilar", [&] { tela->RedesenhaPilar(); });
    });
}

void Principal::ComandoSecao(const QString& id, int secao) {
    // While the panel switches sections it sets these tools itself.
    if (estado_.TrocandoSecao == 1 || !painel_) return;
    // The panel's button for this section follows the tool's pressed state.
    PassoRegistrado(ctx_, "DefineBotao", [&] { painel_->DefineBotao(secao, ferramentas_->Estado(id) == 1); });
}

void Principal::ComandoDiagrama(const QString& id, Booleano16 EstadoDesenho::* flag) {
    // The buttons are cleared before the chosen flag is set. Save and print are enabled only while
    // this diagram's tool is pressed.
    LimparBotoes();
    const bool pressionado = ferramentas_->Estado(id) == 1;
    ctx_.Desenho.*flag = ParaBooleano16(pressionado);
    ferramentas_->DefineFlagA(QStringLiteral("ID_Salvarcomo"), pressionado);
    ferramentas_->DefineFlagA(QStringLiteral("ID_Imprimir"), pressionado);
    PassoRegistrado(ctx_, "MostraDiagrama", [&] { painel_->MostraDiagrama(); });
}

void Principal::ComandoSaida(const QString& id) {
    const SaidaFerramenta* s = SaidaDe(id);
    if (!s || !painel_) return;
    // Save is turned off for every output tool, pressed or released.
    ferramentas_->DefineFlagA(QStringLiteral("ID_Salvarcomo"), false);
    ProcessaEventos();
    if (s->TipoPeca >= 0) ctx_.Forma.TipoPecaAtual = static_cast<std::int16_t>(s->TipoPeca);
    if (s->TipoTabela >= 0) estado_.TipoTabela = static_cast<std::int16_t>(s->TipoTabela);
    // Whatever is docked goes first, whatever the tool's new state.
    LimparCanais();
    const bool tabela = s->Janela == Saida::Tabela;
    // Pressed: the screens are cleared and the output is opened and docked. Channel 2 is used for
    // a table and 3 for the sheet, and only the matching Tela flag stays on. Released: only that
    // output's flag is cleared.
    if (ferramentas_->Estado(id) == 1) {
        ApagaTelas();
        PassoRegistrado(ctx_, "AbreSaida", [&] { painel_->Acopla(painel_->AbreSaida(s->Janela)); });
        estado_.CanalAtual = tabela ? 2 : 3;
        estado_.TelaTabela = ParaBooleano16(tabela);
        estado_.TelaMemoria = ParaBooleano16(!tabela);
        estado_.TelaArmadura = Falso;
    } else if (tabela) {
        estado_.TelaTabela = Falso;
    } else {
        estado_.TelaMemoria = Falso;
    }
}

void Principal::ComandoArmadura(const QString& id, int tipoPeca) {
    if (!painel_) return;
    ProcessaEventos();
    ctx_.Forma.TipoPecaAtual = static_cast<std::int16_t>(tipoPeca);
    LimparCanais();
    // Pressed opens the drawing on channel 1 with save enabled and the reinforcement flag alone
    // set; released only disables save.
    if (ferramentas_->Estado(id) == 1) {
        ferramentas_->DefineFlagA(QStringLiteral("ID_Salvarcomo"), true);
        PassoRegistrado(ctx_, "AbreSaida", [&] { painel_->Acopla(painel_->AbreSaida(Saida::Desenho)); });
        estado_.CanalAtual = 1;
        estado_.TelaTabela = Falso;
        estado_.TelaMemoria = Falso;
        estado_.TelaArmadura = Verdadeiro;
        PassoRegistrado(ctx_, "DesenhaArmadura", [&] { painel_->DesenhaArmadura(); });
    } else {
        ferramentas_->DefineFlagA(QStringLiteral("ID_Salvarcomo"), false);
    }
}

void Principal::ComandoImprimir() {
    if (!painel_) return;
    // The checks run in this order: a table first, then the sheet, then a drawing. Table kind 3
    // (ID_TabelaArmadura) prints with mode 1 and every other table kind with mode 2.
    if (estado_.MostrandoTabela) painel_->ImprimeTabela(estado_.TipoTabela == 3 ? 1 : 2, "Tabela de Esforços");
    else if (estado_.MostrandoFolha) painel_->ImprimeFolha();
    else if (ctx_.Desenho.MostrandoDesenho) painel_->ImprimeDesenho();
}

} // namespace vendrix::shell
