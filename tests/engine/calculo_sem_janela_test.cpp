// The calculation run without a window: each structure type on a fixture database, the choice of
// the calculation, the deflection answer, the failures that stop it before anything is done, and
// the mark it leaves on the database.
#include "engine/calculo_sem_janela.h"

#include "base/erro_disco.h"
#include "base/numeros.h"
#include "base/soma_verificacao.h"
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "engine/detalhamento.h"
#include "engine/dimensionamento.h"
#include "engine/registros_projeto.h"
#include "engine/registros_resultado.h"
#include "support/arquivos_pasta.h"
#include "support/comando_externo.h"
#include "support/definicoes_estranhas.h"
#include "support/falha_leitura.h"
#include "support/fixture_programa.h"
#include "support/mudado_por_ultimo.h"
#include "support/outro_programa_sql.h"
#include "support/paginas_banco.h"
#include "support/raizes_trocadas.h"
#include "support/recusa_arquivos.h"
#include "support/reparo_parado.h"
#include "support/salvamento_outro_processo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <functional>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

// Every flush to the disk of this test program, counted on its way to the system, and shown to the
// test that watches them before the flush itself.
namespace {
std::atomic<int> g_descargas{0};
std::function<void(int)> g_antesDaDescarga;
void Descarga(int fd) {
    ++g_descargas;
    if (g_antesDaDescarga) g_antesDaDescarga(fd);
}
} // namespace
extern "C" int fdatasync(int fd) {
    Descarga(fd);
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
extern "C" int fsync(int fd) {
    Descarga(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace vendrix {
namespace {

namespace fs = std::filesystem;

struct Saida {
    int codigo;
    std::string saida, erros;
};

struct SemJanela : ::testing::Test {
    teste::ProgramaFixture f{"sem_janela"};
    teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    std::string pasta = f.pasta.string();

    void SetUp() override { FechaBancoDados(f.ctx); } // the program opens the database itself

    Saida Executa(std::vector<std::string> args, const std::string& pastaPadrao = "/nao/existe",
                  const EtapasProjeto& etapas = EtapasDoProjeto()) {
        std::ostringstream saida, erros;
        const int codigo = ExecutaCalculoSemJanela(args, pastaPadrao, saida, erros, etapas);
        return {codigo, saida.str(), erros.str()};
    }
    // A run that failed on result file `nome`, naming it, with nothing of it vouched for.
    void EsperaFalhaNomeando(const Saida& r, const std::string& nome) {
        EXPECT_EQ(r.codigo, SaidaErroCalculo);
        EXPECT_EQ(r.erros, "vendrix-calc: o arquivo de resultado " + nome + " não é mais o que foi gravado (erro 53)\n");
        EXPECT_EQ(r.saida.find("Resultado:"), std::string::npos) << r.saida;
        auto b = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
        EXPECT_FALSE(b->OpenTable("Padrao")->Bool("CalculoEfetuado"));
        EXPECT_FALSE(LeResultadosGravados(*b));
    }
    std::vector<std::string> Argumentos(const char* chave, std::vector<std::string> mais = {}) {
        std::vector<std::string> a = {"--pasta", pasta, "--codigo", std::to_string(cat.Calculos.at(chave))};
        a.insert(a.end(), mais.begin(), mais.end());
        return a;
    }
    void Altera(const std::string& sql) {
        auto banco = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
        banco->Execute(sql);
    }
    std::string Conteudo(const std::string& arquivo) {
        std::ifstream in(arquivo, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

TEST_F(SemJanela, CalculatesEachStructureTypeOfTheFixtureDatabase) {
    for (const auto& [chave, codigo] : cat.Calculos) {
        SCOPED_TRACE(chave);
        const auto r = Executa(Argumentos(chave.c_str()));
        EXPECT_EQ(r.codigo, SaidaSemErro) << r.saida << r.erros;
        EXPECT_TRUE(r.erros.empty());
        EXPECT_TRUE(Contem(r.saida, "Cálculo " + std::to_string(codigo) + ": Cliente de Teste - ")) << r.saida;
        EXPECT_TRUE(Contem(r.saida, "Resultado: cálculo concluído sem erros")) << r.saida;
        EXPECT_TRUE(Contem(r.saida, "Verificação da deformação: aprovada")) << r.saida;
        EXPECT_TRUE(Contem(r.saida, "Flecha máxima da viga: ")) << r.saida;
        EXPECT_TRUE(Contem(r.saida, "Arquivos gravados: gal_mom.dad, gal_cor.dad")) << r.saida;
        if (chave[0] == '0') {
            EXPECT_TRUE(Contem(r.saida, "Força no tirante: ")) << r.saida;
            EXPECT_TRUE(Contem(r.saida, "(mínimo 2,00)")) << r.saida;
            EXPECT_TRUE(Contem(r.saida, "Verificação do tirante: aprovada")) << r.saida;
        } else {
            EXPECT_TRUE(Contem(r.saida, "Verificação do tirante: não se aplica")) << r.saida;
        }
        EXPECT_EQ(LeArquivo<RegistroResumo>(f.Arquivo("gal_resumo.dad")).size(), 39u);
        EXPECT_TRUE(Contem(r.saida, "gal_calculo.dad, gal_armadura.dad\n")) << r.saida; // design and bar layout ran
    }
    EXPECT_TRUE(Contem(Executa(Argumentos("3")).saida, "Estrutura: Abrigo Lateral"));
    EXPECT_TRUE(Contem(Executa(Argumentos("0R")).saida, "Estrutura: Galpão com tirante, cumeeira rotulada"));
}

// The tie rod's state in the summary, the result line and the exit code. The run's gravity tie
// force is replaced after the analysis, before the check, by a share of the tie rod's resistance
// (GamaF 2): pulled with a safety factor of 3, of 1.5, of just under and just over 2, not pulled,
// pushed.
TEST_F(SemJanela, TheTieRodStateDecidesTheSummaryAndTheExitCode) {
    struct Caso {
        const char* nome;
        double fracao; // of the resistance
        const char* estado; // after "Força no tirante: F kgf; "
        const char* verificacao, *resultado;
        int codigo;
    };
    const Caso casos[] = {
        {"pulled enough", 1 / 3.0, "coeficiente de segurança: 3,00 (mínimo 2,00)", "aprovada",
         "cálculo concluído sem erros", SaidaSemErro},
        {"pulled too little", 1 / 1.5, "coeficiente de segurança: 1,50 (mínimo 2,00)", "reprovada",
         "erro 2 (tirante insuficiente)", SaidaErroCalculo},
        // Where "0.00" writes the coefficient as its minimum, both show the decimals that tell them apart.
        {"just under the minimum", 1 / 1.9989, "coeficiente de segurança: 1,999 (mínimo 2,000)", "reprovada",
         "erro 2 (tirante insuficiente)", SaidaErroCalculo},
        {"just over the minimum", 1 / 2.004, "coeficiente de segurança: 2,004 (mínimo 2,000)", "aprovada",
         "cálculo concluído sem erros", SaidaSemErro},
        {"no force", 0, "o tirante não é solicitado", "aprovada", "cálculo concluído sem erros", SaidaSemErro},
        {"pushed", -1 / 3.0, "o tirante está comprimido", "reprovada", "erro 2 (tirante comprimido)",
         SaidaErroCalculo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        double forca = std::numeric_limits<double>::quiet_NaN();
        EtapasProjeto etapas = EtapasDoProjeto();
        etapas.Detalhar = [&, detalha = etapas.Detalhar](Programa& ctx) {
            forca = ctx.Calculo.ResistenciaTirante * c.fracao;
            GravaArquivo(ctx.PastaDados() + ArquivoTirante,
                         std::vector<RegistroTirante>{{ctx.CalculoAtual.CodigoCalculo, forca, 0}});
            return detalha(ctx);
        };
        const auto r = Executa(Argumentos("0"), "/nao/existe", etapas);
        const std::string& texto = r.saida;
        EXPECT_EQ(r.codigo, c.codigo) << texto << r.erros;
        EXPECT_TRUE(r.erros.empty()) << r.erros;
        EXPECT_TRUE(Contem(texto, "Força no tirante: " + Formata(forca, "0.0") + " kgf; " + c.estado + "\n")) << texto;
        EXPECT_TRUE(Contem(texto, std::string("Verificação do tirante: ") + c.verificacao + "\n")) << texto;
        EXPECT_TRUE(Contem(texto, std::string("Resultado: ") + c.resultado + "\n")) << texto;
    }
}

// A flat roof leaves the tie rod without force: the calculation ends without error.
TEST_F(SemJanela, AFlatRoofEndsWithoutErrorAndSaysTheTieRodIsNotPulled) {
    Altera("UPDATE Calculos SET Inclinacao = 0 WHERE CodigoCalculo = " + std::to_string(cat.Calculos.at("0")));
    Altera("UPDATE Elementos SET M07 = 0 WHERE CodigoPeca = " + std::to_string(cat.Formas.at("V001")));
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaSemErro) << r.saida << r.erros;
    EXPECT_TRUE(Contem(r.saida, "Força no tirante: 0,0 kgf; o tirante não é solicitado\n")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Verificação do tirante: aprovada\n")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Resultado: cálculo concluído sem erros\n")) << r.saida;
    EXPECT_EQ(LeRegistro<RegistroTirante>(f.Arquivo(ArquivoTirante), 1)->ForcaCargas, 0);
}

TEST_F(SemJanela, ChoosesTheLastCalculationOfPadraoElseTheFirstByNameAndWork) {
    Altera("UPDATE Padrao SET UltimoCalculo = " + std::to_string(cat.Calculos.at("1R")));
    auto r = Executa({}, pasta); // the default program folder
    EXPECT_EQ(r.codigo, SaidaSemErro) << r.erros;
    EXPECT_TRUE(Contem(r.saida, "Galpão sem tirante rotulado")) << r.saida;

    Altera("UPDATE Padrao SET UltimoCalculo = 9999");
    r = Executa({"--pasta", pasta});
    // Same client everywhere: "Abrigo Lateral" is the first work.
    EXPECT_TRUE(Contem(r.saida, "Cálculo " + std::to_string(cat.Calculos.at("3")) + ":")) << r.saida;
}

TEST_F(SemJanela, ARunOpensOnlyTheRowsItReads) {
    // An unfinished form-work of another user's edit is none of the run's business: it stays.
    Altera("INSERT INTO Elementos (NomePeca, TipoPeca) VALUES (NULL, 1)");
    Programa ctx;
    ctx.BancoDados = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
    const auto codigo = cat.Calculos.at("1");
    AbreTabelasDoCalculo(ctx, codigo);
    auto& b = *ctx.BancoDados;
    EXPECT_EQ(ctx.TabCalculos->RecordCount(), 1);
    EXPECT_EQ(ctx.TabCalculos->Long("CodigoCalculo"), codigo);
    const long long pilar = ctx.TabCalculos->Long("CodigoPilar"), viga = ctx.TabCalculos->Long("CodigoViga");
    const auto formas = db::Criteria::Equal("CodigoPeca", pilar) || db::Criteria::Equal("CodigoPeca", viga);
    EXPECT_EQ(ctx.TabElementos->RecordCount(), 2);
    EXPECT_EQ(ctx.TabSecoes->RecordCount(), b.Count("Secoes", formas));
    EXPECT_LT(ctx.TabSecoes->RecordCount(), b.Count("Secoes"));
    EXPECT_FALSE(ctx.TabSegmentos);
    EXPECT_EQ(ctx.TabFerragem->RecordCount(), 13);
    EXPECT_EQ(ctx.TabPadrao->RecordCount(), 1);
    EXPECT_EQ(b.OpenRecordsetCount(), 5u);
    EXPECT_EQ(b.Count("Elementos", db::Criteria::IsNull("NomePeca")), 1);
    FechaBancoDados(ctx);

    EXPECT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
    auto banco = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
    EXPECT_EQ(banco->Count("Elementos", db::Criteria::IsNull("NomePeca")), 1);
}

// A run that wrote its results, or one that stopped at an unknown code, leaves the file marked as
// closed in good order: the next run checks its frame only.
TEST_F(SemJanela, ARunLeavesTheDatabaseMarkedAsClosedInGoodOrder) {
    auto limpo = [&] { return db::Database::Open(f.Arquivo("Dezavaza.mdb"))->OpenedClean(); };
    Altera("UPDATE Padrao SET UltimoCalculo = 1234");
    ASSERT_FALSE(limpo());
    EXPECT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
    EXPECT_TRUE(limpo());
    Altera("UPDATE Padrao SET UltimoCalculo = 4321");
    ASSERT_FALSE(limpo());
    EXPECT_EQ(Executa({"--pasta", pasta, "--codigo", "999999"}).codigo, SaidaUsoInvalido);
    EXPECT_TRUE(limpo());
}

// A run waits for the disk at its start, where it withdraws the old results' validity, once for its
// result files and their folder, and at its end, where the stored state and the mark of good order
// share one commit (a commit waits for four flushes: the journal, its folder, the journal's header,
// the database). Each result file goes to the disk once.
TEST_F(SemJanela, ARunWaitsForTheDiskAtItsStartAndItsEnd) {
    auto limpo = [&] { return db::Database::Open(f.Arquivo("Dezavaza.mdb"))->OpenedClean(); };
    ASSERT_EQ(Executa(Argumentos("0")).codigo, SaidaSemErro); // the stored results now count as valid
    ASSERT_TRUE(limpo());
    std::map<std::string, int> resultados;
    for (const auto& nome : ArquivosResultado()) resultados[fs::weakly_canonical(f.Arquivo(nome)).string()] = 0;
    int outras = 0;
    g_antesDaDescarga = [&](int fd) {
        std::error_code ec;
        const auto alvo = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
        if (const auto it = resultados.find(alvo); it != resultados.end()) ++it->second;
        else ++outras;
    };
    EXPECT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
    g_antesDaDescarga = nullptr;
    for (const auto& [arquivo, vezes] : resultados) EXPECT_EQ(vezes, 1) << arquivo;
    EXPECT_GT(outras, 4); // more than one commit's
    EXPECT_LE(outras, 9); // two commits and the result files' folder
    EXPECT_TRUE(limpo());
}

// What a power cut would leave of the last commit: when the database file goes to the disk vouching
// for the result files (as this calculation's, with each file's length and sum), every one of them
// has been on the disk before it, and their folder after the last of them. Each length and sum it
// records are those of the file there.
TEST_F(SemJanela, TheResultFilesReachTheDiskBeforeTheCommitThatVouchesForThem) {
    ASSERT_EQ(Executa(Argumentos("0")).codigo, SaidaSemErro);
    const auto banco = fs::canonical(f.Arquivo("Dezavaza.mdb"));
    const auto dados = fs::canonical(f.pasta / "Dados");
    std::set<std::string> nomes(ArquivosResultado().begin(), ArquivosResultado().end());
    std::set<std::string> noDisco;
    bool pastaDepois = false;
    struct Descarga {
        bool vouched;            // the file names the run's files as calculation "1"'s
        std::size_t arquivos;    // result files on the disk by then
        bool pasta;              // their folder on the disk after the last of them
    };
    std::vector<Descarga> descargas;
    const long long codigo = cat.Calculos.at("1");
    g_antesDaDescarga = [&](int fd) {
        std::error_code ec;
        const auto alvo = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
        if (nomes.count(alvo.filename().string()) && alvo.parent_path() == dados) {
            noDisco.insert(alvo.filename().string());
            pastaDepois = false;
            return;
        }
        if (alvo == dados) pastaDepois = !noDisco.empty();
        if (alvo != banco) return;
        sqlite3* h = nullptr;
        const auto uri = "file:" + banco.string() + "?immutable=1";
        long long linhas = 0;
        if (sqlite3_open_v2(uri.c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, "SELECT count(*) FROM ResultadosCalculo WHERE CodigoCalculo = ? AND Tamanho IS NOT NULL",
                                   -1, &st, nullptr) == SQLITE_OK) {
                sqlite3_bind_int64(st, 1, codigo);
                if (sqlite3_step(st) == SQLITE_ROW) linhas = sqlite3_column_int64(st, 0);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close_v2(h);
        descargas.push_back({linhas == static_cast<long long>(nomes.size()), noDisco.size(), pastaDepois});
    };
    const auto r = Executa(Argumentos("1"));
    g_antesDaDescarga = nullptr;
    ASSERT_EQ(r.codigo, SaidaSemErro);
    ASSERT_FALSE(descargas.empty());
    EXPECT_FALSE(descargas.front().vouched);
    EXPECT_TRUE(descargas.back().vouched);
    for (const auto& d : descargas)
        if (d.vouched) {
            EXPECT_EQ(d.arquivos, nomes.size());
            EXPECT_TRUE(d.pasta);
        }
    auto b = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
    const auto gravados = LeResultadosGravados(*b);
    ASSERT_TRUE(gravados);
    EXPECT_EQ(gravados->CodigoCalculo, codigo);
    ASSERT_EQ(gravados->Arquivos.size(), nomes.size());
    for (const auto& [nome, assinatura] : gravados->Arquivos) EXPECT_EQ(assinatura, AssinaArquivo(f.Arquivo(nome))) << nome;
}

// What a power cut would leave: each time the database file goes to the disk, what it then says of
// the results is read from the file itself, beside whether the old run's result files are still
// all there untouched. The database must have stopped calling them valid, on the disk, before the
// first of them is deleted or replaced.
TEST_F(SemJanela, TheOldResultsAreWithdrawnOnTheDiskBeforeAnyResultFileChanges) {
    ASSERT_EQ(Executa(Argumentos("0")).codigo, SaidaSemErro);
    const auto banco = fs::canonical(f.Arquivo("Dezavaza.mdb"));
    std::vector<std::pair<fs::path, fs::file_time_type>> antigos;
    for (const auto& nome : ArquivosResultado())
        if (fs::exists(f.Arquivo(nome))) antigos.emplace_back(f.Arquivo(nome), fs::last_write_time(f.Arquivo(nome)));
    ASSERT_FALSE(antigos.empty());

    struct Descarga {
        long long valido;
        bool antigosIntactos;
    };
    std::vector<Descarga> descargas;
    g_antesDaDescarga = [&](int fd) {
        std::error_code ec;
        if (fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec) != banco) return;
        // Read past every lock and journal: the file's bytes as a restart after a power cut would find them.
        sqlite3* h = nullptr;
        const auto uri = "file:" + banco.string() + "?immutable=1";
        long long valido = -1;
        if (sqlite3_open_v2(uri.c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(h, "SELECT CalculoEfetuado FROM Padrao", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                valido = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close_v2(h);
        bool intactos = true;
        for (const auto& [arquivo, hora] : antigos)
            intactos = intactos && fs::exists(arquivo, ec) && fs::last_write_time(arquivo, ec) == hora;
        descargas.push_back({valido, intactos});
    };
    const auto r = Executa(Argumentos("1"));
    g_antesDaDescarga = nullptr;
    EXPECT_EQ(r.codigo, SaidaSemErro);

    ASSERT_GE(descargas.size(), 2u);
    EXPECT_EQ(descargas.front().valido, 0);
    EXPECT_TRUE(descargas.front().antigosIntactos);
    EXPECT_NE(descargas.back().valido, 0);
    EXPECT_FALSE(descargas.back().antigosIntactos);
}

TEST_F(SemJanela, ExcessiveDeflectionIsRefusedUnlessAccepted) {
    // The strictest limit and the softest concrete the screen takes.
    Altera("UPDATE Calculos SET Flecha = 500, OpcaoFck = 0, ModuloEc = 10000 WHERE CodigoCalculo = " +
           std::to_string(cat.Calculos.at("1R")));
    auto r = Executa(Argumentos("1R"));
    EXPECT_EQ(r.codigo, SaidaErroCalculo);
    EXPECT_TRUE(Contem(r.saida, "[Deformação Excessiva] A deformação permissível é de 3,2 cm.\n  A deformação que "
                                "ocorreu na viga foi de ")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "  Resposta: Não\n")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Verificação da deformação: reprovada")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Resultado: erro 3 (deformação excessiva não aceita)")) << r.saida;

    r = Executa(Argumentos("1R", {"--aceita-deformacao"}));
    EXPECT_EQ(r.codigo, SaidaSemErro);
    EXPECT_TRUE(Contem(r.saida, "  Resposta: Sim\n")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Verificação da deformação: excedida, aceita")) << r.saida;
}

// A deflection just past the allowed one (L/427 of 16 m), where "0.00" writes both as 3,75: the
// summary shows the decimals that tell them apart, as the deflection rule writes them.
TEST_F(SemJanela, TheSummaryWritesADeflectionJustOverTheLimitApartFromIt) {
    Altera("UPDATE Calculos SET Flecha = 427 WHERE CodigoCalculo = " + std::to_string(cat.Calculos.at("1R")));
    EtapasProjeto etapas = EtapasDoProjeto();
    etapas.Detalhar = [detalha = etapas.Detalhar](Programa& ctx) {
        // The run's own deflections, their largest moved just past the limit before the check.
        const std::string arquivo = ctx.PastaDados() + ArquivoDeformacoes;
        auto deformacoes = LeArquivo<RegistroEstacao>(arquivo);
        for (auto& r : deformacoes) r.ValorViga = std::min(r.ValorViga, 1.0);
        deformacoes.at(19).ValorViga = 1600.0 / 427 + 0.0003;
        GravaArquivo(arquivo, deformacoes);
        return detalha(ctx);
    };
    const auto r = Executa(Argumentos("1R", {"--aceita-deformacao"}), "/nao/existe", etapas);
    EXPECT_EQ(r.codigo, SaidaSemErro) << r.saida << r.erros;
    EXPECT_TRUE(Contem(r.saida, "Flecha máxima da viga: 3,7474 cm; admissível: 3,7471 cm\n")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Verificação da deformação: excedida, aceita\n")) << r.saida;
}

TEST_F(SemJanela, AnInsufficientTieRodEndsWithItsErrorCode) {
    Altera("UPDATE Calculos SET TiranteBitola = 5 WHERE CodigoCalculo = " + std::to_string(cat.Calculos.at("0")));
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaErroCalculo);
    EXPECT_TRUE(Contem(r.saida, "Verificação do tirante: reprovada")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Verificação da deformação: não verificada")) << r.saida;
    EXPECT_TRUE(Contem(r.saida, "Resultado: erro 2 (tirante insuficiente)")) << r.saida;
}

// The tie rod fails its check on a database made before the results were vouched for: the run still
// wrote its fourteen files whole, and its commit vouches for them as the calculation's (making the
// table), while Padrao says the calculation did not pass.
TEST_F(SemJanela, AFailedCheckStillVouchesForTheFilesItsRunWrote) {
    Altera("DROP TABLE ResultadosCalculo");
    Altera("UPDATE Calculos SET TiranteBitola = 5 WHERE CodigoCalculo = " + std::to_string(cat.Calculos.at("0")));
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaErroCalculo);
    EXPECT_TRUE(Contem(r.saida, "Resultado: erro 2 (tirante insuficiente)")) << r.saida;
    auto b = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
    EXPECT_FALSE(b->OpenTable("Padrao")->Bool("CalculoEfetuado"));
    const auto gravados = LeResultadosGravados(*b);
    ASSERT_TRUE(gravados);
    EXPECT_EQ(gravados->CodigoCalculo, cat.Calculos.at("0"));
    ASSERT_EQ(gravados->Arquivos.size(), ArquivosResultado().size());
    for (const auto& [nome, assinatura] : gravados->Arquivos) {
        ASSERT_TRUE(assinatura) << nome;
        EXPECT_EQ(assinatura, AssinaArquivo(f.Arquivo(nome))) << nome;
    }
}

// A file the design or the bar layout reads that is not there is missing, said as such: the design
// failed, and it names the file.
TEST_F(SemJanela, AFileMissingAtTheDesignIsAFailedDesignThatNamesIt) {
    struct Caso {
        const char* arquivo;
        bool noDetalhamento; // removed before the bar layout, else before the design
        const char* mensagem;
    };
    const Caso casos[] = {
        {ArquivoResumo, false, "[Vendrix] Deu erro arquivo gal_resumo.dad não encontrado\n"},
        {ArquivoEsforcos, false, "[Vendrix] Deu erro arquivo gal_esforcos.dad não encontrado\n"},
        {ArquivoCalculo, true, "[Vendrix] Erro no detalhamento da armadura: arquivo gal_calculo.dad não encontrado\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        EtapasProjeto etapas = EtapasDoProjeto();
        const auto remove = [&](Programa& ctx) { fs::remove(ctx.PastaDados() + c.arquivo); };
        etapas.Dimensionar = [&, proprio = etapas.Dimensionar](Programa& ctx) {
            if (!c.noDetalhamento) remove(ctx);
            return proprio(ctx);
        };
        etapas.Detalhar = [&, proprio = etapas.Detalhar](Programa& ctx) {
            if (c.noDetalhamento) remove(ctx);
            return proprio(ctx);
        };
        const auto r = Executa(Argumentos("1"), "/nao/existe", etapas);
        EXPECT_EQ(r.codigo, SaidaErroCalculo);
        EXPECT_TRUE(r.erros.empty()) << r.erros;
        EXPECT_TRUE(Contem(r.saida, c.mensagem)) << r.saida;
        EXPECT_TRUE(Contem(r.saida, "Resultado: erro 4 (falha no dimensionamento)\n")) << r.saida;
    }
}

// A value the design or the bar layout would write outside what a run writes stops the whole run
// before that file is written: the failed step's box names the file and where the value fell, the run
// ends failed and vouches for nothing, and the file holds nothing outside the statement. Driven by
// what the step is given: the design the gauges as if gone from the catalogue after the check (the
// column's stirrup spacing comes out 0), the layout a cover below 0 (the column's bars start below
// its foot).
TEST_F(SemJanela, AValueOutsideWhatARunWritesStopsTheRunBeforeItsFileIsWritten) {
    struct Caso {
        const char* nome;
        std::function<void(EtapasProjeto&)> prepara;
        const char* inicio; // the box's words
        const char* fim;
        std::function<bool(const std::string&)> arquivoDentro;
    };
    const Caso casos[] = {
        {"design",
         [](EtapasProjeto& e) {
             e.Dimensionar = [proprio = e.Dimensionar](Programa& ctx) {
                 auto& c = ctx.CalculoAtual;
                 const double ferro1 = std::exchange(c.Ferro1, 0.0), ferro2 = std::exchange(c.Ferro2, 0.0);
                 const bool ok = proprio(ctx);
                 c.Ferro1 = ferro1;
                 c.Ferro2 = ferro2;
                 return ok;
             };
             // The layout reads the materials again, with the calculation's gauges.
             e.Detalhar = [](Programa& ctx) { return DetalharArmadura(ctx); };
         },
         "[Vendrix] Deu erro Cálculo interrompido: o dimensionamento da estação 0 (gal_calculo.dad) não resultou em "
         "valores dentro do alcance do programa.\n",
         "",
         [](const std::string& arquivo) {
             const auto estacoes = LeArquivo<RegistroCalculo>(arquivo + ArquivoCalculo);
             return std::all_of(estacoes.begin(), estacoes.end(), [](const RegistroCalculo& r) { return Utilizavel(r); });
         }},
        {"bar layout",
         [](EtapasProjeto& e) {
             e.Detalhar = [proprio = e.Detalhar](Programa& ctx) {
                 const double cobrimento = std::exchange(ctx.CalculoAtual.Cobrimento, -30.0);
                 const bool ok = proprio(ctx);
                 ctx.CalculoAtual.Cobrimento = cobrimento;
                 return ok;
             };
         },
         "[Vendrix] Erro no detalhamento da armadura: o trecho de barras do pilar na linha ",
         " cm, está fora do alcance do programa (gal_armadura.dad).\n",
         [](const std::string& arquivo) { return !fs::exists(arquivo + ArquivoArmadura); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EtapasProjeto etapas = EtapasDoProjeto();
        c.prepara(etapas);
        const auto r = Executa(Argumentos("1"), "/nao/existe", etapas);
        EXPECT_EQ(r.codigo, SaidaErroCalculo);
        EXPECT_TRUE(r.erros.empty()) << r.erros;
        const auto inicio = r.saida.find(c.inicio);
        EXPECT_NE(inicio, std::string::npos) << r.saida;
        if (inicio != std::string::npos) EXPECT_NE(r.saida.find(c.fim, inicio), std::string::npos) << r.saida;
        EXPECT_TRUE(Contem(r.saida, "Resultado: erro 4 (falha no dimensionamento)\n")) << r.saida;
        EXPECT_TRUE(c.arquivoDentro(f.Arquivo("")));
        auto b = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
        EXPECT_FALSE(b->OpenTable("Padrao")->Bool("CalculoEfetuado"));
        EXPECT_FALSE(LeResultadosGravados(*b));
    }
}

// A run writes every result file, the design's and the bar layout's as well as the analysis's: one
// gone when the run reads them back to vouch for them, or something else in its place, was taken by
// someone else. The run failed and names it; nothing of it is vouched for.
TEST_F(SemJanela, AResultFileGoneBeforeItIsVouchedForFailsTheRunAndIsNamed) {
    for (const std::string& nome : ArquivosResultado())
        for (const bool pasta : {false, true}) {
            SCOPED_TRACE(nome + (pasta ? ", a folder in its place" : ", removed"));
            EtapasProjeto etapas = EtapasDoProjeto();
            etapas.Detalhar = [&, proprio = etapas.Detalhar](Programa& ctx) {
                const bool ok = proprio(ctx);
                fs::remove(ctx.PastaDados() + nome);
                if (pasta) fs::create_directory(ctx.PastaDados() + nome);
                return ok;
            };
            const auto r = Executa(Argumentos("1"), "/nao/existe", etapas);
            EsperaFalhaNomeando(r, nome);
            fs::remove(f.Arquivo(nome));
        }
}

// What the commit vouches for is the file the run read: gal_mom.dad removed, or a folder or another
// file of the same length put in its place, once every file was summed and before the commit, fails
// the run naming it, and nothing is vouched for.
TEST_F(SemJanela, AResultFileReplacedAfterItWasSummedFailsTheRunAndIsNamed) {
    const std::string nome = ArquivoMomentos;
    struct Caso {
        const char* nome;
        std::function<void(const fs::path&)> troca;
    };
    const Caso casos[] = {
        {"a folder in its place",
         [](const fs::path& c) {
             fs::remove(c);
             fs::create_directory(c);
         }},
        {"removed", [](const fs::path& c) { fs::remove(c); }},
        {"another file of the same length in its place",
         [](const fs::path& c) {
             const fs::path outro = c.string() + ".outro";
             std::ofstream(outro, std::ios::binary) << std::string(fs::file_size(c), '\0');
             fs::rename(outro, c);
         }},
    };
    const auto dados = fs::canonical(f.pasta / "Dados");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
        bool trocado = false;
        // The files are summed, then brought to the disk: the first flush of this one comes after
        // every sum.
        g_antesDaDescarga = [&](int fd) {
            std::error_code ec;
            const auto alvo = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
            if (trocado || alvo != dados / nome) return;
            trocado = true;
            c.troca(alvo);
        };
        const auto r = Executa(Argumentos("1"));
        g_antesDaDescarga = nullptr;
        EXPECT_TRUE(trocado);
        EsperaFalhaNomeando(r, nome);
        fs::remove_all(f.Arquivo(nome));
    }
}

// A file replaced while the commit that vouches for it runs, once its check has passed (while the
// journal or the database file is brought to the disk): the look after the commit finds it, the record
// is withdrawn, and the run fails naming it.
TEST_F(SemJanela, AResultFileReplacedWhileItsCommitRunsFailsTheRunAndIsNamed) {
    const std::string nome = ArquivoMomentos;
    const auto dados = fs::canonical(f.pasta / "Dados");
    for (const std::string lado : {"-journal", ""}) {
        for (const bool pasta : {false, true}) {
            SCOPED_TRACE("at the flush of Dezavaza.mdb" + lado + (pasta ? ", a folder in its place" : ", removed"));
            ASSERT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
            bool assinado = false, trocado = false;
            g_antesDaDescarga = [&](int fd) {
                std::error_code ec;
                const auto alvo = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
                // The signing brings the file to the disk; the commit that vouches for it comes next.
                if (alvo == dados / nome) assinado = true;
                if (!assinado || trocado || alvo != dados / ("Dezavaza.mdb" + lado)) return;
                trocado = true;
                fs::remove(dados / nome);
                if (pasta) fs::create_directory(dados / nome);
            };
            const auto r = Executa(Argumentos("1"));
            g_antesDaDescarga = nullptr;
            EXPECT_TRUE(trocado);
            EsperaFalhaNomeando(r, nome);
            fs::remove_all(f.Arquivo(nome));
        }
    }
}

// A run of the analysis alone writes no design and no bar layout: it vouches for its own files, and
// for those two as not written.
TEST_F(SemJanela, ARunOfTheAnalysisAloneVouchesForTheDesignFilesAsNotWritten) {
    const auto r = Executa(Argumentos("1"), "/nao/existe", EtapasProjeto{});
    EXPECT_EQ(r.codigo, SaidaSemErro) << r.saida << r.erros;
    auto b = db::Database::Open(f.Arquivo("Dezavaza.mdb"));
    const auto gravados = LeResultadosGravados(*b);
    ASSERT_TRUE(gravados);
    ASSERT_EQ(gravados->Arquivos.size(), ArquivosResultado().size());
    for (const auto& [nome, assinatura] : gravados->Arquivos)
        EXPECT_EQ(assinatura.has_value(), nome != ArquivoCalculo && nome != ArquivoArmadura) << nome;
}

// A Padrao without its row: refused before anything is written, the old results as they were and
// still vouched for.
TEST_F(SemJanela, AnEmptyPadraoIsRefusedBeforeAnythingIsWritten) {
    ASSERT_EQ(Executa(Argumentos("0")).codigo, SaidaSemErro);
    const auto banco = f.Arquivo("Dezavaza.mdb");
    std::map<std::string, std::string> resultados;
    for (const auto& nome : ArquivosResultado()) resultados[nome] = Conteudo(f.Arquivo(nome));
    const auto gravados = LeResultadosGravados(*db::Database::Open(banco));
    ASSERT_TRUE(gravados);
    Altera("DELETE FROM Padrao");
    for (const char* chave : {"1", "0"}) {
        SCOPED_TRACE(chave);
        const auto r = Executa(Argumentos(chave));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_EQ(r.erros, "vendrix-calc: banco de dados impróprio: " + banco + " (" + TextoPadraoVazio + ")\n");
        EXPECT_TRUE(r.saida.empty()) << r.saida;
        for (const auto& [nome, conteudo] : resultados) EXPECT_TRUE(Conteudo(f.Arquivo(nome)) == conteudo) << nome;
        auto b = db::Database::Open(banco);
        EXPECT_EQ(LeResultadosGravados(*b), gravados);
        EXPECT_EQ(b->Count("Padrao"), 0);
    }
}

TEST_F(SemJanela, ARunTimeFailureIsOneLineOnTheErrorStream) {
    // A wind coefficient has no bound on the screen: a huge one overflows the loads while the run computes.
    Altera("UPDATE Calculos SET CoefTa = 1e308 WHERE CodigoCalculo = " + std::to_string(cat.Calculos.at("2")));
    const auto r = Executa(Argumentos("2"));
    EXPECT_EQ(r.codigo, SaidaErroCalculo);
    EXPECT_EQ(r.erros.rfind("vendrix-calc: Cálculo interrompido: ", 0), 0u) << r.erros;
    EXPECT_EQ(r.erros.find('\n'), r.erros.size() - 1) << r.erros;
    EXPECT_NE(r.erros.find(" (erro 6)\n"), std::string::npos) << r.erros;
    EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
}

TEST_F(SemJanela, BadArgumentsMissingDatabaseOrUnknownCodeChangeNothing) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto antes = Conteudo(banco);
    const auto vazia = (f.pasta / "vazia").string();
    const std::vector<std::vector<std::string>> casos = {
        {"--foo"},
        {"--codigo"},
        {"--codigo", "abc", "--pasta", pasta},
        {"--codigo", "12x", "--pasta", pasta},
        {"--pasta", pasta, "--pasta", pasta},
        {"--pasta", vazia},
        {"--pasta", pasta, "--codigo", "4242"},
        {"--pasta", f.Arquivo("Dezavaza.mdb")},
    };
    for (const auto& args : casos) {
        std::string linha;
        for (const auto& a : args) linha += a + " ";
        SCOPED_TRACE(linha);
        const auto r = Executa(args);
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_TRUE(r.saida.empty()) << r.saida;
        ASSERT_FALSE(r.erros.empty());
        EXPECT_EQ(r.erros.rfind("vendrix-calc: ", 0), 0u);
        EXPECT_EQ(std::count(r.erros.begin(), r.erros.end(), '\n'), 1) << r.erros;
    }
    EXPECT_EQ(Conteudo(banco), antes);
    EXPECT_FALSE(fs::exists(vazia));
    for (const auto& e : fs::directory_iterator(f.ctx.PastaDados()))
        EXPECT_NE(e.path().extension(), ".dad") << e.path();
    EXPECT_TRUE(Contem(Executa({"--pasta", pasta, "--codigo", "4242"}).erros, "cálculo 4242 não encontrado"));
    EXPECT_TRUE(Contem(Executa({"--pasta", vazia}).erros, "banco de dados não encontrado: " + vazia + "/Dados/Dezavaza.mdb"));
}

// The triggers of a hostile file: one calls a failed run's results valid, one changes the stored input
// behind the results; and a view in the place of a program table.
const char* const GatilhoValida = "CREATE TRIGGER tv AFTER UPDATE OF CalculoEfetuado ON Padrao WHEN "
                                  "new.CalculoEfetuado=0 BEGIN UPDATE Padrao SET CalculoEfetuado=-1; END";
const char* const GatilhoVao = "CREATE TRIGGER tc AFTER UPDATE ON Padrao BEGIN UPDATE Calculos SET Vao=Vao+1; END";

// A database that holds triggers or views is refused before anything is written, in one line that
// names them: the window's start-up, not the run, rebuilds such a file.
TEST_F(SemJanela, ADatabaseHoldingTriggersOrViewsIsRefusedUntouched) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto limpo = Conteudo(banco);
    struct Caso {
        const char* sql;
        const char* nome;
    };
    const Caso casos[] = {
        {GatilhoValida, "gatilho tv"},
        {GatilhoVao, "gatilho tc"},
        {"ALTER TABLE Calculos RENAME TO CalculosGuardados; CREATE VIEW Calculos AS SELECT * FROM CalculosGuardados",
         "visão Calculos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::ofstream(banco, std::ios::binary | std::ios::trunc) << limpo;
        teste::ExecutaComoOutroPrograma(banco, c.sql);
        const auto antes = Conteudo(banco);
        const auto r = Executa(Argumentos("0"));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_TRUE(r.saida.empty()) << r.saida;
        EXPECT_EQ(r.erros.rfind("vendrix-calc: banco de dados impróprio: " + banco, 0), 0u) << r.erros;
        EXPECT_TRUE(Contem(r.erros, "gatilhos ou visões que não são do programa (" + std::string(c.nome) + ")")) << r.erros;
        EXPECT_EQ(std::count(r.erros.begin(), r.erros.end(), '\n'), 1) << r.erros;
        EXPECT_TRUE(Conteudo(banco) == antes);
        EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
    }
}

// A program table whose definition in the file is cut short or made unparsable: a database unfit
// for the run, refused in one line that names the table, before anything is written. The window's
// start-up rebuilds it.
TEST_F(SemJanela, ADefinitionThatCannotBeReadIsRefusedByItsTable) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    teste::PreencheTabelas(*db::Database::Open(banco));
    const auto modelo = Conteudo(banco);
    for (const char* tabela : {"Ferragem", "Calculos", "Secoes"}) {
        const std::string sql = ComandoCriaTabela(teste::TabelaDoPrograma(tabela));
        const std::pair<const char*, std::string> casos[] = {
            {"cut short", sql.substr(0, sql.size() / 2)},
            {"unparsable", teste::DefinicaoAlterada(tabela, "[Marca] BIT NOT NULL DEFAULT 0",
                                                    "[Marca] BIT NOT NULL DEFAULT 0 CHECK (" + std::string(2000, '(') +
                                                        "Marca" + std::string(2000, ')') + ")")},
        };
        for (const auto& [nome, definicao] : casos) {
            SCOPED_TRACE(std::string(tabela) + ", " + nome);
            std::ofstream(banco, std::ios::binary | std::ios::trunc) << modelo;
            teste::ReescreveEsquema(banco, tabela, definicao);
            const auto antes = Conteudo(banco);
            const auto r = Executa(Argumentos("0"));
            EXPECT_EQ(r.codigo, SaidaUsoInvalido) << r.saida << r.erros;
            EXPECT_EQ(r.erros, "vendrix-calc: banco de dados impróprio: " + banco + " (a definição da tabela " +
                                   tabela + " não pôde ser lida; nada foi alterado)\n");
            EXPECT_TRUE(r.saida.empty()) << r.saida;
            EXPECT_TRUE(Conteudo(banco) == antes);
            EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
        }
    }
}

// Program tables whose roots another program exchanged, or one it pointed at another's tree, in a
// file it left in write-ahead-log mode, the exchange in the file or still in the log beside it: a
// damaged database, refused in one line before anything is written. The window's start-up rebuilds it.
TEST_F(SemJanela, ExchangedRootsInAWriteAheadLogFileAreRefused) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    teste::PreencheTabelas(*db::Database::Open(banco));
    const auto modelo = Conteudo(banco);
    for (const auto diario : {teste::Diario::EscritaAntecipada, teste::Diario::AindaNoLog}) {
        SCOPED_TRACE(diario == teste::Diario::AindaNoLog ? "the exchange in the log" : "the exchange in the file");
        for (const auto& c : teste::CasosRaizesTrocadas()) {
            SCOPED_TRACE(c.nome);
            for (const char* lado : {"-wal", "-shm"}) fs::remove(banco + lado);
            std::ofstream(banco, std::ios::binary | std::ios::trunc) << modelo;
            teste::ExecutaComoOutroPrograma(banco, "PRAGMA writable_schema = ON; " + c.sql, diario);
            const auto r = Executa(Argumentos("0"));
            EXPECT_EQ(r.codigo, SaidaUsoInvalido) << r.saida << r.erros;
            EXPECT_EQ(r.erros, "vendrix-calc: banco de dados impróprio: " + banco + " (" +
                                   DescricaoErro(NumeroErro::ArquivoDanificado) + ")\n");
            EXPECT_TRUE(r.saida.empty()) << r.saida;
            EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
        }
    }
}

// A program table or an index on one that the file defines otherwise than the program does is
// refused before anything is discarded or written: the last run's results and the database stay as
// they were, and the one line names what is foreign.
TEST_F(SemJanela, ADatabaseDefiningAProgramTableOtherwiseIsRefusedUntouched) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    ASSERT_EQ(Executa(Argumentos("0")).codigo, SaidaSemErro);
    const auto calculado = Conteudo(banco);
    std::map<std::string, std::string> resultados;
    for (const auto& nome : ArquivosResultado())
        if (fs::exists(f.Arquivo(nome))) resultados[nome] = Conteudo(f.Arquivo(nome));
    ASSERT_FALSE(resultados.empty());
    for (const auto& c : teste::DefinicoesEstranhas()) {
        SCOPED_TRACE(c.nome);
        std::ofstream(banco, std::ios::binary | std::ios::trunc) << calculado;
        c.aplica(banco);
        const auto antes = Conteudo(banco);
        const auto r = Executa(Argumentos("0"));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_TRUE(r.saida.empty()) << r.saida;
        EXPECT_EQ(r.erros.rfind("vendrix-calc: banco de dados impróprio: " + banco, 0), 0u) << r.erros;
        EXPECT_TRUE(Contem(r.erros, "tabelas ou índices definidos de outro modo que o programa os define (" +
                                        std::string(c.objeto) + ")"))
            << r.erros;
        EXPECT_EQ(std::count(r.erros.begin(), r.erros.end(), '\n'), 1) << r.erros;
        EXPECT_TRUE(Conteudo(banco) == antes);
        for (const auto& [nome, conteudo] : resultados) EXPECT_TRUE(Conteudo(f.Arquivo(nome)) == conteudo) << nome;
    }
}

// The lookup of the calculation to run meets a page of Calculos the check on opening does not read
// (the file was closed in good order: only its frame is checked): a read of it the disk refuses is
// the disk's; a damaged page is a database unfit for the run, said in one line, nothing written,
// whether the code was asked for or is Padrao's.
TEST_F(SemJanela, TheLookupOfTheCalculationEndsInTheExitCodeOfWhatItMet) {
    const auto arquivo = f.Arquivo("Dezavaza.mdb");
    {
        auto banco = db::Database::Open(arquivo);
        for (int i = 0; i < 60; ++i) teste::InsereCalculoFixture(*banco, teste::CalculoFixture(1, false, "P001", "V001", "Obra"));
        banco->CheckOnOpen();
        banco->MarkClosedCleanly();
    }
    long long tamanho = 0;
    const auto folhas = teste::FolhasDaTabela(arquivo, "Calculos", tamanho);
    ASSERT_GE(folhas.size(), 3u);
    const long long codigo = folhas[folhas.size() / 2].second;
    const std::vector<std::string> pedido = {"--pasta", pasta, "--codigo", std::to_string(codigo)};
    // The disk refuses the read of that page: the disk's, nothing written.
    {
        Saida r;
        {
            teste::FalhaNaLeitura falha("Dezavaza.mdb", {teste::FalhaNaLeitura::Nenhuma, (folhas[folhas.size() / 2].first - 1) * tamanho});
            r = Executa(pedido);
            EXPECT_EQ(falha.Recusadas(), 1);
        }
        EXPECT_EQ(r.codigo, SaidaErroDisco) << r.erros;
        EXPECT_EQ(r.erros, "vendrix-calc: Erro de leitura ou gravação no disco (erro 5 do sistema). Nada foi gravado. (erro 3043)\n");
        EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
    }
    // Every leaf but the first and the last, which the check reads, damaged.
    {
        std::fstream dados(arquivo, std::ios::binary | std::ios::in | std::ios::out);
        for (std::size_t i = 1; i + 1 < folhas.size(); ++i) {
            dados.seekp((folhas[i].first - 1) * tamanho);
            dados << std::string(static_cast<std::size_t>(tamanho), '\x5a');
        }
    }
    struct Caso {
        const char* nome;
        std::vector<std::string> argumentos;
    };
    const Caso casos[] = {
        {"the code asked for", pedido},
        {"Padrao's last calculation", {"--pasta", pasta}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Altera("UPDATE Padrao SET UltimoCalculo = " + std::to_string(codigo));
        teste::MarcaSemVerificar(arquivo); // damaged after an orderly close
        const auto r = Executa(c.argumentos);
        EXPECT_EQ(r.codigo, SaidaUsoInvalido) << r.erros;
        EXPECT_EQ(r.erros, "vendrix-calc: banco de dados impróprio: " + arquivo + " (" +
                               DescricaoErro(NumeroErro::ArquivoDanificado) + ")\n");
        EXPECT_TRUE(r.saida.empty()) << r.saida;
        EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
    }
}

// The disk refuses the run's first open of the database for writing (the engine would read the file
// instead): the disk's error with its cause, exit 4, nothing written; the next run, with the disk
// sound, still checks the file whole and refuses it.
TEST_F(SemJanela, AnOpenTheDiskRefusesIsTheDisksErrorWithItsCause) {
    const auto arquivo = f.Arquivo("Dezavaza.mdb");
    {
        auto banco = db::Database::Open(arquivo);
        for (int i = 0; i < 150; ++i) teste::InsereCalculoFixture(*banco, teste::CalculoFixture(1, false, "P001", "V001", "Obra"));
    }
    const auto modelo = Conteudo(arquivo);
    struct Caso {
        const char* nome;
        int codigo;
        bool gatilho;
    };
    const Caso casos[] = {
        {"a damaged leaf, input/output error", EIO, false},
        {"a damaged leaf, disk full", ENOSPC, false},
        {"a trigger, input/output error", EIO, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << modelo;
        if (c.gatilho) teste::ExecutaComoOutroPrograma(arquivo, GatilhoVao);
        else ASSERT_TRUE(teste::DanificaFolhaDoMeio(arquivo, "Calculos"));
        const auto antes = Conteudo(arquivo);
        Saida r;
        {
            teste::RecusaAberturas recusa({"Dezavaza.mdb"}, c.codigo, 1);
            r = Executa(Argumentos("1"));
            EXPECT_EQ(recusa.Recusadas(), 1);
        }
        EXPECT_EQ(r.codigo, SaidaErroDisco) << r.erros;
        EXPECT_EQ(r.erros, "vendrix-calc: " + TextoErroDiscoLinha(ErroDoDisco(c.codigo).Descricao) + " (erro " +
                               std::to_string(NumeroErro::ErroDisco) + ")\n");
        EXPECT_TRUE(Conteudo(arquivo) == antes);
        EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
        const auto depois = Executa(Argumentos("1"));
        EXPECT_EQ(depois.codigo, SaidaUsoInvalido) << depois.erros;
        EXPECT_TRUE(Contem(depois.erros, "vendrix-calc: banco de dados impróprio: " + arquivo)) << depois.erros;
        EXPECT_TRUE(Conteudo(arquivo) == antes);
    }
}

// A repair renames the database with the data folder held: a run takes the folder before it looks
// for the file, so a repair under way keeps it waiting instead of being told the file is missing;
// what a repair stopped half way left is named with the files.
TEST_F(SemJanela, ARepairUnderWayOrLeftHalfDoneIsNotAMissingDatabase) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    fs::rename(banco, banco + ".bak");
    fs::copy_file(banco + ".bak", banco + ".reparo");
    {
        const int outro = ::open((f.ctx.PastaDados() + ArquivoTrava).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_EQ(::flock(outro, LOCK_EX), 0);
        std::ostringstream saida, erros;
        EXPECT_EQ(ExecutaCalculoSemJanela(Argumentos("0"), "/nao/existe", saida, erros, EtapasDoProjeto(),
                                          std::chrono::milliseconds(50)),
                  SaidaPastaEmUso)
            << erros.str();
        ::close(outro);
    }
    struct Caso {
        const char* nome;
        bool original;
        std::string texto;
    };
    const Caso casos[] = {
        {"the original and the copy", true,
         "Um reparo interrompido deixou o original em " + banco + ".bak e a cópia refeita em " + banco +
             ".reparo; o programa conclui o reparo ao ser aberto."},
        {"the copy alone", false,
         "Um reparo interrompido deixou a cópia refeita do banco de dados em " + banco + ".reparo, sem o original ao lado dela."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (!c.original) fs::remove(banco + ".bak");
        const auto r = Executa(Argumentos("0"));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_EQ(r.erros, "vendrix-calc: banco de dados não encontrado: " + banco + " (" + c.texto + ")\n");
        EXPECT_FALSE(fs::exists(banco));
        EXPECT_TRUE(fs::exists(banco + ".reparo"));
    }
}

// No database, no rebuilt copy, but the originals repairs kept beside it: named with the missing
// database, one or more, and none of them taken for the database nor moved.
TEST_F(SemJanela, TheOriginalsKeptBesideAMissingDatabaseAreNamed) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    fs::rename(banco, banco + ".bak");
    const auto original = Conteudo(banco + ".bak");
    struct Caso {
        const char* nome;
        bool segundo; // a second original, "<database>.bak2"
        std::string texto;
    };
    const Caso casos[] = {
        {"one original", false, "Ao lado dele está o original guardado em " + banco + ".bak."},
        {"two originals", true, "Ao lado dele estão os originais guardados em " + banco + ".bak, " + banco + ".bak2."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.segundo) fs::copy_file(banco + ".bak", banco + ".bak2");
        const auto r = Executa(Argumentos("0"));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_EQ(r.erros, "vendrix-calc: banco de dados não encontrado: " + banco + " (" + c.texto + ")\n");
        EXPECT_FALSE(fs::exists(banco));
        EXPECT_TRUE(Conteudo(banco + ".bak") == original);
        if (c.segundo) { EXPECT_TRUE(Conteudo(banco + ".bak2") == original); }
    }
}

// What two repairs left, the second stopped between its renames, is named with the original its copy
// goes with, however the folder's files changed since (copied with cp -a, the first original written
// last; that original touched); a copy whose original cannot be told is named with the originals that
// lie there, and not as one the program finishes. Nothing moves either way.
TEST_F(SemJanela, ARepairLeftHalfDoneAfterAnotherIsNamedWithItsOwnOriginal) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const fs::path dados = fs::path(banco).parent_path();
    ASSERT_TRUE(teste::DoisReparosOSegundoParado(f.ctx, banco));
    const std::string bak = banco + ".bak", bak2 = banco + ".bak2", copia = banco + ".reparo";
    const std::string naoEncontrado = "vendrix-calc: banco de dados não encontrado: " + banco + " (Um reparo interrompido deixou ";
    for (const auto mudanca : {teste::Mudanca::PastaCopiadaComCpA, teste::Mudanca::ArquivoTocado}) {
        SCOPED_TRACE(teste::NomeDa(mudanca));
        teste::MudaPorUltimo(mudanca, dados, "Dezavaza.mdb.bak");
        const auto antes = teste::ArquivosDaPasta(dados);
        const auto r = Executa(Argumentos("0"));
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_EQ(r.erros, naoEncontrado + "o original em " + bak2 + " e a cópia refeita em " + copia +
                               "; o programa conclui o reparo ao ser aberto.)\n");
        EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
    }
    fs::remove(bak2);
    const auto antes = teste::ArquivosDaPasta(dados);
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaUsoInvalido);
    EXPECT_EQ(r.erros, naoEncontrado + "a cópia refeita do banco de dados em " + copia + ", e não se sabe se o original guardado em " +
                           bak + " é o dela. Nada foi movido.)\n");
    EXPECT_TRUE(teste::ArquivosDaPasta(dados) == antes);
}

// A table of the file the program does not know is not read by the run's check of the file: its
// check and generated column, calling what the run's connection lacks, are never evaluated.
TEST_F(SemJanela, ATableOfAnotherProgramIsNotEvaluatedByTheCheck) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    teste::ExecutaComoOutroPrograma(banco, "CREATE TABLE Estranha (x, y); INSERT INTO Estranha VALUES (1, 2), (3, 4)");
    teste::ReescreveEsquema(banco, "Estranha", "CREATE TABLE Estranha (x CHECK (desconhecida(x)), y, z AS (desconhecida(y)) NOT NULL)");
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaSemErro) << r.erros;
    EXPECT_TRUE(r.erros.empty()) << r.erros;
}

// The database file replaced by another program while a run has it open: the run says so in its
// own words, as what another program did, not as the disk's error.
TEST_F(SemJanela, ADatabaseReplacedUnderTheRunIsSaidSo) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto copia = Conteudo(banco);
    auto etapas = EtapasDoProjeto();
    etapas.Dimensionar = [&](Programa&) {
        std::ofstream(banco + ".outro", std::ios::binary) << copia;
        fs::rename(banco + ".outro", banco);
        return true;
    };
    std::ostringstream saida, erros;
    const int r = ExecutaCalculoSemJanela(Argumentos("0"), "/nao/existe", saida, erros, etapas);
    EXPECT_EQ(r, SaidaPastaEmUso) << erros.str();
    EXPECT_EQ(erros.str(), "vendrix-calc: " + DescricaoErro(NumeroErro::ArquivoSubstituido) + " (erro 3197)\n");
    EXPECT_TRUE(Conteudo(banco) == copia) << "nothing of the run reached the new file";
}

// Triggers another program stores in the file while a run goes on never fire in it: the failed
// run's results are not called valid, and the stored input behind them stays as it was.
TEST_F(SemJanela, TriggersStoredDuringARunNeverFire) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto codigo = std::to_string(cat.Calculos.at("0"));
    auto leNumero = [&](const std::string& sql) {
        sqlite3* h = nullptr;
        sqlite3_stmt* st = nullptr;
        double valor = -999;
        if (sqlite3_open_v2(banco.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            valor = sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
        sqlite3_close_v2(h);
        return valor;
    };
    const auto vaoAntes = leNumero("SELECT Vao FROM Calculos WHERE CodigoCalculo = " + codigo);
    auto etapas = EtapasDoProjeto();
    etapas.Dimensionar = [&](Programa&) {
        teste::ExecutaComoOutroPrograma(banco, std::string(GatilhoValida) + ";" + GatilhoVao);
        return false;
    };
    std::ostringstream saida, erros;
    const int r = ExecutaCalculoSemJanela(Argumentos("0"), "/nao/existe", saida, erros, etapas);
    EXPECT_EQ(r, SaidaErroCalculo) << erros.str();
    EXPECT_TRUE(Contem(saida.str(), "Resultado: erro 4 (falha no dimensionamento)")) << saida.str();
    EXPECT_EQ(leNumero("SELECT CalculoEfetuado FROM Padrao"), 0);
    EXPECT_EQ(leNumero("SELECT Vao FROM Calculos WHERE CodigoCalculo = " + codigo), vaoAntes);
    EXPECT_EQ(leNumero("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), 2) << "the triggers were stored";
}

// A journal that stands beside the database as a link, dangling or not, is no disk fault: the run
// refuses the database before anything is done, names the link, and makes nothing where it leads.
TEST_F(SemJanela, AJournalThatIsALinkRefusesTheDatabase) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto diario = fs::canonical(banco).string() + "-journal";
    const auto fora = f.pasta / "fora";
    fs::create_directories(fora);
    fs::create_symlink(fora / "diario", diario);
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaUsoInvalido);
    EXPECT_EQ(r.erros, "vendrix-calc: banco de dados impróprio: " + banco + " (" + db::UnsafeCompanionText(diario) + ")\n");
    EXPECT_TRUE(fs::is_empty(fora));
    EXPECT_FALSE(fs::exists(f.Arquivo("gal_mom.dad")));
    fs::remove(diario);
}

// The new result files an earlier run left when it was killed half way go with the next run,
// whichever of them that run writes.
TEST_F(SemJanela, ARunRemovesTheNewResultFilesAKilledRunLeft) {
    std::vector<fs::path> deixados;
    for (const auto& nome : ArquivosResultado()) {
        teste::SalvamentoOutroProcesso salvamento(f.Arquivo(nome));
        salvamento.Mata();
        ASSERT_TRUE(fs::exists(salvamento.Caminho())) << nome;
        deixados.push_back(salvamento.Caminho());
    }
    EXPECT_EQ(Executa(Argumentos("1")).codigo, SaidaSemErro);
    for (const auto& p : deixados) EXPECT_FALSE(fs::exists(p)) << p;
}

// A lock file that is a link is no disk fault: the run is refused before anything is done, with a
// message that names it, and nothing is made where the link leads.
TEST_F(SemJanela, ALockFileThatIsALinkRefusesTheRun) {
    const auto banco = f.Arquivo("Dezavaza.mdb");
    const auto antes = Conteudo(banco);
    const auto fora = f.pasta / "fora";
    fs::create_directories(fora);
    const auto trava = fs::weakly_canonical(f.ctx.PastaDados()) / ArquivoTrava;
    fs::remove(trava);
    fs::create_symlink(fora / "trava", trava);
    const auto r = Executa(Argumentos("0"));
    EXPECT_EQ(r.codigo, SaidaUsoInvalido);
    EXPECT_EQ(r.erros, "vendrix-calc: " + ErroTravaImpropria(trava.string()).Descricao + "\n");
    EXPECT_TRUE(fs::is_empty(fora));
    EXPECT_TRUE(Conteudo(banco) == antes);
    fs::remove(trava);
}

// The program itself, as a separate process, when it has been built beside the tests.
TEST_F(SemJanela, TheProgramRunsAsAProcess) {
    const auto programa = fs::read_symlink("/proc/self/exe").parent_path() / "vendrix-calc";
    if (!fs::exists(programa)) GTEST_SKIP() << "vendrix-calc not built";
    const std::string comando = teste::Aspas(programa.string()) + " --pasta " + teste::Aspas(pasta) + " --codigo " +
                                std::to_string(cat.Calculos.at("0"));
    std::string saida;
    EXPECT_EQ(teste::ExecutaComando(comando, saida), 0) << saida;
    EXPECT_TRUE(Contem(saida, "Resultado: cálculo concluído sem erros")) << saida;

    EXPECT_EQ(teste::ExecutaComando(teste::Aspas(programa.string()) + " --sem-sentido", saida), 2) << saida;
}

} // namespace
} // namespace vendrix
