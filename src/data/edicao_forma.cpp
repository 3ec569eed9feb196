#include "data/edicao_forma.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/descarte_resultados.h"
#include "data/grava_forma.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "data/tela_forma.h"
#include "data/transacao.h"
#include "dbengine/criteria.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

namespace vendrix {

namespace {

long long Chave(const Programa& ctx) { return ctx.Forma.CodigoEditado; }

void TocaSom(Programa& ctx, int numero) {
    if (ctx.sons) ctx.sons->TocaSom(numero);
}

void VoltaAoMarcado(Programa& ctx) {
    auto& f = ctx.Forma;
    if (!f.MarcaRegistro) return;
    auto& el = *ctx.TabElementos;
    el.SetBookmark(*f.MarcaRegistro); // drops an edit begun on it
    f.CodigoPecaAtual = static_cast<std::int32_t>(el.Long("CodigoPeca"));
}

void FimComum(Programa& ctx, TelaForma& tela) {
    auto& f = ctx.Forma;
    ctx.EmInsercao = Falso;
    ctx.EmAlteracao = Falso;
    f.CopiaSecoes.clear();
    f.CopiaElemento.clear();
    // The redraw belongs to the edit: it goes with it, and stays while the edit does.
    tela.ColocaAtualiza(false);
    tela.Navegar(true);
    tela.DefineModoEdicao("Visualizar");
    tela.Editando(false);
    tela.VerBarra(1);
    tela.OrdenarElementos();
    if (!AparaEspacos(tela.TextoS(0)).empty()) tela.DefineTextoS(0, "");
    tela.MostraNumero();
    // Whatever the edit stored withdrew the results in its own transaction; an edit that stored
    // nothing a run reads leaves them, in memory and in the database, as they were.
}

void CancelaInsercao(Programa& ctx, TelaForma& tela) {
    auto& f = ctx.Forma;
    bool perdida = false, lidas = false;
    {
        // The insert's rows go (a model laid them) and what the screen shows next is read in one
        // transaction: a refusal on the way leaves every row, and the insert with its model choice, as
        // they were; it is raised for the command to put the screen back and tell it once.
        Transacao t(ctx);
        if (f.CodigoEditado > 0) {
            if (MiraFormaEditada(ctx)) {
                FormaAntesDaEdicao antes(ctx, Chave(ctx));
                for (const char* tabela : {"Elementos", "Secoes", "Segmentos"})
                    ctx.BancoDados->Execute(std::string("DELETE FROM ") + tabela + " WHERE CodigoPeca = ?", {Chave(ctx)});
                antes.DescartaSeMudou();
            } else {
                perdida = true;
            }
        }
        lidas = tela.LeFormas();
        t.Confirma();
    }
    if (f.CodigoEditado > 0 && !perdida) tela.Gravou("A nova fôrma foi descartada.");
    if (perdida) DizFormaPerdida(ctx, "Nada foi excluído.");
    if (f.NumeroRegistros == 0) {
        f.PosicaoRegistro = 0;
        tela.MostraRegistro("Registro 0/0");
    }
    if (!lidas) VoltaAoMarcado(ctx);
    tela.FechaEscolhaModelo();
    FimComum(ctx, tela);
}

// The Secoes rows of form-work `codigo` as they stand, every field, in the order they were written.
std::vector<std::vector<db::Value>> SecoesDaForma(Programa& ctx, long long codigo) {
    std::vector<std::vector<db::Value>> linhas;
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM Secoes WHERE CodigoPeca = ? ORDER BY rowid", {codigo});
    for (; !rs->Eof(); rs->MoveNext()) linhas.push_back(rs->Values());
    return linhas;
}

// Puts back what the alteration changed of its form-work, from the values copied when it began
// (never through the boxes' text): an alteration that changed nothing writes nothing.
void PoeDeVolta(Programa& ctx) {
    auto& f = ctx.Forma;
    FormaAntesDaEdicao antes(ctx, Chave(ctx));
    if (SecoesDaForma(ctx, Chave(ctx)) != f.CopiaSecoes) {
        ctx.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ?", {Chave(ctx)});
        auto& sec = *ctx.TabSecoes;
        const auto& colunas = sec.FieldNames();
        for (const auto& linha : f.CopiaSecoes) {
            sec.AddNew();
            for (std::size_t i = 0; i < colunas.size() && i < linha.size(); ++i) sec.SetField(colunas[i], linha[i]);
            sec.Update();
        }
    }
    // A redraw during the alteration wrote the section type and measures into the row: put the
    // row back as the alteration found it.
    auto& el = *ctx.TabElementos;
    const auto& campos = el.FieldNames();
    if (!f.CopiaElemento.empty() && !el.Eof() && el.Long("CodigoPeca") == Chave(ctx) &&
        el.Values() != f.CopiaElemento) {
        el.Edit();
        for (std::size_t i = 0; i < campos.size() && i < f.CopiaElemento.size(); ++i)
            if (campos[i] != "CodigoPeca") el.SetField(campos[i], f.CopiaElemento[i]);
        el.Update();
    }
    // Rows put back are an edit of their own: results worked out while the alteration stood
    // withdraw with them. Nothing put back, nothing withdrawn.
    antes.DescartaSeMudou();
}

void CancelaAlteracao(Programa& ctx, TelaForma& tela) {
    bool perdida = false;
    {
        // What is put back and what the screen shows next, read in the same transaction.
        Transacao t(ctx);
        VoltaAoMarcado(ctx);
        perdida = !MiraFormaEditada(ctx);
        if (!perdida) PoeDeVolta(ctx);
        tela.LeFormas();
        t.Confirma();
    }
    if (!perdida) tela.Gravou("A fôrma foi reposta como estava antes da alteração.");
    if (perdida) DizFormaPerdida(ctx, "Nada foi reposto.");
    FimComum(ctx, tela);
}

// Whether the user goes back to the name: only a No gives the edit up, a question closed without
// an answer does not.
bool PerguntaSim(Programa& ctx, const std::string& texto) {
    ctx.Resposta = ctx.dialogos->PerguntaSimNao("Nome Existente", texto, Icone::Informacao, 1);
    return ctx.Resposta != RespostaNao;
}

// Whether a form-work of the piece type other than CodigoPecaAtual holds `nome`, compared as every
// lookup of a form-work by name compares it (the column's own collation: letter case and accents
// aside), so that no name stands for two form-works.
bool NomeDeOutraForma(Programa& ctx, const std::string& nome) {
    const auto& f = ctx.Forma;
    return !ctx.BancoDados
                ->OpenSnapshot("SELECT 1 FROM Elementos WHERE TipoPeca = ? AND NomePeca = ? AND CodigoPeca <> ? LIMIT 1",
                               {static_cast<long long>(f.TipoPecaAtual), nome, static_cast<long long>(f.CodigoPecaAtual)})
                ->Eof();
}

// Sends the user back to the name box; the edit stays open.
void VoltaAoNome(Programa& ctx, TelaForma& tela) {
    tela.MostraAbaNome();
    ctx.DadosValidos = Falso;
}

// Whether the store may go on, aimed at the edit's own form-work; if not, it is said and the edit
// stays open for Cancelar.
bool MiraGravacao(Programa& ctx) {
    if (MiraFormaEditada(ctx)) return true;
    DizFormaPerdida(ctx, "Esta fôrma não será gravada!");
    ctx.DadosValidos = Falso;
    return false;
}

void ConfirmaInsercao(Programa& ctx, TelaForma& tela, const std::string& nome) {
    auto& f = ctx.Forma;
    if (tela.EscolhaModeloAberta()) {
        ctx.dialogos->Informacao("Escolha o modelo",
                                 "Primeiro tem que escolher o modelo da viga\r\nApós a escolha do modelo, confirmar com OK");
        tela.FocaBotaoModelo();
        ctx.DadosValidos = Falso;
        return;
    }
    if (!MiraGravacao(ctx)) return;
    if (NomeDeOutraForma(ctx, nome)) {
        TocaSom(ctx, 1);
        if (PerguntaSim(ctx, "O nome desta fôrma já existe.\rQuer alterar o nome da fôrma?")) VoltaAoNome(ctx, tela);
        else ConcluiEdicaoForma(ctx, tela, AcaoCancelar);
        return;
    }
    if (!GravaForma(ctx, tela)) {
        ctx.DadosValidos = Falso;
        return;
    }
    tela.Gravou("A fôrma foi gravada.");
    tela.AdicionaNaLista(nome);
    ++f.NumeroRegistros;
    FimComum(ctx, tela);
}

void ConfirmaAlteracao(Programa& ctx, TelaForma& tela, const std::string& nome) {
    if (!MiraGravacao(ctx)) return;
    const std::string anterior = ctx.Forma.ChaveAnterior;
    const bool renomeia = AparaEspacos(anterior) != nome;
    if (renomeia && NomeDeOutraForma(ctx, nome)) {
        if (PerguntaSim(ctx, "Não pode ser este nome.\rPois o mesmo já existe.\r\rQuer digitar outro nome?"))
            VoltaAoNome(ctx, tela);
        else ConcluiEdicaoForma(ctx, tela, AcaoCancelar);
        return;
    }
    // The rename and the store stand or fall together.
    if (!GravaForma(ctx, tela, [&] {
            if (renomeia) RenomeiaForma(ctx, nome, anterior);
        })) {
        ctx.DadosValidos = Falso;
        return;
    }
    tela.Gravou("A fôrma foi gravada.");
    if (renomeia) {
        tela.RemoveDaLista(tela.ProcuraNaLista(anterior));
        tela.AdicionaNaLista(nome);
    }
    FimComum(ctx, tela);
}

} // namespace

// Whether the edit's own form-work is in the database as a form-work of the edit's piece type; when
// it is, the current piece becomes it (its code, type and model), whatever another step left there.
// An insert whose model laid nothing has none. Codes are never given twice, so the row an insert
// laid is the only one under its code: a calculation that came to name it loses it with the insert.
bool MiraFormaEditada(Programa& ctx) {
    auto& f = ctx.Forma;
    if (f.CodigoEditado <= 0) return false;
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT Modelo FROM Elementos WHERE CodigoPeca = ? AND TipoPeca = ?",
                                           {Chave(ctx), static_cast<long long>(f.TipoEditado)});
    if (rs->Eof()) return false;
    f.CodigoPecaAtual = f.CodigoEditado;
    f.TipoPecaAtual = f.TipoEditado;
    f.ModeloAtual = rs->Text("Modelo");
    return true;
}

// The edit's form-work is not one of its piece type any more (gone, or changed by another program):
// `desfecho` says what was not done.
void DizFormaPerdida(Programa& ctx, const std::string& desfecho) {
    const auto& f = ctx.Forma;
    ctx.dialogos->Informacao("Fôrma não encontrada",
                             desfecho + "\r\nA fôrma desta edição (código " + TextoInteiro(f.CodigoEditado) +
                                 ") não está mais entre as fôrmas de " + (f.TipoEditado == 0 ? "pilares" : "vigas") +
                                 " do banco de dados.");
}

void IniciaInsercaoForma(Programa& ctx) {
    auto& f = ctx.Forma;
    f.MarcaRegistro.reset();
    if (f.NumeroRegistros > 0) f.MarcaRegistro = ctx.TabElementos->GetBookmark();
    ctx.EmInsercao = Verdadeiro;
    ctx.EmAlteracao = Falso;
    f.CodigoPecaAtual = 0;
    f.CodigoEditado = 0;
    f.TipoEditado = f.TipoPecaAtual;
}

void LancouInsercaoForma(Programa& ctx, std::int32_t codigo) {
    ctx.Forma.CodigoEditado = codigo;
    ctx.Forma.CodigoPecaAtual = codigo;
}

bool AchaForma(Programa& ctx, const ChaveForma& chave) {
    if (chave.Codigo <= 0) return false;
    auto& el = *ctx.TabElementos;
    el.FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(chave.Codigo)));
    return !el.NoMatch() && el.Long("TipoPeca") == chave.Tipo && AparaEspacos(el.Text("NomePeca")) == AparaEspacos(chave.Nome);
}

bool FormaGuardada(Programa& ctx, const ChaveForma& chave) {
    if (chave.Codigo <= 0) return false;
    auto linha = ctx.BancoDados->OpenSnapshot("SELECT NomePeca FROM Elementos WHERE CodigoPeca = ? AND TipoPeca = ?",
                                              {static_cast<long long>(chave.Codigo), static_cast<long long>(chave.Tipo)});
    return !linha->Eof() && AparaEspacos(linha->Text("NomePeca")) == AparaEspacos(chave.Nome);
}

void DizFormaMostradaPerdida(Programa& ctx, const std::string& desfecho) {
    ctx.dialogos->Informacao("Fôrma não encontrada",
                             "A fôrma mostrada não está mais no banco de dados como foi mostrada: " + desfecho);
}

bool IniciaAlteracaoForma(Programa& ctx, const TelaForma& tela) {
    auto& f = ctx.Forma;
    auto& el = *ctx.TabElementos;
    // The alteration is of the form-work shown, found again by its key wherever the cursor was left;
    // one no longer stored as shown begins nothing, and it is said. The row and its sections are read
    // before the row is put in edit: a read refused leaves no alteration begun, and the piece shown as
    // it was.
    if (!AchaForma(ctx, {f.CodigoPecaAtual, tela.TextoP(0), f.TipoPecaAtual})) {
        DizFormaMostradaPerdida(ctx, "nada foi alterado.");
        return false;
    }
    auto marca = el.GetBookmark();
    auto copia = el.Values();
    const auto codigo = static_cast<std::int32_t>(el.Long("CodigoPeca"));
    auto secoes = SecoesDaForma(ctx, codigo);
    el.Edit();
    f.CodigoPecaAtual = f.CodigoEditado = codigo;
    // The rows the screen browses are those of its piece type.
    f.TipoEditado = static_cast<std::int16_t>(el.Long("TipoPeca"));
    f.CopiaSecoes = std::move(secoes);
    f.MarcaRegistro = std::move(marca);
    f.ChaveAnterior = tela.TextoP(0);
    f.CopiaElemento = std::move(copia);
    ctx.EmAlteracao = Verdadeiro;
    ctx.EmInsercao = Falso;
    return true;
}

ExclusaoForma ExcluiForma(Programa& ctx, const ChaveForma& chave) {
    const long long codigo = chave.Codigo;
    // The row is found again by its key, and its uses counted, inside the delete's transaction: what
    // is deleted is what was checked.
    Transacao t(ctx);
    if (!FormaGuardada(ctx, chave)) return ExclusaoForma::NaoEncontrada;
    // A calculation may name the form-work as its column or as its beam, whatever piece type was last
    // asked of the program: either use keeps it.
    if (ctx.BancoDados->Count("Calculos", db::Criteria::Equal("CodigoPilar", codigo) ||
                                              db::Criteria::Equal("CodigoViga", codigo)) > 0)
        return ExclusaoForma::Utilizada;
    for (const char* tabela : {"Secoes", "Segmentos", "Elementos"})
        ctx.BancoDados->Execute(std::string("DELETE FROM ") + tabela + " WHERE CodigoPeca = ?", {codigo});
    t.Confirma();
    return ExclusaoForma::Excluida;
}

void ConcluiEdicaoForma(Programa& ctx, TelaForma& tela, std::int16_t acao) {
    if (acao != AcaoCancelar) {
        const bool valido = tela.ValidaDados();
        ctx.DadosValidos = ParaBooleano16(valido);
        if (!valido) return;
    }
    TocaSom(ctx, 8);
    const std::string nome = AparaEspacos(tela.TextoP(0));
    const bool insercao = EhVerdadeiro(ctx.EmInsercao);
    if (acao == AcaoCancelar) {
        if (insercao) CancelaInsercao(ctx, tela);
        else CancelaAlteracao(ctx, tela);
    } else {
        if (insercao) ConfirmaInsercao(ctx, tela, nome);
        else ConfirmaAlteracao(ctx, tela, nome);
    }
}

void RenomeiaForma(Programa& ctx, const std::string& novo, const std::string& antigo) {
    ctx.BancoDados->Execute("UPDATE Elementos SET NomePeca = ? WHERE NomePeca = ? AND TipoPeca = ?",
                            {novo, antigo, static_cast<long long>(ctx.Forma.TipoPecaAtual)});
}

} // namespace vendrix
