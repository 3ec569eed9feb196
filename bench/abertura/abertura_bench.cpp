// Start-up cost of the database: open a file holding 500 form-works (with their sections and
// segments) and 1,000 calculations, and open the six long-lived recordsets.
#include "data/banco_dados.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

using namespace vendrix;
namespace fs = std::filesystem;

namespace {
std::string PreparaBanco() {
    auto pasta = fs::temp_directory_path() / ("vendrix_bench_abertura_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta / "Dados");
    const std::string arquivo = (pasta / "Dados/Dezavaza.mdb").string();
    DialogosRoteirizados d;
    ContextoBase ctx{pasta.string() + "/", &d, nullptr, nullptr};
    CriaBancoDados(ctx, arquivo);
    auto b = db::Database::Open(arquivo);
    b->BeginTransaction();
    for (int i = 1; i <= 500; ++i) {
        b->Execute("INSERT INTO Elementos (NomePeca, TipoPeca, Modelo, M01, M02, M03) VALUES (?, ?, ?, 90, 70, 450)",
                   {db::Value("Forma " + std::to_string(i)), db::Value(i % 2), db::Value(i % 2 ? "V001.vec" : "P001.vec")});
        for (int s = 1; s <= 7; ++s)
            b->Execute("INSERT INTO Secoes (CodigoPeca, NumeroSecao, TipoSecao, H, B1, B2, BW, HI1, HI2, Ang1, Ang2, Ang3)"
                       " VALUES (?, ?, 3, 35, 25, 25, 10, 5, 5, 90, 90, 90)",
                       {db::Value(i), db::Value(s)});
        for (int s = 1; s <= 6; ++s)
            b->Execute("INSERT INTO Segmentos (CodigoPeca, Inicio, Fim, SecaoIni, SecaoFim) VALUES (?, ?, ?, ?, ?)",
                       {db::Value(i), db::Value(s * 100.0), db::Value(s * 100.0 + 100), db::Value(s), db::Value(s + 1)});
    }
    for (int i = 1; i <= 1000; ++i)
        b->Execute("INSERT INTO Calculos (Nome, Obra, CodigoPilar, CodigoViga, Vao, PeDireito) VALUES (?, ?, 2, 1, 20, 6)",
                   {db::Value("Cliente " + std::to_string(i % 97)), db::Value("Obra " + std::to_string(i))});
    b->Commit();
    return pasta.string() + "/";
}
} // namespace

static void BM_AbreBancoETabelas(benchmark::State& state) {
    const std::string caminho = PreparaBanco();
    for (auto _ : state) {
        Programa ctx;
        ctx.CaminhoPrograma = caminho;
        ctx.BancoDados = db::Database::Open(caminho + "Dados/Dezavaza.mdb");
        AbreTabelas(ctx);
        benchmark::DoNotOptimize(ctx.TabCalculos->RecordCount());
        FechaBancoDados(ctx);
    }
    fs::remove_all(caminho);
}
BENCHMARK(BM_AbreBancoETabelas)->Unit(benchmark::kMillisecond);
