// Record navigation on the four record screens, and the steps after a commit: a move refused by another
// program that holds the database or by the disk is told once and leaves the screen and its cursor on
// the record shown; the commands act on the record shown; a refusal after a commit or at the write
// leaves the screen on what is stored.
#include "janela_recusas.h"

namespace vendrix {
namespace {

using namespace recusas;

// The screen's recordset and the key of its rows.
std::pair<db::Recordset*, const char*> Cursor(Janela& j, Tela t) {
    if (t == Tela::Bitolas) return {j.p.ctx.TabFerragem.get(), "CodigoFerro"};
    if (t == Tela::Calculo) return {j.p.ctx.TabCalculos.get(), "CodigoCalculo"};
    return {j.p.ctx.TabElementos.get(), "CodigoPeca"};
}

const char* TabelaPrincipal(Tela t) {
    return t == Tela::Bitolas ? "Ferragem" : t == Tela::Calculo ? "Calculos" : "Elementos";
}

// The next command on the record shown, the refusals over: Excluir, or Alterar with a box changed
// and Gravar. Nothing but that record changes or goes; a store changes it.
void ComandoNoMostrado(Janela& j, Tela t, bool excluir) {
    EsqueceEsperasEsgotadas();
    const long long alvo = Mostrado(j, t);
    const Linhas antes = LeLinhas(j.p.ctx);
    if (excluir) {
        j.p.dialogos.Respostas = {RespostaSim};
        j.Comando("ID_Excluir");
    } else {
        j.Comando("ID_Alterar");
        AlteraCaixa(j, t);
        j.Comando("ID_Gravar");
        EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmAlteracao));
        const Linhas depois = LeLinhas(j.p.ctx);
        EXPECT_NE(depois.at({TabelaPrincipal(t), alvo}), antes.at({TabelaPrincipal(t), alvo}));
    }
    SoOMostradoMudou(t, alvo, antes, LeLinhas(j.p.ctx));
}

struct CasoMovimento {
    Tela tela;
    int botao;
    Recusa recusa;
};

std::string Nome(const CasoMovimento& c) {
    static const char* const botoes[] = {"primeiro", "anterior", "seguinte", "ultimo"};
    return NomeCaso(c.tela, botoes[c.botao], c.recusa);
}
void PrintTo(const CasoMovimento& c, std::ostream* os) { *os << Nome(c); }

class MovimentoRecusado : public ::testing::TestWithParam<CasoMovimento> {};

// A move refused is told in one box and leaves the screen, its counter and the cursor on the record
// shown; the next Excluir (after the first and next buttons) or Alterar and Gravar (after the others)
// acts on that record.
TEST_P(MovimentoRecusado, IsToldOnceAndTheNextCommandActsOnTheRecordShown) {
    const CasoMovimento c = GetParam();
    Janela j;
    Abre(j, c.tela);
    // A record the button leaves: the last for the first and previous buttons, the first for the others.
    BotaoMovimento(j, c.tela, c.botao < 2 ? MovimentoUltimo : MovimentoPrimeiro)->click();
    ASSERT_TRUE(BotaoMovimento(j, c.tela, c.botao)->isEnabled());
    const Vista antes = Ve(j, c.tela);
    const Linhas linhasAntes = LeLinhas(j.p.ctx);

    const std::size_t mostradas = j.p.dialogos.Mostradas.size();
    ComRecusa(j, c.recusa, [&] { BotaoMovimento(j, c.tela, c.botao)->click(); });
    ASSERT_NO_FATAL_FAILURE(ConfereRecusa(j, c.tela, c.recusa, j.DitasDesde(mostradas), antes, linhasAntes));

    ComandoNoMostrado(j, c.tela, c.botao % 2 == 0);
}

std::vector<CasoMovimento> CasosMovimento() {
    std::vector<CasoMovimento> casos;
    for (Recusa r : {Recusa::BancoTomado, Recusa::Disco})
        for (Tela t : {Tela::Pilares, Tela::Vigas, Tela::Bitolas, Tela::Calculo})
            for (int b : {MovimentoPrimeiro, MovimentoAnterior, MovimentoSeguinte, MovimentoUltimo})
                casos.push_back({t, b, r});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Telas, MovimentoRecusado, ::testing::ValuesIn(CasosMovimento()),
                         [](const auto& info) { return Nome(info.param); });

// A command acts on the record shown, also when the cursor was left on another row.
TEST(CursorNoutroRegistro, TheCommandActsOnTheRecordShown) {
    for (const Tela t : {Tela::Pilares, Tela::Vigas, Tela::Bitolas, Tela::Calculo})
        for (const bool excluir : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(t)) + (excluir ? " excluir" : " gravar"));
            Janela j;
            Abre(j, t);
            if (excluir) {
                ASSERT_NO_FATAL_FAILURE(MostraRegistroLivre(j, t));
            }
            const long long alvo = Mostrado(j, t);
            auto [rs, chave] = Cursor(j, t);
            rs->MoveFirst();
            if (rs->Long(chave) == alvo) rs->MoveLast();
            ASSERT_NE(rs->Long(chave), alvo);
            ComandoNoMostrado(j, t, excluir);
            if (excluir) {
                EXPECT_EQ(LeLinhas(j.p.ctx).count({TabelaPrincipal(t), alvo}), 0u) << alvo;
            }
        }
}

// Runs `clique` with every read of the database refused by the disk from the first commit on.
void RecusaLeiturasAposCommit(Janela& j, const std::function<void()>& clique) {
    std::optional<teste::FalhaNaLeitura> leituras;
    {
        teste::AposInstrucao apos(j.p.ctx.BancoDados->Handle(), "COMMIT", [&] {
            leituras.emplace("Dezavaza.mdb", teste::LeituraRecusada{.ordem = 0, .eAsSeguintes = true});
        });
        clique();
        EXPECT_TRUE(apos.Executado());
    }
    leituras.reset();
    EsqueceEsperasEsgotadas();
}

// The boxes since `n` but the questions.
std::vector<Mensagem> AvisosDesde(Janela& j, std::size_t n) {
    std::vector<Mensagem> avisos;
    for (const Mensagem& m : j.DitasDesde(n))
        if (m.Icone != Icone::Pergunta) avisos.push_back(m);
    return avisos;
}

// A calculation deleted, the reads after the commit refused: told once, in words that say it was
// deleted; it is no longer shown, and with no calculation shown no Excluir is offered nor does anything.
TEST(RecusaAposCommit, ADeletedCalculationLeavesNoCommandAimedElsewhere) {
    Janela j;
    Abre(j, Tela::Calculo);
    const long long excluido = Mostrado(j, Tela::Calculo);
    const QString obra = j.janela->cargas->TextoC[1]->Texto();
    std::size_t n = j.p.dialogos.Mostradas.size();
    j.p.dialogos.Respostas = {RespostaSim};
    RecusaLeiturasAposCommit(j, [&] { j.Comando("ID_Excluir"); });
    auto avisos = AvisosDesde(j, n);
    ASSERT_EQ(avisos.size(), 1u) << avisos.back().Titulo << ": " << avisos.back().Texto;
    EXPECT_EQ(avisos[0].Titulo, TituloErroDisco) << avisos[0].Texto;
    EXPECT_NE(avisos[0].Texto.find("O cálculo foi excluído"), std::string::npos) << avisos[0].Texto;
    EXPECT_EQ(avisos[0].Texto.find("Nada foi gravado"), std::string::npos) << avisos[0].Texto;
    EXPECT_EQ(j.p.ctx.BancoDados->Count("Calculos", db::Criteria::Equal("CodigoCalculo", excluido)), 0);
    EXPECT_NE(Mostrado(j, Tela::Calculo), excluido);
    EXPECT_NE(j.janela->cargas->TextoC[1]->Texto(), obra);
    auto& ferramentas = j.janela->principal.Ferramentas();
    for (const char* id : {"ID_Alterar", "ID_Excluir"}) EXPECT_FALSE(ferramentas.FlagA(QString::fromLatin1(id))) << id;

    const Linhas antes = LeLinhas(j.p.ctx);
    n = j.p.dialogos.Mostradas.size();
    j.p.dialogos.Respostas = {RespostaSim};
    j.Comando("ID_Excluir");
    EXPECT_EQ(LeLinhas(j.p.ctx), antes);
    EXPECT_TRUE(j.DitasDesde(n).empty());
}

// A gauge inserted, the reads after the commit refused: told once, the insert is over with the gauge
// shown as stored, a second Gravar stores nothing more, and Excluir deletes that gauge.
TEST(RecusaAposCommit, AStoredGaugeEndsTheInsert) {
    Janela j;
    Abre(j, Tela::Bitolas);
    j.Comando("ID_Inserir");
    PreencheInsercao(j, Tela::Bitolas, {});
    const auto ferros = [&] { return j.p.ctx.BancoDados->Count("Ferragem", {}); };
    const long long antes = ferros();
    const std::size_t n = j.p.dialogos.Mostradas.size();
    RecusaLeiturasAposCommit(j, [&] { j.Comando("ID_Gravar"); });
    const auto avisos = AvisosDesde(j, n);
    ASSERT_EQ(avisos.size(), 1u) << avisos.back().Titulo << ": " << avisos.back().Texto;
    EXPECT_EQ(avisos[0].Titulo, TituloErroDisco) << avisos[0].Texto;
    EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmInsercao));
    ASSERT_EQ(ferros(), antes + 1);
    const long long novo = Mostrado(j, Tela::Bitolas);
    EXPECT_EQ(j.p.ctx.BancoDados->Count("Ferragem", db::Criteria::Equal("CodigoFerro", novo)), 1);

    j.Comando("ID_Gravar");
    EXPECT_EQ(ferros(), antes + 1);
    ComandoNoMostrado(j, Tela::Bitolas, true);
    EXPECT_EQ(ferros(), antes);
}

// A new calculation whose store the full disk refused, given up: Cancelar shows the calculation shown
// before the insert, also after a move.
TEST(GravarRecusadoNoDisco, CancelarShowsTheCalculationShownBefore) {
    for (const bool movido : {false, true}) {
        SCOPED_TRACE(movido ? "after a move" : "as opened");
        Janela j;
        Abre(j, Tela::Calculo);
        if (movido) BotaoMovimento(j, Tela::Calculo, MovimentoAnterior)->click();
        std::vector<QString> mostrados;
        for (const auto* caixa : j.janela->cargas->TextoC) mostrados.push_back(caixa->Texto());
        const Vista antes = Ve(j, Tela::Calculo);
        j.Comando("ID_Inserir");
        PreencheInsercao(j, Tela::Calculo, mostrados);
        {
            teste::FalhaNaGravacao disco(j.p.ctx.BancoDados->Handle(), SQLITE_FULL);
            j.Comando("ID_Gravar");
        }
        ASSERT_TRUE(EhVerdadeiro(j.p.ctx.EmInsercao));
        j.Comando("ID_Cancelar");
        const Vista depois = Ve(j, Tela::Calculo);
        EXPECT_EQ(depois.calculo, antes.calculo);
        EXPECT_EQ(depois.contador.toStdString(), antes.contador.toStdString());
        EXPECT_EQ(j.janela->cargas->TextoC[1]->Texto(), mostrados[1]);
    }
}


} // namespace
} // namespace vendrix
