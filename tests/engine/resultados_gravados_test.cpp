// What the commit that ends a run vouches for: the result files of a run that wrote them whole, with
// each file's length and sum, whatever the checks then said; and what a reading of the folder makes
// of them afterwards, file by file (cut, zeroed, changed, grown, missing) and for the folder as a
// whole (another calculation's, a run that stopped first).
#include "engine/executa_calculo.h"

#include "base/espera.h"
#include "base/soma_verificacao.h"
#include "data/arquivos_resultado.h"
#include "data/banco_dados.h"
#include "data/programa.h"
#include "dbengine/database.h"
#include "engine/dimensionamento.h"
#include "engine/registros_resultado.h"
#include "support/fixture_programa.h"
#include "support/leitura_fixture.h"
#include "support/recusa_arquivos.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

struct ResultadosGravadosTeste : ::testing::Test {
    teste::ProgramaFixture f{"gravados"};
    teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    Programa& p = f.ctx;

    void Corrente(const char* chave) { teste::TornaCorrente(f, cat.Calculos.at(chave)); }
    std::optional<ResultadosGravados> Gravados() { return LeResultadosGravados(*p.BancoDados); }
    std::string Bytes(const char* nome) {
        std::ifstream in(f.Arquivo(nome), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void Escreve(const char* nome, const std::string& bytes) {
        std::ofstream(f.Arquivo(nome), std::ios::binary | std::ios::trunc) << bytes;
    }
};

// Each way a run ends, with the design steps of the program: a run that wrote every file vouches
// for all fourteen as they stand, in the commit that stores its verdict, also when a check then
// failed; a run that failed on the way (a form-work shorter than a piece, a failed design) vouches
// for none, and nothing older is left vouched for.
TEST_F(ResultadosGravadosTeste, AWholeRunVouchesForItsFilesWhateverItsChecksSay) {
    struct Caso {
        const char* nome;
        const char* chave;
        std::function<void()> altera;
        FonteInercia fonte;
        bool falhaProjeto;
        std::int16_t codigoErro;
        bool vouched;
    };
    const Caso casos[] = {
        {"checks pass", "0", [] {}, {}, false, 0, true},
        {"tie rod insufficient", "0", [&] { p.CalculoAtual.GamaF = 1000; }, {}, false, 2, true},
        // The strictest limit and the softest concrete the screen takes, the question answered No.
        {"excessive deflection refused", "1R",
         [&] {
             p.CalculoAtual.Flecha = 500;
             p.CalculoAtual.OpcaoFck = Falso;
             p.CalculoAtual.ModuloEc = 10000;
             f.dialogos.RespostaPadrao = RespostaNao;
         },
         {}, false, 3, true},
        // What the form-work lookup does when a piece runs past its form-work.
        {"form-work shorter than a piece", "0", [] {},
         [&](double, std::int16_t) {
             p.ErroCalculo = Verdadeiro;
             p.CodigoErro = 1;
             return 0.001;
         },
         false, 1, false},
        {"design failed", "0", [] {}, {}, true, 4, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Corrente(c.chave);
        // An earlier run of the same calculation vouched for its files.
        ASSERT_TRUE(ExecutaCalculo(p, EtapasDoProjeto()));
        ASSERT_TRUE(Gravados());
        p.CalculoEfetuado = Falso;
        c.altera();
        EtapasProjeto etapas = EtapasDoProjeto();
        if (c.falhaProjeto) etapas.Dimensionar = [](Programa&) { return false; };
        ASSERT_TRUE(ExecutaCalculo(p, etapas, c.fonte));
        EXPECT_EQ(p.CodigoErro, c.codigoErro);
        EXPECT_EQ(EhVerdadeiro(p.CalculoEfetuado), c.codigoErro == 0);
        const auto gravados = Gravados();
        const LeituraResultados leitura(p);
        ASSERT_EQ(gravados.has_value(), c.vouched);
        EXPECT_EQ(leitura.DoCalculoAtual(), c.vouched);
        for (const auto& nome : ArquivosResultado()) {
            if (!c.vouched) {
                EXPECT_EQ(leitura.Falta(nome), MotivoSemResultados::CalculoInterrompido) << nome;
                continue;
            }
            EXPECT_EQ(gravados->CodigoCalculo, p.CalculoAtual.CodigoCalculo);
            ASSERT_TRUE(gravados->Arquivos.count(nome)) << nome;
            EXPECT_EQ(gravados->Arquivos.at(nome), AssinaArquivo(f.Arquivo(nome))) << nome;
            EXPECT_TRUE(gravados->Arquivos.at(nome)) << nome;
            EXPECT_EQ(leitura.Falta(nome), std::nullopt) << nome;
        }
        p.ErroCalculo = Falso;
        p.CodigoErro = 0;
        f.dialogos.RespostaPadrao = RespostaSim;
    }
}

// Each result file changed after the run vouched for it, at its length or not, reads as altered since;
// the others still read whole, and the files stay the calculation's (nothing runs again for them).
TEST_F(ResultadosGravadosTeste, EachFileChangedAfterTheCommitReadsAsAltered) {
    Corrente("0");
    ASSERT_TRUE(ExecutaCalculo(p, EtapasDoProjeto()));
    struct Dano {
        const char* nome;
        std::function<std::string(const std::string&)> estraga; // the file's new bytes from its old
    };
    const Dano danos[] = {
        {"zeroed", [](const std::string& b) { return std::string(b.size(), '\0'); }},
        {"one byte changed",
         [](const std::string& b) {
             std::string n = b;
             n[n.size() / 2] = static_cast<char>(n[n.size() / 2] ^ 1);
             return n;
         }},
        {"cut to half", [](const std::string& b) { return b.substr(0, b.size() / 2); }},
        {"grown by one record of zeros", [](const std::string& b) { return b + std::string(16, '\0'); }},
    };
    for (const auto& nome : ArquivosResultado()) {
        const std::string original = Bytes(nome.c_str());
        for (const Dano& d : danos) {
            SCOPED_TRACE(nome + " " + d.nome);
            const std::string novo = d.estraga(original);
            if (novo == original) continue; // an empty file has nothing to zero, change or cut
            Escreve(nome.c_str(), novo);
            const LeituraResultados leitura(p);
            EXPECT_TRUE(leitura.DoCalculoAtual());
            EXPECT_EQ(leitura.Falta(nome), MotivoSemResultados::ArquivosAlterados);
            for (const auto& outro : ArquivosResultado())
                if (outro != nome) { EXPECT_EQ(leitura.Falta(outro), std::nullopt) << outro; }
            Escreve(nome.c_str(), original);
        }
        fs::remove(f.Arquivo(nome));
        EXPECT_EQ(LeituraResultados(p).Falta(nome), MotivoSemResultados::ArquivosAusentes) << nome << " missing";
        Escreve(nome.c_str(), original);
        EXPECT_EQ(LeituraResultados(p).Falta(nome), std::nullopt) << nome << " put back";
    }
}

// The folder as a whole: nothing vouched for (a run that stopped before its commit, an input changed
// since, a database made before the table), another calculation named by Padrao or by what is
// vouched for, or rows no run writes.
TEST_F(ResultadosGravadosTeste, TheFolderIsTheCalculationsOnlyWhenTheLastCommitNamesIt) {
    Corrente("0");
    ASSERT_TRUE(ExecutaCalculo(p, EtapasDoProjeto()));
    const long long codigo = p.CalculoAtual.CodigoCalculo;
    struct Caso {
        const char* nome;
        std::function<void(db::Database&)> altera;
        MotivoSemResultados motivo;
    };
    const Caso casos[] = {
        {"withdrawn", [](db::Database& b) { RetiraResultadosGravados(b); }, MotivoSemResultados::CalculoInterrompido},
        // Made by a version of the program that did not record its runs' files.
        {"a database without the table", [](db::Database& b) { b.Execute("DROP TABLE ResultadosCalculo"); },
         MotivoSemResultados::VersaoAnterior},
        {"Padrao names another calculation",
         [&](db::Database& b) { b.Execute("UPDATE Padrao SET UltimoCalculo = ?", {codigo + 1}); },
         MotivoSemResultados::OutroCalculo},
        {"vouched for as another calculation's",
         [&](db::Database& b) { b.Execute("UPDATE ResultadosCalculo SET CodigoCalculo = ?", {codigo + 1}); },
         MotivoSemResultados::OutroCalculo},
        {"rows of two calculations",
         [&](db::Database& b) {
             b.Execute("UPDATE ResultadosCalculo SET CodigoCalculo = ? WHERE Arquivo = 'gal_mom.dad'", {codigo + 1});
         },
         MotivoSemResultados::CalculoInterrompido},
        {"a length in words",
         [](db::Database& b) { b.Execute("UPDATE ResultadosCalculo SET Tamanho = 'muito' WHERE Arquivo = 'gal_def.dad'"); },
         MotivoSemResultados::CalculoInterrompido},
        {"a file outside the folder",
         [](db::Database& b) { b.Execute("UPDATE ResultadosCalculo SET Arquivo = '../gal_def.dad' WHERE Arquivo = 'gal_def.dad'"); },
         MotivoSemResultados::CalculoInterrompido},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        GravaResultadosCalculo(p, SincronizaResultados(p));
        p.BancoDados->Execute("UPDATE Padrao SET UltimoCalculo = ?", {codigo});
        ASSERT_TRUE(LeituraResultados(p).DoCalculoAtual());
        c.altera(*p.BancoDados);
        p.CalculoEfetuado = Verdadeiro;
        const LeituraResultados leitura(p);
        EXPECT_FALSE(leitura.DoCalculoAtual());
        EXPECT_EQ(leitura.Falta(ArquivoMomentos), c.motivo);
        EXPECT_EQ(leitura.Falta({ArquivoDeformacoes, ArquivoTirante}), c.motivo);
        // The next step that needs them runs the calculation again.
        EXPECT_FALSE(EhVerdadeiro(p.CalculoEfetuado));
    }
}

// A database another program holds past the wait during a reading: the reading says so, and changes
// nothing (the results stay the calculation's, in memory and in the database).
TEST_F(ResultadosGravadosTeste, ADatabaseInUseIsSaidAsSuchAndChangesNothing) {
    Corrente("0");
    ASSERT_TRUE(ExecutaCalculo(p, EtapasDoProjeto()));
    ASSERT_EQ(p.CalculoEfetuado, Verdadeiro);
    const auto antes = Gravados();
    ASSERT_TRUE(antes);
    EsperaBancoOcupado(*p.BancoDados, [&] { return AvisoDoContexto(p, p.Calculo.EsperaTrava); });
    p.Calculo.EsperaTrava = std::chrono::milliseconds(100);
    {
        auto outroPrograma = db::Database::Open(f.arquivo);
        outroPrograma->Execute("BEGIN EXCLUSIVE");
        outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
        const LeituraResultados leitura(p);
        EXPECT_FALSE(leitura.DoCalculoAtual());
        EXPECT_EQ(leitura.Motivo(), MotivoSemResultados::BancoEmUso);
        EXPECT_EQ(leitura.Falta(ArquivoMomentos), MotivoSemResultados::BancoEmUso);
        EXPECT_EQ(p.CalculoEfetuado, Verdadeiro);
        outroPrograma->Execute("ROLLBACK");
    }
    EXPECT_EQ(Gravados(), antes);
    const LeituraResultados depois(p);
    EXPECT_TRUE(depois.DoCalculoAtual());
    EXPECT_EQ(depois.Falta(ArquivoMomentos), std::nullopt);
}

// The folder's lock file standing as a link during a reading: the reading says the words every request
// for the lock says, follows nothing, and changes nothing (the results stay the calculation's).
TEST_F(ResultadosGravadosTeste, ALockFileThatIsALinkIsSaidInItsOwnWordsAndChangesNothing) {
    Corrente("0");
    ASSERT_TRUE(ExecutaCalculo(p, EtapasDoProjeto()));
    ASSERT_EQ(p.CalculoEfetuado, Verdadeiro);
    const auto antes = Gravados();
    ASSERT_TRUE(antes);
    const fs::path trava = fs::path(p.PastaDados()) / ArquivoTrava, fora = fs::path(p.PastaDados()) / "fora";
    fs::remove(trava);
    fs::create_symlink(fora, trava);
    {
        const LeituraResultados leitura(p);
        EXPECT_FALSE(leitura.DoCalculoAtual());
        EXPECT_EQ(leitura.Motivo(), MotivoSemResultados::TravaImpropria);
        EXPECT_EQ(leitura.Falta(ArquivoMomentos), MotivoSemResultados::TravaImpropria);
        EXPECT_EQ(p.CalculoEfetuado, Verdadeiro);
    }
    EXPECT_EQ(TextoSemResultados(MotivoSemResultados::TravaImpropria), ErroTravaImpropria(ArquivoTrava).Descricao);
    EXPECT_FALSE(fs::exists(fora));
    EXPECT_EQ(Gravados(), antes);
    fs::remove(trava);
    EXPECT_TRUE(LeituraResultados(p).DoCalculoAtual());
}

// Each file is read once for every reader of a reading, and checked on the very bytes the readers
// get: what changes on the disk after it was read does not reach them; the length is compared before
// anything is read, so a file of gigabytes never is.
TEST_F(ResultadosGravadosTeste, EachFileIsReadOnceAndItsLengthComparedFirst) {
    Corrente("0");
    ASSERT_TRUE(ExecutaCalculo(p, EtapasDoProjeto()));
    const std::string original = Bytes(ArquivoDeformacoes);
    {
        const LeituraResultados leitura(p);
        const auto primeira = leitura.Conteudo(ArquivoDeformacoes, original.size());
        ASSERT_TRUE(primeira);
        EXPECT_EQ(std::string(primeira->begin(), primeira->end()), original);
        Escreve(ArquivoDeformacoes, std::string(original.size(), '\0'));
        const auto segunda = leitura.Conteudo(ArquivoDeformacoes, original.size());
        ASSERT_TRUE(segunda);
        EXPECT_EQ(segunda->data(), primeira->data());
        EXPECT_EQ(std::string(segunda->begin(), segunda->end()), original);
    }
    EXPECT_EQ(LeituraResultados(p).Falta(ArquivoDeformacoes), MotivoSemResultados::ArquivosAlterados);
    Escreve(ArquivoDeformacoes, original);

    // A 2 GB file (sparse: it takes no room) whose record says the length its run wrote, and one whose
    // record was rewritten to say 2 GB, past what any run writes of it (registrado 0: as recorded).
    constexpr std::uint64_t Enorme = std::uint64_t{2} << 30;
    struct Caso {
        const char* nome;
        std::uint64_t registrado;
        std::uint64_t maximo;
        std::optional<MotivoSemResultados> motivo;
    };
    const Caso casos[] = {
        {"record of the run's length", 0, TamanhoMaximoResultado(ArquivoTirante, RegistroTirante::Tamanho),
         std::nullopt},
        {"file of 2 GB, record of the run's length", 0,
         TamanhoMaximoResultado(ArquivoTirante, RegistroTirante::Tamanho), MotivoSemResultados::ArquivosAlterados},
        {"file and record of 2 GB", Enorme, TamanhoMaximoResultado(ArquivoTirante, RegistroTirante::Tamanho),
         MotivoSemResultados::ArquivosAlterados},
    };
    const auto inteiros = teste::AssinaturasDaPasta(p.PastaDados(), p.CalculoAtual.CodigoCalculo);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto gravados = inteiros;
        if (c.motivo) fs::resize_file(f.Arquivo(ArquivoTirante), Enorme);
        if (c.registrado) gravados.Arquivos[ArquivoTirante] = AssinaturaArquivo{c.registrado, 0};
        const LeituraResultados leitura(p.PastaDados(), gravados, p.CalculoAtual.CodigoCalculo);
        // A file refused for its length is never read: every read of it is counted (and refused).
        std::optional<teste::RecusaArquivos> leituras;
        if (c.motivo) leituras.emplace(std::vector<std::string>{ArquivoTirante}, EIO, teste::RecusaArquivos::Sempre,
                                       teste::RecusaArquivos::Operacao::Leitura);
        const auto lido = leitura.Conteudo(ArquivoTirante, c.maximo);
        EXPECT_EQ(lido ? std::nullopt : std::optional(lido.Motivo()), c.motivo);
        if (leituras) {
            EXPECT_EQ(leituras->Recusados(), 0);
        }
    }
}

// The messages: one sentence for each cause, each different, each ending with what to do.
TEST(TextoSemResultados, OneSentenceForEachCauseEndingWithWhatToDo) {
    const std::pair<MotivoSemResultados, const char*> casos[] = {
        {MotivoSemResultados::CalculoInterrompido, "o cálculo não terminou de gravá-los"},
        {MotivoSemResultados::OutroCalculo, "são de outro cálculo"},
        {MotivoSemResultados::ArquivosAlterados, "foram alterados depois do cálculo"},
        {MotivoSemResultados::ArquivosAusentes, "foram apagados da pasta de dados"},
        {MotivoSemResultados::VersaoAnterior, "versão anterior do programa"},
        {MotivoSemResultados::BancoEmUso, "em uso por outro programa"},
    };
    std::set<std::string> textos;
    for (const auto& [motivo, causa] : casos) {
        const std::string texto = TextoSemResultados(motivo);
        SCOPED_TRACE(texto);
        textos.insert(texto);
        EXPECT_NE(texto.find(causa), std::string::npos);
        // One sentence, ending with what to do.
        EXPECT_EQ(texto.find('.'), texto.size() - 1);
        const std::string fim = motivo == MotivoSemResultados::BancoEmUso ? "tente novamente quando ele o liberar."
                                                                          : "calcule o pórtico novamente.";
        EXPECT_EQ(texto.substr(texto.size() - fim.size()), fim);
    }
    EXPECT_EQ(textos.size(), std::size(casos));
}

} // namespace
} // namespace vendrix
