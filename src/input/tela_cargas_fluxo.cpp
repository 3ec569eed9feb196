// The record workflow of the calculation screen: loading, browsing, showing a row, inserting,
// altering, validating, saving and deleting, and the defaults and blanks of a new calculation.
#include "input/tela_cargas.h"

#include "data/arquivos_resultado.h"

#include "base/erro.h"
#include "data/calculo_registro.h"
#include "data/campos.h"
#include "data/descarte_resultados.h"
#include "data/falha_de_fora.h"
#include "data/linhas_calculo.h"
#include "data/medidas_forma.h"
#include "data/movimento_registro.h"
#include "data/vao_forma_viga.h"
#include "data/programa.h"
#include "engine/executa_calculo.h"
#include "input/caixas_calculo.h"
#include "input/datas.h"
#include "input/registros_calculo.h"
#include "input/validacao_calculo.h"
#include "shell/janela_tela.h"
#include "shell/servicos.h"
#include "shell/texto.h"

#include <QScopedValueRollback>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace vendrix {

namespace {

// Marks the screen as being filled by the program for the life of the object. A fill that is no
// part of another starts with no refusal told (`dita`).
class Preenchendo {
public:
    Preenchendo(bool& flag, bool& dita) : flag_(flag), antes_(flag) {
        if (!antes_) dita = false;
        flag_ = true;
    }
    ~Preenchendo() { flag_ = antes_; }

private:
    bool& flag_;
    bool antes_;
};

QString Qt8(const std::string& s) { return QString::fromStdString(s); }

// Sets an option button or check box as the program does: its change handler runs when the state
// changes. An option of a group cannot be switched off directly; its partner is switched on instead.
void Marca(QAbstractButton* b, bool marcado) { b->setChecked(marcado); }

// Switches off every option of a group, which the option buttons of a group do not allow themselves.
void DesmarcaOpcoes(std::initializer_list<QRadioButton*> opcoes) {
    for (auto* o : opcoes) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

} // namespace

void TelaCargas::TocaSom(int numero) {
    if (ctx_.sons) ctx_.sons->TocaSom(numero);
}

void TelaCargas::DefineModoEdicao(const std::string& modo) {
    if (auto m = shell::ModoDeTexto(modo)) shell::AplicaModoCargas(controles_, *m);
}

void TelaCargas::PosicionaNavegador(bool visivel) {
    shell::PosicionarMovimento({Movimento[0], Movimento[1], Movimento[2], Movimento[3]}, Pasta, visivel);
}

bool TelaCargas::NavegadorVisivel() const { return !Movimento[0]->isHidden(); }

bool TelaCargas::TemPilares() const { return !TextoC[3]->Itens().isEmpty(); }
bool TelaCargas::TemVigas() const { return !TextoC[4]->Itens().isEmpty(); }

void TelaCargas::Ordena() {
    // Retornar hides the screen without closing it: the catalogues may have changed since it was loaded.
    shell::PassoRegistrado(ctx_, "Ordenar Calculos", [&] { PreencheListas(); });
    OrdenarCalculos();
}

void TelaCargas::Abre() {
    if (!carregada_) Carrega();
    QWidget* janela = shell::JanelaDaTela(this);
    janela->showNormal();
    janela->raise();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela); sub && sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
}

void TelaCargas::Prepara() {
    if (!carregada_) {
        Carrega();
        return;
    }
    PreencheListas();
    LeCalculos();
}

void TelaCargas::Fecha() {
    carregada_ = false;
    shell::EscondeTela(this);
}

// ---- loading and browsing ---------------------------------------------------------------------

void TelaCargas::Carrega() {
    // The screen counts as loaded once it has read what it shows: a read refused leaves it to be
    // loaded at the next opening.
    const auto clientes = ClientesCalculos(ctx_);
    TextoC[0]->LimpaLista();
    for (const auto& nome : clientes) TextoC[0]->AdicionaItem(Qt8(nome));
    PreencheFormas();
    listas_.Escolhidas.clear();
    PreencheBitolas();
    for (int i = 0; i < 4; ++i) Portico[i]->setVisible(OpcaoEstrutura[i]->isChecked());
    Portico[0]->show();
    if (ExistemArquivosResultado(ctx_.PastaDados())) {
        auto& padrao = *ctx_.TabPadrao;
        padrao.MoveFirst();
        ctx_.Calculo.UltimoCalculo = static_cast<std::int32_t>(padrao.Long("UltimoCalculo"));
        ctx_.CalculoEfetuado = ParaBooleano16(padrao.Bool("CalculoEfetuado"));
    } else if (ctx_.TabCalculos->RecordCount() > 0) {
        ctx_.TabCalculos->MoveFirst();
        PosicaoCalculo = 1;
    }
    LeCalculos();
    carregada_ = true;
    CalculoEmVisualizacao = true;
    DefineModoEdicao("Visualizar");
    MostraCalculosLidos();
}

void TelaCargas::PreencheListas() {
    PreencheFormas();
    PreencheBitolas();
}

// Both lists are read before either is shown: a read refused leaves them as they were.
void TelaCargas::PreencheFormas() {
    const auto pilares = NomesFormas(ctx_, 0);
    const auto vigas = NomesFormas(ctx_, 1);
    for (int tipo = 0; tipo <= 1; ++tipo) {
        CaixaEntrada* caixa = TextoC[3 + tipo];
        caixa->LimpaLista();
        for (const auto& nome : tipo == 0 ? pilares : vigas) caixa->AdicionaItem(Qt8(nome));
    }
}

void TelaCargas::PreencheBitolas() {
    auto catalogo = BitolasCatalogo(ctx_);
    for (int i : {11, 14}) {
        TextoC[i]->LimpaLista();
        for (const auto& b : catalogo) TextoC[i]->AdicionaItem(Qt8(b));
    }
    double ferro1 = 0, ferro2 = 0;
    FerrosDaLista(listas_, ferro1, ferro2);
    listas_ = ListasDoCatalogo(std::move(catalogo), ferro1, ferro2);
    MostraListas();
}

void TelaCargas::MostraBitolasEscolhidas(double ferro1, double ferro2) {
    listas_ = ListasDoCatalogo(BitolasCatalogo(ctx_), ferro1, ferro2);
    MostraListas();
}

void TelaCargas::MostraListas() {
    for (int l = 0; l < 2; ++l) {
        const auto& itens = l == 0 ? listas_.Disponiveis : listas_.Escolhidas;
        Lista[l]->clear();
        for (const auto& item : itens) Lista[l]->addItem(Qt8(item));
    }
}

void TelaCargas::LeCalculos() {
    const auto ordem = ReabreCalculos(ctx_, ctx_.Calculo.UltimoCalculo);
    TotalCalculos = ordem.Total;
    PosicaoCalculo = ordem.Posicao;
}

void TelaCargas::OrdenarCalculos() {
    shell::PassoRegistrado(ctx_, "Ordenar Calculos", [&] { LeCalculos(); });
    MostraCalculosLidos();
}

void TelaCargas::MostraCalculosLidos() {
    shell::PassoRegistrado(ctx_, "Ordenar Calculos", [&] { PosicionaNavegador(true); });
    shell::PassoRegistrado(ctx_, "Ordenar Calculos", [&] { MostraPosicao(); });
    shell::PassoRegistrado(ctx_, "Ordenar Calculos", [&] { DefineModoEdicao("Visualizar"); });
}

void TelaCargas::MostraPosicao() {
    MostraContador();
    // A row whose pieces cannot be weighed is still shown, and the status bar already says why;
    // any other failure leaves the boxes as they were, and is told.
    shell::PassoRegistrado(ctx_, "Mostra Posicao", [&] { MesmoSemPeso([&] { MostrarRegistro(); }); });
}

void TelaCargas::MostraContador() {
    std::string texto;
    shell::PassoRegistrado(ctx_, "Mostra Posicao", [&] {
        const auto& rs = *ctx_.TabCalculos;
        if (rs.GetEditMode() == db::EditMode::Add) return;
        const std::string total = std::to_string(TotalCalculos);
        if (rs.Bof()) texto = TotalCalculos > 0 ? "1/" + total : "0/0";
        else if (rs.Eof()) texto = total + "/" + total;
        else texto = std::to_string(PosicaoCalculo) + "/" + total;
    });
    shell::PassoRegistrado(ctx_, "Mostra Posicao", [&] {
        if (!texto.empty() && NavegadorVisivel()) ambiente_->MostraPosicaoRegistro("Registro " + texto);
    });
    shell::PassoRegistrado(ctx_, "Mostra Posicao", [&] {
        if (!NavegadorVisivel()) return;
        for (auto* m : Movimento) m->setEnabled(true);
        if (PosicaoCalculo == 1) {
            Movimento[0]->setEnabled(false);
            Movimento[1]->setEnabled(false);
            Movimento[2]->setFocus();
        } else if (PosicaoCalculo == TotalCalculos) {
            Movimento[2]->setEnabled(false);
            Movimento[3]->setEnabled(false);
            Movimento[1]->setFocus();
        }
        if (TotalCalculos < 2)
            for (auto* m : Movimento) m->setEnabled(false);
    });
}

void TelaCargas::MesmoSemPeso(const std::function<void()>& passo) {
    try {
        passo();
    } catch (const std::exception& e) {
        // A refusal of the disk or of another program met on the way is no weighing that failed,
        // whatever an earlier row left in the flag.
        if (!ctx_.Calculo.PesoPecasFalhou || EhFalhaDeFora(e)) throw;
    }
}

void TelaCargas::Movimento_Click(int indice) {
    const char* rotina = "Erro no Movimento_Click";
    TocaSom(8);
    if (TotalCalculos <= 1) return;
    const shell::ComandoEmCurso comando;
    auto& rs = *ctx_.TabCalculos;
    // One step: the calculation moved to is read whole and named in Padrao as the last one shown (the
    // results of the one left withdrawn) before the cursor, the counter or a box moves. Refused, it is
    // told once and the calculation shown stays, with the cursor on it and the results as they were.
    const CalculoAtualDados calculo = ctx_.CalculoAtual;
    const EstadoForma forma = ctx_.Forma;
    const Booleano16 efetuado = ctx_.CalculoEfetuado;
    auto pendente = std::move(ctx_.Calculo.MudancaBitolaPendente);
    ctx_.Calculo.MudancaBitolaPendente.reset();
    std::optional<RegistroLido> lido;
    long long passados = 0;
    try {
        passados = MoveLendo(rs, indice, [&] {
            lido = LeRegistro();
            DescartaResultados(ctx_, {.UltimoCalculo = lido->Linha.CodigoCalculo});
        });
    } catch (const std::exception& e) {
        ctx_.CalculoAtual = calculo;
        ctx_.Forma = forma;
        ctx_.CalculoEfetuado = efetuado;
        ctx_.Calculo.MudancaBitolaPendente = std::move(pendente);
        shell::ReportaFalha(ctx_, rotina, e);
        return;
    }
    shell::ComandoEmCurso::Gravou("O cálculo escolhido ficou marcado como o último aberto.");
    DizPassados(ctx_, passados);
    ctx_.Calculo.UltimoCalculo = lido->Linha.CodigoCalculo;
    PosicaoCalculo = rs.AbsolutePosition() + 1;
    MostraContador();
    shell::PassoRegistrado(ctx_, rotina, [&] { MesmoSemPeso([&] { MostraRegistroLido(*lido); }); });
}

TelaCargas::RegistroLido TelaCargas::LeRegistro() {
    auto& c = ctx_.CalculoAtual;
    const CalculoAtualDados antes = c;
    try {
        // A piece that cannot be weighed still lets the row be shown; the weighing after the boxes
        // fails again and leaves the calculation refused to run.
        MesmoSemPeso([&] { CarregaCalculo(ctx_); });
        RegistroLido r{c, InclinacaoDoCalculo(ctx_), {}};
        r.Bitolas = BitolasCatalogo(ctx_);
        return r;
    } catch (...) {
        c = antes;
        throw;
    }
}

void TelaCargas::MostrarRegistro() {
    if (TotalCalculos < 1) return;
    MostraRegistroLido(LeRegistro());
}

// Shows the row read. The members were first loaded from the row as a whole (so that nothing a
// drawing or another screen left in them survives), then every box and option is set in the
// screen's order, their handlers storing the same values back and keeping the derived boxes current.
void TelaCargas::MostraRegistroLido(const RegistroLido& r) {
    auto& c = ctx_.CalculoAtual;
    const CalculoAtualDados& linha = r.Linha;
    c = linha;
    // Box 25 shows the slope the run takes: the beam form-work's own, also when it was changed after
    // the row was stored.
    const double inclinacao = r.Inclinacao;
    Preenchendo marca(preenchendo_, falhaDitaNoPreenchimento_);

    TextoC[0]->DefineTexto(Qt8(linha.Nome));
    TextoC[1]->DefineTexto(Qt8(linha.Obra));
    TextoC[2]->DefineTexto(Qt8(FormataDataDMA(std::string_view(linha.Cadastro))));
    TextoC[3]->DefineTexto(Qt8(linha.NomePilar));
    TextoC[4]->DefineTexto(Qt8(linha.NomeViga));
    if (linha.Estrutura >= 0 && linha.Estrutura <= 3) Marca(OpcaoEstrutura[linha.Estrutura], true);
    Marca(Ligacao[0], EhVerdadeiro(linha.Rotulada));
    Marca(Ligacao[1], !EhVerdadeiro(linha.Rotulada));
    Marca(OpcaoBeiral, EhVerdadeiro(linha.Beiral));
    c.Beiral = linha.Beiral;
    TextoC[5]->DefineValor(linha.Vao);
    TextoC[6]->DefineValor(linha.PeDireito);
    TextoC[7]->DefineValor(linha.Engastamento);
    TextoC[8]->DefineValor(linha.Espacamento);
    TextoC[9]->DefineValor(linha.Fck);
    TextoC[10]->DefineTexto(Qt8(linha.Aco));

    listas_ = ListasDoCatalogo(r.Bitolas, linha.Ferro1, linha.Ferro2);
    MostraListas();
    c.Ferro1 = linha.Ferro1, c.Ferro2 = linha.Ferro2;

    const double caixas11a23[] = {linha.Estribo,       linha.TiranteTensao,        linha.TiranteQde,
                                  linha.TiranteBitola, linha.TiranteArea,          linha.EspacoTerca,
                                  linha.PesoTerca,     linha.PesoCobertura,        linha.CargaAcidental,
                                  linha.OutrasCargas,  linha.PesoProprioNoPortico, linha.CargaNoDezavazAemAC,
                                  linha.CargaNoPorticoComAC};
    for (int i = 0; i < 13; ++i) TextoC[11 + i]->DefineValor(caixas11a23[i]);
    Marca(Parede, EhVerdadeiro(linha.OpcaoParedes));
    const double caixas24a31[] = {linha.PressaoVento, inclinacao,         linha.CoefTa,   linha.CoefTb,
                                  linha.CoefParEsq,   linha.CoefParDir, linha.ModuloEs, linha.ModuloEc};
    for (int i = 0; i < 8; ++i) TextoC[24 + i]->DefineValor(caixas24a31[i]);
    Marca(OpcaoModulo, EhVerdadeiro(linha.OpcaoFck));
    const double caixas32a37[] = {linha.GamaE, linha.GamaS, linha.GamaC, linha.GamaF, double(linha.Flecha),
                                  linha.Cobrimento};
    for (int i = 0; i < 6; ++i) TextoC[32 + i]->DefineValor(caixas32a37[i]);

    ctx_.Forma.AnguloInclinacao = GrausParaRadianos(inclinacao);
    try {
        PesaPecasCalculo(ctx_);
    } catch (const std::exception& e) {
        // The row stays shown; the status bar says why it will not calculate.
        // The status line is only a hint: the failure itself goes on to the caller.
        IgnoraFalha([&] {
            if (ambiente_) ambiente_->MostraStatus(e.what());
        });
        throw;
    }
}

// ---- a new calculation ------------------------------------------------------------------------

void TelaCargas::LimparCampos() {
    Preenchendo marca(preenchendo_, falhaDitaNoPreenchimento_);
    {
        // Boxes emptied claim nothing to work out: their members follow them, and nothing is read.
        const QScopedValueRollback<bool> limpando(desfazendo_, true);
        for (auto* caixa : TextoC) caixa->DefineTexto(QString());
    }
    DesmarcaOpcoes({OpcaoEstrutura[0], OpcaoEstrutura[1], OpcaoEstrutura[2], OpcaoEstrutura[3], Ligacao[0]});
    Marca(OpcaoBeiral, false);
    DesmarcaOpcoes({Ligacao[1]});
    listas_ = {};
    MostraListas();
    Marca(Parede, false);
    Marca(OpcaoModulo, false);
    Marca(OpcaoEstrutura[0], true);
    LimpaCalculo(ctx_.CalculoAtual);
    ctx_.Calculo.ResistenciaTirante = 0;
    ctx_.Forma.MaraPeca = 0;
}

// The defaults of a new calculation: the members from Padrao, then the controls in the screen's
// order (the structure before the joint, whose choice the structure resets; the modulus option after
// the modulus box, so that a modulus computed from the strength stays).
void TelaCargas::DadosLer() {
    vendrix::DadosLer(ctx_);
    const CalculoAtualDados p = ctx_.CalculoAtual;
    Preenchendo marca(preenchendo_, falhaDitaNoPreenchimento_);
    if (p.Estrutura >= 0 && p.Estrutura <= 3) Marca(OpcaoEstrutura[p.Estrutura], true);
    Marca(Ligacao[0], EhVerdadeiro(p.Rotulada));
    Marca(Ligacao[1], !EhVerdadeiro(p.Rotulada));
    Marca(OpcaoBeiral, EhVerdadeiro(p.Beiral));
    TextoC[9]->DefineValor(p.Fck);
    TextoC[10]->DefineTexto(Qt8(p.Aco));
    EscolheBitola(listas_, p.Ferro1);
    EscolheBitola(listas_, p.Ferro2);
    MostraListas();
    const double caixas11a14[] = {p.Estribo, p.TiranteTensao, p.TiranteQde, p.TiranteBitola};
    for (int i = 0; i < 4; ++i) TextoC[11 + i]->DefineValor(caixas11a14[i]);
    const double caixas16a19[] = {p.EspacoTerca, p.PesoTerca, p.PesoCobertura, p.CargaAcidental};
    for (int i = 0; i < 4; ++i) TextoC[16 + i]->DefineValor(caixas16a19[i]);
    Marca(Parede, EhVerdadeiro(p.OpcaoParedes));
    TextoC[24]->DefineValor(p.PressaoVento);
    const double caixas26a31[] = {p.CoefTa, p.CoefTb, p.CoefParEsq, p.CoefParDir, p.ModuloEs, p.ModuloEc};
    for (int i = 0; i < 6; ++i) TextoC[26 + i]->DefineValor(caixas26a31[i]);
    Marca(OpcaoModulo, EhVerdadeiro(p.OpcaoFck));
    const double caixas32a37[] = {p.GamaE, p.GamaS, p.GamaC, p.GamaF, double(p.Flecha), p.Cobrimento};
    for (int i = 0; i < 6; ++i) TextoC[32 + i]->DefineValor(caixas32a37[i]);
}

// ---- the record commands ----------------------------------------------------------------------

void TelaCargas::Inserindo() {
    // What the insert shows (the catalogues' lists, the defaults) is read before the screen changes:
    // a read refused is raised with the screen browsing the row shown, as it was.
    {
        const CalculoAtualDados calculo = ctx_.CalculoAtual;
        try {
            PreencheListas();
            vendrix::DadosLer(ctx_);
        } catch (const std::exception&) {
            ctx_.CalculoAtual = calculo;
            throw;
        }
        ctx_.CalculoAtual = calculo;
    }
    ambiente_->VerBarra(2);
    DefineModoEdicao("Inserir");
    PosicionaNavegador(false);
    CalculoEmVisualizacao = false;
    ambiente_->HabilitaSecoes(false);
    ambiente_->MostraPosicaoRegistro("Registro " + std::to_string(TotalCalculos + 1) + "/" +
                            std::to_string(TotalCalculos + 1));
    ctx_.EmInsercao = Verdadeiro;
    ctx_.EmAlteracao = Falso;
    editado_ = false;
    LimparCampos();
    shell::PassoRegistrado(ctx_, "Inserindo", [&] { PreencheListas(); });
    DadosLer();
    Pasta->setCurrentIndex(0);
    FocaCaixa(0);
}

bool TelaCargas::NoCalculoMostrado(const char* nadaFeito) {
    if (PosicionaNoCalculo(ctx_, ctx_.CalculoAtual.CodigoCalculo)) return true;
    ctx_.dialogos->Informacao("Cálculo não encontrado",
                              std::string("O cálculo mostrado não está no banco de dados: ") + nadaFeito + ".");
    return false;
}

// The alteration opens only on what it read: the lists, the row it starts from and its beam's slope
// are read first. A refusal of the disk, or a database another program holds, is told once and ends
// the alteration before it opens: the screen stays browsing, with the row as it was shown. Any other
// failure of a step is told and the alteration goes on with what the step left.
bool TelaCargas::Alterando() {
    if (TotalCalculos == 0) return false;
    // The alteration starts from the calculation shown, wherever the cursor was left.
    bool mostrado = false;
    shell::PassoRegistrado(ctx_, "Alterando", [&] { SoLeitura([&] { mostrado = NoCalculoMostrado("nada foi alterado"); }); });
    if (!mostrado) return false;
    CalculoEmVisualizacao = false;
    ctx_.EmInsercao = Falso;
    ctx_.EmAlteracao = Verdadeiro;
    editado_ = false;
    if (!LeAlteracao()) {
        ctx_.EmAlteracao = Falso;
        CalculoEmVisualizacao = true;
        editado_ = false;
        return false;
    }
    shell::PassoRegistrado(ctx_, "Alterando", [&] { ambiente_->VerBarra(2); });
    shell::PassoRegistrado(ctx_, "Alterando", [&] { DefineModoEdicao("Alterar"); });
    shell::PassoRegistrado(ctx_, "Alterando", [&] { PosicionaNavegador(false); });
    shell::PassoRegistrado(ctx_, "Alterando", [&] { ambiente_->MostraStatus("Alterando dados do cálculo"); });
    shell::PassoRegistrado(ctx_, "Alterando", [&] { ambiente_->HabilitaSecoes(false); });
    // A focus that cannot be set changes nothing typed, stored or shown.
    IgnoraFalha([&] { FocaCaixa(0); });
    return true;
}

bool TelaCargas::LeAlteracao() {
    std::vector<QString> mostrados;
    for (const auto* caixa : TextoC) mostrados.push_back(caixa->Texto());
    const CalculoAtualDados calculo = ctx_.CalculoAtual;
    const EstadoForma forma = ctx_.Forma;
    // Whether the alteration may go on after the step.
    auto passo = [&](const char* rotina, auto&& ler) {
        try {
            SoLeitura(ler);
            return true;
        } catch (const std::exception& e) {
            shell::ReportaFalha(ctx_, rotina, e);
            return !EhFalhaDeFora(e);
        }
    };
    if (passo("Alterando", [&] { PreencheListas(); }) && passo("Alterando Registro", [&] {
            ctx_.CalculoAtual.Fck = ctx_.TabCalculos->Double("Fck");
            AtualizaInclinacaoDaViga();
        }))
        return true;
    {
        Preenchendo marca(preenchendo_, falhaDitaNoPreenchimento_);
        for (std::size_t i = 0; i < TextoC.size(); ++i)
            if (TextoC[i]->Texto() != mostrados[i]) TextoC[i]->DefineTexto(mostrados[i]);
    }
    ctx_.CalculoAtual = calculo;
    ctx_.Forma = forma;
    return false;
}

bool TelaCargas::ValidaDados() {
    ctx_.DadosValidos = Verdadeiro;
    CodigoValidacao = -1;
    const auto falha = ValidaCalculo(ctx_.CalculoAtual, LimitesDoPrograma(ctx_));
    if (!falha) return true;
    Pasta->setCurrentIndex(falha->Pagina);
    CodigoValidacao = falha->Codigo;
    if (falha->Codigo == CodigoSemBitola) {
        if (Lista[0]->count() > 0) Lista[0]->setCurrentRow(0);
        ctx_.dialogos->Informacao(falha->Titulo, falha->Mensagem);
        ctx_.DadosValidos = Falso;
        return false;
    }
    ctx_.dialogos->Informacao(falha->Titulo, falha->Mensagem);
    ctx_.DadosValidos = Falso;
    FocaCaixa(falha->Codigo);
    return false;
}

bool TelaCargas::Gravando(bool gravar) {
    auto& c = ctx_.CalculoAtual;
    if (gravar && !ValidaDados()) return false;
    // The question about a client and work that another calculation has; Yes keeps the edit going.
    auto perguntaDuplicado = [&](const char* texto) {
        TocaSom(1);
        const auto r = ctx_.dialogos->PerguntaSimNao("Cliente e Obra Existente", texto, Icone::Pergunta, 1);
        // Only a No gives the edit up: the question closed without an answer returns to the edit.
        if (r != RespostaNao) {
            FocaCaixa(1);
            // The edit goes on: the tools of the edit must stay.
            ctx_.DadosValidos = Falso;
            return false;
        }
        return Gravando(false);
    };
    const TextosCalculo textos{TextoC[2]->Texto().toStdString(), TextoC[3]->Texto().toStdString(),
                               TextoC[4]->Texto().toStdString()};
    if (gravar && EhVerdadeiro(ctx_.EmInsercao)) {
        if (CalculoComClienteObra(ctx_, TextoC[0]->Texto().toStdString(), TextoC[1]->Texto().toStdString()))
            return perguntaDuplicado("Existe um cálculo com este cliente e descrição\r\nQuer alterar a descrição (obra)?");
        NovoCalculo(ctx_);
        if (TextoC[0]->ProcuraNaLista(Qt8(c.Nome)) == 0) TextoC[0]->AdicionaItem(Qt8(c.Nome));
        CalculoGravar(ctx_, textos);
    } else if (gravar && EhVerdadeiro(ctx_.EmAlteracao)) {
        const auto outro =
            CalculoComClienteObra(ctx_, TextoC[0]->Texto().toStdString(), TextoC[1]->Texto().toStdString());
        if (outro && *outro != c.CodigoCalculo)
            return perguntaDuplicado(
                "Já existe um outro cálculo com este cliente e descrição\r\nQuer alterar a descrição (obra)?");
        // The row being altered, found again by its code: a search may have moved the cursor.
        // Gone (another program deleted it): said, and the edit stays for Cancelar.
        if (!EditaCalculo(ctx_, c.CodigoCalculo)) {
            ctx_.dialogos->Informacao("Cálculo não encontrado",
                                      "O cálculo mostrado não está no banco de dados: nada foi gravado.");
            ctx_.DadosValidos = Falso;
            return false;
        }
        if (TextoC[0]->ProcuraNaLista(Qt8(c.Nome)) == 0) TextoC[0]->AdicionaItem(Qt8(c.Nome));
        CalculoGravar(ctx_, textos);
    }
    if (gravar) shell::ComandoEmCurso::Gravou("O cálculo foi gravado."); else if (!gravar) {
        // An edit given up shows the calculations as stored, read before the edit ends: a read
        // refused leaves the edit open as it was.
        LeCalculos();
        if (TotalCalculos == 0) LimparCampos();
        FechaEdicao(true);
        return true;
    }
    FechaEdicao(false);
    return true;
}

bool TelaCargas::EmEdicao() const {
    return !CalculoEmVisualizacao && (EhVerdadeiro(ctx_.EmInsercao) || EhVerdadeiro(ctx_.EmAlteracao));
}

bool TelaCargas::ConfirmaDescarte() {
    if (!EmEdicao() || !editado_) return true;
    TocaSom(1);
    return shell::PerguntaDescartar(ctx_, windowTitle().toStdString());
}

void TelaCargas::FechaEdicao(bool lidos) {
    // A stored or dropped edit is over: nothing is left for Gravar, Cancelar or the exit to settle.
    // A store withdrew the results in its own transaction when it changed what a run reads; a
    // dropped edit stored nothing, and leaves them as they were.
    ctx_.EmInsercao = Falso;
    ctx_.EmAlteracao = Falso;
    editado_ = false;
    ambiente_->HabilitaSecoes(true);
    ambiente_->VerBarra(1);
    PosicionaNavegador(true);
    CalculoEmVisualizacao = true;
    if (lidos) MostraCalculosLidos();
    else OrdenarCalculos();
    // What was typed shows as stored: a "15," left in the box reads 15.
    shell::PassoRegistrado(ctx_, "Mostrar Registro", [&] { MostraValoresGuardados(); });
}

void TelaCargas::MostraValoresGuardados() {
    if (TotalCalculos < 1 || EmEdicao() || !ctx_.BancoDados) return;
    const auto linhas = LeLinhasCalculo(*ctx_.BancoDados, ctx_.CalculoAtual.CodigoCalculo);
    if (!linhas.Calculo) return;
    CalculoAtualDados guardado = MembrosDaLinha(*linhas.Calculo);
    guardado.Inclinacao = InclinacaoDasLinhas(linhas.Viga, guardado.Inclinacao).Graus();
    for (int i = 0; i < static_cast<int>(TextoC.size()); ++i) {
        // The tie rod's area follows the gauge catalogue; the row does not hold it.
        if (i == 15) continue;
        if (i == 36) TextoC[i]->MostraValor(guardado.Flecha);
        else if (const double* v = MembroNumerico(guardado, i)) TextoC[i]->MostraValor(*v);
    }
}

void TelaCargas::Excluindo() {
    if (TotalCalculos == 0) return;
    // Não is the default: Enter alone never deletes.
    if (ctx_.dialogos->PerguntaSimNao("Excluir Cálculo", "Deseja excluir este cálculo?", Icone::Pergunta, 2) !=
        RespostaSim)
        return;
    const char* rotina = "Excluindo Registro";
    auto passo = [&](auto&& f) {
        shell::PassoRegistrado(ctx_, rotina, [&] {
            try {
                f();
            } catch (const ErroExecucao& e) {
                // An empty (Null) value is no failure to report.
                if (e.Numero != ErroUsoInvalidoNull) throw;
            }
        });
    };
    // The calculation deleted is the one shown, with Padrao naming the one shown next in the same
    // transaction. A delete refused is raised with the row and the screen as they were, for the
    // command to tell it.
    std::optional<std::int32_t> seguinte;
    if (NoCalculoMostrado("nada foi excluído")) seguinte = ExcluiCalculo(ctx_, ctx_.CalculoAtual.CodigoCalculo);
    if (!seguinte) return;
    shell::ComandoEmCurso::Gravou("O cálculo foi excluído.");
    // Deleted: from here on the screen tells what is stored. The deleted calculation is named nowhere
    // any more, in memory or in Padrao, so the next start shows the one now current (none when the
    // table is empty).
    ctx_.Calculo.UltimoCalculo = *seguinte;
    if (*seguinte == 0) {
        passo([&] { ctx_.dialogos->Informacao("Excluindo último Cálculo", "Excluindo o último Registro", Icone::Nenhum); });
        passo([&] { LimparCampos(); });
        passo([&] { PosicionaNavegador(false); });
        CalculoEmVisualizacao = false;
        passo([&] {
            if (ExistemArquivosResultado(ctx_.PastaDados())) ApagaArquivosResultado(ctx_.PastaDados());
        });
    }
    // The calculations read again and the one now current shown, as one step: a read refused after
    // the commit is told once and leaves no calculation shown (nor any command aimed at one), rather
    // than the deleted one.
    bool lidos = false;
    try {
        LeCalculos();
        lidos = true;
        PosicionaNavegador(true);
        MostraContador();
        MesmoSemPeso([&] { MostrarRegistro(); });
        DefineModoEdicao("Visualizar");
        return;
    } catch (const std::exception& e) {
        shell::ReportaFalhaAposGravar(ctx_, rotina, e,
                                      "O cálculo foi excluído, mas o cálculo seguinte não pôde ser mostrado.");
    }
    passo([&] { LimparCampos(); });
    ctx_.CalculoAtual.CodigoCalculo = 0;
    if (!lidos) TotalCalculos = std::max<long long>(TotalCalculos - 1, 0);
    PosicaoCalculo = 0;
    passo([&] { MostraContador(); });
}

} // namespace vendrix
