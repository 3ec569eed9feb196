// The form-work editor's load and unload, browsing, record display and the section chooser.
#include "catalogue/tela_elementos.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "base/registro_erros.h"
#include "cadengine/cad_api.h"
#include "cad/eventos_desenho.h"
#include "cadengine/view/cad_view_api.h"
#include "catalogue/desenho_modelo.h"
#include "base/nomes.h"
#include "data/leitura_secao.h"
#include "data/linhas_calculo.h"
#include "data/movimento_registro.h"
#include "data/partes_forma.h"
#include "data/programa.h"
#include "data/secao_posicao.h"
#include "dbengine/criteria.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "input/tela_cargas.h"
#include "shell/servicos.h"
#include "shell/texto.h"

#include <QScopedValueRollback>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace vendrix {

namespace {

// The main window's title without the editor: Carrega appends the editor's title in brackets, and
// Descarrega puts this back.
constexpr const char* TituloSemEditor = "Vendrix - Dimensionamento de Pórticos";

QString Qt8(const std::string& s) { return QString::fromStdString(s); }

// The number of a field as a box shows it; a Null field empties the box.
void MostraCampo(CaixaEntrada* caixa, const db::Value& v) {
    if (v.IsNull()) caixa->DefineTexto({});
    else caixa->DefineValor(v.AsDouble());
}

} // namespace

// Opens the Elementos rows whose TipoPeca equals the current piece type. The caller owns the
// returned recordset.
std::unique_ptr<db::Recordset> TelaElementos::FormasDoTipo(Programa& ctx) {
    return ctx.BancoDados->OpenDynaset("Elementos", db::Criteria::Equal("TipoPeca", static_cast<long long>(ctx.Forma.TipoPecaAtual)),
                                       {{"NomePeca"}});
}

void TelaElementos::Carrega() {
    auto& f = ctx_.Forma;
    auto& d = ctx_.Desenho;
    // The form-works are read before anything changes: a read the disk refuses, or a database
    // another program holds, leaves the editor unloaded and the program as it was.
    auto formas = FormasDoTipo(ctx_);
    QStringList nomes;
    const long long total = formas->RecordCount();
    if (total > 0) {
        for (formas->MoveFirst(); !formas->Eof(); formas->MoveNext())
            if (!formas->Field("NomePeca").IsNull()) nomes.push_back(Qt8(formas->Text("NomePeca")));
        // Puts the cursor back on the first row, which becomes the record shown and counted as
        // position 1.
        formas->MoveFirst();
    }
    ctx_.TelaElementos = Verdadeiro;
    ctx_.CalculoAtual.Beiral = Verdadeiro;
    f.CodigoPecaAtual = 0;
    d.MarcadorSecaoVisivel = Falso;
    f.MaraPeca = 0;
    BotaoRedesenho->hide();
    // Keeps the previous drawing-screen flag so that Descarrega can restore it.
    telaDesenhoAnterior_ = EhVerdadeiro(d.TelaDesenho);
    d.TelaDesenho = Falso;
    for (auto* b : Movimento) b->setEnabled(false);
    Botao[0]->setEnabled(false);
    Prancha->hide();
    IndiceModelo = 0;
    // With the editor in front the print tool prints its drawing.
    d.MostrandoDesenho = Verdadeiro;
    ambiente_->DesenhoEmFrente();

    // The recordset moves into the program state only after the editor's flags are set. From here
    // on, TabElementos is the cursor that every browse and store uses.
    ctx_.TabElementos = std::move(formas);
    f.NumeroRegistros = static_cast<std::int32_t>(total);
    CaixaP[0]->LimpaLista();
    for (const QString& nome : nomes) CaixaP[0]->AdicionaItem(nome);
    // The position is 1-based; 0 means there is no record.
    f.PosicaoRegistro = total > 0 ? 1 : 0;

    // Two CAD drawings are created, each in its own window sized to the editor: the piece's sketch
    // and its section figure.
    d.DesenhoPrincipal = CadCreate();
    d.JanelaDesenho = CadWndCreate(d.DesenhoPrincipal, this, 3, 0, 0, width(), height());
    CadSetColor(0, CadRGB(0, 0, 0));
    CadSetColor(7, CadRGB(255, 255, 255));
    CadSetShowCross(0);
    CadUpdate(d.DesenhoPrincipal);
    d.DesenhoSecao = CadCreate();
    d.JanelaSecao = CadWndCreate(d.DesenhoSecao, this, 3, 0, 0, width(), height());
    CadUpdate(d.DesenhoSecao);
    CadPutPaintMark(d.DesenhoPrincipal, 0);
    CadPutPaintMark(d.DesenhoSecao, 0);
    CadSnapPutMode(d.DesenhoPrincipal, 511);
    // Events are registered after both drawing handles exist, because the router keys the handlers
    // by those handles.
    RegistraEventos();
    VistaDesenho = CadWndWidget(d.JanelaDesenho);
    VistaSecao = CadWndWidget(d.JanelaSecao);
    // carregada_ marks that the drawings exist. Descarrega and LimparTextosSecao test it before
    // touching the drawings.
    carregada_ = true;
    PosicionaVistas();

    // Piece type 0 is a pillar; any other type gets the beam titles and tools.
    const bool pilares = f.TipoPecaAtual == 0;
    setWindowTitle(pilares ? QStringLiteral("Cadastro de Pilares") : QStringLiteral("Cadastro de Vigas"));
    Rotulo->setText(pilares ? QStringLiteral("Pilares") : QStringLiteral("Vigas"));
    Pasta->setCurrentIndex(0);
    Pasta->setTabText(0, pilares ? QStringLiteral("Dados do Pilar") : QStringLiteral("Dados da Viga"));
    // The window title must be set first, because the main window's title is built from it.
    ambiente_->DefineTitulo(std::string(TituloSemEditor) + " - [" + windowTitle().toStdString() + "]");
    if (pilares) {
        ambiente_->SoltaFerramenta("ID_PilarInteiro");
        d.PilarComCortes = Verdadeiro;
    } else {
        ambiente_->SoltaFerramenta("ID_Rotacao");
        d.VigaRotacionada = Falso;
    }
    d.DesenhoSelecionado = d.DesenhoPrincipal;
    Navegar(true);
    // Shows the counter and then the first record, or empty boxes when there are none.
    MostraNumero();
}

void TelaElementos::Descarrega() {
    // A call without a prior Carrega, or a second call, does nothing.
    if (!carregada_) return;
    auto& d = ctx_.Desenho;
    ambiente_->VerBarra(0);
    ambiente_->DefineTitulo(TituloSemEditor);
    ctx_.TelaElementos = Falso;
    d.TelaDesenho = ParaBooleano16(telaDesenhoAnterior_);
    // The handlers leave the router before the drawings are purged and deleted. All handles are
    // then zeroed, so later tests of them see no drawing.
    RoteadorDoPrograma().Remove(d.DesenhoPrincipal);
    RoteadorDoPrograma().Remove(d.DesenhoSecao);
    CadPurge(d.DesenhoPrincipal, 0);
    CadPurge(d.DesenhoSecao, 0);
    CadDelete(d.DesenhoPrincipal);
    CadDelete(d.DesenhoSecao);
    d.DesenhoPrincipal = d.JanelaDesenho = d.DesenhoSecao = d.JanelaSecao = d.DesenhoSelecionado = 0;
    VistaDesenho = VistaSecao = nullptr;
    carregada_ = false;
    edicao_.Termina();
}

long long TelaElementos::NumeroRegistros() const { return ctx_.Forma.NumeroRegistros; }

void TelaElementos::MostraNumero() {
    MostraContador();
    shell::PassoRegistrado(ctx_, "MostraDados", [&] { MostraDados(); });
}

void TelaElementos::MostraContador() {
    auto& f = ctx_.Forma;
    // Position and count are taken once, so both steps below work from the same pair.
    const long long p = f.PosicaoRegistro, n = f.NumeroRegistros;
    // Each part is shown on its own: one the database refuses is told, and the others still show.
    shell::PassoRegistrado(ctx_, "MostraNumero", [&] {
        const auto& rs = *ctx_.TabElementos;
        // While a row is being added, the counter is left as it is.
        if (rs.GetEditMode() == db::EditMode::Add) return;
        std::string t;
        // Before the first row the counter reads "1/n", or "0/0" when empty; past the last row it
        // reads "n/n". For example, position 3 of 5 reads "Registro 3/5".
        if (rs.Bof()) t = n > 0 ? "1/" + std::to_string(n) : "0/0";
        else if (rs.Eof()) t = std::to_string(n) + "/" + std::to_string(n);
        else t = std::to_string(p) + "/" + std::to_string(n);
        ambiente_->DefineContador("Registro " + t);
    });
    shell::PassoRegistrado(ctx_, "MostraNumero", [&] {
        bool anteriores = true, seguintes = true;
        // Buttons 0 and 1 go backwards, and 2 and 3 go forwards. With no position, or only one
        // record, all four are off. On the first record only forward is on, and on the last only
        // backward; position 3 of 5 enables all four.
        if (p == 0 || ((p == 1 || p == n) && n <= 1)) anteriores = seguintes = false;
        else if (p == 1) anteriores = false;
        else if (p == n) seguintes = false;
        Movimento[0]->setEnabled(anteriores);
        Movimento[1]->setEnabled(anteriores);
        Movimento[2]->setEnabled(seguintes);
        Movimento[3]->setEnabled(seguintes);
    });
}

const db::Value& TelaElementos::FormaLida::Campo(const char* nome) const {
    // Search stops at the shorter of the names and the values. A name that is not found throws,
    // with the name added to the message.
    for (std::size_t i = 0; i < Campos.size() && i < Linha.size(); ++i)
        if (MesmoNome(Campos[i], nome)) return Linha[i];
    throw ErroExecucao(NumeroErro::CampoInexistente, DescricaoErro(NumeroErro::CampoInexistente) + " (" + nome + ")");
}

TelaElementos::FormaLida TelaElementos::LeForma() const { return LeForma(*ctx_.TabElementos); }

// The whole current row is copied, then the form-work is read again by its code to fill the
// warning about missing parts. TipoPeca 1 is a beam. When PartesDaForma gives nothing, Falta keeps
// its default.
TelaElementos::FormaLida TelaElementos::LeForma(const db::Recordset& rs) const {
    FormaLida forma{rs.FieldNames(), rs.Values()};
    const long long codigo = forma.Campo("CodigoPeca").AsInteger();
    const bool viga = forma.Campo("TipoPeca").AsInteger() == 1;
    if (const auto partes = PartesDaForma(vendrix::LeForma(*ctx_.BancoDados, static_cast<std::int32_t>(codigo)), viga))
        forma.Falta = AvisoFaltaNaForma(*partes);
    return forma;
}

void TelaElementos::MostraDados() {
    // A row staged by LeFormas is used once and dropped, so the next call reads the cursor again.
    std::optional<FormaLida> lida = std::move(formaLida_);
    formaLida_.reset();
    // With no records, or a staged empty row, the boxes are blanked. During that, preenchendo_
    // stays true, and the rollback restores it on exit.
    if (ctx_.Forma.NumeroRegistros < 1 || (lida && lida->Linha.empty())) {
        const QScopedValueRollback<bool> preenchendo(preenchendo_, true);
        semSecoes_.clear();
        LimparElemento();
        DizMedidasSemComprimento();
        return;
    }
    MostraForma(lida ? *lida : LeForma());
}

// The form-work that was shown is looked up by its code in a fresh read; if it is gone, the first
// row is used. The recordset, the row and the 1-based position are only staged here for
// OrdenarElementos and MostraDados. The shown code always returns true.
bool TelaElementos::LeFormas() {
    auto formas = FormasDoTipo(ctx_);
    const long long total = formas->RecordCount();
    FormaLida forma;
    std::int32_t posicao = 0;
    if (total > 0) {
        formas->FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(chave_.Codigo)));
        if (formas->NoMatch()) formas->MoveFirst();
        posicao = static_cast<std::int32_t>(formas->AbsolutePosition() + 1);
        forma = LeForma(*formas);
    }
    // Read: nothing of it can be refused any more.
    auto& f = ctx_.Forma;
    f.NumeroRegistros = static_cast<std::int32_t>(total);
    f.PosicaoRegistro = posicao;
    f.CodigoPecaAtual = total > 0 ? static_cast<std::int32_t>(forma.Campo("CodigoPeca").AsInteger()) : 0;
    formasLidas_ = std::move(formas);
    formaLida_ = std::move(forma);
    posicaoLida_ = posicao;
    return true;
}

void TelaElementos::MostraForma(const FormaLida& forma) {
    auto& f = ctx_.Forma;
    // preenchendo_ is true while the boxes are filled and goes back to its old value at the end,
    // even if a field throws.
    const QScopedValueRollback<bool> preenchendo(preenchendo_, true);
    semSecoes_.clear();
    MostraCampo(CaixaD[0], forma.Campo("Espacamento"));
    MostraCampo(CaixaD[1], forma.Campo("Nervura"));
    MostraCampo(CaixaD[2], forma.Campo("PesoPeca"));
    CaixaD[3]->DefineTexto(Qt8(forma.Campo("Modelo").AsText()));
    if (forma.Campo("NomePeca").IsNull()) throw ErroExecucao(94, "Uso inválido de Null");
    const std::string nome = forma.Campo("NomePeca").AsText();
    CaixaP[0]->DefineTexto(Qt8(nome));
    // The key of the form-work shown: code, name and type. LeFormas and EscolheSecao look the
    // form-work up again by it.
    chave_ = {static_cast<std::int32_t>(forma.Campo("CodigoPeca").AsInteger()), nome,
              static_cast<std::int16_t>(forma.Campo("TipoPeca").AsInteger())};
    // Builds the field names M01 to M18. For i = 12 the digits are '1' and '2', giving "M12",
    // which fills box 12.
    char campo[4] = "M00";
    for (int i = 1; i <= 18; ++i) {
        campo[1] = static_cast<char>('0' + i / 10);
        campo[2] = static_cast<char>('0' + i % 10);
        MostraCampo(CaixaP[i], forma.Campo(campo));
    }
    f.CodigoPecaAtual = static_cast<std::int32_t>(forma.Campo("CodigoPeca").AsInteger());
    f.TipoPecaAtual = static_cast<std::int16_t>(forma.Campo("TipoPeca").AsInteger());
    f.ModeloAtual = forma.Campo("Modelo").AsText();
    f.GeometriaSecao.TipoSecao = static_cast<std::int16_t>(forma.Campo("TipoSecao").AsInteger());
    FiguraVisivel(f.GeometriaSecao.TipoSecao);
    // The dominant-section fields, in the order of the eight dominant boxes.
    const char* dominante[8] = {"B1", "B2", "B3", "B4", "d1", "d2", "d3", "d4"};
    for (int i = 0; i < 8; ++i) MostraCampo(CaixaT[i], forma.Campo(dominante[i]));
    // A form-work that lost sections or segments its model lays has no sketch to draw: it is said,
    // by its name, with what mends it.
    semSecoes_ = forma.Falta;
    // When parts are missing, the old sketch is wiped and no new one is drawn below.
    if (!semSecoes_.empty()) {
        CadPurge(ctx_.Desenho.DesenhoPrincipal, 0);
        CadUpdate(ctx_.Desenho.DesenhoPrincipal);
    }
    DizMedidasSemComprimento();
    if (semSecoes_.empty()) DesenhaModelo();
}

bool TelaElementos::DesenhaModelo() {
    auto& f = ctx_.Forma;
    auto& d = ctx_.Desenho;
    // The section type is taken from the cursor's current row, not from the section geometry in
    // memory.
    const int tipoSecao = static_cast<int>(ctx_.TabElementos->Long("TipoSecao"));
    const bool desenhou = DesenhaModeloForma(ctx_, *this, f.ModeloAtual, tipoSecao, d.DesenhoPrincipal, d.JanelaDesenho);
    // A turned beam stays turned: each new sketch is turned by its own slope.
    if (desenhou && f.TipoPecaAtual == 1 && EhVerdadeiro(d.VigaRotacionada)) GiraEsboco(d.InclinacaoDesenho);
    return desenhou;
}

// Selects what lies within 4000 of the origin, turns it about the origin by the angle, then clears
// the selection and repaints.
void TelaElementos::GiraEsboco(double angulo) {
    const auto h = ctx_.Desenho.DesenhoPrincipal;
    CadSelClear(h);
    CadSelectByDist(h, 0, 0, 0, 4000, -1, -1);
    CadSelRotate(h, 0, 0, 0, angulo);
    CadSelClear(h);
    CadUpdate(h);
}

void TelaElementos::RedesenhaPilar() {
    shell::PassoRegistrado(ctx_, "RedesenhaPilar", [&] { DesenhaModelo(); });
}

void TelaElementos::Movimento_Click(int indice) {
    auto& f = ctx_.Forma;
    const char* rotina = "Erro no Movimento_Click";
    // The sound plays even when there is nothing to move to.
    shell::PassoRegistrado(ctx_, rotina, [&] { TocaSom(8); });
    if (f.NumeroRegistros <= 1) return;
    const shell::ComandoEmCurso comando;
    // One step: the form-work moved to is read whole before the cursor, the counter or a box moves;
    // refused, it is told once and the form-work shown stays, with the cursor on it.
    auto& rs = *ctx_.TabElementos;
    std::optional<FormaLida> forma;
    long long passados = 0;
    shell::PassoRegistrado(ctx_, rotina, [&] {
        SoLeitura([&] { passados = MoveLendo(rs, indice, [&] { forma = LeForma(); }); });
    });
    // No form-work means the read was refused. The position, counter and boxes stay as they were.
    if (!forma) return;
    DizPassados(ctx_, passados);
    // The position comes from the cursor after the move, 1-based.
    f.PosicaoRegistro = static_cast<std::int32_t>(rs.AbsolutePosition() + 1);
    // Every section box, property, figure and tick of the form-work left goes, not only the label.
    shell::PassoRegistrado(ctx_, rotina, [&] { LimparTextosSecao(); });
    MostraContador();
    shell::PassoRegistrado(ctx_, "MostraDados", [&] { MostraForma(*forma); });
}

void TelaElementos::OrdenarElementos() {
    auto& f = ctx_.Forma;
    const char* rotina = "Ordenar Nomes";
    // Form-works not read again are told once: the editor goes on with those it read before, and
    // nothing more is asked of the database.
    bool lidas = false;
    // A recordset staged by LeFormas is taken as it is; only without one is the table read again.
    if (formasLidas_) {
        ctx_.TabElementos = std::move(formasLidas_);
        lidas = true;
    }
    if (!lidas) shell::PassoRegistrado(ctx_, rotina, [&] {
        ctx_.TabElementos = FormasDoTipo(ctx_);
        lidas = true;
    });
    if (!lidas) return;
    shell::PassoRegistrado(ctx_, rotina, [&] {
        TelaCargas* cargas = ambiente_->TelaCalculo();
        if (!cargas || (f.TipoPecaAtual != 0 && f.TipoPecaAtual != 1)) return;
        const bool pilar = f.TipoPecaAtual == 0;
        // On the calculation screen, box 3 lists the pillars and box 4 the beams. A piece type
        // other than 0 or 1 leaves both alone.
        CaixaEntrada* caixa = cargas->TextoC[pilar ? 3 : 4];
        caixa->LimpaLista();
        // A clone is walked, so the editor's cursor is not moved by filling the list.
        auto lista = ctx_.TabElementos->Clone();
        if (lista->RecordCount() > 0)
            for (lista->MoveFirst(); !lista->Eof(); lista->MoveNext()) caixa->AdicionaItem(Qt8(lista->Text("NomePeca")));
        const long long codigo = pilar ? ctx_.CalculoAtual.CodigoPilar : ctx_.CalculoAtual.CodigoViga;
        lista->FindFirst(db::Criteria::Equal("CodigoPeca", codigo));
        // The list shows the name of the piece the current calculation uses, when that code is
        // still present.
        if (!lista->NoMatch()) caixa->DefineTexto(Qt8(lista->Text("NomePeca")));
    });
    shell::PassoRegistrado(ctx_, rotina, [&] {
        auto& rs = *ctx_.TabElementos;
        // The editor's cursor goes back to the form-work shown. If it is not found, the position
        // is left as it was.
        rs.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(f.CodigoPecaAtual)));
        if (!rs.NoMatch()) f.PosicaoRegistro = static_cast<std::int32_t>(rs.AbsolutePosition() + 1);
    });
}

void TelaElementos::FiguraVisivel(int n) {
    Butao[0]->setEnabled(true);
    Butao[1]->setEnabled(true);
    for (int i = 1; i <= 3; ++i) FiguraSecao[i]->hide();
    // Types 0 and 1 show figure 1 with the previous button off; type 3 shows figure 3 with the
    // next button off; type 2 shows figure 2. Above 3, no figure shows and both buttons stay on.
    if (n < 2) {
        FiguraSecao[1]->show();
        Butao[0]->setEnabled(false);
    } else if (n == 3) {
        FiguraSecao[3]->show();
        Butao[1]->setEnabled(false);
    } else if (n < 3) {
        FiguraSecao[n]->show();
    }
    for (int i = 0; i < 8; ++i) {
        // Type 2 shows dominant boxes 0, 1, 4 and 5 (B1, B2, d1, d2). Type 3 shows boxes 0 to 6.
        // Any other type shows none.
        const bool ve = (n == 2 && (i == 0 || i == 1 || i == 4 || i == 5)) || (n == 3 && i <= 6);
        CaixaT[i]->setVisible(ve);
        RotNome[i]->setVisible(ve);
        RotMed[i]->setVisible(ve);
    }
    // Another dominant section sets other measures of the section shown.
    DefineEdicaoSecao();
}

// Returns the first figure shown, from 1 to 3, or 0 when none is shown.
int TelaElementos::FiguraSecaoVisivel() const {
    for (int i = 1; i <= 3; ++i)
        if (!FiguraSecao[i]->isHidden()) return i;
    return 0;
}

void TelaElementos::Butao_Clique(int indice) {
    int k = FiguraSecaoVisivel();
    // Button 0 steps down and button 1 steps up, staying within 1 to 3. For example, figure 2 with
    // button 0 gives 1, and figure 3 with button 1 stays 3.
    if (indice == 0 && k > 1) --k;
    if (indice == 1 && k < 3) ++k;
    FiguraVisivel(k);
    ctx_.Forma.TipoSecaoPeca = static_cast<std::int16_t>(k);
}

void TelaElementos::LimparTextosSecao() {
    numeroSecaoAtual_ = 0;
    // The section boxes are blanked with PreenchendoSecao set, so TextoS_AlteraSecao neither
    // stores nor answers the blanking.
    ctx_.Desenho.PreenchendoSecao = Verdadeiro;
    for (auto* c : CaixaS) c->DefineTexto({});
    ctx_.Desenho.PreenchendoSecao = Falso;
    for (auto* c : CaixaJ) c->DefineTexto({});
    // No section shown: neither its figure, its "Editável" tick nor what it follows stays behind.
    Edicao->setChecked(false);
    RotSeguidas->clear();
    caixaRecusada_ = 0;
    recusaSecao_.reset();
    RotRecusaSecao->clear();
    // Before Carrega, or after Descarrega, the drawing handles are 0, so the figure is left alone.
    if (carregada_) {
        CadPurge(ctx_.Desenho.DesenhoSecao, 0);
        CadUpdate(ctx_.Desenho.DesenhoSecao);
    }
}

void TelaElementos::LimparElemento() {
    // Clears the key, the section number and every box of the form-work. The section chooser's
    // list is emptied too, and both drawings are purged.
    chave_ = {};
    numeroSecaoAtual_ = 0;
    for (auto* c : CaixaP) c->DefineTexto({});
    CaixaD[0]->DefineTexto({});
    CaixaD[1]->DefineTexto({});
    ctx_.Desenho.PreenchendoSecao = Verdadeiro;
    for (auto* c : CaixaS) c->DefineTexto({});
    ctx_.Desenho.PreenchendoSecao = Falso;
    for (auto* c : CaixaT) c->DefineTexto({});
    CaixaS[0]->LimpaLista();
    CadPurge(ctx_.Desenho.DesenhoPrincipal, 0);
    CadPurge(ctx_.Desenho.DesenhoSecao, 0);
}

} // namespace vendrix
