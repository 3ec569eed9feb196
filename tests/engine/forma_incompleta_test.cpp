// A form-work that holds no section rows or no segment rows (what a repair that lost rows of those
// tables leaves) is named as such by the calculation screen's check, by the run and by vendrix-calc,
// before anything is computed or written; never blamed on the span or the column height.
#include "engine/calculo_sem_janela.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/verifica_entrada.h"

#include "base/erro.h"
#include "data/banco_dados.h"
#include "data/faixas_calculo.h"
#include "data/programa.h"
#include "data/secao_posicao.h"
#include "support/fixture_programa.h"
#include "support/linhas_tabela.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

struct Caso {
    const char* nome;
    const char* forma; // the catalogue's key of the calculation's form-work that loses its rows
    std::vector<const char*> tabelas; // each "Tabela" (every row of the form-work) or "Tabela WHERE ..."
    const char* falta;   // after the form-work's name
    std::string remedio;
};

bool SemArquivosDad(const Programa& p) {
    for (const auto& e : fs::directory_iterator(p.PastaDados()))
        if (e.path().extension() == ".dad") return false;
    return true;
}

// What the run may write: the calculation, the form-works and Padrao, row by row.
std::string Gravado(const std::string& arquivo) {
    std::string tudo;
    for (const char* tabela : {"Calculos", "Elementos", "Secoes", "Segmentos", "Padrao"})
        tudo += std::string(tabela) + "\n" + teste::Linhas(arquivo, tabela);
    return tudo;
}

// The calculation "0" (P001 column, V001 beam) whose form-work lost the rows of the case: the screen's
// check, the run and vendrix-calc name it and what it lacks, and nothing is written.
void NomeiaAFormaIncompleta(const Caso& caso) {
    SCOPED_TRACE(caso.nome);
    teste::ProgramaFixture f{"forma_incompleta"};
    const teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    Programa& p = f.ctx;
    const auto codigo = cat.Calculos.at("0"); // P001 column, V001 beam
    const bool viga = caso.forma[0] == 'V';
    const std::string nome = "\"" + cat.NomesFormas.at(caso.forma) + "\"";
    for (const std::string tabela : caso.tabelas)
        p.BancoDados->Execute("DELETE FROM " + tabela + (tabela.find(" WHERE ") == std::string::npos ? " WHERE " : " AND ") +
                                  "CodigoPeca = ?",
                              {static_cast<long long>(cat.Formas.at(caso.forma))});
    f.ReabreTabelas();
    InvalidaCacheSecoes(p);
    // Shown on the calculation screen: a row whose pieces cannot be weighed is still shown.
    IgnoraFalha([&] { teste::TornaCorrente(f, codigo); });
    p.CalculoEfetuado = Falso;
    const std::string falta = std::string("a fôrma de ") + (viga ? "viga " : "pilar ") + nome + " " + caso.falta;

    // The screen's check before a save, on the box that names the form-work.
    const auto tela = VerificaValoresCalculo(p.CalculoAtual, LimitesDoPrograma(p));
    ASSERT_TRUE(tela);
    EXPECT_EQ(tela->Codigo, viga ? 4 : 3);
    EXPECT_EQ(tela->Pagina, 0);
    EXPECT_EQ(tela->Titulo, "Fôrma incompleta");
    EXPECT_EQ(tela->Mensagem, "A" + falta.substr(1) + ".\r\n" + caso.remedio + ".");

    // The run (Pórtico) refuses with the same words for its box, before anything is written.
    const std::string antes = Gravado(f.arquivo);
    const std::string recusa = "Cálculo recusado: " + falta + ". " + caso.remedio + " e calcule de novo.";
    try {
        ExecutaCalculo(p, EtapasDoProjeto());
        ADD_FAILURE() << "the run went on";
    } catch (const CalculoRecusado& e) {
        EXPECT_EQ(e.Numero, ErroEntradaInvalida);
        EXPECT_EQ(e.Descricao, recusa);
        ASSERT_TRUE(e.Recusa.Validacao);
        EXPECT_EQ(e.Recusa.Validacao->Mensagem, tela->Mensagem);
        EXPECT_EQ(e.Recusa.Validacao->Codigo, tela->Codigo);
    }
    EXPECT_TRUE(SemArquivosDad(p));

    // vendrix-calc: nothing done, that line, nothing written.
    FechaBancoDados(p);
    std::ostringstream saida, erros;
    const int r = ExecutaCalculoSemJanela({"--pasta", f.pasta.string(), "--codigo", std::to_string(codigo)}, "/",
                                          saida, erros, EtapasDoProjeto());
    EXPECT_EQ(r, SaidaUsoInvalido);
    EXPECT_EQ(erros.str(), "vendrix-calc: " + recusa + " (erro 94)\n");
    EXPECT_TRUE(saida.str().empty()) << saida.str();
    EXPECT_TRUE(SemArquivosDad(p));
    EXPECT_EQ(Gravado(f.arquivo), antes);
}

TEST(FormaIncompleta, AFormWorkWithoutSectionsOrSegmentsIsNamedWhereverTheCalculationMeetsIt) {
    const char* vigas = "Cadastre as seções dela em Fôrmas Vigas ou escolha outra viga para o pórtico";
    const Caso casos[] = {
        {"a beam without sections", "V001", {"Secoes"}, "não tem seções cadastradas", vigas},
        {"a beam without segments", "V001", {"Segmentos"}, "não tem segmentos cadastrados",
         "Cadastre os segmentos dela em Fôrmas Vigas ou escolha outra viga para o pórtico"},
        {"a beam without either", "V001", {"Secoes", "Segmentos"}, "não tem seções nem segmentos cadastrados",
         "Cadastre as seções e os segmentos dela em Fôrmas Vigas ou escolha outra viga para o pórtico"},
        {"a column without sections", "P001", {"Secoes"}, "não tem seções cadastradas",
         "Cadastre as seções dela em Fôrmas de Pilares ou escolha outro pilar para o pórtico"},
        {"a column without segments", "P001", {"Segmentos"}, "não tem segmentos cadastrados",
         "Cadastre os segmentos dela em Fôrmas de Pilares ou escolha outro pilar para o pórtico"},
    };
    for (const Caso& caso : casos) NomeiaAFormaIncompleta(caso);
}

// Some of the rows its model lays lost, as a repair may leave a form-work: the numbers of the
// sections and the sections of each segment it lacks are named, before anything runs.
TEST(FormaIncompleta, AFormWorkMissingSomeOfItsModelsRowsIsNamedBeforeAnythingRuns) {
    const std::string v = " dela em Fôrmas Vigas ou escolha outra viga para o pórtico";
    const std::string p = " dela em Fôrmas de Pilares ou escolha outro pilar para o pórtico";
    const Caso casos[] = {
        {"a beam without its section 1", "V001", {"Secoes WHERE NumeroSecao = 1"}, "não tem a seção 1",
         "Cadastre a seção 1" + v},
        {"a beam without a middle section", "V001", {"Secoes WHERE NumeroSecao = 4"}, "não tem a seção 4",
         "Cadastre a seção 4" + v},
        {"a beam without its last section", "V001", {"Secoes WHERE NumeroSecao = 7"}, "não tem a seção 7",
         "Cadastre a seção 7" + v},
        {"a beam without two sections", "V001", {"Secoes WHERE NumeroSecao IN (3, 5)"}, "não tem as seções 3 e 5",
         "Cadastre as seções 3 e 5" + v},
        {"a beam without a segment", "V001", {"Segmentos WHERE SecaoIni = 2 AND SecaoFim = 3"},
         "não tem o segmento da seção 2 à 3", "Cadastre o segmento da seção 2 à 3" + v},
        {"a beam without a section and a segment", "V001",
         {"Secoes WHERE NumeroSecao = 7", "Segmentos WHERE SecaoIni = 6"},
         "não tem a seção 7 nem o segmento da seção 6 à 7",
         "Cadastre a seção 7 e o segmento da seção 6 à 7" + v},
        {"a column without its section 1", "P001", {"Secoes WHERE NumeroSecao = 1"}, "não tem a seção 1",
         "Cadastre a seção 1" + p},
        {"a column without its last section", "P001", {"Secoes WHERE NumeroSecao = 2"}, "não tem a seção 2",
         "Cadastre a seção 2" + p},
        {"a column without a segment", "P001", {"Segmentos WHERE SecaoIni = 2"}, "não tem o segmento da seção 2",
         "Cadastre o segmento da seção 2" + p},
    };
    for (const Caso& caso : casos) NomeiaAFormaIncompleta(caso);
}

// A form-work left with some of its rows is judged by what it holds; one with both calculates.
TEST(FormaIncompleta, TheWordsSayWhatTheFormWorkLacks) {
    EXPECT_FALSE(FaltaDaForma({"Viga V002", 2, true, {1}, {TrechoSecoes{1, 1}}}));
    const auto semSecoes = FaltaDaForma({"Viga V002", 2, true, {}, {TrechoSecoes{1, 2}, TrechoSecoes{2, 3}, TrechoSecoes{3, 4}}});
    ASSERT_TRUE(semSecoes);
    EXPECT_EQ(semSecoes->Falta, "a fôrma de viga \"Viga V002\" não tem seções cadastradas");
    // A form-work without a name is named by its code.
    const auto semNome = FaltaDaForma({"", 7, false, {1, 2}, {}});
    ASSERT_TRUE(semNome);
    EXPECT_EQ(semNome->Falta, "a fôrma de pilar de código 7 não tem segmentos cadastrados");
}

} // namespace
} // namespace vendrix
