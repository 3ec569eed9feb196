// The error reporter as the shell uses it: the log Dados/Erros.txt (a header on a new file, then eight
// lines per error), the error sound and the critical box.
#include "apoio_testes.h"

#include "base/registro_erros.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace vendrix::shell {
namespace {

TEST(RegistroErros, PrimeiroErroCriaOArquivoEOsSeguintesAcrescentamOitoLinhas) {
    teste::PastaPrograma p(false);
    const QString log = p.Arquivo(QStringLiteral("Dados/Erros.txt"));
    TrataErro(p.Ctx, "Total de Registros", "Variável de objeto não definida", 91);
    auto linhas = teste::LinhasArquivo(log);
    ASSERT_EQ(linhas.size(), 10u);
    EXPECT_EQ(linhas[0], "***** NAO APAGUE AS LINHAS ABAIXO *****");
    EXPECT_EQ(linhas[1], "");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{2}-[a-zç]+-\\d{4}  \\d{2}:\\d{2}$"))
                    .match(QString::fromStdString(linhas[2]))
                    .hasMatch())
        << linhas[2];
    EXPECT_EQ(linhas[3], "Usuário: ");
    EXPECT_EQ(linhas[4], "Programa: Vendrix");
    EXPECT_EQ(linhas[5], "Rotina: Total de Registros");
    EXPECT_EQ(linhas[6], "Versão " + std::to_string(VersaoMaior) + "." + std::to_string(VersaoMenor) + "." +
                             std::to_string(VersaoRevisao));
    EXPECT_EQ(linhas[7], "Erro número:  91");
    EXPECT_EQ(linhas[8], "Descrição: Variável de objeto não definida");
    EXPECT_EQ(linhas[9], "");

    TrataErro(p.Ctx, "Principal Unload", "Falha", -5);
    linhas = teste::LinhasArquivo(log);
    ASSERT_EQ(linhas.size(), 18u);
    EXPECT_EQ(linhas[0], "***** NAO APAGUE AS LINHAS ABAIXO *****");
    EXPECT_EQ(linhas[13], "Rotina: Principal Unload");
    EXPECT_EQ(linhas[15], "Erro número: -5");

    // Each report plays the error sound and shows the critical box.
    EXPECT_EQ(p.Sons.Tocados, (std::vector<int>{1, 1}));
    ASSERT_EQ(p.Dialogos.Mostradas.size(), 2u);
    const auto& m = p.Dialogos.Mostradas[0];
    EXPECT_EQ(m.Titulo, "Tratamento de Erros");
    EXPECT_EQ(m.Icone, Icone::Critico);
    EXPECT_EQ(m.Botoes, Botoes::Ok);
    EXPECT_EQ(m.Texto, "Erro no Programa Vendrix\rAnote os dados abaixo e informe ao desenvolvedor :\r\r"
                       "Rotina em que houve o erro: Total de Registros\rVersão " +
                           std::to_string(VersaoMaior) + "." + std::to_string(VersaoMenor) + "." +
                           std::to_string(VersaoRevisao) +
                           "\rErro número: 91\rDescrição: Variável de objeto não definida");
}

TEST(RegistroErros, SemPastaDeDadosOAvisoAindaAparece) {
    teste::PastaPrograma p(false);
    QDir(p.Arquivo(QStringLiteral("Dados"))).removeRecursively();
    EXPECT_NO_THROW(TrataErro(p.Ctx, "Ordenar Calculos", "x", 3021));
    EXPECT_EQ(p.Sons.Tocados, std::vector<int>{1});
    EXPECT_EQ(p.Dialogos.Mostradas.size(), 1u);
}

} // namespace
} // namespace vendrix::shell
