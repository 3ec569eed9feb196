// Two start-ups at once on one damaged database (two users of a shared program folder): the first
// repairs it while the second waits for the data folder; the second then opens the rebuilt file as
// it stands. One repair, one original kept, and only that one named.
#include "base/progresso.h"
#include "data/banco_dados.h"
#include "support/arquivos_pasta.h"
#include "support/outro_programa_sql.h"
#include "support/programa_temporario.h"
#include "support/recusa_arquivos.h"
#include "partidas_simultaneas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vendrix;
using namespace vendrix::teste;
namespace fs = std::filesystem;

namespace {

// 300 calculation rows, then the last pages of the file (theirs) overwritten; the schema stays
// readable.
void Danifica(const std::string& arquivo) {
    {
        auto b = db::Database::Open(arquivo);
        b->BeginTransaction();
        for (int i = 0; i < 300; ++i)
            b->Execute("INSERT INTO Calculos (Nome, Obra) VALUES (?, ?)",
                       {db::Value("cliente " + std::to_string(i)), db::Value(std::string(300, 'o'))});
        b->Commit();
    }
    const auto tamanho = fs::file_size(arquivo);
    std::fstream f(arquivo, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(tamanho - 4096 * 3));
    const std::string lixo(4096 * 2, '\x5A');
    f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
}

void GatilhoAlheio(const std::string& arquivo) {
    teste::ExecutaComoOutroPrograma(arquivo, "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN SELECT 1; END");
}

} // namespace

// The first start-up, in a process of its own, holds the data folder for its repair and is held
// before one of its renames (setting the original aside; putting the rebuilt copy in its place); the
// second, finding the file damaged or its repair half done, waits for the folder, and its wait lets
// the first go on. The file is repaired once: the first start-up's box names the one original kept,
// the true one; the second shows nothing and opens the rebuilt file as it stands.
TEST(DuasPartidas, UmArquivoDanificadoEReparadoUmaSoVez) {
    struct Estrago {
        const char* nome;
        std::function<void(const std::string&)> faz;
        std::string porque;
    };
    const Estrago estragos[] = {
        {"a damaged file", Danifica, "O arquivo Dezavaza.mdb estava danificado e foi reparado."},
        {"another program's trigger", GatilhoAlheio,
         "O arquivo Dezavaza.mdb guardava gatilhos ou visões que não são do programa e foi refeito só com as "
         "tabelas do programa."},
    };
    const std::pair<int, const char*> posicoes[] = {{1, "held before the original is set aside"},
                                                    {2, "held before the rebuilt copy goes in place"}};
    for (const auto& e : estragos)
        for (const auto& [renomeacao, nomePosicao] : posicoes) {
            SCOPED_TRACE(std::string(e.nome) + ", " + nomePosicao);
            teste::ProgramaTemporario p("duas_partidas");
            FechaBancoDados(p.ctx);
            e.faz(p.arquivo);
            const std::string original = ConteudoArquivo(p.arquivo);
            const std::string caixasA = (p.pasta / "caixas_a").string();
            Sinal segura, solta;
            const pid_t a = ::fork();
            ASSERT_GE(a, 0);
            if (a == 0) {
                segura.SoEnvia();
                solta.SoRecebe();
                int renomeacoes = 0;
                teste::AoRenomear([&](const std::string&) {
                    if (++renomeacoes != renomeacao) return;
                    segura.Envia();
                    solta.Recebe();
                });
                const auto r = TestaBancoDados(p.ctx, p.arquivo, std::chrono::minutes(10));
                teste::AoRenomear({});
                GravaCaixas(caixasA, p.dialogos.Mostradas);
                std::_Exit(r == 0 ? 0 : 1);
            }
            segura.SoRecebe();
            solta.SoEnvia();
            // The first start-up holds the folder, before its rename.
            EXPECT_TRUE(segura.Recebe());
            SoltaNaEspera progresso(solta);
            p.ctx.progresso = &progresso;
            p.ctx.Calculo.EsperaTrava = std::chrono::minutes(10);
            const bool abertoB = AbreBancoDados(p.ctx);
            solta.Envia(); // a second start-up that never waited leaves none waiting
            int estado = 0;
            ::waitpid(a, &estado, 0);
            fs::current_path(fs::temp_directory_path());

            EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "the first start-up did not end well";
            EXPECT_EQ(progresso.Esperas, std::vector<std::string>{TextoEsperaPasta});
            ASSERT_TRUE(abertoB);
            std::vector<std::string> textosB;
            for (const auto& m : p.dialogos.Mostradas) textosB.push_back(m.Texto);
            EXPECT_TRUE(textosB.empty()) << textosB.front();
            const auto textosA = TextosDasCaixas(caixasA);
            ASSERT_EQ(textosA.size(), 1u);
            EXPECT_EQ(textosA[0].rfind(e.porque + "\rO original foi guardado em " + p.arquivo + ".bak.", 0), 0u)
                << textosA[0];
            std::vector<std::string> todos = textosA;
            todos.insert(todos.end(), textosB.begin(), textosB.end());
            EXPECT_EQ(Ocorrencias(todos, "O original foi guardado em "), 1);
            EXPECT_TRUE(ConteudoArquivo(p.arquivo + ".bak") == original);
            EXPECT_FALSE(fs::exists(p.arquivo + ".bak2"));
            EXPECT_FALSE(fs::exists(p.arquivo + ".reparo"));
            EXPECT_TRUE(p.ctx.BancoDados->StoredCode().empty());
            EXPECT_EQ(p.ctx.BancoDados->Count("Ferragem"), 13);
        }
}
