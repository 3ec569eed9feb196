// A database another program holds at start-up is waited for before the private copy and the check:
// however many tries the wait makes, the file is copied and checked once.
#include "partida_banco.h"

#include "base/progresso.h"

#include <set>

namespace {

// Lets the other program go at the first wait the start-up shows.
struct SoltaNaPrimeiraEspera : ProgressoRegistrado {
    std::function<void()> solta;
    void Espera(const std::string& texto) override {
        ProgressoRegistrado::Espera(texto);
        Solta();
    }
    void Espera(const std::string& texto, const std::string& titulo) override {
        ProgressoRegistrado::Espera(texto, titulo);
        Solta();
    }
    void Solta() {
        if (!solta) return;
        auto s = std::move(solta);
        solta = nullptr;
        s();
    }
};

} // namespace

TEST(EsperaPartida, AFileReadThroughItsLogThatAnotherProgramHoldsIsCopiedAndCheckedOnce) {
    ProgramaTeste t;
    t.CriaBanco();
    // The file's header says log, and its last write is still in the log.
    teste::ExecutaComoOutroPrograma(t.arquivo, "INSERT INTO Calculos (Nome, Obra) VALUES ('no log', 'o')",
                                    teste::Diario::AindaNoLog);
    // Another program keeps the file open through its log, in a read of its own: the log cannot be
    // brought into the file until it lets go.
    sqlite3* outro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(t.arquivo.c_str(), &outro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(outro, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr), SQLITE_OK);
    SoltaNaPrimeiraEspera progresso;
    progresso.solta = [&] {
        sqlite3_exec(outro, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(outro);
        outro = nullptr;
    };
    t.ctx.progresso = &progresso;
    t.ctx.Calculo.EsperaTrava = std::chrono::minutes(1);
    std::set<std::string> copias;
    teste::AoAbrir([&](const std::string& caminho) {
        const fs::path p(caminho);
        if (p.parent_path().filename().string().find(".leitura-") != std::string::npos) copias.insert(p.parent_path().string());
    });
    const bool aberto = AbreBancoDados(t.ctx);
    teste::AoAbrir({});
    if (outro) sqlite3_close_v2(outro);
    ASSERT_TRUE(aberto);
    EXPECT_EQ(progresso.Esperas, std::vector<std::string>{TextoEsperaBanco});
    EXPECT_EQ(copias.size(), 1u) << "the file was copied again for each try of the wait";
    EXPECT_TRUE(t.dialogos.Mostradas.empty());
    EXPECT_EQ(t.ctx.BancoDados->Count("Calculos"), 1);
    EXPECT_FALSE(t.ctx.BancoDados->ReadsCopy());
}
