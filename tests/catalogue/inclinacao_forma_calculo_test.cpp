// A form-work edit that changes the slope of a V002 beam, in the main window: the calculation on it
// is calculated again at the form-work's new slope, with a notice that its stored slope is another,
// and every later run of it writes the same files as a program that has just loaded it.
#include "janela_com_painel.h"

#include "catalogue/tela_elementos.h"

#include "engine/calculo_sem_janela.h"
#include "engine/dimensionamento.h"
#include "engine/registros_resultado.h"
#include "shell/configuracoes.h"
#include "shell/principal.h"
#include "support/fixture_programa.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace vendrix {
namespace {

std::map<std::string, std::string> BytesDosResultados(const std::string& pasta) {
    std::map<std::string, std::string> bytes;
    for (const auto& nome : ArquivosResultado()) {
        std::ifstream in(pasta + nome, std::ios::binary);
        bytes[nome] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return bytes;
}

TEST(InclinacaoFormaCalculo, CalculateEditTheFormWorkCalculateAgain) {
    teste::ProgramaFixture p("inclinacao_forma");
    const auto cat = teste::PreencheCatalogo(p);
    auto& ctx = p.ctx;
    const auto codigo = cat.Calculos.at("0R"); // the shed on V002 rafters
    AbreNoCalculo(p, codigo); // the calculation screen opens on it

    QTemporaryDir pasta;
    shell::Configuracoes cfg(pasta.filePath(QStringLiteral("vendrix.ini")));
    JanelaComPainel janela(ctx, cfg);
    auto& principal = janela.principal;
    auto& estado = janela.estado;
    Capa* capa = janela.capa;
    auto comando = [&](const char* id) { janela.Comando(id); };
    auto avisos = [&] {
        std::size_t n = 0;
        for (const auto& m : p.dialogos.Mostradas) n += m.Titulo == "Inclinação da Cobertura";
        return n;
    };
    // A click on a section of the result panel: a run when the results were withdrawn. The panel
    // stays open beside the form-work editor, its calculation as it was loaded.
    auto calcula = [&](int secao) {
        ASSERT_NE(estado.TelaCalculo, 0);
        capa->Botoes_Click(secao);
        ASSERT_EQ(ctx.CalculoAtual.CodigoCalculo, codigo);
        ASSERT_TRUE(EhVerdadeiro(ctx.CalculoEfetuado));
        ASSERT_FALSE(EhVerdadeiro(ctx.ErroCalculo));
    };
    // The beam form-work V002 altered in its editor, measure M05 typed as `m05`, and stored.
    auto editaForma = [&](const char* m05) {
        comando("ID_FormaVigas");
        auto* elementos = dynamic_cast<TelaElementos*>(principal.Tela(shell::TipoTela::Elementos));
        ASSERT_NE(elementos, nullptr);
        for (int i = 0; i < 5 && elementos->CaixaP[0]->Texto() != QStringLiteral("Viga V002"); ++i)
            elementos->Movimento_Click(2);
        ASSERT_EQ(elementos->CaixaP[0]->Texto(), QStringLiteral("Viga V002"));
        comando("ID_Alterar");
        elementos->CaixaP[5]->DefineTexto(QString::fromLatin1(m05));
        comando("ID_Gravar");
        ASSERT_FALSE(EhVerdadeiro(ctx.CalculoEfetuado)); // the edit withdrew the results
    };

    comando("ID_Dimensionamento");
    calcula(1);
    EXPECT_EQ(avisos(), 0u);
    editaForma("10");
    calcula(2);
    EXPECT_EQ(avisos(), 1u);
    const auto depoisDaEdicao = BytesDosResultados(ctx.PastaDados());
    // Another edit, the slope as it stands: the next run writes what the last one wrote.
    editaForma("10");
    calcula(1);
    EXPECT_EQ(avisos(), 2u);
    const auto denovo = BytesDosResultados(ctx.PastaDados());

    // The program that has just loaded the calculation writes the same.
    std::ostringstream saida, erros;
    EXPECT_EQ(ExecutaCalculoSemJanela({"--pasta", ctx.CaminhoPrograma, "--codigo", std::to_string(codigo)},
                                      "/nao/existe", saida, erros, EtapasDoProjeto()),
              SaidaSemErro)
        << saida.str() << erros.str();
    EXPECT_NE(saida.str().find("[Inclinação da Cobertura] A inclinação da cobertura deste cálculo (11,3099 graus) "
                               "não é a da fôrma da viga \"Viga V002\" (10 graus)."),
              std::string::npos)
        << saida.str();
    const auto carregado = BytesDosResultados(ctx.PastaDados());
    for (const auto& [nome, bytes] : depoisDaEdicao) {
        SCOPED_TRACE(nome);
        EXPECT_FALSE(bytes.empty());
        EXPECT_TRUE(bytes == denovo.at(nome));
        EXPECT_TRUE(bytes == carregado.at(nome));
    }
}

} // namespace
} // namespace vendrix
