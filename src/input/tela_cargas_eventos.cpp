// The handlers of the calculation screen's controls: a box changing, entering and leaving a box,
// the structure, joint, eave, wall and modulus options, the reference buttons, the gauge buttons and
// lists, the keys and the pop-up menu.
#include "input/tela_cargas.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/numeros.h"
#include "data/banco_dados.h"
#include "data/calculo_peso.h"
#include "data/calculo_preservado.h"
#include "data/calculo_registro.h"
#include "data/cargas_derivadas.h"
#include "data/falha_de_fora.h"
#include "data/linhas_calculo.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "data/vao_forma_viga.h"
#include "engine/inclinacao_portico.h"
#include "input/caixas_calculo.h"
#include "input/datas.h"
#include "input/opcoes_estrutura.h"
#include "input/registros_calculo.h"
#include "input/validacao_calculo.h"
#include "shell/servicos.h"
#include "shell/texto.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace vendrix {

void TelaCargas::LigaEventos() {
    // The screen's own buttons act as the main window's commands do (AmbienteCargas::Comando).
    auto comando = [this](const char* rotina, std::function<void()> clique) {
        return [this, rotina, clique = std::move(clique)] { ambiente_->Comando(ctx_, rotina, clique); };
    };
    for (auto* caixa : TextoC) {
        connect(caixa, &CaixaEntrada::AlteraValor, this, &TelaCargas::TextoC_AlteraValor);
        connect(caixa, &CaixaEntrada::AoEntrar, this, &TelaCargas::TextoC_AoEntrar);
        connect(caixa, &CaixaEntrada::AoSair, this, &TelaCargas::TextoC_ListaObras);
        connect(caixa, &CaixaEntrada::TextoRecusado, this, &TelaCargas::TextoC_Recusado);
    }
    for (int i = 0; i < 4; ++i) {
        connect(OpcaoEstrutura[i], &QRadioButton::toggled, this, [this, i](bool v) { OpcaoEstrutura_Click(i, v); });
        connect(Botao[i], &QToolButton::clicked, this, comando("Botao_Click", [this, i] { Botao_Click(i); }));
        connect(Movimento[i], &QToolButton::clicked, this,
                comando("Movimento_Click", [this, i] { Movimento_Click(i); }));
    }
    for (auto* l : Ligacao) connect(l, &QRadioButton::toggled, this, [this] { Ligacao_Click(); });
    connect(OpcaoBeiral, &QCheckBox::toggled, this, &TelaCargas::OpcaoBeiral_Click);
    connect(Parede, &QCheckBox::toggled, this, &TelaCargas::Parede_Click);
    connect(OpcaoModulo, &QCheckBox::toggled, this, &TelaCargas::OpcaoModulo_Click);
    for (int i = 0; i < 3; ++i)
        connect(BotaoReferencia[i], &QPushButton::clicked, this,
                comando("BotaoReferencia_Click", [this, i] { BotaoReferencia_Click(i); }));
    connect(Lista[0], &QListWidget::itemDoubleClicked, this, comando("Botao_Click", [this] { Botao_Click(0); }));
    connect(Lista[1], &QListWidget::itemDoubleClicked, this, comando("Botao_Click", [this] { Botao_Click(1); }));
    // Enter moves on as Tab does on the lists, buttons and options.
    for (QWidget* w : std::initializer_list<QWidget*>{Lista[0], Lista[1], OpcaoBeiral, Parede, OpcaoModulo})
        w->installEventFilter(this);
    for (auto* w : Botao) w->installEventFilter(this);
    for (auto* w : OpcaoEstrutura) w->installEventFilter(this);
    for (auto* w : Ligacao) w->installEventFilter(this);
}

bool TelaCargas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) shell::EnterParaTab(13);
    }
    return QWidget::eventFilter(objeto, evento);
}

// ---- the boxes --------------------------------------------------------------------------------

void TelaCargas::TextoC_AlteraValor(int indice) {
    CaixaEntrada* caixa = TextoC[indice];
    if (desfazendo_) {
        // The box shows what it held before a refused step, or nothing: its member follows it, and
        // nothing is worked out from it again.
        ArmazenaCaixa(ctx_.CalculoAtual, indice, caixa->Texto().toStdString(), caixa->Valor(), caixa->TemNumero());
        return;
    }
    const CalculoAtualDados antes = ctx_.CalculoAtual;
    const bool editadoAntes = editado_;
    MarcaEditado();
    ArmazenaCaixa(ctx_.CalculoAtual, indice, caixa->Texto().toStdString(), caixa->Valor(), caixa->TemNumero());
    auto deriva = [&](int derivada, const std::function<void()>& passo) {
        return DerivaCaixa(indice, derivada, antes, editadoAntes, passo);
    };
    // A beam whose slope could not be read is no choice made: nothing more follows it.
    if (indice == 4 && !deriva(25, [&] { TextoC[25]->DefineValor(LerMedidasViga(ctx_)); })) return;
    // The self weight follows the span, and also the beam and its slope when the user changes them
    // (filling the screen from a row keeps the weight stored with it).
    if (indice == 5 || ((indice == 4 || indice == 25) && !preenchendo_)) AtualizaPesoProprio();
    if (indice == 5 || indice == 8 || (indice >= 16 && indice <= 21)) FazendoContas();
    if (indice >= 12 && indice <= 15) deriva(15, [&] { CalculoTirante(); });
    // A modulus that follows the strength follows every change of it, as ticking the option does
    // (a row being shown keeps the modulus stored with it).
    if (indice == 9 && !preenchendo_ && OpcaoModulo->isChecked())
        TextoC[31]->DefineValor(ModuloConcretoPorFck(ctx_.CalculoAtual.Fck));
}

bool TelaCargas::DerivaCaixa(int indice, int derivada, const CalculoAtualDados& antes, bool editadoAntes,
                             const std::function<void()>& passo) {
    try {
        passo();
        return true;
    } catch (const std::exception& e) {
        desfazendo_ = true;
        if (preenchendo_) {
            // The fill goes on with what it read itself; a derived box it sets after this one
            // shows that again.
            TextoC[derivada]->DefineTexto(QString());
        } else {
            CaixaEntrada& caixa = *TextoC[indice];
            CalculoAtualDados anterior = antes;
            if (indice == 4) caixa.DefineTexto(QString::fromStdString(anterior.NomeViga));
            else if (const double* v = MembroNumerico(anterior, indice)) caixa.DefineValor(*v);
            ctx_.CalculoAtual = anterior;
            editado_ = editadoAntes;
        }
        desfazendo_ = false;
        if (!preenchendo_ || !falhaDitaNoPreenchimento_) shell::ReportaFalha(ctx_, "TextoC_AlteraValor", e);
        if (preenchendo_) falhaDitaNoPreenchimento_ = true;
        return false;
    }
}

void TelaCargas::MarcaEditado() {
    if (!preenchendo_ && EmEdicao()) editado_ = true;
}

// A text that typing could not have given (a word, a sign, a second separator) was pasted or
// dropped into a numeric box; the box kept its value, and the user is told what the box takes and
// what it still holds (the box's check message would call a good value wrong).
void TelaCargas::TextoC_Recusado(int indice) {
    const auto& def = CaixasCalculo()[static_cast<std::size_t>(indice)];
    const CaixaEntrada& caixa = *TextoC[static_cast<std::size_t>(indice)];
    ctx_.dialogos->Informacao(TituloValidacao,
                              MensagemTextoRecusado(def.Rotulo, caixa.Tipo(), caixa.Edicao()->text().toStdString()));
}

// The self weight on the frame follows the beam piece: its form-work, the span and the slope.
// A beam that cannot be weighed leaves the box as it was (never a weight of 0), says why on the status
// bar and keeps the calculation from running until the pieces are weighed again.
void TelaCargas::AtualizaPesoProprio(bool recusaSobe) {
    try {
        ctx_.Forma.ComprimentoPeca = 0;
        TextoC[21]->DefineValor(CalculoPeso(ctx_, ctx_.CalculoAtual.NomeViga, 1));
    } catch (const std::exception& e) {
        if (recusaSobe && EhFalhaDeFora(e)) throw;
        ctx_.Calculo.PesoPecasFalhou = true;
        ctx_.Calculo.MotivoPesoPecas = e.what();
        // The status line is only a hint: the refusal to calculate stands on PesoPecasFalhou.
        IgnoraFalha([&] {
            if (ambiente_) ambiente_->MostraStatus(e.what());
        });
    }
}

// A calculation whose beam form-work's slope was changed after it was stored: its alteration takes the
// slope the run takes, as choosing the beam does, so that Gravar stores a row that agrees with its
// form-works. The self weight is proposed again at that slope, with the line loads, only where the
// row holds the program's own weight for the beam as it stands laid out at the slope the row was
// stored with (as the box shows it). Any other stored weight stays and the loads follow it: one the
// user typed and one the program proposed before another edit of the beam look alike, so the screen
// calls it the stored weight, never a typed one, and says what the program proposes now and that the
// proposal is taken only when typed into its box and saved.
void TelaCargas::AtualizaInclinacaoDaViga() {
    auto& c = ctx_.CalculoAtual;
    const double guardada = ctx_.TabCalculos->Double("Inclinacao");
    const double pesoGuardado = ctx_.TabCalculos->Double("PesoProprioNoPortico");
    // The beam's rows, read once: its own slope and its weight at the slope stored come from them.
    if (!ctx_.BancoDados) return;
    const FormaLida viga = LeForma(*ctx_.BancoDados, c.CodigoViga);
    const InclinacaoLida lida = InclinacaoDasLinhas(viga, guardada);
    if (!InclinacaoDiferente(guardada, lida.Propria)) return;
    const std::string formato = TextoC[21]->Formato().toStdString();
    const bool doPrograma = [&] {
        try {
            return Formata(PesoVigaNaInclinacao(ctx_, viga, c.Vao, guardada), formato) ==
                   Formata(pesoGuardado, formato);
        } catch (const ErroExecucao& e) {
            if (EhFalhaDeFora(e)) throw;
            // A beam that cannot be weighed at that slope: the stored weight is not known to be the
            // program's, and stays.
            return false;
        }
    }();
    // The box may show that slope already, as the row is shown with it; taking it proposes nothing.
    {
        const bool antes = preenchendo_;
        preenchendo_ = true;
        TextoC[25]->DefineValor(lida.Graus());
        preenchendo_ = antes;
    }
    c.Inclinacao = lida.Graus();
    if (doPrograma) {
        AtualizaPesoProprio(true);
        FazendoContas();
        return;
    }
    FazendoContas();
    double proposto = 0;
    {
        const CalculoPreservado calculo(ctx_);
        ctx_.Forma.ComprimentoPeca = 0;
        try {
            proposto = CalculoPeso(ctx_, c.NomeViga, 1);
        } catch (const ErroExecucao& e) {
            if (EhFalhaDeFora(e)) throw;
            // Why the beam cannot be weighed is told as a change of it tells it.
            AtualizaPesoProprio(true);
            return;
        }
    }
    // A stored weight that is the proposal as the box shows it leaves nothing to say.
    if (Formata(proposto, formato) == Formata(pesoGuardado, formato)) return;
    ctx_.dialogos->Informacao("Inclinação da Cobertura",
                              "O peso próprio gravado (" + Formata(pesoGuardado, formato) +
                                  ") foi mantido; o proposto para a inclinação de " + TextoNumero(lida.Graus()) +
                                  " graus é " + Formata(proposto, formato) +
                                  " e só será usado se for digitado na caixa do peso próprio e o cálculo gravado.",
                              Icone::Exclamacao);
}

void TelaCargas::FazendoContas() {
    if (auto cargas = CalculaCargasLinha(ctx_.CalculoAtual)) {
        TextoC[22]->DefineValor(cargas->SemAcidental);
        TextoC[23]->DefineValor(cargas->ComAcidental);
    }
}

void TelaCargas::CalculoTirante() {
    const auto& c = ctx_.CalculoAtual;
    const auto v = CalculaValoresTirante(ctx_, c.TiranteQde, c.TiranteBitola, TextoC[12]->Valor());
    TextoC[15]->DefineValor(v.Area);
    ctx_.Calculo.ResistenciaTirante = TextoC[12]->Valor() * TextoC[15]->Valor() * 10;
    ctx_.Calculo.AreaTiranteM2 = TextoC[15]->Valor() / 10000;
}

void TelaCargas::TextoC_AoEntrar(int indice) {
    CaixaEntrada* caixa = TextoC[indice];
    if (indice == 2 && caixa->Texto().trimmed().isEmpty()) {
        // The date offered on entering is no change of the user's.
        const bool editado = editado_;
        caixa->DefineTexto(QString::fromStdString(DataDeHoje()));
        editado_ = editado;
    }
    caixa->SelecionaTudo();
}

void TelaCargas::TextoC_ListaObras(int indice) {
    if (indice == 0 && (EhVerdadeiro(ctx_.EmInsercao) || EhVerdadeiro(ctx_.EmAlteracao))) {
        const auto obras = ObrasDoCliente(ctx_, ctx_.CalculoAtual.Nome);
        TextoC[1]->LimpaLista();
        for (const auto& o : obras) TextoC[1]->AdicionaItem(QString::fromStdString(o));
        return;
    }
    // Leaving the last box of a page by the keyboard (Tab, Enter) shows the next page, where the
    // focus goes on. A click elsewhere keeps the page and the focus where the user put it; nor does
    // the program's own move of the focus into a box of the page it has just shown (a failed check).
    const int proxima = indice == 8 ? 1 : indice == 15 ? 2 : indice == 29 ? 3 : -1;
    if (proxima < 0 || focandoCaixa_ || TextoC[indice]->MotivoSaida() != Qt::TabFocusReason) return;
    Pasta->setCurrentIndex(proxima);
    const int primeira = proxima == 1 ? 9 : proxima == 2 ? 16 : 30;
    // The Tab may have found the next control still on the page left, or past the boxes of the new
    // page: the form goes on at the first box of the page shown.
    QTimer::singleShot(0, this, [this, proxima, primeira] {
        if (Pasta->currentIndex() == proxima) TextoC[primeira]->setFocus(Qt::TabFocusReason);
    });
}

void TelaCargas::FocaCaixa(int indice) {
    const bool antes = focandoCaixa_;
    focandoCaixa_ = true;
    Pasta->setCurrentIndex(PaginaDaCaixa(indice));
    TextoC[indice]->setFocus();
    focandoCaixa_ = antes;
}

// ---- the options ------------------------------------------------------------------------------

void TelaCargas::AplicaPainelVento(int estrutura, bool paredes) {
    const EstadoPainelVento painel = PainelVento(estrutura, paredes);
    for (int i = 0; i < 6; ++i) Vento[i]->setVisible(i == painel.Esboco);
    for (int i = 0; i < 4; ++i) {
        const CaixaVento& cv = painel.Caixas[i];
        TextoC[26 + i]->move(cv.Left / 15, cv.Top / 15);
        TextoC[26 + i]->setVisible(cv.Visivel);
    }
}

void TelaCargas::OpcaoEstrutura_Click(int indice, bool valor) {
    // The option that gives way to another one runs nothing: the chosen one sets the screen, and an
    // earlier joint choice survives a structure that shows no joint. Only an option switched off
    // with none chosen after it (a blank screen) runs with its value off.
    if (!valor)
        for (auto* o : OpcaoEstrutura)
            if (o->isChecked()) return;
    MarcaEditado();
    for (auto* p : Portico) p->hide();
    if (valor) Portico[indice]->show();
    const EstadoLigacao ligacao = LigacaoDaEstrutura(indice);
    if (indice != 3) {
        Ligacao[0]->show();
        Ligacao[1]->show();
    }
    if (ligacao.Seleciona >= 0) Ligacao[ligacao.Seleciona]->setChecked(true);
    Ligacao[0]->setVisible(ligacao.Rotulada);
    Ligacao[1]->setVisible(ligacao.Engastada);
    if (valor) ctx_.CalculoAtual.Estrutura = static_cast<std::int16_t>(indice);
    const int estrutura = ctx_.CalculoAtual.Estrutura;
    AplicaPainelVento(estrutura, EhVerdadeiro(ctx_.CalculoAtual.OpcaoParedes));
    Parede->setText(QString::fromStdString(LegendaParede(estrutura)));
    for (int i = 12; i <= 15; ++i) TextoC[i]->setEnabled(indice == 0);
}

void TelaCargas::Ligacao_Click() {
    MarcaEditado();
    ctx_.CalculoAtual.Rotulada = ParaBooleano16(Ligacao[0]->isChecked());
}

void TelaCargas::OpcaoBeiral_Click(bool valor) {
    MarcaEditado();
    ctx_.CalculoAtual.Beiral = ParaBooleano16(valor);
}

void TelaCargas::Parede_Click(bool valor) {
    MarcaEditado();
    ctx_.CalculoAtual.OpcaoParedes = ParaBooleano16(valor);
    int estrutura = -1;
    for (int i = 0; i < 4 && estrutura < 0; ++i)
        if (OpcaoEstrutura[i]->isChecked()) estrutura = i;
    AplicaPainelVento(estrutura, valor);
}

void TelaCargas::OpcaoModulo_Click(bool valor) {
    MarcaEditado();
    ctx_.CalculoAtual.OpcaoFck = ParaBooleano16(valor);
    if (valor) TextoC[31]->DefineValor(ModuloConcretoPorFck(ctx_.CalculoAtual.Fck));
}

void TelaCargas::BotaoReferencia_Click(int indice) {
    if (indice == 0) Parede->setChecked(true);
    for (const auto& r : ValoresReferencia(indice)) TextoC[r.Caixa]->DefineValor(r.Valor);
    if (indice == 1) OpcaoModulo->setChecked(false);
}

// ---- the gauge lists --------------------------------------------------------------------------

void TelaCargas::Botao_Click(int indice) {
    QApplication::processEvents();
    // The first selected item of the list the button acts on; the current item alone is no choice.
    const QListWidget* lista = Lista[indice == 0 ? 0 : 1];
    int selecionado = -1;
    for (int i = 0; i < lista->count() && selecionado < 0; ++i)
        if (lista->item(i)->isSelected()) selecionado = i;
    switch (indice) {
    case 0:
        if (!AdicionaBitola(listas_, selecionado))
            ctx_.dialogos->Informacao("Apenas 2 bitolas", "Só 2 bitolas podem ser escolhidas !");
        break;
    case 1: RemoveBitola(listas_, selecionado); break;
    case 2: SobeBitola(listas_, selecionado); break;
    case 3: DesceBitola(listas_, selecionado); break;
    default: break;
    }
    MostraListas();
    FerrosDaLista(listas_, ctx_.CalculoAtual.Ferro1, ctx_.CalculoAtual.Ferro2);
    MarcaEditado();
}

// ---- keys and the pop-up menu -----------------------------------------------------------------

void TelaCargas::keyPressEvent(QKeyEvent* e) {
    // Shift+F1 goes on to the main window's what's-this mode.
    if (e->key() == Qt::Key_F1 && !(e->modifiers() & Qt::ShiftModifier)) {
        ambiente_->MostraAjuda(shell::AjudaCalculo);
        return;
    }
    QWidget::keyPressEvent(e);
}

void TelaCargas::contextMenuEvent(QContextMenuEvent* e) {
    MostraMenuContexto();
    e->accept();
}

void TelaCargas::MostraMenuContexto() {
    ambiente_->MostraMenuContexto(NavegadorVisivel() ? "ID_EditarE" : "ID_ArquivoE");
}

} // namespace vendrix
