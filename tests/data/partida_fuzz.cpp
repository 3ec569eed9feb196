// The window's start-up fed any bytes as its data folder, for a fuzzer run by hand. The folder is laid
// out from the input (partida_fuzz_disposicao.h: a file and its log, kept files a former repair left,
// or a repair stopped between its renames), the start-up runs as the window runs it (open, check,
// repair, the finishing of a stopped repair, the report, reopen, the tables the window loads next,
// close), and vendrix-calc opens a fresh copy of the same folder. After each the data promises are
// checked (partida_fuzz_promessas.h), and after the window's, what its repair's boxes promise
// (partida_fuzz_reparo.h); a broken promise stops the run, and so does nothing left in the
// temporary folder.
#include "data/banco_dados.h"
#include "data/partida_fuzz_disposicao.h"
#include "data/partida_fuzz_promessas.h"
#include "data/partida_fuzz_reparo.h"
#include "data/programa.h"
#include "engine/calculo_sem_janela.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace vendrix::teste;

// A calculation no input holds: vendrix-calc then ends right after its open, having written nothing
// but the mark of a file it checked.
constexpr const char* CalculoAusente = "-2147483648";

// A program folder holding `achado` in its Dados/.
fs::path PreparaPrograma(const fs::path& programa, const Disposicao& achado) {
    fs::remove_all(programa);
    fs::create_directories(programa / "Dados");
    EscrevePasta(programa / "Dados", achado.arquivos);
    return programa / "Dados";
}

// The window's start-up, then what its main window loads (the tables, the defaults' row), then its
// close; whether it went on with a database, the damage the tables met, if any, and the boxes shown.
bool PartidaDaJanela(const fs::path& programa, std::optional<std::string>& danoNasTabelas,
                     vendrix::DialogosRoteirizados& dialogos) {
    dialogos.RespostaPadrao = vendrix::RespostaSim;
    vendrix::Programa ctx;
    ctx.CaminhoPrograma = programa.string() + "/";
    ctx.dialogos = &dialogos;
    ctx.Calculo.EsperaTrava = std::chrono::milliseconds(0);
    const bool usado = vendrix::AbreBancoDados(ctx);
    if (usado) {
        // The main window says any failure here in a box and closes the database.
        try {
            vendrix::AbreTabelas(ctx);
            ctx.TabPadrao->MoveFirst();
            (void)ctx.TabPadrao->Long("UltimoCalculo");
            (void)ctx.TabPadrao->Bool("CalculoEfetuado");
        } catch (const vendrix::ErroExecucao& e) {
            if (e.Numero == vendrix::NumeroErro::ArquivoDanificado) danoNasTabelas = e.Descricao;
        } catch (const std::exception&) {
            // Told in the window's box like any other failure here: no promise about the data.
        }
    }
    vendrix::FechaBancoDados(ctx);
    return usado;
}

// vendrix-calc's open of the program folder, asked for a calculation that is not there; whether it
// went on with the database (the check passed, or a calculation ran).
bool AberturaDoCalculo(const fs::path& programa) {
    std::ostringstream saida, erros;
    const int fim = vendrix::ExecutaCalculoSemJanela({"--pasta", programa.string(), "--codigo", CalculoAusente},
                                                     programa.string(), saida, erros, {}, std::chrono::milliseconds(0));
    const bool procurado = erros.str().find(std::string("cálculo ") + CalculoAusente + " não encontrado") != std::string::npos;
    return fim == vendrix::SaidaSemErro || fim == vendrix::SaidaErroCalculo || procurado;
}

// A calculation that did run writes its result files beside the database.
bool ArquivoDeResultado(const std::string& nome) { return nome.size() > 4 && nome.compare(nome.size() - 4, 4, ".dad") == 0; }

bool Nenhum(const std::string&) { return false; }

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
    const fs::path rascunho = base / "rascunho";
    const auto achado = DispoePasta(std::string(reinterpret_cast<const char*>(dados), tamanho), rascunho);

    const fs::path janela = PreparaPrograma(base / "programa", achado);
    std::optional<std::string> danoNasTabelas;
    vendrix::DialogosRoteirizados dialogos;
    const bool usado = PartidaDaJanela(base / "programa", danoNasTabelas, dialogos);
    fs::current_path(inicial);
    const bool soOQuadro = usado && SoOQuadroVerificado(janela, achado, rascunho);
    if (danoNasTabelas && !soOQuadro) Quebrou("as tabelas da janela acharam dano num arquivo verificado por inteiro", *danoNasTabelas);
    VerificaPromessas(janela, achado, usado, soOQuadro, Nenhum);
    VerificaReparos(janela, achado, dialogos.Mostradas, rascunho);

    const fs::path calculo = PreparaPrograma(base / "calculo", achado);
    const bool calculoUsado = AberturaDoCalculo(base / "calculo");
    fs::current_path(inicial);
    VerificaPromessas(calculo, achado, calculoUsado, calculoUsado && SoOQuadroVerificado(calculo, achado, rascunho),
                      ArquivoDeResultado);
    if (!fs::is_empty(temporaria)) Quebrou("algo ficou na pasta temporária", temporaria.string());
    return 0;
}
