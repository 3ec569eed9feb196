// The repair of a damaged database in proportion to the file: a file of some 50 MB of calculations
// with one leaf zeroed, and a file whose schema holds 4,000 rows naming one tree (one leaf zeroed).
// Each repair runs in a child process of its own, on a fresh copy of the damaged file; the counters
// give the child's peak resident memory (MB_pico).
#include "dbengine/database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

using namespace vendrix;

namespace {

namespace fs = std::filesystem;

const db::Database::RepairSchema kEsquema{
    {{"Calculos", "CREATE TABLE Calculos (CodigoCalculo INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT NOT NULL, Obra TEXT, "
                  "Vao REAL, OpcaoFck INTEGER NOT NULL)"}},
    {"CREATE INDEX CalculosPorNome ON Calculos (Nome, Obra)"}};

void Executa(const std::string& arquivo, const std::string& sql) {
    sqlite3* h = nullptr;
    char* erro = nullptr;
    const bool ok = sqlite3_open(arquivo.c_str(), &h) == SQLITE_OK && sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &erro) == SQLITE_OK;
    const std::string texto = erro ? erro : "";
    sqlite3_free(erro);
    sqlite3_close(h);
    if (!ok) throw std::runtime_error(texto);
}

// A table leaf of the file zeroed: the first from the middle of the file on.
void ZeraUmaFolha(const std::string& arquivo) {
    std::string b;
    {
        std::ifstream in(arquivo, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t tamanho = (static_cast<unsigned char>(b[16]) << 8) | static_cast<unsigned char>(b[17]);
    // A table leaf in the middle of the file (the schema's page and the first ones are left whole).
    for (std::size_t p = b.size() / tamanho / 2; p * tamanho < b.size(); ++p)
        if (b[p * tamanho] == 0x0D) {
            b.replace(p * tamanho, tamanho, tamanho, '\0');
            break;
        }
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << b;
}

std::string Pasta() {
    const auto pasta = fs::temp_directory_path() / ("vendrix_bench_reparo_" + std::to_string(getpid()));
    fs::create_directories(pasta);
    return pasta.string();
}

// Some 50 MB: 100,000 calculations of about 250 bytes, each with its entry in the index.
const std::string& ArquivoGrande() {
    static const std::string arquivo = [] {
        const std::string a = Pasta() + "/grande.db";
        fs::remove(a);
        std::string sql;
        for (const auto& t : kEsquema.tables) sql += t.create + "; ";
        for (const auto& i : kEsquema.indexes) sql += i + "; ";
        sql += "INSERT INTO Calculos (Nome, Obra, Vao, OpcaoFck) SELECT 'cálculo ' || x, 'obra ' || x || ' ' || "
               "hex(randomblob(100)), x * 0.5, x % 2 FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
               "SELECT x + 1 FROM c WHERE x < 100000) SELECT x FROM c);";
        Executa(a, sql);
        ZeraUmaFolha(a);
        return a;
    }();
    return arquivo;
}

// A small table whose tree 4,000 rows of the schema name, one leaf zeroed.
const std::string& ArquivoDeMuitasRaizes() {
    static const std::string arquivo = [] {
        const std::string a = Pasta() + "/raizes.db";
        fs::remove(a);
        std::string sql = "PRAGMA page_size = 1024; ";
        for (const auto& t : kEsquema.tables) sql += t.create + "; ";
        for (const auto& i : kEsquema.indexes) sql += i + "; ";
        sql += "INSERT INTO Calculos (Nome, Obra, Vao, OpcaoFck) SELECT 'cálculo ' || x, 'obra ' || x, x * 0.5, x % 2 "
               "FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000) SELECT x FROM c); ";
        Executa(a, sql);
        ZeraUmaFolha(a); // a leaf of Calculos: the schema's rows go after it
        Executa(a, "PRAGMA writable_schema = ON; INSERT INTO sqlite_master SELECT 'table', 'X' || x, 'X' || x, (SELECT "
                   "rootpage FROM sqlite_master WHERE name = 'Calculos'), 'CREATE TABLE X' || x || ' (a, b, c, d, e)' FROM "
                   "(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 4000) SELECT x FROM c);");
        return a;
    }();
    return arquivo;
}

// One repair of a fresh copy of `danificado`, in a child: its peak resident memory, in MB; `refeito`
// whether a rebuilt file took the original's place.
double ReparaNumFilho(const std::string& danificado, bool& refeito) {
    const std::string copia = danificado + ".copia";
    for (const char* lado : {"", ".bak", ".reparo"}) fs::remove(copia + lado);
    fs::copy_file(danificado, copia);
    const pid_t filho = fork();
    if (filho == 0) {
        try {
            _exit(db::Database::Repair(copia, kEsquema) ? 0 : 2);
        } catch (...) {
            _exit(3);
        }
    }
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    if (!WIFEXITED(estado) || (WEXITSTATUS(estado) != 0 && WEXITSTATUS(estado) != 2))
        throw std::runtime_error("the repair did not finish");
    refeito = WEXITSTATUS(estado) == 0;
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

void Repara(benchmark::State& state, const std::string& (*arquivo)()) {
    const auto& danificado = arquivo();
    double pico = 0;
    bool refeito = false;
    for (auto _ : state) pico = std::max(pico, ReparaNumFilho(danificado, refeito));
    state.counters["refeito"] = refeito;
    state.counters["MB_arquivo"] = static_cast<double>(fs::file_size(danificado)) / (1024.0 * 1024.0);
    state.counters["MB_pico"] = pico;
}

void BM_ReparoDeUmaFolhaZeradaEm50MB(benchmark::State& state) { Repara(state, ArquivoGrande); }
void BM_ReparoDe4000LinhasDoEsquemaNumaArvore(benchmark::State& state) { Repara(state, ArquivoDeMuitasRaizes); }

} // namespace

BENCHMARK(BM_ReparoDeUmaFolhaZeradaEm50MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReparoDe4000LinhasDoEsquemaNumaArvore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
