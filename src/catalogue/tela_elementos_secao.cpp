// The form-work editor's section chooser and section boxes, the redraw of the piece and the check
// of its input before a store.
#include "catalogue/tela_elementos.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "base/numeros.h"
#include "cadengine/cad_api.h"
#include "catalogue/desenho_modelo.h"
#include "data/banco_dados.h"
#include "data/descarte_resultados.h"
#include "data/edicao_forma.h"
#include "data/leitura_secao.h"
#include "data/medidas_forma.h"
#include "data/medidas_seguidas.h"
#include "data/movimento_registro.h"
#include "data/programa.h"
#include "data/secoes_forma.h"
#include "data/transacao.h"
#include "dbengine/criteria.h"
#include "dbengine/recordset.h"
#include "drawings/formwork/contexto_desenho_forma.h"
#include "drawings/formwork/gravar_secao.h"
#include "shell/texto.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTabWidget>

#include <algorithm>
#include <optional>

namespace vendrix {

namespace {
db::Recordset* AchaSecao(Programa& ctx, int numero) {
    auto& s = *ctx.TabSecoes;
    s.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(ctx.Forma.CodigoPecaAtual)) &&
                db::Criteria::Equal("NumeroSecao", numero));
    return s.NoMatch() ? nullptr : &s;
}

// Section `numero`'s row of the current form-work read into GeometriaSecao; false when there is none.
bool LeSecaoGravada(Programa& ctx, int numero) {
    if (numero <= 0 || !AchaSecao(ctx, numero)) return false;
    LerSecao(ctx, static_cast<std::int16_t>(numero));
    return true;
}

// The current section's nine measures in the order of the section boxes (H .. Ang3).
std::array<double, 9> MedidasSecaoAtual(const Programa& ctx) {
    const auto& g = ctx.Forma.GeometriaSecao;
    return {g.H, g.B1, g.B2, g.Bw, g.Hi1, g.Hi2, g.Ang1, g.Ang2, g.Ang3};
}

// The nine measure boxes take the current section's measures, as code fills them: not stored again.
// `soTravadas`: only the boxes that take no typing, the others holding what is being typed.
void MostraMedidasSecao(Programa& ctx, const std::array<CaixaEntrada*, 10>& caixas, bool soTravadas = false) {
    const auto valores = MedidasSecaoAtual(ctx);
    ctx.Desenho.PreenchendoSecao = Verdadeiro;
    for (int i = 1; i <= 9; ++i) {
        CaixaEntrada& caixa = *caixas[static_cast<std::size_t>(i)];
        if (!soTravadas || caixa.SomenteLeitura()) caixa.DefineValor(valores[i - 1]);
    }
    ctx.Desenho.PreenchendoSecao = Falso;
}

bool EmEdicao(const Programa& ctx) { return EhVerdadeiro(ctx.EmInsercao) || EhVerdadeiro(ctx.EmAlteracao); }
} // namespace

std::optional<RecusaSecao> TelaElementos::GravaSecaoMostrada() {
    ContextoDesenhoForma c(ctx_, ctx_.Desenho.DesenhoSecao, ctx_.Desenho.JanelaSecao, this);
    auto numero = static_cast<std::int16_t>(numeroSecaoAtual_);
    auto recusa = GravarSecao(c, numero);
    numeroSecaoAtual_ = numero;
    return recusa;
}

bool TelaElementos::MiraEdicao() {
    if (!EmEdicao(ctx_) || MiraFormaEditada(ctx_)) return true;
    DizFormaPerdida(ctx_, "Nada foi gravado.");
    return false;
}

void TelaElementos::MostraSecaoGravada() {
    if (!LeSecaoGravada(ctx_, numeroSecaoAtual_)) return;
    ContextoDesenhoForma c(ctx_, ctx_.Desenho.DesenhoSecao, ctx_.Desenho.JanelaSecao, this);
    MostraFiguraSecao(c, ctx_.Forma.GeometriaSecao.TipoSecao);
}

int TelaElementos::CaixaSecaoSemNumero() const {
    for (int i = 1; i <= 9; ++i)
        if (!CaixaS[i]->TemNumero()) return i;
    return 0;
}

void TelaElementos::DefineRecusaSecao(int indice, const std::optional<RecusaSecao>& recusa) {
    recusaSecao_ = recusa;
    caixaRecusada_ = recusa ? indice : 0;
    if (!recusa) {
        RotRecusaSecao->clear();
        return;
    }
    // What the figure and the properties show, said by the measure typed: the row's.
    const auto k = static_cast<std::size_t>(indice - 1);
    RotRecusaSecao->setText(QString::fromStdString(
        recusa->Texto + " Nada foi gravado: a figura e as propriedades são as da " + RotuloSecao(numeroSecaoAtual_) +
        " gravada, com " + CamposMedidasSecao[k] + " = " + TextoNumero(MedidasSecaoAtual(ctx_)[k]) + "."));
}

void TelaElementos::DeixaCaixaRecusada() {
    caixaRecusada_ = 0;
    // The row's measures as stored (the properties leave their own B2 in the current section).
    shell::PassoRegistrado(ctx_, "DeixaCaixaRecusada", [&] {
        if (LeSecaoGravada(ctx_, numeroSecaoAtual_)) MostraMedidasSecao(ctx_, CaixaS);
    });
}

void TelaElementos::DefineEdicaoSecao() {
    if (CaixaS[0]->Texto().isEmpty() || numeroSecaoAtual_ <= 0) {
        RotSeguidas->clear();
        return;
    }
    // The picture shown is the type the store and the redraw take.
    const int figura = FiguraSecaoVisivel();
    const auto tipo = figura > 0 ? static_cast<std::int16_t>(figura) : ctx_.Forma.TipoSecaoPeca;
    const auto seguidas = MedidasSeguidasDaSecao(CodigoModelo(ctx_.Forma.ModeloAtual), numeroSecaoAtual_, tipo,
                                                 ValorCaixa(TextoP(2)).value_or(0));
    for (int i = 1; i <= 9; ++i) {
        const bool livre = secaoMexivel_ && !seguidas.Campos[static_cast<std::size_t>(i - 1)];
        CaixaS[i]->DefinePermiteEdicao(livre);
        CaixaS[i]->DefineSomenteLeitura(!livre);
    }
    RotSeguidas->setText(QString::fromStdString(seguidas.Onde));
}

bool TelaElementos::MostraSecaoDaLista() {
    const QString rotulo = CaixaS[0]->Texto();
    if (rotulo.isEmpty()) {
        LimparTextosSecao();
        return true;
    }
    const int n = rotulo.right(2).toInt();
    const auto h = ctx_.Desenho.DesenhoPrincipal;
    // Only the drawing's highlight: nothing stored is read or written.
    IgnoraFalha([&] {
        CadSelClear(h);
        bool temEntidade = false;
        for (CadHandle e = CadGetFirstEntity(h); e > 0; e = CadGetNextEntity(h, e)) {
            temEntidade = true;
            if (CadEntityGetUserData(e) == n) CadSelectEntity(h, e, 1);
        }
        CadUpdate(h);
        if (!temEntidade) LimparTextosSecao();
    });
    if (CaixaS[0]->Texto().isEmpty()) return true;
    DefineRecusaSecao(0, std::nullopt);
    if (!MiraEdicao()) return true;
    db::Recordset* s = AchaSecao(ctx_, n);
    if (!s) return false;
    numeroSecaoAtual_ = n;
    secaoMexivel_ = s->Bool("Mexivel");
    DefineEdicaoSecao();
    Edicao->setChecked(secaoMexivel_);
    LerSecao(ctx_, static_cast<std::int16_t>(n));
    MostraMedidasSecao(ctx_, CaixaS);
    s = AchaSecao(ctx_, n);
    if (!s) return false;
    ctx_.Forma.GeometriaSecao.TipoSecao = static_cast<std::int16_t>(s->Long("TipoSecao"));
    GravaSecaoMostrada();
    return true;
}

void TelaElementos::TextoS_AlteraSecao(int indice) {
    // The boxes filled by code (a section loaded, the probe, a blanking) are neither stored nor
    // answered.
    if (EhVerdadeiro(ctx_.Desenho.PreenchendoSecao)) return;
    auto& g = ctx_.Forma.GeometriaSecao;
    if (indice == 0) {
        shell::PassoRegistrado(ctx_, "TextoS_AlteraSecao", [&] { MostraSecaoDaLista(); });
        return;
    }
    // A dimension typed into a section box during an insert or alteration reaches its row at once,
    // with the figure and the properties; a box that is not a number leaves the row as it was. A
    // cancel of the alteration puts the rows back. While the editor browses nothing is edited: the
    // section stays as stored, and its boxes say so again.
    // A measure the section cannot stand (no area, or a section it leads reaching a measure no
    // form-work takes) is no failure: nothing of it is stored and the typing goes on.
    // A store that fails (the disk, or the database held by another program past the wait) is said
    // with its cause, and the boxes go back to the section as stored: a measure the row did not take
    // is never shown as if it had.
    // The sections that follow the one typed into are stored with it, in its transaction.
    const bool editando = EmEdicao(ctx_);
    if (editando) edicao_.MarcaAlterada();
    if (const int vazia = CaixaSecaoSemNumero()) {
        // Emptied on the way to another value: nothing to store or to draw.
        if (!editando) {
            // Browsing: the box is filled again from what is held; left empty it claims nothing.
            IgnoraFalha([&] { MostraMedidasSecao(ctx_, CaixaS); });
            return;
        }
        const auto k = static_cast<std::size_t>(vazia - 1);
        const std::string texto =
            "A seção " + RotuloSecao(numeroSecaoAtual_) + " está sem " + CamposMedidasSecao[k] + ".";
        DefineRecusaSecao(vazia, RecusaSecao{numeroSecaoAtual_, k, texto});
        return;
    }
    const GeometriaSecaoDados guardada = g;
    try {
        std::optional<Transacao> transacao;
        if (editando) transacao.emplace(ctx_);
        if (!MiraEdicao()) {
            MostraMedidasSecao(ctx_, CaixaS);
            return;
        }
        double* membros[10] = {nullptr, &g.H, &g.B1, &g.B2, &g.Bw, &g.Hi1, &g.Hi2, &g.Ang1, &g.Ang2, &g.Ang3};
        *membros[indice] = CaixaS[indice]->Valor();
        auto recusa = GravaSecaoMostrada();
        if (!editando) MostraMedidasSecao(ctx_, CaixaS);
        if (!transacao) return;
        if (!recusa) recusa = SegueSecoes();
        if (recusa) {
            // Nothing of it stays: the row, the figure and the properties as they were.
            transacao.reset();
            MostraSecaoGravada();
        } else {
            transacao->Confirma();
        }
        DefineRecusaSecao(indice, recusa);
    } catch (const std::exception& e) {
        g = guardada;
        // The store's failure is told just below; a second one from showing would only repeat it.
        IgnoraFalha([&] { MostraMedidasSecao(ctx_, CaixaS); });
        TrataFalha(ctx_, "TextoS_AlteraSecao", e);
    }
}

void TelaElementos::EscolheSecao() {
    // The list shows the pick already; whatever stops it raises, and the command's guard puts back
    // the section shown before it.
    const QString rotulo = CaixaS[0]->Texto();
    const bool emEdicao = EmEdicao(ctx_);
    bool guardada = emEdicao ? MiraFormaEditada(ctx_) : false;
    if (!emEdicao) SoLeitura([&] { guardada = FormaGuardada(ctx_, chave_); });
    if (!guardada)
        throw ErroExecucao(NumeroErro::RegistroExcluido, "A fôrma mostrada não está mais no banco de dados como "
                                                         "foi mostrada: a seção escolhida não foi mostrada.");
    if (!MostraSecaoDaLista())
        throw ErroExecucao(NumeroErro::RegistroExcluido, "A seção " + RotuloSecao(rotulo.right(2).toInt()) +
                                                             " da fôrma mostrada não está no banco de dados: "
                                                             "não foi mostrada.");
}

std::optional<RecusaSecao> TelaElementos::GravaSecoesDerivadas(std::int32_t codigo,
                                                                const std::function<void()>& mais) {
    // Stored together or not at all: a failing step, or a section left that no store would take,
    // undoes the whole. A section stored so before (by an earlier program) is left to the store of
    // the form-work, which names it: it stops no other edit.
    Transacao transacao(ctx_);
    FormaAntesDaEdicao forma(ctx_, codigo);
    std::vector<std::string> antes;
    for (const auto& r : RecusasSecoesForma(ctx_)) antes.push_back(r.Texto);
    GravaSecoesForma(ctx_, *this, FalhaPasso::Propaga);
    for (auto& r : RecusasSecoesForma(ctx_))
        if (std::find(antes.begin(), antes.end(), r.Texto) == antes.end()) return std::move(r);
    if (mais) mais();
    forma.DescartaSeMudou();
    transacao.Confirma();
    medidaMudou_ = false;
    return std::nullopt;
}

std::optional<RecusaSecao> TelaElementos::SegueSecoes() {
    if (!EmEdicao(ctx_) || preenchendo_ || EhVerdadeiro(ctx_.Desenho.PreenchendoSecao) || Pasta->isHidden())
        return std::nullopt;
    // A form-work that lost rows of its model has none sure to follow: Gravar gives it them again.
    if (!semSecoes_.empty() || !MiraEdicao()) return std::nullopt;
    if (auto recusa = GravaSecoesDerivadas(ctx_.Forma.CodigoPecaAtual)) return recusa;
    if (CaixaS[0]->Texto().isEmpty() || !LeSecaoGravada(ctx_, numeroSecaoAtual_)) return std::nullopt;
    MostraMedidasSecao(ctx_, CaixaS, true);
    return GravaSecaoMostrada();
}

void TelaElementos::SegueSecoesAvisando() {
    try {
        const auto recusa = SegueSecoes();
        if (!recusa) {
            recusaSeguidas_.clear();
            return;
        }
        if (recusa->Texto == recusaSeguidas_ || !ctx_.dialogos) return;
        recusaSeguidas_ = recusa->Texto;
        ctx_.dialogos->Informacao("Valor inválido",
                                  "As seções continuam como estavam: nada foi gravado.\r\n" + recusa->Texto);
    } catch (const std::exception& e) {
        TrataFalha(ctx_, "SegueSecoes", e);
    }
}

void TelaElementos::Redesenha() {
    auto& f = ctx_.Forma;
    auto& t = *ctx_.TabElementos;
    const char* dominante[8] = {"B1", "B2", "B3", "B4", "d1", "d2", "d3", "d4"};
    const int tipo = std::max(1, FiguraSecaoVisivel());
    std::optional<RecusaSecao> recusa;
    try {
        if (!MiraEdicao()) return;
        // The derived sections, the dominant section and, when they changed, the withdrawal of the
        // results worked out with them as they were.
        recusa = GravaSecoesDerivadas(static_cast<std::int32_t>(t.Long("CodigoPeca")), [&] {
            f.CodigoPecaAtual = static_cast<std::int32_t>(t.Long("CodigoPeca"));
            f.TipoPecaAtual = static_cast<std::int16_t>(t.Long("TipoPeca"));
            f.ModeloAtual = QString::fromStdString(t.Text("Modelo")).trimmed().toStdString();
            f.GeometriaSecao.TipoSecao = static_cast<std::int16_t>(tipo);
            t.SetField("TipoSecao", tipo);
            for (int i = 0; i < 8; ++i) t.SetField(dominante[i], CaixaT[i]->Valor());
            t.Update();
        });
    } catch (...) {
        // The insert or alteration goes on: its row back in edit for the store or the cancel. The
        // failure itself goes on up to be told.
        IgnoraFalha([&] {
            if (t.GetEditMode() == db::EditMode::None) t.Edit();
        });
        throw;
    }
    if (recusa) {
        // Nothing stored, nothing drawn: every section shows what the store would keep.
        if (ctx_.dialogos)
            ctx_.dialogos->Informacao("Valor inválido",
                                      "O desenho não foi atualizado: nada foi gravado.\r\n" + recusa->Texto);
        return;
    }
    // Stored and committed: a failure of the drawing after it says so, never that nothing was stored.
    shell::ComandoEmCurso::Gravou("As medidas da fôrma foram gravadas, mas o desenho não pôde ser atualizado.");
    FiguraVisivel(tipo);
    t.Edit();
    {
        // The values just stored, shown: nothing to follow.
        const QScopedValueRollback<bool> preenchendo(preenchendo_, true);
        for (int i = 0; i < 8; ++i) CaixaT[i]->DefineValor(t.Double(dominante[i]));
    }
    auto& d = ctx_.Desenho;
    DesenhaModeloForma(ctx_, *this, f.ModeloAtual, tipo, d.DesenhoPrincipal, d.JanelaDesenho);
    if (f.TipoPecaAtual == 1 && EhVerdadeiro(d.VigaRotacionada)) GiraEsboco(d.InclinacaoDesenho);
    // The section shown, its marks picked in the new sketch, shows the measures the redraw stored.
    if (!CaixaS[0]->Texto().isEmpty()) TextoS_AlteraSecao(0);
}

bool TelaElementos::ValidaDados() {
    ctx_.DadosValidos = Verdadeiro;
    auto* dialogos = ctx_.dialogos;
    auto recusa = [&](const char* titulo, const char* texto, CaixaEntrada* foco) {
        if (dialogos) dialogos->Informacao(titulo, texto);
        if (foco) {
            foco->setFocus();
        }
        ctx_.DadosValidos = Falso;
        return false;
    };
    if (Pasta->isHidden()) return recusa("Escolher Modelo", "Escolha um modelo primeiro", nullptr);
    // A section box still holding a measure its section did not take.
    if (caixaRecusada_ && recusaSecao_) {
        Pasta->setCurrentIndex(1);
        const std::string texto = "Esta fôrma não será gravada!\r\n" + recusaSecao_->Texto;
        return recusa("Valor inválido", texto.c_str(), CaixaS[static_cast<std::size_t>(caixaRecusada_)]);
    }
    const QString nome = CaixaP[0]->Texto().trimmed();
    if (nome.isEmpty() || nome == QStringLiteral("Digite o nome da fôrma"))
        return recusa("Nome da Fôrma", "Digite um nome para esta fôrma", CaixaP[0]);
    // Typed keys are filtered, pasted text is not: every number box must read as a number.
    for (int i = 1; i <= 18; ++i)
        if (!CaixaP[i]->Texto().trimmed().isEmpty() && !CaixaP[i]->TemNumero()) {
            Pasta->setCurrentIndex(0);
            return recusa("Valor inválido", "Este campo deve conter um número", CaixaP[i]);
        }
    for (int i = 0; i < 8; ++i)
        if (!CaixaT[i]->Texto().trimmed().isEmpty() && !CaixaT[i]->TemNumero()) {
            Pasta->setCurrentIndex(2);
            return recusa("Valor inválido", "Este campo deve conter um número", CaixaT[i]);
        }
    for (int i = 0; i < 2; ++i)
        if (!CaixaD[i]->Texto().trimmed().isEmpty() && !CaixaD[i]->TemNumero()) {
            Pasta->setCurrentIndex(3);
            return recusa("Valor inválido", "Este campo deve conter um número", CaixaD[i]);
        }
    // The recesses of a double-T section are laid out by their spacing.
    if (FiguraSecaoVisivel() == 2 && CaixaD[0]->Valor() <= 0) {
        Pasta->setCurrentIndex(3);
        return recusa("Espaçamento da cava", "O espaçamento das cavas deve ser maior que zero", CaixaD[0]);
    }
    return true;
}

} // namespace vendrix
