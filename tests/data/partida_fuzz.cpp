// The window's start-up fed any bytes as its database, for a fuzzer run by hand: the data folder is
// laid out from the input (the pages the header counts are the file; what follows them, a log beside
// it; the input's length adds a kept original or a kept log a former repair left), the start-up runs
// as the window runs it (open, check, repair, reopen, finish, report, close), and the data promises
// are checked after it: a kept original byte for byte what was found, a log set aside byte for byte
// what stood there, the file a start-up went on with whole, a refused start-up's folder as it was,
// nothing left in the temporary folder nor beside the database. A broken promise stops the run.
#include "data/banco_dados.h"
#include "data/decisao_reparo.h"
#include "data/programa.h"
#include "dbengine/database.h"
#include "support/arquivos_pasta.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using vendrix::teste::ArquivosDaPasta;

constexpr const char* Banco = "Dezavaza.mdb";

[[noreturn]] void Quebrou(const std::string& promessa, const std::string& arquivo) {
    std::fprintf(stderr, "promessa quebrada: %s (%s)\n", promessa.c_str(), arquivo.c_str());
    std::abort();
}

// The file's length by its header (page size times page count); zero when the header names none.
std::size_t TamanhoPeloCabecalho(const std::string& bytes) {
    if (bytes.size() < 100) return 0;
    const auto b = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(bytes[i])); };
    std::size_t pagina = (b(16) << 8) | b(17);
    if (pagina == 1) pagina = 65536;
    if (pagina < 512 || (pagina & (pagina - 1)) != 0) return 0;
    const std::size_t paginas = (b(28) << 24) | (b(29) << 16) | (b(30) << 8) | b(31);
    return paginas == 0 || paginas > bytes.size() / pagina ? 0 : pagina * paginas;
}

// The folder as the input lays it out: name → content.
std::map<std::string, std::string> Disposicao(const std::string& bytes) {
    std::map<std::string, std::string> pasta;
    const std::size_t arquivo = TamanhoPeloCabecalho(bytes);
    if (arquivo == 0) {
        // Too short for a header: a log beside no file, or the file alone.
        pasta[bytes.size() < 100 && !bytes.empty() ? std::string(Banco) + "-wal" : Banco] = bytes;
    } else {
        pasta[Banco] = bytes.substr(0, arquivo);
        if (bytes.size() > arquivo) pasta[std::string(Banco) + "-wal"] = bytes.substr(arquivo);
    }
    if (bytes.size() % 3 == 1) pasta[std::string(Banco) + ".bak"] = "deixado por um reparo anterior";
    if (bytes.size() % 3 == 2) pasta[std::string(Banco) + ".bak-wal"] = "log deixado por um reparo anterior";
    return pasta;
}

// What the original of `nome` is, for a name the start-up may give it: a kept original
// ("Dezavaza.mdb.bak", ".bak2", with "-wal" or "-shm") or a log set aside ("-wal.alheio", ...).
std::string OriginalDe(const std::string& nome) {
    const std::string bak = std::string(Banco) + ".bak";
    if (nome.rfind(bak, 0) == 0) {
        std::string resto = nome.substr(bak.size());
        while (!resto.empty() && resto[0] >= '0' && resto[0] <= '9') resto.erase(0, 1);
        if (resto.empty() || resto == "-wal" || resto == "-shm") return Banco + resto;
    }
    for (const char* lado : {"-wal", "-shm"}) {
        const std::string alheio = std::string(Banco) + lado + ".alheio";
        if (nome.rfind(alheio, 0) == 0) return std::string(Banco) + lado;
    }
    return {};
}

// The data promises, on what the start-up left in `dados` from what it found (`achado`).
void VerificaPromessas(const fs::path& dados, const std::map<std::string, std::string>& achado, bool usado) {
    const auto agora = ArquivosDaPasta(dados);
    for (const auto& [nome, conteudo] : agora) {
        if (nome == vendrix::ArquivoTrava || nome == Banco) continue;
        if (const auto it = achado.find(nome); it != achado.end()) {
            if (conteudo != it->second) Quebrou("um arquivo guardado por outro reparo mudou", nome);
            continue;
        }
        const std::string original = OriginalDe(nome);
        if (original.empty()) Quebrou("algo ficou na pasta de dados", nome);
        const auto it = achado.find(original);
        if (it == achado.end() || conteudo != it->second) Quebrou("o original guardado não é o que foi achado", nome);
    }
    if (!usado) {
        // Refused: nothing of the folder changed but a log set aside, kept as found.
        for (const auto& [nome, conteudo] : achado) {
            const auto it = agora.find(nome);
            if (it != agora.end() && it->second != conteudo) Quebrou("uma partida recusada mudou a pasta", nome);
            if (it == agora.end() && nome == Banco) Quebrou("uma partida recusada tirou o banco de dados", nome);
        }
        return;
    }
    // Used: what stands at the path is whole.
    const std::string arquivo = (dados / Banco).string();
    try {
        auto banco = vendrix::db::Database::Open(arquivo);
        vendrix::VerificaEsquemaDoPrograma(*banco);
        const auto esquema = vendrix::EsquemaDoReparo();
        banco->CheckIntegrity(&esquema);
    } catch (const vendrix::ErroExecucao& e) {
        Quebrou("o arquivo com que a partida seguiu não está inteiro: " + e.Descricao, arquivo);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static const fs::path base = fs::temp_directory_path() / ("vendrix_partida_fuzz_" + std::to_string(::getpid()));
    // The fuzzer names its files from the folder it started in; the start-up makes Dados/ current.
    static const fs::path inicial = fs::current_path();
    static const fs::path temporaria = [] {
        // The program's own temporary files would land here: it must stay empty.
        fs::remove_all(base);
        fs::create_directories(base / "tmp");
        ::setenv("TMPDIR", (base / "tmp").c_str(), 1);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(base, ec);
        });
        return base / "tmp";
    }();
    const fs::path programa = base / "programa";
    fs::remove_all(programa);
    fs::create_directories(programa / "Dados");
    const std::string bytes(reinterpret_cast<const char*>(dados), tamanho);
    const auto achado = Disposicao(bytes);
    for (const auto& [nome, conteudo] : achado) std::ofstream(programa / "Dados" / nome, std::ios::binary) << conteudo;

    vendrix::DialogosRoteirizados dialogos;
    dialogos.RespostaPadrao = vendrix::RespostaSim;
    bool usado = false;
    {
        vendrix::Programa ctx;
        ctx.CaminhoPrograma = programa.string() + "/";
        ctx.dialogos = &dialogos;
        ctx.Calculo.EsperaTrava = std::chrono::milliseconds(0);
        usado = vendrix::AbreBancoDados(ctx);
        vendrix::FechaBancoDados(ctx);
    }
    fs::current_path(inicial);
    // A blank database made where none stood is the program's own, not what was found.
    if (achado.count(Banco) || !usado) VerificaPromessas(programa / "Dados", achado, usado);
    if (!fs::is_empty(temporaria)) Quebrou("algo ficou na pasta temporária", temporaria.string());
    return 0;
}
