// The repair fed any bytes as a database file, for a fuzzer run by hand: the repair either leaves
// the file as it was or keeps it byte for byte under its kept name; anything else stops the run.
// Seed it with databases of the program's tables (the sweep's test writes such files).
#include "base/erro.h"
#include "dbengine/database.h"
#include "support/arquivos_pasta.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    namespace fs = std::filesystem;
    using vendrix::db::Database;
    static const fs::path pasta = fs::temp_directory_path() / ("vendrix_fuzz_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    const std::string arquivo = (pasta / "d.db").string();
    const std::string bytes(reinterpret_cast<const char*>(dados), tamanho);
    std::ofstream(arquivo, std::ios::binary) << bytes;
    const Database::RepairSchema esquema{
        {{"T", "CREATE TABLE T (id INTEGER PRIMARY KEY, a INTEGER, b TEXT)"}, {"U", "CREATE TABLE U (x INTEGER, y TEXT)"}}, {}};
    try {
        Database::RepairReport relatorio;
        if (Database::Repair(arquivo, esquema, &relatorio) && vendrix::teste::ConteudoArquivo(relatorio.keptOriginal) != bytes) std::abort();
        if (!relatorio.keptOriginal.empty()) return 0;
    } catch (const vendrix::ErroExecucao&) {
    }
    // Not repaired: the file stays as it was.
    if (vendrix::teste::ConteudoArquivo(arquivo) != bytes) std::abort();
    return 0;
}
