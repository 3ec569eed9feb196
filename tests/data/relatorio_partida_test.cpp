// The report of a repair told at start-up: shown after the data folder is let go, removed from the
// rebuilt file only after its box, so a start-up stopped anywhere on the way leaves it to the next,
// which shows the repair's own words; and start-ups at once show it once.
#include "partida_banco.h"
#include "partidas_simultaneas.h"
#include "data/decisao_reparo.h"
#include "dbengine/criteria.h"

#include <csignal>
#include <cstdlib>
#include <utility>

namespace {

// A database whose Padrao holds another program's trigger: rebuilt with every row, its box names it.
void GatilhoAlheio(ProgramaTeste& t) {
    teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
}

struct Estrago {
    const char* nome;
    std::function<void(ProgramaTeste&)> faz;
};

std::vector<Estrago> Estragos() { return {{"damaged pages", DanificaCalculos}, {"another program's trigger", GatilhoAlheio}}; }

// Runs `passo` in a child process; whether a signal ended it.
bool MortoNoFilho(const std::function<void()>& passo) {
    const pid_t filho = ::fork();
    if (filho < 0) return false;
    if (filho == 0) {
        passo();
        std::_Exit(0);
    }
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    return WIFSIGNALED(estado);
}

// The texts of the repair's boxes.
std::vector<std::string> TextosDoReparo(const ProgramaTeste& t) {
    std::vector<std::string> textos;
    for (const auto& m : t.dialogos.Mostradas)
        if (m.Titulo == TituloReparo) textos.push_back(m.Texto);
    return textos;
}

// What the repair of the damaged file `danificado` says when nothing stops it, from the original's
// place on: the folder put back as it was found.
std::string OriginalDito(ProgramaTeste& t, const std::string& danificado) {
    EXPECT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    const auto textos = TextosDoReparo(t);
    EXPECT_EQ(textos.size(), 1u);
    fs::remove(t.arquivo + ".bak");
    std::ofstream(t.arquivo, std::ios::binary | std::ios::trunc) << danificado;
    t.dialogos.Mostradas.clear();
    if (textos.empty()) return "";
    const auto onde = textos[0].find("\rO original foi guardado em ");
    return onde == std::string::npos ? textos[0] : textos[0].substr(onde);
}

// The next start-ups after a stop: the first tells the repair in `esperado`, the one after nothing.
void ContadoUmaVez(ProgramaTeste& t, const std::string& esperado) {
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez == 0 ? "the next start-up" : "the one after");
        t.dialogos.Mostradas.clear();
        ASSERT_TRUE(AbreBancoDados(t.ctx));
        FechaBancoDados(t.ctx);
        fs::current_path(fs::temp_directory_path());
        const auto textos = TextosDoReparo(t);
        if (vez == 0) {
            ASSERT_EQ(textos.size(), 1u);
            EXPECT_EQ(textos[0], esperado);
        } else {
            EXPECT_TRUE(textos.empty()) << textos.front();
        }
    }
}

// A start-up run in a child process, its repair's box written out as shown and the start-up killed as
// the box is closed, before the report leaves the file: the boxes it showed.
std::vector<std::string> MortoAoMostrarOReparo(ProgramaTeste& t) {
    const std::string caixa = (t.pasta / "caixa").string();
    EXPECT_TRUE(MortoNoFilho([&] {
        struct Grava : DialogosRoteirizados {
            std::string arquivo;
            std::int32_t Mostra(const Mensagem& m) override {
                DialogosRoteirizados::Mostra(m);
                teste::GravaCaixas(arquivo, Mostradas);
                if (m.Titulo == TituloReparo) ::raise(SIGKILL);
                return RespostaOk;
            }
        } dialogos;
        dialogos.arquivo = caixa;
        t.ctx.dialogos = &dialogos;
        TestaBancoDados(t.ctx, t.arquivo);
    }));
    return teste::TextosDasCaixas(caixa);
}

} // namespace

// A start-up killed once its repair's box was shown, before anything more: the next start-up shows
// the box again, word for word.
TEST(RelatorioPartida, KilledBetweenTheBoxAndTheReportsRemovalTheNextStartUpShowsTheRepairsWords) {
    for (const auto& e : Estragos()) {
        SCOPED_TRACE(e.nome);
        ProgramaTeste t;
        t.CriaBanco();
        e.faz(t);
        const auto mostradas = MortoAoMostrarOReparo(t);
        ASSERT_EQ(mostradas.size(), 1u);
        ContadoUmaVez(t, mostradas[0]);
    }
}

// A start-up killed at the rename that puts its rebuilt copy in place: the next finishes the repair
// and shows what the repair itself says of the original and of what was lost, word for word.
TEST(RelatorioPartida, KilledBetweenTheRenamesTheNextStartUpShowsTheRepairsOwnWords) {
    for (const auto& e : Estragos()) {
        SCOPED_TRACE(e.nome);
        ProgramaTeste t;
        t.CriaBanco();
        e.faz(t);
        const std::string danificado = ConteudoArquivo(t.arquivo);
        const std::string dito = OriginalDito(t, danificado);
        ASSERT_TRUE(MortoNoFilho([&] {
            teste::RecusaArquivos morte({"Dezavaza.mdb"}, teste::RecusaArquivos::MataProcesso);
            TestaBancoDados(t.ctx, t.arquivo);
        }));
        ASSERT_FALSE(fs::exists(t.arquivo));
        ASSERT_TRUE(fs::exists(t.arquivo + ".reparo"));
        ContadoUmaVez(t, "O reparo do arquivo Dezavaza.mdb foi interrompido antes do fim e foi concluído agora." + dito);
    }
}

// A start-up whose repair's box stands, waiting for its user: the data folder is free meanwhile, and
// a second start-up opens the rebuilt file without telling the report the first is telling. Once the
// first is through, no later start-up tells it again.
TEST(RelatorioPartida, AReportOneStartUpIsShowingIsNotShownByAnother) {
    ProgramaTeste t;
    t.CriaBanco();
    DanificaCalculos(t);
    teste::Sinal mostrada, fechada;
    const std::string caixas = (t.pasta / "caixas_a").string();
    const pid_t a = ::fork();
    ASSERT_GE(a, 0);
    if (a == 0) {
        mostrada.SoEnvia();
        fechada.SoRecebe();
        struct Espera : DialogosRoteirizados {
            teste::Sinal* mostrada;
            teste::Sinal* fechada;
            std::int32_t Mostra(const Mensagem& m) override {
                mostrada->Envia();
                fechada->Recebe();
                return DialogosRoteirizados::Mostra(m);
            }
        } dialogos;
        dialogos.mostrada = &mostrada;
        dialogos.fechada = &fechada;
        t.ctx.dialogos = &dialogos;
        const auto r = TestaBancoDados(t.ctx, t.arquivo);
        teste::GravaCaixas(caixas, dialogos.Mostradas);
        std::_Exit(r == 0 ? 0 : 1);
    }
    mostrada.SoRecebe();
    fechada.SoEnvia();
    ASSERT_TRUE(mostrada.Recebe());
    t.ctx.Calculo.EsperaTrava = std::chrono::minutes(1);
    const bool aberto = AbreBancoDados(t.ctx);
    FechaBancoDados(t.ctx);
    fechada.Fecha();
    int estado = 0;
    ::waitpid(a, &estado, 0);
    fs::current_path(fs::temp_directory_path());
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(t.dialogos.Mostradas.empty()) << t.dialogos.Mostradas.front().Texto;
    const auto textosA = teste::TextosDasCaixas(caixas);
    ASSERT_EQ(textosA.size(), 1u);
    EXPECT_NE(textosA[0].find("O original foi guardado em " + t.arquivo + ".bak."), std::string::npos);
    t.dialogos.Mostradas.clear();
    ASSERT_TRUE(AbreBancoDados(t.ctx));
    EXPECT_TRUE(t.dialogos.Mostradas.empty()) << t.dialogos.Mostradas.front().Texto;
}

// Four start-ups at once on one damaged file: one repair, its report shown once, and every start-up
// ends with the main window's connection or a box in words.
TEST(RelatorioPartida, FourStartUpsAtOnceRepairOnceAndTellItOnce) {
    ProgramaTeste t;
    t.CriaBanco();
    DanificaCalculos(t);
    const std::string original = ConteudoArquivo(t.arquivo);
    constexpr int Partidas = 4;
    teste::Sinal largada;
    std::vector<pid_t> filhos;
    for (int i = 0; i < Partidas; ++i) {
        const pid_t f = ::fork();
        ASSERT_GE(f, 0);
        if (f == 0) {
            largada.SoRecebe();
            largada.Recebe(); // all set off as the test closes its end
            t.ctx.Calculo.EsperaTrava = std::chrono::minutes(10);
            const bool aberto = AbreBancoDados(t.ctx);
            auto caixas = t.dialogos.Mostradas;
            if (aberto) caixas.push_back({"aberto", "conexão da janela principal"});
            teste::GravaCaixas((t.pasta / ("partida_" + std::to_string(i))).string(), caixas);
            std::_Exit(0);
        }
        filhos.push_back(f);
    }
    largada.Fecha();
    for (const pid_t f : filhos) {
        int estado = 0;
        ::waitpid(f, &estado, 0);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    fs::current_path(fs::temp_directory_path());
    std::vector<std::string> todos;
    for (int i = 0; i < Partidas; ++i) {
        const auto textos = teste::TextosDasCaixas((t.pasta / ("partida_" + std::to_string(i))).string());
        EXPECT_FALSE(textos.empty()) << "start-up " << i << " ended with no word and no connection";
        todos.insert(todos.end(), textos.begin(), textos.end());
    }
    EXPECT_EQ(teste::Ocorrencias(todos, "O original foi guardado em " + t.arquivo + ".bak."), 1);
    EXPECT_EQ(teste::Ocorrencias(todos, "conexão da janela principal"), Partidas);
    EXPECT_TRUE(ConteudoArquivo(t.arquivo + ".bak") == original);
    EXPECT_FALSE(fs::exists(t.arquivo + ".bak2"));
    t.dialogos.Mostradas.clear();
    ASSERT_TRUE(AbreBancoDados(t.ctx));
    EXPECT_TRUE(t.dialogos.Mostradas.empty()) << t.dialogos.Mostradas.front().Texto;
}


// A rebuilt file another program switched to its log before the report was told, with its writes
// copied into the file or still in the log beside it: the report is told once, then removed.
TEST(RelatorioPartida, AFileAnotherProgramPutInLogModeTellsItsReportOnce) {
    for (const auto diario : {teste::Diario::EscritaAntecipada, teste::Diario::AindaNoLog}) {
        SCOPED_TRACE(diario == teste::Diario::AindaNoLog ? "writes still in the log" : "writes in the file");
        ProgramaTeste t;
        t.CriaBanco();
        DanificaCalculos(t);
        const auto mostradas = MortoAoMostrarOReparo(t);
        ASSERT_EQ(mostradas.size(), 1u);
        teste::ExecutaComoOutroPrograma(t.arquivo, "CREATE TABLE Outra (a); DROP TABLE Outra", diario);
        ASSERT_EQ(fs::exists(t.arquivo + "-wal"), diario == teste::Diario::AindaNoLog);
        ContadoUmaVez(t, mostradas[0]);
    }
}

// Another file put at the path while the repair's box stands (another copy of the database, carrying a
// report of its own) keeps its report: only the file whose report was shown loses it, and the next
// start-up tells the other's.
TEST(RelatorioPartida, AnotherFilePutAtThePathWhileTheBoxStandsKeepsItsOwnReport) {
    ProgramaTeste t;
    t.CriaBanco();
    DanificaCalculos(t);
    struct Troca : DialogosRoteirizados {
        std::function<void()> aoMostrar;
        std::int32_t Mostra(const Mensagem& m) override {
            if (m.Titulo == TituloReparo && aoMostrar) std::exchange(aoMostrar, nullptr)();
            return DialogosRoteirizados::Mostra(m);
        }
    } dialogos;
    dialogos.aoMostrar = [&] {
        const std::string outro = t.arquivo + ".outro";
        fs::copy_file(t.arquivo, outro);
        db::Database::Open(outro)->Execute("INSERT INTO Calculos (Nome, Obra) VALUES ('posto depois', 'o')");
        fs::rename(outro, t.arquivo);
    };
    t.ctx.dialogos = &dialogos;
    ASSERT_EQ(TestaBancoDados(t.ctx, t.arquivo), 0);
    ASSERT_EQ(dialogos.Mostradas.size(), 1u);
    EXPECT_TRUE(db::Database::Open(t.arquivo)->PendingRepairReport(EsquemaDoReparo()));
    t.ctx.dialogos = &t.dialogos;
    ContadoUmaVez(t, dialogos.Mostradas[0].Texto);
    EXPECT_EQ(db::Database::Open(t.arquivo)->Count("Calculos", db::Criteria::Equal("Nome", db::Value("posto depois"))), 1);
}
