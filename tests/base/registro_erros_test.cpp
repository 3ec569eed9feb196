// The error reporter: log format, first entry creating the file, appended entries, the box shown.
#include "base/erro.h"
#include "base/registro_erros.h"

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
