// Confirming and cancelling an insert or an alteration of a form-work, the duplicate-name questions,
// the rename, and what the end of an edit leaves behind.
#include "data/arquivos_resultado.h"
#include "data/edicao_forma.h"
#include "data/grava_forma.h"
#include "programa_teste.h"
#include "support/resultados_assinados.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <vector>

using namespace vendrix;

namespace {

// Records every sound number played, in order, so a test can compare the whole sequence: {8} after
// a good insert, {8, 1} after a duplicate-name question.
struct SonsGravados : Sons {
    std::vector<int> tocados;
    void TocaSom(int n) override { tocados.push_back(n); }
};

// These are the screen calls every finished edit leaves in the call log, whether it was confirmed,
// cancelled or ended by a No. EsperaFimDeEdicao checks that each one is present, but not their
// order.
const std::vector<std::string> FimDeEdicao = {"Navegar 1", "Modo Visualizar", "Editando 0", "VerBarra 1",
                                              "OrdenarElementos", "MostraNumero"};

// Each test builds its own Edicao. It starts with one stored form-work of TipoPecaAtual 1 named
// "VT 15", shown in the screen list. The calculation is flagged done both in ctx and in the Padrao
// row.
struct Edicao : teste::ProgramaTeste {
    teste::TelaFalsa tela;
    SonsGravados sons;
    std::int32_t existente = 0; // a stored beam form-work named "VT 15"

    Edicao() {
        ctx.sons = &sons;
        ctx.Forma.TipoPecaAtual = 1;
        // FormaPadrao puts the "V001" model's defaults on the screen and gives the form-work's
        // code. GravaForma then stores that form-work under the name in P[0].
        existente = FormaPadrao("V001", tela);
        tela.P[0] = "VT 15";
        GravaForma(ctx, tela);
        tela.Lista = {"VT 15"};
        ctx.Forma.NumeroRegistros = 1;
        ctx.CalculoEfetuado = Verdadeiro;
        // The flag is set in both places because the tests read both:
        // EhVerdadeiro(ctx.CalculoEfetuado) reads the program's copy, and PadraoEfetuado reads the
        // database row.
        ctx.BancoDados->Execute("UPDATE Padrao SET CalculoEfetuado = ?", {true});
        // The fixture's own calls are dropped from the log. Chamadas.front() in a test is then the
        // first call made by the routine under test.
        tela.Chamadas.clear();
    }
    // An insert: the model chosen, the defaults in place, a name typed.
    std::int32_t Insere(const std::string& nome) {
        // The insert begins before the model is chosen, so the "V002" rows belong to the insert
        // and a cancel must remove them. The returned code is the new form-work, which is not
        // confirmed yet.
        IniciaInsercaoForma(ctx);
        auto c = FormaPadrao("V002", tela);
        tela.P[0] = nome;
        return c;
    }
    // An alteration of the stored form-work.
    void Altera() {
        // This puts the Elementos table on the stored form-work before the alteration begins. The
        // CancelaAlteracao tests show that IniciaAlteracaoForma copies that form-work's 7 sections
        // into CopiaSecoes.
        ctx.TabElementos->FindFirst(db::Criteria::Equal("CodigoPeca", static_cast<long long>(existente)));
        tela.P[0] = "VT 15";
        IniciaAlteracaoForma(ctx, tela);
    }
    // Counts the rows of a table that carry the form-work's code. The tests use it to see what a
    // confirm stored or a cancel removed.
    long long Conta(const char* tabela, std::int32_t codigo) {
        return ctx.BancoDados->Count(tabela, db::Criteria::Equal("CodigoPeca", static_cast<long long>(codigo)));
    }
    std::string Nome(std::int32_t codigo) {
        auto rs = ctx.BancoDados->OpenSnapshot("SELECT NomePeca FROM Elementos WHERE CodigoPeca = ?",
                                               {static_cast<long long>(codigo)});
        // "<nenhuma>" stands for a missing Elementos row. No test gives that name to a form-work,
        // so it cannot match a real name.
        return rs->Eof() ? "<nenhuma>" : rs->Text("NomePeca");
    }
    bool PadraoEfetuado() {
        auto rs = ctx.BancoDados->OpenSnapshot("SELECT CalculoEfetuado FROM Padrao");
        // Reads the flag from the Padrao row, not from ctx. A test can then see whether the end of
        // the edit also withdrew the stored flag.
        return rs->Bool("CalculoEfetuado");
    }
    bool Chamou(const std::string& c) const {
        return std::find(tela.Chamadas.begin(), tela.Chamadas.end(), c) != tela.Chamadas.end();
    }
    void EsperaFimDeEdicao() {
        EXPECT_EQ(ctx.EmInsercao, Falso);
        EXPECT_EQ(ctx.EmAlteracao, Falso);
        // The `<< c` names the call that is missing when the check fails.
        for (const auto& c : FimDeEdicao) EXPECT_TRUE(Chamou(c)) << c;
        // Every end of an edit must drop the copy of the sections taken when the alteration began.
        EXPECT_TRUE(ctx.Forma.CopiaSecoes.empty());
    }
    // A calculation on form-work `codigo` whose results the database vouches for, calculated.
    void ResultadosDeCalculoSobre(std::int32_t codigo) {
        // This names `codigo` as the CodigoViga of a new calculation. The next line takes its code
        // as the highest CodigoCalculo.
        ctx.BancoDados->Execute("INSERT INTO Calculos (Nome, Obra, CodigoPilar, CodigoViga) VALUES ('C', 'O', 0, ?)",
                                {static_cast<long long>(codigo)});
        const auto codigoCalculo = static_cast<std::int32_t>(
            ctx.BancoDados->OpenSnapshot("SELECT MAX(CodigoCalculo) AS c FROM Calculos")->Long("c"));
        // Writes a signed results file for that calculation and records it as stored results.
        // Those results are what an end of edit may withdraw.
        const auto r = teste::ResultadosAssinados(ctx.PastaDados(), codigoCalculo, {{"gal_mom.dad", std::string(1872, 'm')}});
        GravaResultadosGravados(ctx, r.Gravados, r.Arquivos);
        // This makes the calculation the last one run, so its results are the current ones.
        ctx.BancoDados->Execute("UPDATE Padrao SET CalculoEfetuado = ?, UltimoCalculo = ?",
                                {true, static_cast<long long>(codigoCalculo)});
        ctx.CalculoEfetuado = Verdadeiro;
    }
};

} // namespace

// Confirming under a new name stores the form-work with 4 segments. The list grows to both names
// and the record count to 2. S0 is emptied, sound 8 plays once, and the edit ends.
TEST(ConfirmaInsercao, NomeNovoGravaEVoltaANavegar) {
    Edicao t;
    auto c = t.Insere("VT 20");
    t.tela.S0 = "3";
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
    EXPECT_EQ(t.Nome(c), "VT 20");
    EXPECT_EQ(t.Conta("Segmentos", c), 4);
    EXPECT_EQ(t.tela.Lista, (std::vector<std::string>{"VT 15", "VT 20"}));
    EXPECT_EQ(t.ctx.Forma.NumeroRegistros, 2);
    EXPECT_EQ(t.ctx.DadosValidos, Verdadeiro);
    EXPECT_EQ(t.tela.S0, "");
    EXPECT_EQ(t.sons.tocados, std::vector<int>{8});
    t.EsperaFimDeEdicao();
    // The routine's own order: validation, redraw button hidden, then the end of the edit.
    EXPECT_EQ(t.tela.Chamadas.front(), "ValidaDados");
    EXPECT_EQ(t.tela.Chamadas[1], "ColocaAtualiza 0");
}

TEST(ConfirmaInsercao, ValidacaoRecusadaNaoFazNada) {
    Edicao t;
    auto c = t.Insere("VT 20");
    // With validation refused, the routine stops right after ValidaDados. There is no sound, no
    // segments are stored, and the insert stays open.
    t.tela.Valida = false;
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
    EXPECT_EQ(t.ctx.DadosValidos, Falso);
    EXPECT_TRUE(t.sons.tocados.empty());
    EXPECT_EQ(t.ctx.EmInsercao, Verdadeiro);
    EXPECT_EQ(t.Conta("Segmentos", c), 0);
    EXPECT_EQ(t.tela.Chamadas, std::vector<std::string>{"ValidaDados"});
}

TEST(ConfirmaInsercao, ModeloAindaNaoEscolhido) {
    Edicao t;
    t.Insere("VT 20");
    // An open model choice means no model has been confirmed yet. The confirm warns once, focuses
    // the model button and leaves the insert open, with the data not valid.
    t.tela.EscolhaAberta = true;
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
    ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(t.dialogos.Mostradas[0].Titulo, "Escolha o modelo");
    EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
              "Primeiro tem que escolher o modelo da viga\r\nApós a escolha do modelo, confirmar com OK");
    EXPECT_TRUE(t.Chamou("FocaBotaoModelo"));
    EXPECT_EQ(t.ctx.DadosValidos, Falso);
    EXPECT_EQ(t.ctx.EmInsercao, Verdadeiro);
}

TEST(ConfirmaInsercao, NomeExistenteSimVoltaAoNome) {
    Edicao t;
    auto c = t.Insere("VT 15");
    // Sim means the user wants to type another name. The insert stays open, nothing is stored, the
    // name tab is shown and the calculation flag is untouched.
    t.dialogos.Respostas = {RespostaSim};
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
    EXPECT_EQ(t.sons.tocados, (std::vector<int>{8, 1}));
    ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
    const auto& m = t.dialogos.Mostradas[0];
    EXPECT_EQ(m.Titulo, "Nome Existente");
    EXPECT_EQ(m.Texto, "O nome desta fôrma já existe.\rQuer alterar o nome da fôrma?");
    EXPECT_EQ(m.Botoes, Botoes::SimNao);
    // BotaoPadrao 1 is the default button the test expects on this question.
    EXPECT_EQ(m.BotaoPadrao, 1);
    EXPECT_EQ(t.ctx.Resposta, RespostaSim);
    EXPECT_TRUE(t.Chamou("MostraAbaNome"));
    EXPECT_EQ(t.ctx.DadosValidos, Falso);
    EXPECT_EQ(t.ctx.EmInsercao, Verdadeiro);
    EXPECT_EQ(t.Conta("Segmentos", c), 0);
    EXPECT_EQ(t.ctx.CalculoEfetuado, Verdadeiro);
}

TEST(ConfirmaInsercao, NomeExistenteNaoCancelaAInsercao) {
    Edicao t;
    auto c = t.Insere("VT 15");
    // Não cancels the insert outright. The new code has no Elementos, Secoes or Segmentos rows,
    // and the stored "VT 15" becomes current again.
    t.dialogos.Respostas = {RespostaNao};
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
    EXPECT_EQ(t.Conta("Elementos", c), 0);
    EXPECT_EQ(t.Conta("Secoes", c), 0);
    EXPECT_EQ(t.Conta("Segmentos", c), 0);
    EXPECT_EQ(t.ctx.Forma.CodigoPecaAtual, t.existente); // the bookmarked row is current again
    EXPECT_EQ(t.ctx.TabElementos->Long("CodigoPeca"), t.existente);
    EXPECT_TRUE(t.Chamou("FechaEscolhaModelo"));
    t.EsperaFimDeEdicao();
    EXPECT_EQ(t.Nome(t.existente), "VT 15");
}

// A name that differs from a stored one only in letter case is that one, as every lookup of a
// form-work by name finds it: an insert under it is asked about, and so is a rename into it; the
// form-work's own name in another letter case is no other's.
TEST(ConfirmaInsercao, UmNomeQueSoDifereNaCaixaEOExistente) {
    // Both the all-lowercase and the mixed-case spelling must raise the "Nome Existente" question
    // and leave the insert open with no segments stored.
    for (const char* nome : {"vt 15", "Vt 15"}) {
        SCOPED_TRACE(nome);
        Edicao t;
        const auto c = t.Insere(nome);
        t.dialogos.Respostas = {RespostaSim};
        ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
        ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(t.dialogos.Mostradas[0].Titulo, "Nome Existente");
        EXPECT_EQ(t.ctx.EmInsercao, Verdadeiro);
        EXPECT_EQ(t.Conta("Segmentos", c), 0);
    }
    Edicao t;
    // This second form-work has the same type and model as "VT 15", so only its name tells the two
    // apart.
    const auto outra = t.NovaForma("VT 30", 1, "V001.vec");
    t.Altera();
    t.tela.P[0] = "vt 30";
    // Sim keeps the alteration open. The confirm at 201 then runs in the same alteration, with no
    // answers left queued.
    t.dialogos.Respostas = {RespostaSim};
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
    ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(t.Nome(t.existente), "VT 15");
    EXPECT_EQ(t.Nome(outra), "VT 30");
    t.dialogos.Mostradas.clear();
    // This is the form-work's own name in other letters, so no question is asked and the new
    // spelling is stored.
    t.tela.P[0] = "vt 15";
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
    EXPECT_TRUE(t.dialogos.Mostradas.empty());
    EXPECT_EQ(t.Nome(t.existente), "vt 15");
}

TEST(CancelaInsercao, ListaVaziaMostraRegistroZero) {
    Edicao t;
    // With no records, starting the insert sets no bookmark (MarcaRegistro stays false). The
    // cancel then shows record 0/0, and CodigoPecaAtual stays on the cancelled code.
    t.ctx.Forma.NumeroRegistros = 0;
    auto c = t.Insere("VT 20");
    EXPECT_FALSE(t.ctx.Forma.MarcaRegistro);
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoCancelar);
    EXPECT_EQ(t.Conta("Elementos", c), 0);
    EXPECT_EQ(t.ctx.Forma.PosicaoRegistro, 0);
    EXPECT_TRUE(t.Chamou("Registro Registro 0/0"));
    EXPECT_EQ(t.ctx.Forma.CodigoPecaAtual, c);
    t.EsperaFimDeEdicao();
}

TEST(CancelaInsercao, FalhaDesfazTudo) {
    Edicao t;
    auto c = t.Insere("VT 20");
    // The added segment gives Segmentos a row, so the cancel has something there to delete and the
    // denied delete is reached.
    t.Segmento(c, 0, 10, 1, 1);
    // The last of the three removals fails: the first two are undone.
    sqlite3_set_authorizer(
        t.ctx.BancoDados->Handle(),
        [](void*, int acao, const char* tabela, const char*, const char*, const char*) {
            return acao == SQLITE_DELETE && tabela && std::string(tabela) == "Segmentos" ? SQLITE_DENY : SQLITE_OK;
        },
        nullptr);
    EXPECT_ANY_THROW(ConcluiEdicaoForma(t.ctx, t.tela, AcaoCancelar));
    // The authorizer is removed before the checks, so it affects nothing that runs after the throw
    // on this connection.
    sqlite3_set_authorizer(t.ctx.BancoDados->Handle(), nullptr, nullptr);
    EXPECT_EQ(t.Conta("Elementos", c), 1);
    // 1 Elementos, 6 Secoes and 1 Segmentos row are exactly what the insert held before the
    // cancel. The insert also stays open.
    EXPECT_EQ(t.Conta("Secoes", c), 6);
    EXPECT_EQ(t.Conta("Segmentos", c), 1);
    EXPECT_EQ(t.ctx.EmInsercao, Verdadeiro);
}

TEST(ConfirmaAlteracao, MesmoNomeSemRenomear) {
    Edicao t;
    t.Altera();
    // Surrounding spaces still count as the same name, so no rename runs and the list keeps "VT
    // 15". P[2] goes into the M02 column, which is read back as 80.
    t.tela.P[0] = "  VT 15 ";
    t.tela.P[2] = "80";
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
    EXPECT_EQ(t.Nome(t.existente), "  VT 15 "); // stored as typed; no rename ran
    EXPECT_EQ(t.tela.Lista, std::vector<std::string>{"VT 15"});
    EXPECT_EQ(t.ctx.Forma.NumeroRegistros, 1);
    t.EsperaFimDeEdicao();
    auto rs = t.ctx.BancoDados->OpenSnapshot("SELECT M02 FROM Elementos WHERE CodigoPeca = ?",
                                             {static_cast<long long>(t.existente)});
    EXPECT_EQ(rs->Double("M02"), 80);
}

TEST(ConfirmaAlteracao, NomeNovoRenomeiaAntesDeGravar) {
    Edicao t;
    // The rename reaches every form-work with the old name and the current type (1). The type-0
    // one keeps "VT 15".
    auto outraViga = t.NovaForma("VT 15", 1, "V001.vec"); // same old name, same type
    auto pilar = t.NovaForma("VT 15", 0, "P001.vec");     // same name, other type
    t.Altera();
    t.tela.P[0] = "VT 20";
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
    EXPECT_EQ(t.Nome(t.existente), "VT 20");
    EXPECT_EQ(t.Nome(outraViga), "VT 20");
    EXPECT_EQ(t.Nome(pilar), "VT 15");
    EXPECT_EQ(t.tela.Lista, std::vector<std::string>{"VT 20"});
    EXPECT_TRUE(t.dialogos.Mostradas.empty());
    t.EsperaFimDeEdicao();
}

TEST(RenomeiaForma, NomesComAspasNaoMudamOutrasLinhas) {
    Edicao t;
    auto outra = t.NovaForma("Outra", 1, "V001.vec");
    t.ctx.Forma.TipoPecaAtual = 1;
    // RenomeiaForma takes the new name first and the old one second. A name with quotes is stored
    // as typed, and no other column changes.
    RenomeiaForma(t.ctx, "x', Modelo = 'V002.vec", "VT 15");
    EXPECT_EQ(t.Nome(t.existente), "x', Modelo = 'V002.vec");
    // An old name that matches no row renames nothing, even one made of quotes and SQL words.
    RenomeiaForma(t.ctx, "y", "' OR '1'='1");
    EXPECT_EQ(t.Nome(outra), "Outra");
    EXPECT_EQ(t.Nome(t.existente), "x', Modelo = 'V002.vec");
    auto rs = t.ctx.BancoDados->OpenSnapshot("SELECT Modelo FROM Elementos WHERE CodigoPeca = ?",
                                             {static_cast<long long>(t.existente)});
    EXPECT_EQ(rs->Text("Modelo"), "V001.vec");
}

TEST(ConfirmaAlteracao, NomeDeOutraFormaPergunta) {
    // RespostaCancelar: the question closed without an answer, which keeps the edit as a Sim does.
    for (auto resposta : {RespostaSim, RespostaNao, RespostaCancelar}) {
        Edicao t;
        // Another form-work named "VT 30" is added to the table and to the list, so renaming into
        // it is a duplicate.
        t.NovaForma("VT 30", 1, "V001.vec");
        t.tela.Lista.push_back("VT 30");
        t.Altera();
        // A section change that was stored during the alteration. Whether it survives shows
        // whether the edit was kept or undone.
        t.ctx.BancoDados->Execute("UPDATE Secoes SET H = 99 WHERE CodigoPeca = ?", {static_cast<long long>(t.existente)});
        t.tela.P[0] = "VT 30";
        t.dialogos.Respostas = {resposta};
        ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
        // No error sound for an alteration (the cancel that follows a No clicks once more).
        EXPECT_EQ(std::count(t.sons.tocados.begin(), t.sons.tocados.end(), 1), 0);
        ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto,
                  "Não pode ser este nome.\rPois o mesmo já existe.\r\rQuer digitar outro nome?");
        EXPECT_EQ(t.Nome(t.existente), "VT 15");
        // Sim and Cancelar keep the alteration with the changed section (H 99). Não ends it and
        // brings back the copied sections, whose H was 35.
        if (resposta != RespostaNao) {
            EXPECT_EQ(t.ctx.EmAlteracao, Verdadeiro);
            EXPECT_EQ(t.ctx.DadosValidos, Falso);
            EXPECT_EQ(t.LeSecao(t.existente, 2).H, 99);
        } else {
            t.EsperaFimDeEdicao();
            EXPECT_EQ(t.LeSecao(t.existente, 2).H, 35); // the copied sections are back
        }
    }
}

TEST(CancelaAlteracao, RepoeSecoesEElementoComoEstavam) {
    Edicao t;
    t.Altera();
    auto copia = t.ctx.Forma.CopiaSecoes;
    // Seven copied rows: one for each section the stored form-work had when the alteration began.
    ASSERT_EQ(copia.size(), 7u);
    const auto segmentos = t.Conta("Segmentos", t.existente);
    // What a redraw does during the alteration: sections rewritten, type and measures into the row.
    t.ctx.BancoDados->Execute("UPDATE Secoes SET H = 99, Mexivel = ? WHERE CodigoPeca = ?",
                              {true, static_cast<long long>(t.existente)});
    t.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = 7",
                              {static_cast<long long>(t.existente)});
    t.ctx.BancoDados->Execute("UPDATE Elementos SET TipoSecao = 3, B1 = 40, M02 = 1 WHERE CodigoPeca = ?",
                              {static_cast<long long>(t.existente)});
    // This name is set on the table's current row only. The cancel must bring back "VT 15" and not
    // store "pendente".
    t.ctx.TabElementos->SetField("NomePeca", "pendente");
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoCancelar);

    // Rows are read in rowid order, so the comparison checks both the values and the order in
    // which the copies were added back.
    auto rs = t.ctx.BancoDados->OpenSnapshot("SELECT * FROM Secoes WHERE CodigoPeca = ? ORDER BY rowid",
                                             {static_cast<long long>(t.existente)});
    std::vector<std::vector<db::Value>> agora;
    for (; !rs->Eof(); rs->MoveNext()) agora.push_back(rs->Values());
    EXPECT_EQ(agora, copia);
    auto e = t.ctx.BancoDados->OpenSnapshot("SELECT * FROM Elementos WHERE CodigoPeca = ?",
                                            {static_cast<long long>(t.existente)});
    // TipoSecao 2, B1 5 and M02 70 are the values the row held before the alteration.
    EXPECT_EQ(e->Long("TipoSecao"), 2);
    EXPECT_EQ(e->Double("B1"), 5);
    EXPECT_EQ(e->Double("M02"), 70);
    EXPECT_EQ(e->Text("NomePeca"), "VT 15");
    EXPECT_EQ(t.Conta("Segmentos", t.existente), segmentos);
    t.EsperaFimDeEdicao();
}

TEST(CancelaAlteracao, SemSecoesNoInicioApagaTodas) {
    Edicao t;
    // With no sections when the alteration starts, the copy is empty. The cancel must then delete
    // any section added meanwhile, leaving 0.
    t.ctx.BancoDados->Execute("DELETE FROM Secoes WHERE CodigoPeca = ?", {static_cast<long long>(t.existente)});
    t.Altera();
    t.Secao(t.existente, {1, 1, 10, 10});
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoCancelar);
    EXPECT_EQ(t.Conta("Secoes", t.existente), 0);
}

TEST(CancelaAlteracao, FalhaDesfazARemocaoDasSecoes) {
    Edicao t;
    t.Altera();
    t.ctx.BancoDados->Execute("UPDATE Secoes SET H = 99 WHERE CodigoPeca = ?", {static_cast<long long>(t.existente)});
    // With the table closed the copies cannot be added back. The cancel throws, the 7 sections
    // remain, and the alteration stays open.
    t.ctx.TabSecoes->Close(); // the copies cannot be added back
    EXPECT_ANY_THROW(ConcluiEdicaoForma(t.ctx, t.tela, AcaoCancelar));
    EXPECT_EQ(t.Conta("Secoes", t.existente), 7);
    EXPECT_EQ(t.ctx.EmAlteracao, Verdadeiro);
}

TEST(ConfirmaAlteracao, FalhaNaGravacaoDesfazORenomeEMantemAEdicao) {
    Edicao t;
    t.Altera();
    // With segments unwritable the confirm throws. The rename to "VT 20" is undone in the database
    // and the list, and the calculation stays flagged.
    t.ctx.TabSegmentos->Close(); // the segments cannot be written
    t.tela.P[0] = "VT 20";
    // Raised for the command, which puts the screen back and tells it once.
    EXPECT_ANY_THROW(ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar));
    EXPECT_EQ(t.Nome(t.existente), "VT 15");
    EXPECT_EQ(t.tela.Lista, std::vector<std::string>{"VT 15"});
    EXPECT_EQ(t.ctx.EmAlteracao, Verdadeiro);
    EXPECT_EQ(t.ctx.CalculoEfetuado, Verdadeiro);
    // VerBarra 1 is one of the FimDeEdicao calls, so its absence shows the edit did not end.
    EXPECT_FALSE(t.Chamou("VerBarra 1"));
}

// Either end of an edit withdraws the results only when it changed the rows a run reads of a
// form-work a calculation names: a cancel that puts back what the edit stored withdraws, one with
// nothing to put back does not, nor does a store of the form-work as it stood.
TEST(FimDeEdicao, RetiraOsResultadosSoQuandoMudouOQueOCalculoLe) {
    struct Caso {
        const char* nome;
        // The code returned is the one the test calculation will name. retira says whether the end
        // of the edit must withdraw its results.
        std::function<std::int32_t(Edicao&)> edita; // the form-work the calculation names
        std::int16_t acao;
        bool retira;
    };
    const Caso casos[] = {
        {"alteration cancelled, nothing typed", [](Edicao& t) { t.Altera(); return t.existente; }, AcaoCancelar, false},
        {"alteration stored as it stood", [](Edicao& t) { t.Altera(); return t.existente; }, AcaoConfirmar, false},
        {"alteration cancelled after a section was stored",
         [](Edicao& t) {
             t.Altera();
             t.ctx.BancoDados->Execute("UPDATE Secoes SET H = 99 WHERE CodigoPeca = ? AND NumeroSecao = 2",
                                       {static_cast<long long>(t.existente)});
             return t.existente;
         },
         AcaoCancelar, true},
        {"alteration stored with a measure changed",
         [](Edicao& t) {
             t.Altera();
             t.tela.P[2] = "80";
             return t.existente;
         },
         AcaoConfirmar, true},
        {"insert cancelled after the model stored its rows", [](Edicao& t) { return t.Insere("VT 20"); }, AcaoCancelar,
         true},
        {"insert cancelled before a model was chosen",
         [](Edicao& t) {
             // The insert begins without a model, so no rows exist for a new code. The calculation
             // names the stored form-work, which the cancel leaves unchanged.
             IniciaInsercaoForma(t.ctx);
             return t.existente;
         },
         AcaoCancelar, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Edicao t;
        const std::int32_t forma = c.edita(t);
        t.ResultadosDeCalculoSobre(forma);
        // The results record is taken after the calculation was stored. It is the value that must
        // survive when retira is false.
        const auto registro = LeResultadosGravados(*t.ctx.BancoDados);
        ConcluiEdicaoForma(t.ctx, t.tela, c.acao);
        t.EsperaFimDeEdicao();
        // Withdrawing leaves no record and clears both flags. Keeping the results leaves the
        // record and both flags as they were.
        EXPECT_EQ(LeResultadosGravados(*t.ctx.BancoDados), c.retira ? std::nullopt : registro);
        EXPECT_EQ(t.PadraoEfetuado(), !c.retira);
        EXPECT_EQ(EhVerdadeiro(t.ctx.CalculoEfetuado), !c.retira);
    }
}

// A form-work no calculation names is read by no run: its store withdraws nothing.
TEST(FimDeEdicao, FormaQueNenhumCalculoUsaNaoRetira) {
    Edicao t;
    // Adding 1000 gives a code that no form-work in the fixture has, so the calculation names
    // nothing the edit touches.
    t.ResultadosDeCalculoSobre(t.existente + 1000);
    const auto registro = LeResultadosGravados(*t.ctx.BancoDados);
    t.Altera();
    t.tela.P[2] = "80";
    ConcluiEdicaoForma(t.ctx, t.tela, AcaoConfirmar);
    t.EsperaFimDeEdicao();
    EXPECT_EQ(LeResultadosGravados(*t.ctx.BancoDados), registro);
    EXPECT_TRUE(t.PadraoEfetuado());
}
