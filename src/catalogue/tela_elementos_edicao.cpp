// The form-work editor's insert, alteration, delete, store and cancel.
#include "catalogue/tela_elementos.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "base/numeros.h"
#include "data/edicao_forma.h"
#include "data/falha_de_fora.h"
#include "data/programa.h"
#include "data/transacao.h"
#include "dbengine/criteria.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "shell/servicos.h"
#include "shell/texto.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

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
    try {
        IniciaAlteracaoForma(ctx_, *this);
    } catch (const ErroExecucao& e) {
        if (!EhFalhaDeFora(e)) throw;
        shell::ReportaFalha(ctx_, "Alterando", e);
        return false;
    }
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
    if (f.NumeroRegistros <= 0) {
        if (dialogos) dialogos->Informacao("Excluir", "Não existe Registro", Icone::Nenhum);
        return;
    }
    // Não is the default: Enter alone never deletes.
    if (!dialogos || dialogos->PerguntaSimNao("Excluir", "Exclui esta fôrma?", Icone::Pergunta, 2) != RespostaSim)
        return;
    const long long codigo = f.CodigoPecaAtual;
    // A calculation may name the form-work as its column or as its beam, whatever piece type was
    // last asked of the program: either use keeps it. The words follow the form-work's own type.
    const auto usos = db::Criteria::Equal("CodigoPilar", codigo) || db::Criteria::Equal("CodigoViga", codigo);
    if (ctx_.BancoDados->Count("Calculos", usos) > 0) {
        const bool pilar = ctx_.TabElementos->Long("TipoPeca") == 0;
        dialogos->Informacao("Peça sendo utilizada",
                             pilar ? "Este pilar é utilizado em um dimensionamento.\r\nPrimeiro exclua o cálculo "
                                     "que utiliza este pilar."
                                   : "Esta viga é utilizada em um dimensionamento.\r\nPrimeiro exclua o cálculo que "
                                     "utiliza esta viga.");
        return;
    }
    // The form-work's rows go together, or none of them; the screen follows only once they went.
    {
        Transacao t(ctx_);
        for (const char* tabela : {"Secoes", "Segmentos", "Elementos"})
            ctx_.BancoDados->Execute(std::string("DELETE FROM ") + tabela + " WHERE CodigoPeca = ?", {codigo});
        t.Confirma();
    }
    if (const int posicao = ProcuraNaLista(TextoP(0)); posicao > 0) RemoveDaLista(posicao);
    LimparElemento();
    // The deleted form-work's section properties go with its section boxes.
    LimparTextosSecao();
    --f.NumeroRegistros;
    // The form-works read again, on the one that took the deleted one's place (the last when it was
    // the last); a read refused is told and leaves the boxes empty.
    const long long posicao = std::min<long long>(std::max(f.PosicaoRegistro, 1), f.NumeroRegistros);
    f.PosicaoRegistro = static_cast<std::int32_t>(f.NumeroRegistros > 0 ? posicao : 0);
    shell::PassoRegistrado(ctx_, "Excluindo", [&] {
        ctx_.TabElementos = FormasDoTipo(ctx_);
        if (f.NumeroRegistros > 0) ctx_.TabElementos->SetAbsolutePosition(f.PosicaoRegistro - 1);
        MostraNumero();
    });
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
