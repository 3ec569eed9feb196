// The form-work editor's insert, alteration, delete, store and cancel.
#include "catalogue/tela_elementos.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "base/numeros.h"
#include "data/edicao_forma.h"
#include "data/movimento_registro.h"
#include "data/falha_de_fora.h"
#include "data/programa.h"
#include "data/transacao.h"
#include "dbengine/criteria.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "shell/servicos.h"
#include "shell/texto.h"
#include "input/foto_tela.h"

#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <memory>
#include <tuple>

namespace vendrix {

void TelaElementos::Inserindo() {
    auto& f = ctx_.Forma;
    // Nothing to lose until a model is taken.
    edicao_.Termina();
    IniciaInsercaoForma(ctx_);
    semSecoes_.clear();
    VerBarra(2);
    ambiente_->MostraStatus("Inserindo novo registro");
    f.CodigoPecaAtual = 0;
    Rotulo->setText(f.TipoPecaAtual == 0 ? QStringLiteral("Pilares") : QStringLiteral("Vigas"));
    // The rotation belongs to a sketch shown; the model pictures are drawn upright.
    ambiente_->SoltaFerramenta("ID_Rotacao");
    ctx_.Desenho.VigaRotacionada = Falso;
    Editando(true);
    DefineModoEdicao("Inserir");
    Botao[2]->show();
    Botao[2]->setEnabled(true);
    // A model picture that cannot be shown leaves none loaded, and OK says so in words: the insert
    // opens all the same, for another picture to be chosen.
    IgnoraFalha([&] { MostraDesenho(); });
    Pasta->hide();
    CaixaP[0]->DefinePermiteEdicao(true);
}

bool TelaElementos::Alterando() {
    auto& f = ctx_.Forma;
    if (f.NumeroRegistros <= 0) return false;
    // A refusal of the disk, or a database another program holds, while the form-work is read is told
    // once and opens nothing: the editor stays browsing the piece as it was shown.
    // The form-work shown no longer stored as shown is said in words, and opens nothing.
    bool aberta = false;
    SoLeitura([&] { aberta = IniciaAlteracaoForma(ctx_, *this); });
    if (!aberta) return false;
    // The sketch is edited upright: a turned one is turned back and the rotation tool released.
    if (EhVerdadeiro(ctx_.Desenho.VigaRotacionada)) {
        GiraEsboco(-ctx_.Desenho.InclinacaoDesenho);
        ctx_.Desenho.VigaRotacionada = Falso;
    }
    ambiente_->SoltaFerramenta("ID_Rotacao");
    VerBarra(2);
    ambiente_->MostraStatus("Alterando registro");
    Editando(false);
    DefineModoEdicao("Alterar");
    Navegar(false);
    Prancha->hide();
    ColocaAtualiza(true);
    CaixaP[1]->setFocus();
    edicao_.Comeca(TextosEdicao());
    return true;
}

void TelaElementos::Excluindo() {
    auto& f = ctx_.Forma;
    auto* dialogos = ctx_.dialogos;
    if (f.NumeroRegistros <= 0 || chave_.Codigo == 0) {
        if (dialogos) dialogos->Informacao("Excluir", "Não existe Registro", Icone::Nenhum);
        return;
    }
    // Não is the default: Enter alone never deletes.
    if (!dialogos || dialogos->PerguntaSimNao("Excluir", "Exclui esta fôrma?", Icone::Pergunta, 2) != RespostaSim)
        return;
    // The form-work shown next is read before anything is written: the one after the deleted one, or
    // before it when it was the last. A refusal here or at the delete is raised with nothing changed.
    auto& rs = *ctx_.TabElementos;
    if (!AchaForma(ctx_, chave_)) {
        DizFormaMostradaPerdida(ctx_, "nada foi excluído.");
        return;
    }
    bool depois = true;
    auto vizinho = SeguinteAExcluir(rs, &depois);
    std::optional<FormaLida> seguinte;
    if (!vizinho->Bof() && !vizinho->Eof()) seguinte = LeForma(*vizinho);
    switch (ExcluiForma(ctx_, chave_)) {
    case ExclusaoForma::NaoEncontrada: DizFormaMostradaPerdida(ctx_, "nada foi excluído."); return;
    case ExclusaoForma::Utilizada:
        dialogos->Informacao("Peça sendo utilizada",
                             chave_.Tipo == 0 ? "Este pilar é utilizado em um dimensionamento.\r\nPrimeiro exclua o "
                                                "cálculo que utiliza este pilar."
                                              : "Esta viga é utilizada em um dimensionamento.\r\nPrimeiro exclua o "
                                                "cálculo que utiliza esta viga.");
        return;
    case ExclusaoForma::Excluida: break;
    }
    // Gone: the form-work that took its place is shown as read before the delete, the cursor on it.
    if (const int posicao = ProcuraNaLista(chave_.Nome); posicao > 0) RemoveDaLista(posicao);
    LimparElemento();
    LimparTextosSecao();
    --f.NumeroRegistros;
    if (!seguinte) {
        f.PosicaoRegistro = 0;
        f.CodigoPecaAtual = 0;
        MostraContador();
        return;
    }
    rs.SetBookmark(vizinho->GetBookmark());
    if (!depois) --f.PosicaoRegistro;
    f.PosicaoRegistro = std::clamp(f.PosicaoRegistro, 1, f.NumeroRegistros);
    MostraContador();
    // The form-works read again without the deleted one: refused, the deletion stands and is said so,
    // and the screen shows the form-work read before, or none.
    try {
        MostraForma(*seguinte);
        ctx_.TabElementos = FormasDoTipo(ctx_);
        ctx_.TabElementos->FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(f.CodigoPecaAtual)));
    } catch (const std::exception& e) {
        if (chave_.Codigo == 0) LimparElemento();
        shell::ReportaFalhaAposGravar(ctx_, "Excluindo", e,
                                      "A fôrma foi excluída, mas as fôrmas não puderam ser lidas de novo.");
    }
}

void TelaElementos::Gravou(const std::string& feito) { shell::ComandoEmCurso::Gravou(feito); }

bool TelaElementos::TemRegistroMostrado() const { return chave_.Codigo != 0; }

namespace {
// The list's label of section `numero`; empty for none.
QString RotuloNaLista(const CaixaEntrada& lista, int numero) {
    if (numero > 0)
        for (const QString& item : lista.Itens())
            if (item.right(2).toInt() == numero) return item;
    return {};
}
} // namespace

std::function<void()> TelaElementos::GuardaEstado() {
    auto foto = std::make_shared<FotoTela>(this);
    const Booleano16 insercao = ctx_.EmInsercao, alteracao = ctx_.EmAlteracao, validos = ctx_.DadosValidos;
    const EstadoForma forma = ctx_.Forma;
    const Booleano16 rotacionada = ctx_.Desenho.VigaRotacionada;
    const db::Recordset* formas = ctx_.TabElementos.get();
    const bool naLinha = formas && !formas->Bof() && !formas->Eof();
    const db::Bookmark marca = naLinha ? formas->GetBookmark() : db::Bookmark{};
    const auto membros = std::make_tuple(IndiceModelo, modeloCarregado_, numeroSecaoAtual_, secaoMexivel_,
                                         caixaRecusada_, recusaSecao_, recusaSeguidas_, semSecoes_, chave_, edicao_);
    return [=, this] {
        const QScopedValueRollback<bool> preenchendo(preenchendo_, true);
        foto->Repoe();
        ctx_.EmInsercao = insercao;
        ctx_.EmAlteracao = alteracao;
        ctx_.DadosValidos = validos;
        ctx_.Forma = forma;
        ctx_.Desenho.VigaRotacionada = rotacionada;
        std::tie(IndiceModelo, modeloCarregado_, numeroSecaoAtual_, secaoMexivel_, caixaRecusada_,
                 recusaSecao_, recusaSeguidas_, semSecoes_, chave_, edicao_) = membros;
        // The list names the section shown: a pick changes the list's text before its command takes
        // the screen, so the text taken may already be the pick's.
        const QSignalBlocker quieta(CaixaS[0]);
        CaixaS[0]->DefineTexto(RotuloNaLista(*CaixaS[0], numeroSecaoAtual_));
        formasLidas_.reset();
        formaLida_.reset();
        // The cursor back on the row it stood on, when the rows are those it stood among (no read).
        if (ctx_.TabElementos.get() == formas && naLinha && formas->GetEditMode() == db::EditMode::None)
            ctx_.TabElementos->SetBookmark(marca);
        // The model picture of a choice still open is drawn again (a file, not the database).
        if (EscolhaModeloAberta()) IgnoraFalha([&] { MostraDesenho(); });
    };
}

std::vector<QString> TelaElementos::TextosEdicao() const {
    std::vector<QString> textos;
    for (const CaixaEntrada* c : CaixaP) textos.push_back(c->Texto());
    for (const CaixaEntrada* c : CaixaT) textos.push_back(c->Texto());
    textos.push_back(CaixaD[0]->Texto());
    textos.push_back(CaixaD[1]->Texto());
    textos.push_back(QString::number(FiguraSecaoVisivel()));
    return textos;
}

bool TelaElementos::ConfirmaDescarte() {
    if (!EhVerdadeiro(ctx_.EmInsercao) && !EhVerdadeiro(ctx_.EmAlteracao)) return true;
    return edicao_.ConfirmaDescarte(ctx_, windowTitle().toStdString(), TextosEdicao());
}

bool TelaElementos::Gravando(bool gravar) {
    ConcluiEdicaoForma(ctx_, *this, gravar ? AcaoConfirmar : AcaoCancelar);
    if (!EhVerdadeiro(ctx_.EmInsercao) && !EhVerdadeiro(ctx_.EmAlteracao)) edicao_.Termina();
    return EhVerdadeiro(ctx_.DadosValidos);
}


} // namespace vendrix
