// A file with auto-vacuum whose header counts one free page it does not have: read through a
// write-ahead log, it is damage found by the check and repaired with every row, as the same bytes in
// the program's own journal are; the copy made plain keeps the pages as the log made them.
#include "base/erro.h"
#include "dbengine/database.h"
#include "dbengine/paginas_hostis.h"
#include "dbengine/recordset.h"
#include "support/arquivos_pasta.h"
#include "support/outro_programa_sql.h"
#include "support/pasta_teste.h"

#include <gtest/gtest.h>

#include <charconv>

#include <string>

using namespace vendrix;
using namespace vendrix::db;

namespace {

const Database::RepairSchema kEsquema{{{"T", "CREATE TABLE T (id INTEGER PRIMARY KEY, a TEXT, b DOUBLE)"}}, {}, {}};

// A double's shortest exact text, whatever the locale.
std::string Exato(double x) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, x).ptr);
}

std::string LinhasDeT(const std::string& arquivo) {
    std::string linhas;
    const auto d = Database::Open(arquivo);
    for (auto rs = d->OpenSnapshot("SELECT id, a, b FROM T ORDER BY id"); !rs->Eof(); rs->MoveNext())
        linhas += std::to_string(rs->Long("id")) + "|" + rs->Text("a") + "|" + Exato(rs->Double("b")) + "\n";
    return linhas;
}

} // namespace

TEST(ContagemDeLivres, AFreeCountOneOffWithAutoVacuumIsRepairedInLogModeAsInTheProgramsJournal) {
    for (const bool log : {false, true}) {
        SCOPED_TRACE(log ? "read through a log" : "the program's journal");
        teste::PastaTeste pasta;
        const auto arquivo = pasta / "d.db";
        {
            auto d = Database::Create(arquivo);
            d->Execute(kEsquema.tables[0].create);
            d->BeginTransaction();
            for (int i = 1; i <= 300; ++i)
                d->Execute("INSERT INTO T VALUES (?, ?, ?)", {Value(i), Value("linha " + std::to_string(i)), Value(i * 0.5)});
            d->Commit();
        }
        teste::ExecutaComoOutroPrograma(arquivo, "PRAGMA auto_vacuum = FULL; VACUUM");
        const std::string linhas = LinhasDeT(arquivo);
        if (log) teste::ExecutaComoOutroPrograma(arquivo, "SELECT 1", teste::Diario::EscritaAntecipada);
        std::string bytes = teste::ConteudoArquivo(arquivo);
        ASSERT_EQ(bytes[19], log ? 2 : 1);
        ASSERT_EQ(teste::Numero(bytes, 32, 4) + teste::Numero(bytes, 36, 4), 0u); // no free page, none counted
        bytes[39] = 1;
        teste::GravaBytes(arquivo, bytes);

        const auto erro = teste::ErroDe([&] { Database::Open(arquivo)->CheckIntegrity(&kEsquema); });
        EXPECT_TRUE(erro && erro->Numero == NumeroErro::ArquivoDanificado);
        Database::RepairReport relatorio;
        ASSERT_TRUE(Database::Repair(arquivo, kEsquema, &relatorio));
        EXPECT_TRUE(relatorio.incompleteTables.empty());
        EXPECT_EQ(relatorio.strayRecords, 0u);
        EXPECT_TRUE(teste::ConteudoArquivo(relatorio.keptOriginal) == bytes);
        EXPECT_EQ(LinhasDeT(arquivo), linhas);
    }
}
