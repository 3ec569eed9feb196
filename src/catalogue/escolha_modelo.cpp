// The form-work editor's model choice: the model pictures shown one at a time, and OK, which fills
// the boxes with the model's defaults, adds the new form-work's rows and draws its sketch.
#include "catalogue/tela_elementos.h"

#include "base/dialogos.h"
#include "base/erro.h"
#include "base/numeros.h"
#include "cadengine/cad_api.h"
#include "catalogue/desenho_modelo.h"
#include "catalogue/lista_modelos.h"
#include "data/edicao_forma.h"
#include "data/modelos_padrao.h"
#include "data/programa.h"
#include "data/secoes_forma.h"
#include "data/transacao.h"
#include "shell/texto.h"
#include "dbengine/criteria.h"
#include "dbengine/recordset.h"

#include <QGroupBox>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QTabWidget>

namespace vendrix {

namespace {

// B1 and H of the start, end and reference sections, and the rib, that the first sketch of a new
// form-work draws from, by model; no value leaves the member as it is.
struct DimensoesModelo {
    const char* Codigo;
    std::optional<double> B1Inicio, HInicio, B1Referencia, HReferencia, B1Fim, HFim, Nervura, Espacamento;
};

const DimensoesModelo TabelaDimensoes[] = {
    {"V001", 10, 12, 25, 35, 10, 13, {}, {}},
    {"V002", {}, 9.5, 25, 46.0873, {}, 30, 9, {}},
    {"V003", 25, 15, 25, 40, 10, 17, 5, 150},
    {"P001", {}, {}, 25, 35, {}, {}, {}, {}},
    {"P002", {}, {}, 25, 35, {}, {}, {}, {}},
};

void Aplica(double& destino, const std::optional<double>& valor) {
    if (valor) destino = *valor;
}

} // namespace

std::string TelaElementos::PastaModelos() const { return ctx_.CaminhoPrograma + "Modelos"; }

void TelaElementos::MostraDesenho() {
    auto& d = ctx_.Desenho;
    modeloCarregado_.clear();
    const auto modelos = ListaModelos(PastaModelos(), ctx_.Forma.TipoPecaAtual);
    if (IndiceModelo < 0 || IndiceModelo >= static_cast<int>(modelos.size()))
        throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo, "Subscrito fora do intervalo");
    const std::string caminho = PastaModelos() + "/" + modelos[static_cast<std::size_t>(IndiceModelo)];
    CadPurge(d.DesenhoSecao, 0);
    CadPurge(d.DesenhoPrincipal, 1);
    const bool aberto = CadFileOpen(d.DesenhoPrincipal, d.JanelaDesenho, caminho) != 0;
    CadExecute(d.DesenhoPrincipal, d.JanelaDesenho, 102);
    CadUpdate(d.DesenhoPrincipal);
    std::string nome;
    CadGetShortFileName(d.DesenhoPrincipal, nome);
    while (!nome.empty() && nome.back() == ' ') nome.pop_back();
    while (!nome.empty() && nome.front() == ' ') nome.erase(nome.begin());
    // OK takes only the model really shown: a file that failed to open leaves none.
    if (aberto && !nome.empty()) {
        ctx_.Forma.ModeloAtual = nome;
        modeloCarregado_ = nome;
    }
}

void TelaElementos::Botao_Click(int indice) {
    if (indice == 2) {
        EscolheModelo();
        return;
    }
    const int total = static_cast<int>(ListaModelos(PastaModelos(), ctx_.Forma.TipoPecaAtual).size());
    if (indice == 0 && IndiceModelo > 0) --IndiceModelo;
    if (indice == 1 && IndiceModelo < total - 1) ++IndiceModelo;
    if (IndiceModelo == 0) {
        Botao[0]->setEnabled(false);
        Botao[1]->setEnabled(true);
        if (Botao[1]->isVisible()) Botao[1]->setFocus();
    } else {
        Botao[0]->setEnabled(true);
    }
    if (IndiceModelo >= total - 1) {
        Botao[1]->setEnabled(false);
        Botao[0]->setEnabled(IndiceModelo > 0);
        if (Botao[0]->isVisible() && Botao[0]->isEnabled()) Botao[0]->setFocus();
    } else {
        Botao[1]->setEnabled(true);
    }
    // A picture that cannot be shown leaves none loaded: OK then says so in words.
    IgnoraFalha([&] { MostraDesenho(); });
}

void TelaElementos::EscolheModelo() {
    auto* dialogos = ctx_.dialogos;
    if (modeloCarregado_.empty()) {
        if (dialogos)
            dialogos->Informacao("Escolha o modelo",
                                 "Não há desenho de modelo carregado.\rVerifique a pasta Modelos do programa.");
        return;
    }
    const std::string codigo = modeloCarregado_.substr(0, 4);
    if (!PadraoDoModelo(codigo)) {
        if (dialogos) dialogos->Informacao("Escolha o modelo", "O desenho " + modeloCarregado_ + " não é de um modelo conhecido.");
        return;
    }
    // The new form-work's rows are laid before the panel changes: refused, it is told and the model
    // choice stays open as it was, with no code of a row that was not laid.
    const shell::ComandoEmCurso comando;
    const std::string modeloAnterior = ctx_.Forma.ModeloAtual;
    ctx_.Forma.ModeloAtual = modeloCarregado_;
    try {
        MudandoSecao();
    } catch (const std::exception& e) {
        ctx_.Forma.ModeloAtual = modeloAnterior;
        shell::ReportaFalha(ctx_, "Escolha do modelo", e);
        return;
    }
    shell::ComandoEmCurso::Gravou("A nova fôrma foi lançada com as medidas do modelo.");
    Botao[0]->setEnabled(false);
    Botao[1]->setEnabled(true);
    Botao[2]->hide();
    Prancha->hide();
    Pasta->show();
    for (auto* c : CaixaP) c->DefinePermiteEdicao(true);
    for (auto* c : CaixaS) c->DefinePermiteEdicao(true);
    for (auto* c : CaixaD) c->DefinePermiteEdicao(true);
    for (int i = 0; i < 7; ++i) CaixaT[i]->DefinePermiteEdicao(true);
    // The rows are laid: a sketch that cannot be drawn is told, and the insert goes on.
    shell::PassoRegistrado(ctx_, "Escolha do modelo", [&] {
        auto& d = ctx_.Desenho;
        DesenhaModeloAtual(d.DesenhoPrincipal, d.JanelaDesenho);
    });
    ColocaAtualiza(true);
    CaixaP[0]->setFocus();
    // The new form-work counts as changed from its model's defaults on.
    edicao_.Comeca(TextosEdicao());
}

void TelaElementos::DesenhaModeloAtual(CadHandle desenho, CadHandle janela) {
    auto& f = ctx_.Forma;
    // The defaults already hold the key sections: the sketch is drawn from the boxes as they stand.
    DesenhaEsboco(ctx_, *this, f.ModeloAtual, desenho, janela);
    if (f.TipoPecaAtual == 1 && EhVerdadeiro(ctx_.Desenho.VigaRotacionada)) GiraEsboco(ctx_.Desenho.InclinacaoDesenho);
}

std::int32_t TelaElementos::LancaLinhasModelo(const ModeloPadrao& m) {
    auto& f = ctx_.Forma;
    auto& t = *ctx_.TabElementos;
    // The dominant measures as their boxes hold them (the model's, where it gives them).
    std::array<double, 8> dominantes{};
    for (std::size_t i = 0; i < dominantes.size(); ++i) dominantes[i] = CaixaT[i]->Valor();
    try {
        Transacao transacao(ctx_);
        t.AddNew();
        const auto codigo = static_cast<std::int32_t>(t.Long("CodigoPeca"));
        t.SetField("TipoPeca", m.TipoPeca);
        t.SetField("TipoSecao", m.TipoSecaoPeca);
        t.SetField("Modelo", m.Modelo);
        const char* dominante[8] = {"B1", "B2", "B3", "B4", "d1", "d2", "d3", "d4"};
        for (std::size_t i = 0; i < 8; ++i) t.SetField(dominante[i], dominantes[i]);
        t.Update();
        LancaSecoesModelo(ctx_, codigo, m);
        t.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(codigo)));
        t.Edit();
        transacao.Confirma();
        return codigo;
    } catch (const std::exception&) {
        // Nothing was laid: neither recordset keeps an edit of it, and the form-works' cursor goes
        // back to the row the insert began on (a place in the rows read, no read of the database).
        if (t.GetEditMode() != db::EditMode::None) t.CancelUpdate();
        if (f.MarcaRegistro) t.SetBookmark(*f.MarcaRegistro);
        throw;
    }
}

void TelaElementos::MudandoSecao() {
    auto& f = ctx_.Forma;
    const std::string codigo = f.ModeloAtual.substr(0, 4);
    const ModeloPadrao* m = PadraoDoModelo(codigo);
    // The defaults go into the boxes before the form-work has rows to derive.
    const QScopedValueRollback<bool> preenchendo(preenchendo_, true);
    if (m) {
        // The dominant measures the model gives, as their boxes will hold them.
        std::array<QString, 8> textosT;
        for (std::size_t i = 0; i < 8; ++i) textosT[i] = CaixaT[i]->Texto();
        for (std::size_t i = 0; i < 8; ++i)
            if (m->TextoT[i]) CaixaT[i]->DefineValor(*m->TextoT[i]);
        std::int32_t nova = 0;
        try {
            nova = LancaLinhasModelo(*m);
        } catch (const std::exception&) {
            for (std::size_t i = 0; i < 8; ++i) CaixaT[i]->DefineTexto(textosT[i]);
            throw;
        }
        LancouInsercaoForma(ctx_, nova);
        f.TipoPecaAtual = m->TipoPeca;
        FiguraVisivel(m->TipoSecaoPeca);
        for (int i = 1; i <= 18; ++i)
            if (m->Medidas[static_cast<std::size_t>(i)]) CaixaP[i]->DefineValor(*m->Medidas[static_cast<std::size_t>(i)]);
        f.ModeloAtual = m->Modelo;
        CaixaP[0]->DefineTexto(QStringLiteral("Digite o nome da fôrma"));
        CaixaS[0]->LimpaLista();
        f.TipoSecaoPeca = m->TipoSecaoPeca;
        CaixaD[0]->DefineValor(m->Espacamento);
        CaixaD[1]->DefineValor(m->Nervura);
        for (const auto& linha : TabelaDimensoes) {
            if (codigo != linha.Codigo) continue;
            auto& d = f.DimensoesPeca;
            Aplica(d.B1Inicio, linha.B1Inicio);
            Aplica(d.HInicio, linha.HInicio);
            Aplica(d.B1Referencia, linha.B1Referencia);
            Aplica(d.HReferencia, linha.HReferencia);
            Aplica(d.B1Fim, linha.B1Fim);
            Aplica(d.HFim, linha.HFim);
            if (linha.Nervura) ctx_.Desenho.Forma.NervuraPeca = *linha.Nervura;
            if (linha.Espacamento) ctx_.Desenho.Forma.EspacamentoPeca = *linha.Espacamento;
        }
    }
    Medidas[3]->setEnabled(f.TipoSecaoPeca == 2);
}

} // namespace vendrix
