// What a run refuses before it computes: a stored calculation with an empty or non-finite value, a
// value of the calculation that is not a number, results that are not finite, and (vendrix-calc) a
// damaged database.
#include "engine/calculo_sem_janela.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/verifica_entrada.h"

#include "base/erro.h"
#include "data/banco_dados.h"
#include "data/programa.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

struct EntradaCalculo : ::testing::Test {
    teste::ProgramaFixture f{"entrada"};
    teste::CatalogoFixture cat = teste::PreencheCatalogo(f);
    Programa& p = f.ctx;

    bool SemArquivosDad() {
        for (const auto& e : fs::directory_iterator(p.PastaDados()))
            if (e.path().extension() == ".dad") return false;
        return true;
    }
    struct Saida {
        int codigo;
        std::string saida, erros;
    };
    Saida SemJanela(std::int32_t codigo) {
        FechaBancoDados(p);
        std::ostringstream saida, erros;
        const int r = ExecutaCalculoSemJanela({"--pasta", f.pasta.string(), "--codigo", std::to_string(codigo)}, "/",
                                              saida, erros, EtapasDoProjeto());
        p.BancoDados = db::Database::Open(f.arquivo);
        AbreTabelas(p);
        return {r, saida.str(), erros.str()};
    }
};

TEST_F(EntradaCalculo, AStoredEmptyOrNonFiniteValueIsRefusedBeforeAnythingIsComputed) {
    struct Caso {
        const char* campo;
        std::function<void(db::Recordset&)> grava;
        const char* motivo;
    };
    const Caso casos[] = {
        // A NaN typed into a field is stored by the database as an empty value.
        {"PressaoVento", [](db::Recordset& r) { r.SetField("PressaoVento", std::nan("")); }, "está vazio"},
        {"CoefTa", [](db::Recordset& r) { r.SetField("CoefTa", db::Value()); }, "está vazio"},
        {"TiranteBitola", [](db::Recordset& r) { r.SetField("TiranteBitola", db::Value()); }, "está vazio"},
        {"GamaF", [](db::Recordset& r) { r.SetField("GamaF", HUGE_VAL); }, "não tem um valor numérico finito"},
        {"ModuloEs", [](db::Recordset& r) { r.SetField("ModuloEs", -HUGE_VAL); }, "não tem um valor numérico finito"},
        {"OutrasCargas", [](db::Recordset& r) { r.SetField("OutrasCargas", HUGE_VAL); },
         "não tem um valor numérico finito"},
    };
    const auto codigo = cat.Calculos.at("0");
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.campo);
        auto linha = [&] {
            return p.BancoDados->OpenDynaset("Calculos", db::Criteria::Equal("CodigoCalculo", static_cast<long long>(codigo)));
        };
        const auto original = linha()->Field(caso.campo);
        {
            auto calculos = linha();
            calculos->Edit();
            caso.grava(*calculos);
            calculos->Update();
        }
        f.ReabreTabelas();
        teste::TornaCorrente(f, codigo);
        const std::string mensagem = std::string("Cálculo recusado: o campo ") + caso.campo + " " + caso.motivo +
                                     ". Corrija o cálculo e calcule de novo.";
        try {
            ExecutaCalculo(p, EtapasDoProjeto());
            ADD_FAILURE() << "the run went on";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, ErroEntradaInvalida);
            EXPECT_EQ(e.Descricao, mensagem);
        }
        EXPECT_FALSE(EhVerdadeiro(p.CalculoEfetuado));
        EXPECT_TRUE(SemArquivosDad());

        const auto r = SemJanela(codigo);
        EXPECT_EQ(r.codigo, SaidaUsoInvalido);
        EXPECT_EQ(r.erros, "vendrix-calc: " + mensagem + " (erro 94)\n");
        EXPECT_TRUE(r.saida.empty()) << r.saida;
        EXPECT_TRUE(SemArquivosDad());

        auto calculos = linha();
        calculos->Edit();
        calculos->SetField(caso.campo, original);
        calculos->Update();
    }
    EXPECT_EQ(SemJanela(codigo).codigo, SaidaSemErro); // the row restored calculates again
}

TEST_F(EntradaCalculo, AValueOfTheCalculationThatIsNotANumberIsRefused) {
    teste::TornaCorrente(f, cat.Calculos.at("1"));
    p.CalculoAtual.PressaoVento = std::nan("");
    try {
        ExecutaCalculo(p, EtapasDoProjeto());
        ADD_FAILURE() << "the run went on";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, ErroEntradaInvalida);
        EXPECT_NE(e.Descricao.find("PressaoVento"), std::string::npos) << e.Descricao;
    }
    EXPECT_TRUE(SemArquivosDad());
}

TEST_F(EntradaCalculo, ResultsThatAreNotFiniteFailTheRunInsteadOfPassingForValid) {
    const auto codigo = cat.Calculos.at("1");
    p.BancoDados->Execute("UPDATE Calculos SET PressaoVento = 1e308 WHERE CodigoCalculo = ?",
                          {static_cast<long long>(codigo)});
    f.ReabreTabelas();
    teste::TornaCorrente(f, codigo);
    try {
        ExecutaCalculo(p, EtapasDoProjeto());
        ADD_FAILURE() << "the run went on";
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, NumeroErro::EstouroCapacidade);
        EXPECT_EQ(e.Descricao.rfind("Cálculo interrompido: ", 0), 0u) << e.Descricao;
    }
    EXPECT_FALSE(EhVerdadeiro(p.CalculoEfetuado));
    EXPECT_FALSE(p.BancoDados->OpenTable("Padrao")->Bool("CalculoEfetuado"));
    EXPECT_TRUE(SemArquivosDad());
    const auto r = SemJanela(codigo);
    EXPECT_EQ(r.codigo, SaidaErroCalculo);
    EXPECT_EQ(r.saida.find("sem erros"), std::string::npos) << r.saida;
}

TEST_F(EntradaCalculo, VendrixCalcRefusesADamagedDatabaseAndWritesNothing) {
    FechaBancoDados(p);
    // Closed in good order, the file is checked by its frame only, and the damage is still refused.
    ASSERT_TRUE(db::Database::Open(f.arquivo)->OpenedClean());
    // Every page but the first (the table list) damaged past its header: the file opens, its check fails.
    std::string bytes;
    {
        std::ifstream in(f.arquivo, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t pagina = 4096;
    ASSERT_GT(bytes.size(), 3 * pagina);
    for (std::size_t inicio = pagina; inicio + 200 < bytes.size(); inicio += pagina)
        for (std::size_t k = inicio + 8; k < inicio + 200; ++k) bytes[k] = static_cast<char>(0xAB);
    {
        std::ofstream out(f.arquivo, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::ostringstream saida, erros;
    const int r = ExecutaCalculoSemJanela({"--pasta", f.pasta.string(), "--codigo", std::to_string(cat.Calculos.at("0"))},
                                          "/", saida, erros, EtapasDoProjeto());
    EXPECT_EQ(r, SaidaUsoInvalido);
    EXPECT_EQ(erros.str().rfind("vendrix-calc: banco de dados impróprio: " + f.arquivo + " (", 0), 0u) << erros.str();
    EXPECT_TRUE(saida.str().empty());
    std::ifstream in(f.arquivo, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
    EXPECT_TRUE(SemArquivosDad());
}

} // namespace
} // namespace vendrix
