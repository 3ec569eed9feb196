// A calculation whose beam form-work's slope was edited after it was stored, in the main window, for
// beams of the three models: the calculation screen shows the slope its run takes, and after a run the
// stored values the run took; its alteration takes the beam's slope and proposes the self weight (the
// program's own for the old slope) and the line loads again, so that Alterar and Gravar store the row a fresh calculation with the same
// typed values stores, and its run writes the fresh calculation's files.
#include "janela_com_painel.h"

#include "catalogue/tela_elementos.h"
#include "base/numeros.h"
#include "data/linhas_calculo.h"
#include "engine/registros_resultado.h"
#include "input/tela_cargas.h"
#include "shell/configuracoes.h"
#include "shell/principal.h"
#include "support/fixture_programa.h"

#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace vendrix {
namespace {

// The result files of the data folder; the tie-rod file opens with the code of its calculation, the
// one field two calculations of the same frame write differently.
std::map<std::string, std::string> Resultados(const std::string& pasta) {
    std::map<std::string, std::string> bytes;
    for (const auto& nome : ArquivosResultado()) {
        std::ifstream in(pasta + nome, std::ios::binary);
        std::string b(std::istreambuf_iterator<char>(in), {});
        if (nome == ArquivoTirante && b.size() >= 4) b.replace(0, 4, 4, '\0');
        bytes[nome] = b;
    }
    return bytes;
}

struct Caso {
    const char* chave;     // the fixture calculation on a beam of the model
    const char* modelo;
    int caixaInclinacao;   // the form-work editor's box of the model's slope
    const char* inclinacao; // the slope typed there
};

const Caso Casos[] = {{"0", "V001", 7, "5"}, {"0R", "V002", 5, "10"}, {"1", "V003", 7, "8"}};

TEST(InclinacaoAlteradaCalculo, TheScreenTheAlterationAndAFreshCalculationAgree) {
    for (const Caso& caso : Casos) {
        SCOPED_TRACE(caso.modelo);
        teste::ProgramaFixture p(std::string("inclinacao_alterada_") + caso.modelo);
        const auto cat = teste::PreencheCatalogo(p);
        auto& ctx = p.ctx;
        const auto codigo = cat.Calculos.at(caso.chave);
        const std::string nomeViga = cat.NomesFormas.at(caso.modelo);
        const double novaInclinacao = std::stod(caso.inclinacao);
        AbreNoCalculo(p, codigo);

        QTemporaryDir pasta;
        shell::Configuracoes cfg(pasta.filePath(QStringLiteral("vendrix.ini")));
        JanelaComPainel janela(ctx, cfg);
        Capa* capa = janela.capa;
        TelaCargas* tela = janela.cargas;
        auto comando = [&](const char* id) { janela.Comando(id); };
        auto avisos = [&] {
            std::size_t n = 0;
            for (const auto& m : p.dialogos.Mostradas) n += m.Titulo == "Inclinação da Cobertura";
            return n;
        };
        auto calcula = [&] {
            capa->Botoes_Click(1);
            ASSERT_TRUE(EhVerdadeiro(ctx.CalculoEfetuado));
            ASSERT_FALSE(EhVerdadeiro(ctx.ErroCalculo)) << ctx.CodigoErro;
        };
        auto linha = [&](std::int32_t cod) { return *LeLinhasCalculo(*ctx.BancoDados, cod).Calculo; };
        // Boxes 21 to 23 and 25 against a stored row: self weight, the two line loads and the slope.
        auto mostra = [&](const LinhaLida& l, double inclinacao) {
            EXPECT_EQ(tela->TextoC[21]->Valor(), l.Numero("PesoProprioNoPortico"));
            EXPECT_EQ(tela->TextoC[22]->Valor(), l.Numero("CargaNoDezavazAemAC"));
            EXPECT_EQ(tela->TextoC[23]->Valor(), l.Numero("CargaNoPorticoComAC"));
            EXPECT_EQ(tela->TextoC[25]->Valor(), inclinacao);
        };

        // Fôrmas Vigas: the beam altered, its slope typed, stored.
        auto inclinacaoDaViga = [&](const std::string& inclinacao) {
            comando("ID_FormaVigas");
            auto* elementos = dynamic_cast<TelaElementos*>(janela.principal.Tela(shell::TipoTela::Elementos));
            ASSERT_NE(elementos, nullptr);
            for (int i = 0; i < 5 && elementos->CaixaP[0]->Texto() != QString::fromStdString(nomeViga); ++i)
                elementos->Movimento_Click(2);
            ASSERT_EQ(elementos->CaixaP[0]->Texto(), QString::fromStdString(nomeViga));
            comando("ID_Alterar");
            elementos->CaixaP[caso.caixaInclinacao]->DefineTexto(QString::fromStdString(inclinacao));
            comando("ID_Gravar");
            ASSERT_FALSE(EhVerdadeiro(ctx.CalculoEfetuado));
            comando("ID_Retornar");
            ASSERT_FALSE(EhVerdadeiro(ctx.TelaElementos));
        };

        // The beam as the form-work store lays it out, and the calculation's self weight the one the
        // screen proposes on it (the span typed again): the weight an alteration proposes again.
        inclinacaoDaViga(TextoNumero(teste::InclinacaoFixture));
        comando("ID_Dimensionamento");
        comando("ID_Alterar");
        tela->TextoC[5]->DefineTexto(QStringLiteral("15"));
        tela->TextoC[5]->DefineTexto(QStringLiteral("16"));
        comando("ID_Gravar");
        ASSERT_FALSE(EhVerdadeiro(ctx.EmAlteracao));
        calcula();
        const LinhaLida antes = linha(codigo);

        inclinacaoDaViga(caso.inclinacao);

        // Dimensionamento, Pórtico: the run takes the form-work's slope and says that the self weight
        // and the loads are the ones stored at the calculation's own, and how an alteration brings them
        // up to date; the screen shows the slope taken and, after the run, the stored values it took.
        comando("ID_Dimensionamento");
        calcula();
        EXPECT_EQ(avisos(), 1u);
        std::string aviso;
        for (const auto& m : p.dialogos.Mostradas)
            if (m.Titulo == "Inclinação da Cobertura") aviso = m.Texto;
        EXPECT_NE(aviso.find("O peso próprio e as cargas no pórtico são os gravados neste cálculo, com a "
                             "inclinação de " +
                             TextoNumero(teste::InclinacaoFixture) +
                             " graus; ao alterar o cálculo, o programa propõe o peso próprio para a inclinação da "
                             "fôrma: grave o cálculo com esse peso para atualizá-los."),
                  std::string::npos)
            << aviso;
        const auto comInclinacaoDoCalculo = Resultados(ctx.PastaDados());
        capa->Botoes_Click(0);
        mostra(antes, novaInclinacao);

        // Alterar: the slope, the self weight and the loads proposed again; Gravar stores them.
        comando("ID_Alterar");
        ASSERT_TRUE(EhVerdadeiro(ctx.EmAlteracao));
        EXPECT_EQ(tela->TextoC[25]->Valor(), novaInclinacao);
        EXPECT_NE(tela->TextoC[21]->Valor(), antes.Numero("PesoProprioNoPortico"));
        comando("ID_Gravar");
        ASSERT_FALSE(EhVerdadeiro(ctx.EmAlteracao));
        const LinhaLida alterada = linha(codigo);
        EXPECT_EQ(alterada.Numero("Inclinacao"), novaInclinacao);
        mostra(alterada, novaInclinacao);
        calcula();
        EXPECT_EQ(avisos(), 1u); // the row agrees with its form-works
        const auto alterado = Resultados(ctx.PastaDados());
        EXPECT_FALSE(alterado == comInclinacaoDoCalculo);

        // A fresh calculation on the edited beam with the same typed values; the defaults are the
        // altered calculation's, stored with it.
        capa->Botoes_Click(0);
        comando("ID_Inserir");
        ASSERT_TRUE(EhVerdadeiro(ctx.EmInsercao));
        auto texto = [&](int caixa, const std::string& t) { tela->TextoC[caixa]->DefineTexto(QString::fromStdString(t)); };
        texto(0, "Cliente Novo");
        texto(1, "Galpão novo");
        texto(2, "10-05-2024");
        texto(3, cat.NomesFormas.at("P001"));
        texto(4, nomeViga);
        texto(5, "16");
        texto(6, "6");
        texto(7, "1");
        texto(8, "5");
        texto(20, "0");
        comando("ID_Gravar");
        ASSERT_FALSE(EhVerdadeiro(ctx.EmInsercao));
        const auto novo = ctx.CalculoAtual.CodigoCalculo;
        ASSERT_NE(novo, codigo);
        const LinhaLida fresca = linha(novo);
        for (const CampoLido& campo : alterada.Campos) {
            const std::string& coluna = campo.Nome;
            if (coluna == "CodigoCalculo" || coluna == "Nome" || coluna == "Obra" || coluna == "Cadastro") continue;
            EXPECT_TRUE(campo == fresca.Campo(coluna)) << coluna << ": " << campo.Numero << " / "
                                                       << fresca.Campo(coluna).Numero;
        }
        calcula();
        const auto fresco = Resultados(ctx.PastaDados());
        for (const auto& [nome, bytes] : alterado) {
            SCOPED_TRACE(nome);
            EXPECT_TRUE(bytes == fresco.at(nome));
        }
    }
}

} // namespace
} // namespace vendrix
