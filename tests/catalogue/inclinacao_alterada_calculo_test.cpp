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

// The fixture calculation of a case shown in the main window, with the steps the test takes there.
struct CalculoNaJanela {
    explicit CalculoNaJanela(const Caso& c)
        : caso(c), p(std::string("inclinacao_alterada_") + c.modelo), cat(teste::PreencheCatalogo(p)), ctx(p.ctx),
          codigo(cat.Calculos.at(c.chave)), nomeViga(cat.NomesFormas.at(c.modelo)),
          cfg((AbreNoCalculo(p, codigo), pasta.filePath(QStringLiteral("vendrix.ini")))), janela(ctx, cfg),
          tela(janela.cargas) {}

    void Comando(const char* id) { janela.Comando(id); }

    // The slope notices shown so far, and the text of the last.
    std::size_t Avisos(std::string* ultimo = nullptr) const {
        std::size_t n = 0;
        for (const auto& m : p.dialogos.Mostradas)
            if (m.Titulo == "Inclinação da Cobertura") {
                ++n;
                if (ultimo) *ultimo = m.Texto;
            }
        return n;
    }

    void Calcula() {
        janela.capa->Botoes_Click(1);
        ASSERT_TRUE(EhVerdadeiro(ctx.CalculoEfetuado));
        ASSERT_FALSE(EhVerdadeiro(ctx.ErroCalculo)) << ctx.CodigoErro;
    }

    LinhaLida Linha(std::int32_t cod) { return *LeLinhasCalculo(*ctx.BancoDados, cod).Calculo; }

    // Boxes 21 to 23 and 25 against a stored row: self weight, the two line loads and the slope.
    void Mostra(const LinhaLida& l, double inclinacao) {
        EXPECT_EQ(tela->TextoC[21]->Valor(), l.Numero("PesoProprioNoPortico"));
        EXPECT_EQ(tela->TextoC[22]->Valor(), l.Numero("CargaNoDezavazAemAC"));
        EXPECT_EQ(tela->TextoC[23]->Valor(), l.Numero("CargaNoPorticoComAC"));
        EXPECT_EQ(tela->TextoC[25]->Valor(), inclinacao);
    }

    // Fôrmas Vigas: the beam altered, its slope typed, stored.
    void InclinacaoDaViga(const std::string& inclinacao) {
        Comando("ID_FormaVigas");
        auto* elementos = dynamic_cast<TelaElementos*>(janela.principal.Tela(shell::TipoTela::Elementos));
        ASSERT_NE(elementos, nullptr);
        for (int i = 0; i < 5 && elementos->CaixaP[0]->Texto() != QString::fromStdString(nomeViga); ++i)
            elementos->Movimento_Click(2);
        ASSERT_EQ(elementos->CaixaP[0]->Texto(), QString::fromStdString(nomeViga));
        Comando("ID_Alterar");
        elementos->CaixaP[caso.caixaInclinacao]->DefineTexto(QString::fromStdString(inclinacao));
        Comando("ID_Gravar");
        ASSERT_FALSE(EhVerdadeiro(ctx.CalculoEfetuado));
        Comando("ID_Retornar");
        ASSERT_FALSE(EhVerdadeiro(ctx.TelaElementos));
    }

    // A fresh calculation on the beam with the typed values of the fixture's, stored; its code.
    std::int32_t NovoCalculo() {
        Comando("ID_Inserir");
        EXPECT_TRUE(EhVerdadeiro(ctx.EmInsercao));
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
        Comando("ID_Gravar");
        EXPECT_FALSE(EhVerdadeiro(ctx.EmInsercao));
        return ctx.CalculoAtual.CodigoCalculo;
    }

    const Caso& caso;
    teste::ProgramaFixture p;
    const teste::CatalogoFixture cat;
    Programa& ctx;
    const std::int32_t codigo;
    const std::string nomeViga;
    QTemporaryDir pasta;
    shell::Configuracoes cfg;
    JanelaComPainel janela;
    TelaCargas* tela;
};

TEST(InclinacaoAlteradaCalculo, TheScreenTheAlterationAndAFreshCalculationAgree) {
    for (const Caso& caso : Casos) {
        SCOPED_TRACE(caso.modelo);
        CalculoNaJanela k(caso);
        const double novaInclinacao = std::stod(caso.inclinacao);

        // The beam as the form-work store lays it out, and the calculation's self weight the one the
        // screen proposes on it (the span typed again): the weight an alteration proposes again.
        k.InclinacaoDaViga(TextoNumero(teste::InclinacaoFixture));
        k.Comando("ID_Dimensionamento");
        k.Comando("ID_Alterar");
        k.tela->TextoC[5]->DefineTexto(QStringLiteral("15"));
        k.tela->TextoC[5]->DefineTexto(QStringLiteral("16"));
        k.Comando("ID_Gravar");
        ASSERT_FALSE(EhVerdadeiro(k.ctx.EmAlteracao));
        k.Calcula();
        const LinhaLida antes = k.Linha(k.codigo);

        k.InclinacaoDaViga(caso.inclinacao);

        // Dimensionamento, Pórtico: the run takes the form-work's slope and says that the self weight
        // and the loads are the ones stored at the calculation's own, and what an alteration does with
        // that weight; the screen shows the slope taken and, after the run, the stored values it took.
        k.Comando("ID_Dimensionamento");
        k.Calcula();
        std::string aviso;
        EXPECT_EQ(k.Avisos(&aviso), 1u);
        const std::string graus = TextoNumero(teste::InclinacaoFixture);
        EXPECT_NE(aviso.find("O peso próprio e as cargas no pórtico são os gravados neste cálculo, com a "
                             "inclinação de " + graus + " graus. Ao alterar o cálculo, o peso próprio gravado só é "
                             "trocado pelo da inclinação da fôrma se for o que o programa calcula para a viga com "
                             "a inclinação de " + graus + " graus; outro peso gravado é mantido, e o proposto para "
                             "a inclinação da fôrma só é usado se for digitado na caixa do peso próprio e o cálculo "
                             "gravado."),
                  std::string::npos)
            << aviso;
        const auto comInclinacaoDoCalculo = Resultados(k.ctx.PastaDados());
        k.janela.capa->Botoes_Click(0);
        k.Mostra(antes, novaInclinacao);

        // Alterar: the stored weight is the program's at the old slope, so the slope, the self weight
        // and the loads are proposed again; Gravar stores them.
        k.Comando("ID_Alterar");
        ASSERT_TRUE(EhVerdadeiro(k.ctx.EmAlteracao));
        EXPECT_EQ(k.tela->TextoC[25]->Valor(), novaInclinacao);
        EXPECT_NE(k.tela->TextoC[21]->Valor(), antes.Numero("PesoProprioNoPortico"));
        k.Comando("ID_Gravar");
        ASSERT_FALSE(EhVerdadeiro(k.ctx.EmAlteracao));
        const LinhaLida alterada = k.Linha(k.codigo);
        EXPECT_EQ(alterada.Numero("Inclinacao"), novaInclinacao);
        k.Mostra(alterada, novaInclinacao);
        k.Calcula();
        EXPECT_EQ(k.Avisos(), 1u); // the row agrees with its form-works
        const auto alterado = Resultados(k.ctx.PastaDados());
        EXPECT_FALSE(alterado == comInclinacaoDoCalculo);

        // A fresh calculation on the edited beam with the same typed values; the defaults are the
        // altered calculation's, stored with it.
        k.janela.capa->Botoes_Click(0);
        const auto novo = k.NovoCalculo();
        ASSERT_NE(novo, k.codigo);
        const LinhaLida fresca = k.Linha(novo);
        for (const CampoLido& campo : alterada.Campos) {
            const std::string& coluna = campo.Nome;
            if (coluna == "CodigoCalculo" || coluna == "Nome" || coluna == "Obra" || coluna == "Cadastro") continue;
            EXPECT_TRUE(campo == fresca.Campo(coluna)) << coluna << ": " << campo.Numero << " / "
                                                       << fresca.Campo(coluna).Numero;
        }
        k.Calcula();
        const auto fresco = Resultados(k.ctx.PastaDados());
        for (const auto& [nome, bytes] : alterado) {
            SCOPED_TRACE(nome);
            EXPECT_TRUE(bytes == fresco.at(nome));
        }
    }
}

} // namespace
} // namespace vendrix
