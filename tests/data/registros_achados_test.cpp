// The reading the start-up's fuzz target judges a repair by: the records a reading of a found file's
// format alone finds whole, each fitting one program table, against the rows of the file a run went on
// with.
#include "data/banco_dados.h"
#include "data/registros_achados.h"
#include "dbengine/database.h"
#include "support/arquivos_pasta.h"
#include "support/programa_temporario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

using namespace vendrix;
namespace fs = std::filesystem;

TEST(RegistrosAchados, EveryRowOfAFileTheProgramMadeIsFoundInItsTableAndARowTheUsedFileLacksOrChangedIsNamed) {
    teste::ProgramaTemporario p("registros_achados");
    FechaBancoDados(p.ctx);
    {
        auto banco = db::Database::Open(p.arquivo);
        // Long works lie on overflow pages; the calculations fill several leaves.
        for (int i = 0; i < 40; ++i)
            banco->Execute("INSERT INTO Calculos (Nome, Obra, Vao, Cadastro) VALUES ('galpão " + std::to_string(i) + "', '" +
                           std::string(3000, 'o') + "', 20.5, '2024-01-02')");
        banco->Execute("INSERT INTO Elementos (NomePeca, TipoPeca, Espacamento) VALUES ('forma', 1, 7)");
    }
    const std::string achado = teste::ConteudoArquivo(p.arquivo);
    const auto registros = teste::RegistrosDoPrograma(achado);
    std::map<std::string, long> porTabela;
    for (const auto& r : registros) ++porTabela[r.tabela->Nome];
    {
        auto banco = db::Database::Open(p.arquivo);
        for (const auto& t : EsquemaBanco())
            EXPECT_EQ(porTabela[t.Nome], banco->OpenSnapshot("SELECT count(*) AS n FROM " + std::string(t.Nome))->Long("n"))
                << t.Nome;
    }

    struct Caso {
        const char* nome;
        const char* mudanca; // on the used file
        const char* nomeada; // the table the box names
        std::string falta;   // the start of what is said missing; empty: nothing
    };
    const Caso casos[] = {
        {"the same rows", "", "", ""},
        {"a calculation gone", "DELETE FROM Calculos WHERE CodigoCalculo = 7", "", "Calculos, linha 7 "},
        {"a calculation gone, Calculos named", "DELETE FROM Calculos WHERE CodigoCalculo = 7", "Calculos", ""},
        {"a calculation's work cut", "UPDATE Calculos SET Obra = substr(Obra, 2) WHERE CodigoCalculo = 30", "", "Calculos, linha 30 "},
        {"a gauge's weight changed", "UPDATE Ferragem SET Peso = Peso + 1 WHERE CodigoFerro = 3", "", "Ferragem, linha 3 "},
        {"a form-work's name in other letters", "UPDATE Elementos SET NomePeca = 'FORMA' WHERE NomePeca = 'forma'", "",
         "Elementos, linha "},
        {"the defaults' row gone", "DELETE FROM Padrao", "", "Padrao, linha "},
    };
    const std::string usado = p.arquivo + ".usado";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        fs::copy_file(p.arquivo, usado, fs::copy_options::overwrite_existing);
        if (*c.mudanca) db::Database::Open(usado)->Execute(c.mudanca);
        const auto falta = teste::RegistroQueNaoVoltou(registros, 1, usado, [&](const std::string& t) { return t == c.nomeada; });
        if (c.falta.empty()) EXPECT_FALSE(falta) << *falta;
        else EXPECT_EQ(falta.value_or("").substr(0, c.falta.size()), c.falta);
    }
}
