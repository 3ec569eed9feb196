// The error reporter: log format, first entry creating the file, appended entries, the box shown.
#include "base/erro.h"
#include "base/registro_erros.h"
#include "support/falha_exame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vendrix;
namespace fs = std::filesystem;

namespace {
std::vector<std::string> Linhas(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string s = ss.str();
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto j = s.find("\r\n", i);
        EXPECT_NE(j, std::string::npos) << "every line ends in CR LF";
        if (j == std::string::npos) break;
        out.push_back(s.substr(i, j - i));
        i = j + 2;
    }
    return out;
}
} // namespace

TEST(RegistroErros, OitoLinhas) {
    std::tm q{};
    q.tm_mday = 5;
    q.tm_mon = 2;
    q.tm_year = 126;
    q.tm_hour = 9;
    q.tm_min = 7;
    auto s = LinhasRegistroErro("Ordenar Calculos", DescricaoErro(NumeroErro::DivisaoPorZero), 11, q);
    EXPECT_EQ(s, "05-março-2026  09:07\r\nUsuário: \r\nPrograma: Vendrix\r\nRotina: Ordenar Calculos\r\n"
                 "Versão 1.0.0\r\nErro número:  11\r\nDescrição: Divisão por zero\r\n\r\n");
    EXPECT_NE(LinhasRegistroErro("x", "y", -5, q).find("Erro número: -5\r\n"), std::string::npos);
    auto m = TextoMensagemErro("Ordenar Calculos", DescricaoErro(NumeroErro::DivisaoPorZero), 11);
    EXPECT_EQ(m, "Erro no Programa Vendrix\rAnote os dados abaixo e informe ao desenvolvedor :\r\r"
                 "Rotina em que houve o erro: Ordenar Calculos\rVersão 1.0.0\rErro número: 11\rDescrição: Divisão por zero");
}

TEST(RegistroErros, PrimeiroErroCriaArquivoEOsSeguintesAcrescentam) {
    auto pasta = fs::temp_directory_path() / ("vendrix_erros_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta / "Dados");
    DialogosRoteirizados dialogos;
    struct SonsTeste : Sons {
        std::vector<int> tocados;
        void TocaSom(int n) override { tocados.push_back(n); }
    } sons;
    ContextoBase ctx{pasta.string() + "/", &dialogos, nullptr, &sons};
    TrataErro(ctx, "Total de Registros", DescricaoErro(NumeroErro::SemRegistroAtual), 3021);
    auto l = Linhas(pasta / "Dados/Erros.txt");
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[0], "***** NAO APAGUE AS LINHAS ABAIXO *****");
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[5], "Rotina: Total de Registros");
    EXPECT_EQ(l[7], "Erro número:  3021");
    EXPECT_EQ(l[8], "Descrição: Nenhum registro atual.");
    TrataErro(ctx, "Excluindo Registro", "x", 13);
    EXPECT_EQ(Linhas(pasta / "Dados/Erros.txt").size(), 18u);
    ASSERT_EQ(dialogos.Mostradas.size(), 2u);
    EXPECT_EQ(dialogos.Mostradas[0].Titulo, "Tratamento de Erros");
    EXPECT_EQ(dialogos.Mostradas[0].Icone, Icone::Critico);
    EXPECT_EQ(sons.tocados, (std::vector<int>{1, 1}));
    fs::remove_all(pasta);
}

TEST(RegistroErros, SemPastaDadosAindaMostraAMensagem) {
    DialogosRoteirizados dialogos;
    ContextoBase ctx{"/nonexistent/vendrix/", &dialogos, nullptr, nullptr};
    TrataErro(ctx, "r", "d", 5);
    EXPECT_EQ(dialogos.Mostradas.size(), 1u);
}

namespace {
std::string Conteudo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

struct PastaErros {
    fs::path pasta = fs::temp_directory_path() / ("vendrix_erros_" + std::to_string(::getpid()));
    fs::path log = pasta / "Dados" / "Erros.txt";
    DialogosRoteirizados dialogos;
    ContextoBase ctx{pasta.string() + "/", &dialogos, nullptr, nullptr};
    PastaErros() {
        fs::remove_all(pasta);
        fs::create_directories(pasta / "Dados");
        fs::create_directories(pasta / "fora");
    }
    ~PastaErros() { fs::remove_all(pasta); }
    // The box shown for the error, with what it adds when the entry did not reach the log.
    std::string Caixa(const std::string& naoAnotado) const {
        return TextoMensagemErro("Excluindo Registro", "x", 13) + "\r\r" + naoAnotado;
    }
};
} // namespace

// A log standing as a link (to a file outside the program folder, or dangling) or as anything but a
// plain file is never followed nor written through: the file outside keeps its bytes, nothing is
// made where a dangling link leads, the link stays, and the box says the entry was not written.
TEST(RegistroErros, ALogThatIsALinkIsNeverWrittenThrough) {
    struct Caso {
        const char* nome;
        void (*poe)(const fs::path& log, const fs::path& fora);
        bool foraExiste;
    };
    const Caso casos[] = {
        {"a link to a file outside",
         [](const fs::path& l, const fs::path& f) {
             std::ofstream(f / "alheio.txt", std::ios::binary) << "de fora\r\n";
             fs::create_symlink(f / "alheio.txt", l);
         },
         true},
        {"a dangling link", [](const fs::path& l, const fs::path& f) { fs::create_symlink(f / "alheio.txt", l); }, false},
        {"a link to a folder outside", [](const fs::path& l, const fs::path& f) { fs::create_directory_symlink(f, l); },
         false},
        {"a folder", [](const fs::path& l, const fs::path&) { fs::create_directory(l); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PastaErros t;
        c.poe(t.log, t.pasta / "fora");
        TrataErro(t.ctx, "Excluindo Registro", "x", 13);
        EXPECT_EQ(fs::exists(t.pasta / "fora" / "alheio.txt"), c.foraExiste);
        if (c.foraExiste) EXPECT_EQ(Conteudo(t.pasta / "fora" / "alheio.txt"), "de fora\r\n");
        EXPECT_TRUE(fs::is_empty(t.pasta / "fora") || c.foraExiste) << "a file made outside the folder";
        EXPECT_EQ(fs::is_symlink(t.log), std::string(c.nome) != "a folder") << "the link was replaced";
        ASSERT_EQ(t.dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(t.dialogos.Mostradas[0].Texto, t.Caixa(TextoRegistroImproprio(t.log.string())));
    }
}

// A look at the log the disk refuses is no log missing: nothing is written (no second header in the
// middle of the log) and the box says why, with the disk's cause.
TEST(RegistroErros, ALookAtTheLogTheDiskRefusesWritesNothingAndSaysWhy) {
    PastaErros t;
    TrataErro(t.ctx, "Total de Registros", "y", 3021);
    const std::string antes = Conteudo(t.log);
    ASSERT_EQ(Linhas(t.log).size(), 10u);
    {
        teste::ExameRecusado exame({"Erros.txt"}, EIO, teste::ExameRecusado::Por::Caminho);
        TrataErro(t.ctx, "Excluindo Registro", "x", 13);
    }
    EXPECT_EQ(Conteudo(t.log), antes);
    ASSERT_EQ(t.dialogos.Mostradas.size(), 2u);
    EXPECT_EQ(t.dialogos.Mostradas[1].Texto,
              t.Caixa("Este erro não foi anotado em " + t.log.string() +
                      ": Erro de leitura ou gravação no disco (erro 5 do sistema)."));
}

// A log that is one of several names of one file (a folder copied as hard-linked snapshots): the entry
// lands in the program folder's log alone; the other names keep what they held, and the log keeps its
// old lines before the entry.
TEST(RegistroErros, ALogWithOtherNamesIsReplacedNotWrittenInPlace) {
    const auto pasta = fs::temp_directory_path() / ("vendrix_erros_elo_" + std::to_string(::getpid()));
    fs::remove_all(pasta);
    fs::create_directories(pasta / "Dados");
    const auto log = pasta / "Dados/Erros.txt";
    const auto copia = pasta / "copia_Erros.txt";
    const std::string antigo = "***** NAO APAGUE AS LINHAS ABAIXO *****\r\n\r\nantes\r\n";
    std::ofstream(log, std::ios::binary) << antigo;
    fs::create_hard_link(log, copia);
    DialogosRoteirizados dialogos;
    ContextoBase ctx{pasta.string() + "/", &dialogos, nullptr, nullptr};
    TrataErro(ctx, "Excluindo Registro", "x", 13);
    auto conteudo = [](const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    };
    EXPECT_EQ(conteudo(copia), antigo);
    const auto l = Linhas(log);
    ASSERT_EQ(l.size(), 11u);
    EXPECT_EQ(l[2], "antes");
    EXPECT_EQ(l[6], "Rotina: Excluindo Registro");
    EXPECT_EQ(fs::hard_link_count(log), 1u);
    ASSERT_EQ(dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(dialogos.Mostradas[0].Texto.find("não foi anotado"), std::string::npos) << dialogos.Mostradas[0].Texto;
    // The next entry is appended in place as before.
    TrataErro(ctx, "Excluindo Registro", "y", 13);
    EXPECT_EQ(Linhas(log).size(), 19u);
    EXPECT_EQ(conteudo(copia), antigo);
    fs::remove_all(pasta);
}
