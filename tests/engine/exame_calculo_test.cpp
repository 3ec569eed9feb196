// A look at a path the disk refuses, around a run: the data folder's lock file, the data folder, the
// database file, or the engine's own look at the database before it writes. Each is the disk's
// error with its cause (vendrix-calc's disk exit), never a missing database, a lock file to delete,
// another run under way or a file replaced by another program; and a run stopped so before its first
// write leaves the previous calculation's results vouched for.
#include "engine/calculo_sem_janela.h"

#include "base/erro_disco.h"
#include "data/banco_dados.h"
#include "data/trava_dados.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"
#include "support/arquivos_pasta.h"
#include "support/falha_exame.h"
#include "support/fixture_programa.h"
#include "support/olhares_banco.h"
#include "support/olhares_reparo.h"
#include "support/outro_programa_sql.h"
#include "support/recusa_arquivos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <utility>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

const std::string kEio = "Erro de leitura ou gravação no disco (erro 5 do sistema).";

TEST(ExameCalculo, VendrixCalcTellsALookTheDiskRefusesAsTheDisks) {
    struct Caso {
        const char* nome;
        const char* recusado;
        teste::ExameRecusado::Por por;
        bool duranteARun; // armed once the run has designed, else from the start
        std::string (*causa)(const std::string& pastaDados);
    };
    const Caso casos[] = {
        {"the lock file", ArquivoTrava, teste::ExameRecusado::Por::Descritor, false,
         [](const std::string& d) { return "Não foi possível ler " + fs::weakly_canonical(d + ArquivoTrava).string() + ": " + kEio; }},
        {"the data folder", "Dados", teste::ExameRecusado::Por::Caminho, false, [](const std::string&) { return kEio; }},
        {"the database file", "Dezavaza.mdb", teste::ExameRecusado::Por::Caminho, false,
         [](const std::string&) { return kEio; }},
        {"the engine's look before a write", "Dezavaza.mdb", teste::ExameRecusado::Por::Caminho, true,
         [](const std::string&) { return kEio; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::ProgramaFixture f{"exame_calculo"};
        const teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
        FechaBancoDados(f.ctx);
        const std::vector<std::string> args = {"--pasta", f.pasta.string(), "--codigo", std::to_string(cat.Calculos.at("0"))};
        std::optional<teste::ExameRecusado> exame;
        auto etapas = EtapasDoProjeto();
        auto arma = [&] { exame.emplace(std::vector<std::string>{c.recusado}, EIO, c.por); };
        if (c.duranteARun) {
            etapas.Dimensionar = [&](Programa&) {
                arma();
                return true;
            };
        } else {
            arma();
        }
        std::ostringstream saida, erros;
        const int r = ExecutaCalculoSemJanela(args, "/nao/existe", saida, erros, etapas);
        ASSERT_TRUE(exame);
        EXPECT_GT(exame->Recusados(), 0);
        exame.reset();
        EXPECT_EQ(r, SaidaErroDisco) << erros.str();
        const std::string linha = erros.str();
        EXPECT_EQ(linha.rfind("vendrix-calc: " + c.causa(f.ctx.PastaDados()), 0), 0u) << linha;
        EXPECT_NE(linha.find("(erro 3043)"), std::string::npos) << linha;
        EXPECT_TRUE(fs::is_regular_file(f.ctx.PastaDados() + "Dezavaza.mdb"));
    }
}

void Escreve(const std::string& arquivo, const std::string& conteudo) {
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << conteudo;
}

// A program folder whose database holds the catalogue's calculations, closed, its bytes kept to be
// put back before each run, and vendrix-calc's arguments for its first calculation.
struct CalculoGuardado {
    explicit CalculoGuardado(const char* nome) : f{nome} {
        const teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
        FechaBancoDados(f.ctx);
        banco = f.Arquivo("Dezavaza.mdb");
        original = teste::ConteudoArquivo(banco);
        args = {"--pasta", f.pasta.string(), "--codigo", std::to_string(cat.Calculos.at("0"))};
    }
    teste::ProgramaFixture f;
    std::string banco, original;
    std::vector<std::string> args;
};

// vendrix-calc's output, which lets the looks refused go at its first word: nothing is written before
// the run begins, so what was refused until then was refused to its start-up.
class SaidaQueSolta : public std::stringbuf {
public:
    explicit SaidaQueSolta(std::function<void()> solta) : solta_(std::move(solta)) {}

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        Solta();
        return std::stringbuf::xsputn(s, n);
    }
    int_type overflow(int_type c) override {
        Solta();
        return std::stringbuf::overflow(c);
    }

private:
    void Solta() {
        if (solta_) std::exchange(solta_, nullptr)();
    }
    std::function<void()> solta_;
};

// Every look of vendrix-calc's start-up at the data folder, at the database or the engine's look for
// a journal beside it, refused in turn with each cause: the disk's exit, with the cause on the error
// stream; never a missing database nor an unfit one.
TEST(ExameCalculo, VendrixCalcTellsEveryRefusedLookAtTheDataFolderOrTheDatabaseWithItsCause) {
    const CalculoGuardado k{"olhares_calculo"};
    for (const auto& olhar : teste::OlharesAoBanco())
        for (const int causa : teste::CausasDeOlharRecusado()) {
            SCOPED_TRACE(std::string(olhar.nome) + ", " + std::strerror(causa));
            int r = -1;
            std::string linha;
            const int vezes = teste::VarreOlhares(
                olhar, causa,
                [&](teste::FalhaArmada& falha) {
                    Escreve(k.banco, k.original);
                    SaidaQueSolta buffer([&falha] { falha.Solta(); });
                    std::ostream saida(&buffer);
                    std::ostringstream erros;
                    r = ExecutaCalculoSemJanela(k.args, "/nao/existe", saida, erros, EtapasDoProjeto());
                    linha = erros.str();
                },
                [&](int) {
                    EXPECT_EQ(r, SaidaErroDisco) << linha;
                    EXPECT_NE(linha.find(ErroDoDisco(causa).Descricao), std::string::npos) << linha;
                    EXPECT_NE(linha.find("(erro 3043)"), std::string::npos) << linha;
                });
            EXPECT_GT(vezes, 0);
        }
}

// The database opened again for reading its bytes (its header, the ends of its tables) beside the
// engine's own connection, each such open, and each such read, refused in turn with each cause: the
// disk's exit with that refusal's own cause, never another's, and what it says was kept. The last of
// those opens and reads is the close's look for the clean mark, after the run has ended and said so:
// its refusal is no fault the run can tell, and none it need (the run's last commit has already left
// the mark, and a file without it is only checked whole at the next open), so that run ends without
// an error.
TEST(ExameCalculo, VendrixCalcTellsALaterOpenOfTheDatabaseWithItsOwnCause) {
    const CalculoGuardado k{"abertura_posterior"};
    using Operacao = teste::RecusaArquivos::Operacao;
    struct Recusa {
        Operacao operacao;
        const char* nome;
        std::vector<int> causas;
    };
    for (const Recusa& o : {Recusa{Operacao::Abertura, "open", {EACCES, EINTR, ENOMEM, ENOSPC}},
                            Recusa{Operacao::Leitura, "read", {EIO, ENOMEM}}})
        for (const int causa : o.causas) {
            const std::string dito = "vendrix-calc: " + ErroDoDisco(causa).Descricao + " ";
            int vez = 1;
            std::vector<int> semErro;
            for (;; ++vez) {
                SCOPED_TRACE(std::string(std::strerror(causa)) + ", " + o.nome + " " + std::to_string(vez));
                Escreve(k.banco, k.original);
                std::ostringstream saida, erros;
                int r = -1, recusados = 0;
                {
                    teste::RecusaArquivos recusa({"Dezavaza.mdb"}, causa, teste::RecusaArquivos::Sempre, o.operacao, vez);
                    r = ExecutaCalculoSemJanela(k.args, "/nao/existe", saida, erros, EtapasDoProjeto());
                    recusados = recusa.Recusados();
                }
                if (recusados == 0) break;
                const std::string linha = erros.str();
                if (r == SaidaSemErro) {
                    semErro.push_back(vez);
                    EXPECT_TRUE(linha.empty()) << linha;
                    EXPECT_NE(saida.str().find("Resultado:"), std::string::npos) << saida.str();
                    continue;
                }
                EXPECT_EQ(r, SaidaErroDisco) << linha;
                EXPECT_TRUE(linha == dito + "Nada foi gravado. (erro 3043)\n" ||
                            linha == dito + TextoResultadosNaoValidados + " (erro 3043)\n")
                    << linha;
            }
            EXPECT_GT(vez, 2) << std::strerror(causa);
            EXPECT_EQ(semErro, std::vector<int>{vez - 1})
                << std::strerror(causa) << ", " << o.nome << ": only the close's look goes untold";
        }
}

// The causes of a refused open of a file beside the database that forbid nothing: the disk's.
const int kCausasDeAberturaRecusada[] = {EIO, ENOMEM, EOVERFLOW, ELOOP, ENAMETOOLONG};

// A database another program left in write-ahead-log mode, its last commit copied into the file or
// still in the log beside it, whose log the disk will not open (the open for writing, or every open)
// for a cause that forbids nothing: the disk's exit with that cause, never a file that cannot be
// written; nothing changes, and the next run, the disk sound, calculates.
TEST(ExameCalculo, VendrixCalcTellsARefusedOpenOfTheLogWithItsCause) {
    const CalculoGuardado k{"log_recusado"};
    using Operacao = teste::RecusaArquivos::Operacao;
    for (const auto diario : {teste::Diario::EscritaAntecipada, teste::Diario::AindaNoLog})
        for (const bool todas : {false, true})
            for (const int causa : kCausasDeAberturaRecusada) {
                SCOPED_TRACE(std::string(diario == teste::Diario::AindaNoLog ? "still in the log, " : "in the file, ") +
                             (todas ? "every open, " : "the open for writing, ") + std::strerror(causa));
                for (const char* lado : {"-wal", "-shm", "-journal"}) fs::remove(k.banco + lado);
                Escreve(k.banco, k.original);
                teste::ExecutaComoOutroPrograma(k.banco, "UPDATE Calculos SET Nome = Nome", diario);
                const std::string antes = teste::ConteudoArquivo(k.banco);
                std::ostringstream saida, erros;
                int r = -1;
                {
                    teste::RecusaAberturas escrita({"Dezavaza.mdb-wal"}, causa);
                    std::optional<teste::RecusaArquivos> leitura;
                    if (todas)
                        leitura.emplace(std::vector<std::string>{"Dezavaza.mdb-wal"}, causa, teste::RecusaArquivos::Sempre,
                                        Operacao::Abertura);
                    r = ExecutaCalculoSemJanela(k.args, "/nao/existe", saida, erros, EtapasDoProjeto());
                    // The log may be refused already to the open's read of it for its copy.
                    EXPECT_GT(escrita.Recusadas() + (leitura ? leitura->Recusados() : 0), 0);
                }
                EXPECT_EQ(r, SaidaErroDisco) << erros.str();
                EXPECT_EQ(erros.str(), "vendrix-calc: " + ErroDoDisco(causa).Descricao + " Nada foi gravado. (erro 3043)\n");
                EXPECT_TRUE(teste::ConteudoArquivo(k.banco) == antes);
                std::ostringstream depois, errosDepois;
                EXPECT_EQ(ExecutaCalculoSemJanela(k.args, "/nao/existe", depois, errosDepois, EtapasDoProjeto()), SaidaSemErro)
                    << errosDepois.str();
            }
}

// A look told "no such name" is a database that is not there, at the folder's look and at the file's.
TEST(ExameCalculo, VendrixCalcTellsALookThatFindsNothingAsAMissingDatabase) {
    teste::ProgramaFixture f{"olhar_ausente"};
    const teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    FechaBancoDados(f.ctx);
    const std::string banco = f.Arquivo("Dezavaza.mdb");
    const std::vector<std::string> args = {"--pasta", f.pasta.string(), "--codigo", std::to_string(cat.Calculos.at("0"))};
    for (const char* nome : {"Dados", "Dezavaza.mdb"}) {
        SCOPED_TRACE(nome);
        std::ostringstream saida, erros;
        int r = -1;
        {
            teste::ExameRecusado exame({nome}, ENOENT, teste::ExameRecusado::Por::Caminho, 1);
            r = ExecutaCalculoSemJanela(args, "/nao/existe", saida, erros, EtapasDoProjeto());
            EXPECT_EQ(exame.Recusados(), 1);
        }
        EXPECT_EQ(r, SaidaUsoInvalido) << erros.str();
        EXPECT_EQ(erros.str(), "vendrix-calc: banco de dados não encontrado: " + banco + "\n");
    }
}

// What a repair stopped between its renames left (the original kept, the rebuilt copy beside it, no
// database), with a look for those files the disk refuses: at the copy, at the data folder's list,
// at the kept original. The disk's error, vendrix-calc's disk exit; never a missing database nor a
// copy with no original, and nothing moves.
TEST(ExameCalculo, VendrixCalcTellsARefusedLookForARepairsFilesAsTheDisks) {
    for (const auto& c : teste::OlharesRecusadosAosArquivosDeUmReparo()) {
        SCOPED_TRACE(c.nome);
        teste::ProgramaFixture f{"exame_reparo"};
        const teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
        FechaBancoDados(f.ctx);
        const std::string banco = f.Arquivo("Dezavaza.mdb");
        fs::rename(banco, banco + ".bak");
        fs::copy_file(banco + ".bak", banco + ".reparo");
        const std::vector<std::string> args = {"--pasta", f.pasta.string(), "--codigo", std::to_string(cat.Calculos.at("0"))};
        std::ostringstream saida, erros;
        int r = 0;
        {
            auto falha = c.arma();
            r = ExecutaCalculoSemJanela(args, "/nao/existe", saida, erros, EtapasDoProjeto());
            EXPECT_GT(falha.Recusados(), 0);
        }
        EXPECT_EQ(r, SaidaErroDisco) << erros.str();
        EXPECT_EQ(erros.str(), "vendrix-calc: " + kEio + " Nada foi gravado. (erro 3043)\n");
        EXPECT_FALSE(fs::exists(banco));
        EXPECT_TRUE(fs::is_regular_file(banco + ".bak"));
        EXPECT_TRUE(fs::is_regular_file(banco + ".reparo"));
    }
}

// The engine's look at the database before a run's first write, refused: the disk's error, and the
// previous run's results stay vouched for as they were.
TEST(ExameCalculo, ARunStoppedByTheEnginesLookKeepsThePreviousResults) {
    teste::ProgramaFixture p{"exame_marca"};
    const teste::CatalogoFixture cat = teste::PreencheCatalogo(p);
    teste::TornaCorrente(p, cat.Calculos.at("0"));
    ASSERT_TRUE(CalculaDoInicio(p.ctx, EtapasDoProjeto()));
    auto marca = [&] {
        auto rs = p.ctx.BancoDados->OpenSnapshot(
            "SELECT CalculoEfetuado, UltimoCalculo, (SELECT count(*) FROM ResultadosCalculo) FROM Padrao");
        return rs->Values();
    };
    const auto antes = marca();
    ASSERT_NE(antes.at(0).AsInteger(), 0) << "the first run did not end well";

    // Armed as the run begins, before it reads or writes anything of the database.
    struct ArmaNoInicio : ProgressoNulo {
        std::optional<teste::ExameRecusado> exame;
        void Ocupado(bool ligado) override {
            if (ligado && !exame) exame.emplace(std::vector<std::string>{"Dezavaza.mdb"}, EIO, teste::ExameRecusado::Por::Caminho);
        }
    } progresso;
    p.ctx.progresso = &progresso;
    try {
        CalculaDoInicio(p.ctx, EtapasDoProjeto());
        ADD_FAILURE() << "the run went through";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::ErroDisco) << e.Descricao;
        EXPECT_EQ(e.Descricao.rfind(kEio, 0), 0u) << e.Descricao;
    }
    ASSERT_TRUE(progresso.exame);
    EXPECT_GT(progresso.exame->Recusados(), 0);
    progresso.exame.reset();
    p.ctx.progresso = &p.progresso;
    EXPECT_EQ(marca(), antes);
}

// The summary's look at each result file ("Arquivos gravados"), refused: the disk's exit with its
// cause, never a file that is not there; the line says that the run's writes stand, not that nothing
// was stored, and no summary line is written. The summary's is the last look by path at the file
// (the run's writer looks at it before): the looks are swept until one is no longer reached.
TEST(ExameCalculo, VendrixCalcTellsARefusedLookAtAResultFileAsTheDisks) {
    const CalculoGuardado k{"olhar_resultado"};
    const auto causas = teste::CausasDeOlharRecusado();
    const auto& nomes = ArquivosResultado();
    for (std::size_t i = 0; i < nomes.size(); ++i) {
        const int causa = causas[i % causas.size()];
        SCOPED_TRACE(nomes[i] + ", " + std::strerror(causa));
        int r = -1;
        std::string saidaUltima, errosUltima;
        for (int vez = 1;; ++vez) {
            ASSERT_LT(vez, 100);
            Escreve(k.banco, k.original);
            std::ostringstream saida, erros;
            teste::ExameRecusado exame({nomes[i]}, causa, teste::ExameRecusado::Por::Caminho, vez);
            const int codigo = ExecutaCalculoSemJanela(k.args, "/nao/existe", saida, erros, EtapasDoProjeto());
            if (exame.Recusados() == 0) break;
            r = codigo;
            saidaUltima = saida.str();
            errosUltima = erros.str();
        }
        EXPECT_EQ(r, SaidaErroDisco) << errosUltima;
        EXPECT_EQ(errosUltima, "vendrix-calc: " + ErroDoDisco(causa).Descricao +
                                   " O cálculo foi executado e o que ele gravou ficou gravado, mas não foi possível "
                                   "ver quais arquivos de resultado estão na pasta. (erro 3043)\n");
        EXPECT_EQ(saidaUltima.find("Arquivos gravados:"), std::string::npos) << saidaUltima;
    }
}

} // namespace
} // namespace vendrix
