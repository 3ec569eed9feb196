#include "catalogue/tela_ferragem.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "base/numeros.h"
#include "catalogue/uso_bitola.h"
#include "data/banco_dados.h"
#include "data/cargas_derivadas.h"
#include "data/descarte_resultados.h"
#include "data/movimento_registro.h"
#include "data/programa.h"
#include "data/transacao.h"
#include "input/foto_tela.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "shell/janela_tela.h"
#include "shell/servicos.h"
#include "shell/texto.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace vendrix {

namespace {

constexpr const char* TituloTela = "Vendrix - Dimensionamento de Pórticos - [Cadastro de Bitolas de Aço]";
constexpr const char* TituloSemEditor = "Vendrix - Dimensionamento de Pórticos";

QString Qt8(const std::string& s) { return QString::fromStdString(s); }

// Runs a step of a routine whose handler lets some errors pass and reports the others; false when
// it reported one.
template <class F>
bool Passo(Programa& ctx, const char* rotina, std::initializer_list<int> ignorados, F&& passo) {
    try {
        passo();
    } catch (const ErroExecucao& e) {
        for (int n : ignorados)
            if (n == e.Numero) return true;
        shell::ReportaFalha(ctx, rotina, e);
        return false;
    } catch (const std::exception& e) {
        shell::ReportaFalha(ctx, rotina, e);
        return false;
    }
    return true;
}

std::string TextoCampo(const db::Recordset& rs, const char* campo) {
    const db::Value v = rs.Field(campo);
    return v.IsNull() ? std::string() : TextoNumero(v.AsDouble());
}

// A calculation run looks its gauges up in the catalogue by diameter and designs with their areas;
// no step of it reads the weight per metre. So storing a gauge whose diameter or area was not what
// the row held changes what the results were worked out from.
bool MudaOQueOCalculoLe(const db::Recordset& rs, double bitola, double area) {
    const db::Value b = rs.Field("Bitola"), a = rs.Field("Area");
    return b.IsNull() || a.IsNull() || b.AsDouble() != bitola || a.AsDouble() != area;
}

} // namespace

TelaFerragem::TelaFerragem(Programa& ctx, AmbienteCatalogo* ambiente, QWidget* pai)
    : QWidget(pai), ctx_(ctx), ambiente_(ambiente ? ambiente : &semAmbiente_) {
    setObjectName(QStringLiteral("Ferragem"));
    setWindowTitle(QStringLiteral("Cadastro de Bitolas de Aço"));
    Monta();
    controles_.Pano = Pano;
}

TelaFerragem::~TelaFerragem() {
    for (auto* caixa : findChildren<CaixaEntrada*>()) caixa->disconnect(this);
}

void TelaFerragem::Monta() {
    PainelAco = new QFrame(this);
    PainelAco->setObjectName(QStringLiteral("PainelAco"));
    static_cast<QFrame*>(PainelAco)->setFrameShape(QFrame::Panel);
    static_cast<QFrame*>(PainelAco)->setFrameShadow(QFrame::Raised);
    auto* coluna = new QVBoxLayout(PainelAco);
    Titulo = new QLabel(QStringLiteral("Cadastro Bitolas de Aço"), PainelAco);
    Titulo->setObjectName(QStringLiteral("Label"));
    Titulo->setAlignment(Qt::AlignCenter);
    Titulo->setFrameShape(QFrame::Panel);
    Titulo->setFrameShadow(QFrame::Sunken);
    QFont negrito = Titulo->font();
    negrito.setBold(true);
    negrito.setPointSizeF(negrito.pointSizeF() * 1.2);
    Titulo->setFont(negrito);
    Titulo->setMinimumHeight(Titulo->sizeHint().height() + 10);
    coluna->addWidget(Titulo);
    Pano = new QFrame(PainelAco);
    Pano->setObjectName(QStringLiteral("Pano"));
    Pano->setFrameShape(QFrame::StyledPanel);
    coluna->addWidget(Pano);
    auto* grade = new QGridLayout(Pano);
    const char* rotulos[3][2] = {{"Bitola do Aço", "mm."}, {"Área da Bitota", "cm2"}, {"Peso por metro", "kgf."}};
    for (int i = 0; i < 3; ++i) {
        auto* c = new CaixaEntrada(i, Pano);
        c->setObjectName(QStringLiteral("TextoB%1").arg(i));
        c->DefineTipoDado(TipoDado::Decimal);
        if (i == 0) {
            c->DefineTamanhoMaximo(50);
            c->DefineLista(true);
        }
        c->setFixedWidth(110);
        TextoB[i] = c;
        grade->addWidget(new QLabel(QString::fromUtf8(rotulos[i][0]), Pano), i, 0);
        grade->addWidget(c, i, 1);
        grade->addWidget(new QLabel(QString::fromUtf8(rotulos[i][1]), Pano), i, 2);
        connect(c, &CaixaEntrada::AoEntrar, this, [c] { c->SelecionaTudo(); });
    }
    setTabOrder(TextoB[0], TextoB[1]);
    setTabOrder(TextoB[1], TextoB[2]);
    PainelAco->adjustSize();
    PainelAco->resize(std::max(PainelAco->width(), 320), PainelAco->height());

    Movimento = shell::CriaMovimento(this, 26);
    for (int i = 0; i < 4; ++i) {
        Movimento[i]->setFocusPolicy(Qt::NoFocus);
        connect(Movimento[i], &QToolButton::clicked, this,
                [this, i] { ambiente_->Comando(ctx_, "Movimento_Click", [this, i] { Movimento_Click(i); }); });
    }
    setMinimumSize(PainelAco->width() + 16, PainelAco->height() + 26 + 16);
    resize(minimumSize());
}

void TelaFerragem::TocaSom(int n) {
    if (ctx_.sons) ctx_.sons->TocaSom(n);
}

void TelaFerragem::DefineModoEdicao(const std::string& modo) {
    if (auto m = shell::ModoDeTexto(modo)) shell::AplicaModoFerragem(controles_, *m);
}

void TelaFerragem::PosicionaNavegador(bool visivel) {
    shell::PosicionarMovimento({Movimento[0], Movimento[1], Movimento[2], Movimento[3]}, PainelAco, visivel);
}

void TelaFerragem::Abre() {
    if (!carregada_) Carrega();
    shell::MostraTela(this);
    TextoB[0]->setFocus();
}

void TelaFerragem::Carrega() {
    // The gauges are read before anything changes: a read refused leaves the screen unloaded and
    // the main window as it was.
    LeFerros();
    carregada_ = true;
    const QRect area = ambiente_->AreaCliente();
    if (auto* janela = qobject_cast<QMdiSubWindow*>(parentWidget()); janela && area.isValid())
        janela->setGeometry(area);
    ambiente_->DesligaFerramentas();
    ambiente_->DefineTitulo(TituloTela);
    ctx_.TelaFerragem = Verdadeiro;
    RecarregarListas = true;
    MostraFerros(true);
}

void TelaFerragem::Fecha() {
    // A close gives a pending edit up: nothing typed is stored.
    edicao_.Termina();
    ambiente_->VerBarra(0);
    ambiente_->DefineTitulo(TituloSemEditor);
    ctx_.TelaFerragem = Falso;
    carregada_ = false;
    CodigoFerroAtual = 0;
    shell::EscondeTela(this);
}

void TelaFerragem::closeEvent(QCloseEvent* e) {
    // A pending edit goes only when the user says so; once closed there is nothing left to ask.
    if (carregada_ && !ConfirmaDescarte()) {
        e->ignore();
        return;
    }
    Fecha();
    e->accept();
}

void TelaFerragem::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int alturaBotao = Movimento[0]->height();
    PainelAco->move(std::max(0, (width() - PainelAco->width()) / 2),
                    std::max(0, (height() - PainelAco->height() - alturaBotao) / 2));
    if (!Movimento[0]->isHidden()) PosicionaNavegador(true);
}

namespace {
constexpr const char* RotinaOrdenar = "Erro ao ordenar registros";
constexpr std::initializer_list<int> IgnoradosOrdenar = {9, 94, NumeroErro::SemRegistroAtual};
} // namespace

void TelaFerragem::LeFerros() {
    auto ferros = ctx_.BancoDados->OpenDynaset("Ferragem", {}, {{"Bitola"}});
    const long long total = ferros->RecordCount();
    if (ctx_.TabFerragem) ctx_.TabFerragem->Close();
    ctx_.TabFerragem = std::move(ferros);
    numeroRegistros_ = total;
}

void TelaFerragem::OrdenarFerros() {
    // Gauges not read again leave the screen showing those it showed: told once, nothing more is
    // asked of them.
    MostraFerros(Passo(ctx_, RotinaOrdenar, IgnoradosOrdenar, [&] { LeFerros(); }));
}

void TelaFerragem::MostraFerros(bool lidos) {
    const char* rotina = RotinaOrdenar;
    const std::initializer_list<int> ignorados = IgnoradosOrdenar;
    // A step that failed is told once: the steps after it that read the gauges are not run.
    if (lidos && RecarregarListas) {
        lidos = Passo(ctx_, rotina, ignorados, [&] {
            TextoB[0]->LimpaLista();
            auto& rs = *ctx_.TabFerragem;
            if (rs.RecordCount() > 0)
                for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                    if (!rs.Field("Bitola").IsNull()) TextoB[0]->AdicionaItem(Qt8(TextoNumero(rs.Double("Bitola"))));
            // The calculation screen's stirrup and available-gauge lists read the same catalogue.
            if (auto* cargas = ambiente_->TelaCalculo()) cargas->PreencheBitolas();
            RecarregarListas = false;
        });
    }
    if (lidos) lidos = Passo(ctx_, rotina, ignorados, [&] {
        auto& rs = *ctx_.TabFerragem;
        if (rs.RecordCount() == 0) {
            posicaoRegistro_ = 0;
            return;
        }
        rs.FindFirst(db::Criteria::Equal("CodigoFerro", db::Value(CodigoFerroAtual)));
        if (!rs.NoMatch()) {
            posicaoRegistro_ = rs.AbsolutePosition() + 1;
        } else {
            posicaoRegistro_ = 1;
            rs.MoveFirst();
        }
    });
    Passo(ctx_, rotina, ignorados, [&] { PosicionaNavegador(true); });
    if (lidos) Passo(ctx_, rotina, ignorados, [&] { MostrarRegistro(); });
    Passo(ctx_, rotina, ignorados, [&] { DefineModoEdicao("Visualizar"); });
    if (lidos) RecarregarListas = false;
}

TelaFerragem::FerroLido TelaFerragem::LeFerro(const db::Recordset& rs) {
    FerroLido ferro;
    ferro.Codigo = rs.Long("CodigoFerro");
    const char* campos[] = {"Bitola", "Area", "Peso"};
    for (std::size_t i = 0; i < ferro.Textos.size(); ++i) ferro.Textos[i] = Qt8(TextoCampo(rs, campos[i]));
    return ferro;
}

void TelaFerragem::MostrarRegistro() {
    if (numeroRegistros_ == 0) {
        MostraFerro(nullptr);
        return;
    }
    const FerroLido ferro = LeFerro(*ctx_.TabFerragem);
    MostraFerro(&ferro);
}

void TelaFerragem::MostraFerro(const FerroLido* ferro) {
    const long long p = posicaoRegistro_, n = numeroRegistros_;
    // An empty catalogue shows no gauge and offers no move.
    const bool inicio = p <= 1, fim = p >= n;
    for (int i : {0, 1}) Movimento[i]->setEnabled(!inicio);
    for (int i : {2, 3}) Movimento[i]->setEnabled(!fim);
    ambiente_->DefineContador("Registro " + std::to_string(p) + "/" + std::to_string(n));
    if (!ferro) {
        LimpaCaixas();
        return;
    }
    for (std::size_t i = 0; i < TextoB.size(); ++i) TextoB[i]->DefineTexto(ferro->Textos[i]);
    CodigoFerroAtual = ferro->Codigo;
}

void TelaFerragem::LimpaCaixas() {
    for (auto* c : TextoB) c->DefineTexto({});
}

void TelaFerragem::Movimento_Click(int indice) {
    TocaSom(8);
    if (numeroRegistros_ <= 1) return;
    const shell::ComandoEmCurso comando;
    Passo(ctx_, "Erro no Movimento_Click", {}, [&] {
        auto& rs = *ctx_.TabFerragem;
        FerroLido ferro;
        long long passados = 0;
        SoLeitura([&] { passados = MoveLendo(rs, indice, [&] { ferro = LeFerro(rs); }); });
        DizPassados(ctx_, passados);
        posicaoRegistro_ = rs.AbsolutePosition() + 1;
        MostraFerro(&ferro);
    });
}

bool TelaFerragem::NoFerroMostrado(const char* nadaFeito) {
    auto& rs = *ctx_.TabFerragem;
    rs.FindFirst(db::Criteria::Equal("CodigoFerro", db::Value(CodigoFerroAtual)));
    if (!rs.NoMatch()) return true;
    if (ctx_.dialogos)
        ctx_.dialogos->Informacao("Bitola não encontrada",
                                  std::string("A bitola mostrada não está mais no cadastro: ") + nadaFeito + ".");
    return false;
}

void TelaFerragem::Inserindo() {
    ambiente_->VerBarra(2);
    DefineModoEdicao("Inserir");
    PosicionaNavegador(false);
    const std::string n1 = std::to_string(numeroRegistros_ + 1);
    ambiente_->DefineContador("Registro " + n1 + "/" + n1);
    ambiente_->MostraStatus("Inserindo nova bitola");
    ctx_.EmInsercao = Verdadeiro;
    ctx_.EmAlteracao = Falso;
    LimpaCaixas();
    edicao_.Comeca(TextosEdicao());
    TextoB[0]->setFocus();
}

bool TelaFerragem::Alterando() {
    if (numeroRegistros_ == 0 || CodigoFerroAtual == 0) return false;
    // The gauge shown is found again by its code, read now: gone (another program deleted it), it is
    // said and nothing opens. A read refused raises with nothing changed.
    long long guardadas = 0;
    SoLeitura([&] {
        guardadas = ctx_.BancoDados->Count("Ferragem", db::Criteria::Equal("CodigoFerro", db::Value(CodigoFerroAtual)));
    });
    if (guardadas == 0) {
        if (ctx_.dialogos)
            ctx_.dialogos->Informacao("Bitola não encontrada",
                                      "A bitola mostrada não está mais no cadastro: nada foi alterado.");
        return false;
    }
    ambiente_->VerBarra(2);
    DefineModoEdicao("Alterar");
    PosicionaNavegador(false);
    ambiente_->MostraStatus("Alterando dados da bitola");
    NomeAnterior = TextoB[0]->Texto().toStdString();
    edicao_.Comeca(TextosEdicao());
    TextoB[0]->setFocus();
    ctx_.EmInsercao = Falso;
    ctx_.EmAlteracao = Verdadeiro;
    return true;
}

std::vector<QString> TelaFerragem::TextosEdicao() const {
    std::vector<QString> textos;
    for (const CaixaEntrada* c : TextoB) textos.push_back(c->Texto());
    return textos;
}

bool TelaFerragem::ConfirmaDescarte() {
    return edicao_.ConfirmaDescarte(ctx_, windowTitle().toStdString(), TextosEdicao());
}

bool TelaFerragem::ValidaDados() {
    // The key filter does not see pasted text: each box must read as a number, and not 0. A store
    // refused without a word looks like a store that did nothing: the user is told which box.
    static const char* const textos[3] = {"A bitola do aço deve ser um número maior que zero",
                                          "A área da bitola deve ser um número maior que zero",
                                          "O peso por metro deve ser um número maior que zero"};
    for (std::size_t i = 0; i < TextoB.size(); ++i) {
        CaixaEntrada* c = TextoB[i];
        if (!c->TemNumero() || c->Valor() == 0) {
            if (ctx_.dialogos) ctx_.dialogos->Informacao("Valor inválido", textos[i]);
            c->setFocus();
            ctx_.DadosValidos = Falso;
            return false;
        }
    }
    // The calculation refuses a gauge whose area no bar of its diameter has; it is refused here first.
    if (!AreaDeBitola(TextoB[0]->Valor(), TextoB[1]->Valor())) {
        if (ctx_.dialogos)
            ctx_.dialogos->Informacao("Valor inválido", "A área da bitola deve ficar entre a metade e o dobro da "
                                                        "área de uma barra redonda desse diâmetro");
        TextoB[1]->setFocus();
        ctx_.DadosValidos = Falso;
        return false;
    }
    ctx_.DadosValidos = Verdadeiro;
    return true;
}

bool TelaFerragem::PerguntaExistente() {
    TocaSom(1);
    const auto r = ctx_.dialogos
                       ? ctx_.dialogos->PerguntaSimNao("Bitola Existente",
                                                       "Esta bitola já existe.\rQuer alterar o valor desta bitola?",
                                                       Icone::Informacao, 1)
                       : RespostaNao;
    if (r == RespostaSim) {
        ctx_.DadosValidos = Falso;
        TextoB[0]->setFocus();
        return true;
    }
    return false;
}

bool TelaFerragem::Gravando(bool validar) {
    if (validar && !ValidaDados()) return false;
    const bool insercao = EhVerdadeiro(ctx_.EmInsercao), alteracao = EhVerdadeiro(ctx_.EmAlteracao);
    bool gravou = false;
    if (validar && (insercao || alteracao)) {
        // A gauge is its diameter, whatever its text ("10,0" is "10"), as the run looks it up.
        const double bitola = TextoB[0]->Valor();
        auto mesma = [bitola](const std::string& texto) {
            double v = 0;
            return TextoParaNumero(texto, v) && std::abs(v - bitola) <= FolgaBitola(bitola);
        };
        const bool mudou = insercao || !mesma(NomeAnterior);
        const auto& itens = TextoB[0]->Itens();
        const bool existe = std::any_of(itens.begin(), itens.end(), [&](const QString& i) { return mesma(i.toStdString()); });
        if (mudou && existe) {
            if (PerguntaExistente()) return false;
            Gravando(false);
            ctx_.DadosValidos = Verdadeiro;
            return true;
        }
        auto& rs = *ctx_.TabFerragem;
        // An alteration stores over the gauge shown, wherever the cursor was left.
        if (alteracao && !NoFerroMostrado("nada foi alterado")) {
            ctx_.DadosValidos = Falso;
            return false;
        }
        FerroLido gravado;
        try {
            // The gauge and the withdrawal of the results worked out from what it replaces are
            // stored together or not at all.
            Transacao t(ctx_);
            bool mudaCalculo = insercao;
            if (alteracao) {
                // The calculations and the defaults name gauges by diameter: a diameter in use stays.
                const double anterior = rs.Double("Bitola");
                if (TextoB[0]->Valor() != anterior) {
                    const std::string uso = UsoBitola(*ctx_.BancoDados, anterior);
                    if (!uso.empty()) {
                        if (ctx_.dialogos) ctx_.dialogos->Informacao("Bitola sendo utilizada", uso);
                        ctx_.DadosValidos = Falso;
                        TextoB[0]->setFocus();
                        return false;
                    }
                }
                mudaCalculo = MudaOQueOCalculoLe(rs, TextoB[0]->Valor(), TextoB[1]->Valor());
                rs.Edit();
            } else {
                rs.AddNew();
            }
            rs.SetField("Bitola", TextoB[0]->Valor());
            rs.SetField("Area", TextoB[1]->Valor());
            rs.SetField("Peso", TextoB[2]->Valor());
            // What the row holds once stored, known without reading it back: a new row has its code
            // from AddNew.
            gravado.Codigo = rs.Long("CodigoFerro");
            for (std::size_t i = 0; i < TextoB.size(); ++i) gravado.Textos[i] = Qt8(TextoNumero(TextoB[i]->Valor()));
            rs.Update();
            if (mudaCalculo) DescartaResultados(ctx_);
            t.Confirma();
        } catch (...) {
            // A store refused (a full disk among others) leaves the editor as it was before Gravar:
            // the edit open with what was typed, Gravar and Cancelar at hand for another try.
            if (rs.GetEditMode() != db::EditMode::None) rs.CancelUpdate();
            ctx_.DadosValidos = Falso;
            throw;
        }
        // Stored: the screen shows the gauge as stored, with the cursor on it, before anything is
        // read again (a read refused after the commit then leaves the store shown, told once).
        rs.SetBookmark(rs.LastModified());
        numeroRegistros_ = rs.RecordCount();
        posicaoRegistro_ = rs.AbsolutePosition() + 1;
        MostraFerro(&gravado);
        if (insercao) TextoB[0]->AdicionaItem(gravado.Textos[0]);
        RecarregarListas = true;
        gravou = true;
        shell::ComandoEmCurso::Gravou("A bitola foi gravada.");
    }
    // An edit given up shows the gauges as stored, read before the edit ends: a read refused leaves
    // the edit open as it was. After a store the edit is over whatever the read meets (told once).
    if (!gravou) LeFerros();
    edicao_.Termina();
    ctx_.EmInsercao = Falso;
    ctx_.EmAlteracao = Falso;
    ambiente_->VerBarra(1);
    PosicionaNavegador(true);
    if (gravou) MostraFerrosAposGravar("A bitola foi gravada, mas as bitolas não puderam ser lidas de novo.");
    else MostraFerros(true);
    ctx_.DadosValidos = Verdadeiro;
    return true;
}

void TelaFerragem::Excluindo() {
    if (numeroRegistros_ == 0) return;
    // Não is the default: Enter alone never deletes.
    if (!ctx_.dialogos ||
        ctx_.dialogos->PerguntaSimNao("Excluir", "Deseja excluir?", Icone::Pergunta, 2) != RespostaSim)
        return;
    FerroLido seguinte;
    bool excluida = false;
    try {
        auto& rs = *ctx_.TabFerragem;
        // The cursor on the gauge shown, wherever it was left.
        if (!NoFerroMostrado("nada foi excluído")) return;
        // The gauge shown next, read before the delete: the one after it, or before it when it is
        // the last.
        const long long codigo = rs.Long("CodigoFerro");
        bool depois = true;
        auto vizinho = SeguinteAExcluir(rs, &depois);
        if (!vizinho->Bof()) seguinte = LeFerro(*vizinho);
        const ExclusaoFerro exclusao = ExcluiFerro(codigo);
        if (exclusao.Perdida) {
            ctx_.dialogos->Informacao("Bitola não encontrada",
                                      "A bitola mostrada não está mais no cadastro: nada foi excluído.");
            return;
        }
        if (!exclusao.Uso.empty()) {
            ctx_.dialogos->Informacao("Bitola sendo utilizada", exclusao.Uso);
            return;
        }
        excluida = true;
        // Gone: the gauge that took its place is shown, as read before the delete, so that no read
        // refused after the commit leaves the deleted one on the screen.
        RecarregarListas = true;
        --numeroRegistros_;
        if (seguinte.Codigo != 0) {
            rs.SetBookmark(vizinho->GetBookmark());
            if (!depois) --posicaoRegistro_;
            MostraFerro(&seguinte);
        } else {
            posicaoRegistro_ = 0;
            CodigoFerroAtual = 0;
            MostraFerro(nullptr);
            ctx_.dialogos->Informacao("Excluindo Bitola", "Excluindo o último Registro", Icone::Nenhum);
        }
    } catch (const std::exception& e) {
        // Refused before the commit (told once): the gauge and the screen stay as they were, nothing
        // read again. After it, the deletion stands and is said so.
        if (!excluida) {
            shell::ReportaFalha(ctx_, "Excluindo Registro", e);
            return;
        }
        shell::ReportaFalhaAposGravar(ctx_, "Excluindo Registro", e,
                                      "A bitola foi excluída, mas a bitola seguinte não pôde ser mostrada.");
        return;
    }
    MostraFerrosAposGravar("A bitola foi excluída, mas as bitolas não puderam ser lidas de novo.");
}

TelaFerragem::ExclusaoFerro TelaFerragem::ExcluiFerro(long long codigo) {
    // The gauge is found again by its code, and its uses counted, inside the delete's transaction:
    // what is deleted is what was checked. A gauge gone is a change of what results may have been
    // worked out from (a gauge change in memory uses one no stored calculation names).
    Transacao t(ctx_);
    auto linha = ctx_.BancoDados->OpenSnapshot("SELECT Bitola FROM Ferragem WHERE CodigoFerro = ?", {codigo});
    if (linha->Eof()) return {.Perdida = true};
    std::string uso = UsoBitola(*ctx_.BancoDados, linha->Double("Bitola"));
    if (!uso.empty()) return {.Uso = uso};
    ctx_.BancoDados->Execute("DELETE FROM Ferragem WHERE CodigoFerro = ?", {codigo});
    DescartaResultados(ctx_);
    t.Confirma();
    return {};
}

void TelaFerragem::MostraFerrosAposGravar(const char* feito) {
    bool lidos = false;
    try {
        LeFerros();
        lidos = true;
    } catch (const std::exception& e) {
        shell::ReportaFalhaAposGravar(ctx_, RotinaOrdenar, e, feito);
    }
    MostraFerros(lidos);
}

std::function<void()> TelaFerragem::GuardaEstado() {
    auto foto = std::make_shared<FotoTela>(this);
    const Booleano16 insercao = ctx_.EmInsercao, alteracao = ctx_.EmAlteracao, validos = ctx_.DadosValidos;
    const db::Recordset* ferros = ctx_.TabFerragem.get();
    const bool naLinha = ferros && !ferros->Bof() && !ferros->Eof();
    const db::Bookmark marca = naLinha ? ferros->GetBookmark() : db::Bookmark{};
    const auto membros = std::make_tuple(CodigoFerroAtual, numeroRegistros_, posicaoRegistro_, NomeAnterior,
                                         RecarregarListas, edicao_);
    return [=, this] {
        foto->Repoe();
        ctx_.EmInsercao = insercao;
        ctx_.EmAlteracao = alteracao;
        ctx_.DadosValidos = validos;
        std::tie(CodigoFerroAtual, numeroRegistros_, posicaoRegistro_, NomeAnterior, RecarregarListas, edicao_) = membros;
        // The cursor back on the row it stood on, when the rows are those it stood among (no read).
        if (ctx_.TabFerragem.get() == ferros && naLinha && ferros->GetEditMode() == db::EditMode::None)
            ctx_.TabFerragem->SetBookmark(marca);
    };
}

void TelaFerragem::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        QWidget* foco = QApplication::focusWidget();
        const QVariant contexto = foco ? foco->property("contextoAjuda") : QVariant();
        ambiente_->MostraAjuda(contexto.isValid() ? contexto.toInt() : property("contextoAjuda").toInt());
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Esc leaves a pending insert or alteration as Cancelar does, after the question of a close.
        if (edicao_.Ativa() && ConfirmaDescarte()) ambiente_->CancelaEdicao();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TelaFerragem::contextMenuEvent(QContextMenuEvent* e) {
    ambiente_->MostraMenuContexto(Movimento[0]->isHidden() ? "ID_ArquivoE" : "ID_EditarE");
    e->accept();
}

} // namespace vendrix
