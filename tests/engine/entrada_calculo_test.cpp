// What a run refuses before it computes: a stored calculation with an empty or non-finite value, a
// value of the calculation that is not a number, results that are not finite, and (vendrix-calc) a
// damaged database.
#include "engine/calculo_sem_janela.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/verifica_entrada.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/banco_dados.h"
#include "data/faixas_calculo.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "data/recusa_secao.h"
#include "data/secao_posicao.h"
#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

// A value written into one cell of a stored row, and the refusal it must meet.
struct ValorRecusado {
    const char* tabela;
    std::int64_t linha; // rowid
    const char* coluna;
    const char* valor; // SQL literal
    std::string mensagem; // after "Cálculo recusado: ", or whole when it names the form-work first
    std::string Inteira() const { return mensagem.starts_with("A fôrma ") ? mensagem : "Cálculo recusado: " + mensagem; }
};

// The refusal of a value of the calculation, with the screen's message `m`.
std::string MensagemValor(const std::string& m, const char* campo) {
    return m + " (campo " + campo + "). Corrija o cálculo e calcule de novo.";
}

// The refusal of a cell that holds no number (`defeito` says how), and what to correct.
std::string MensagemCampo(const char* tabela, const char* coluna, const char* defeito, const std::string& corrija) {
    return std::string("o campo ") + coluna + " da tabela " + tabela + " " + defeito + ". Corrija " + corrija +
           " e calcule de novo.";
}

constexpr const char* SemNumero = "não tem um valor numérico";
constexpr const char* Vazio = "está vazio";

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
    // The row made current as the calculation screen shows it: a row whose pieces cannot be weighed,
    // or that does not load whole, is still shown, and the run may be asked for.
    void CarregaComoATela(std::int32_t codigo) {
        IgnoraFalha([&] { teste::TornaCorrente(f, codigo); });
        p.CalculoEfetuado = Falso;
        p.ErroCalculo = Falso;
        p.CodigoErro = 0;
    }
    // The run and vendrix-calc both refuse calculation `codigo` with `mensagem` (error 94, exit 2)
    // and leave no result file.
    void EsperaRecusa(std::int32_t codigo, const std::string& mensagem) {
        try {
            CarregaComoATela(codigo);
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
    }
    // The rowid of the first row of `tabela` that belongs to form-work `peca`.
    std::int64_t PrimeiraLinha(const char* tabela, std::int32_t peca) {
        return p.BancoDados
            ->OpenSnapshot(std::string("SELECT MIN(rowid) AS N FROM ") + tabela + " WHERE CodigoPeca = ?",
                           {static_cast<long long>(peca)})
            ->Field("N")
            .AsInteger();
    }
    std::int64_t LinhaBitola(double bitola) {
        return p.BancoDados->OpenSnapshot("SELECT rowid AS N FROM Ferragem WHERE Bitola = ?", {bitola})
            ->Field("N")
            .AsInteger();
    }
    // Values of calculation `codigo`'s own row (the current calculation) the screen would refuse.
    std::vector<ValorRecusado> RecusasDaLinhaDoCalculo(std::int32_t codigo) {
        const std::string comprimentoPilar = Formata(*LerMedidasPilar(p), "#.00");
        const auto linha = p.BancoDados
                               ->OpenSnapshot("SELECT rowid AS N FROM Calculos WHERE CodigoCalculo = ?",
                                              {static_cast<long long>(codigo)})
                               ->Field("N")
                               .AsInteger();
        const std::string semBitola = "Falta escolher bitola de aço para o dimensionamento";
        return {
            // The calculation's row, as the calculation screen checks it.
            {"Calculos", linha, "PeDireito", "1e-300",
             MensagemValor("Esta fôrma de pilar tem compr. total de " + comprimentoPilar +
                               " metros! Tem que descontar o engastamento do pilar ainda.",
                           "PeDireito")},
            {"Calculos", linha, "Vao", "-1", MensagemValor("Vão do pórtico com valor incorreto", "Vao")},
            {"Calculos", linha, "Engastamento", "-1e308",
             MensagemValor("Comprimento de engastamento errado", "Engastamento")},
            {"Calculos", linha, "Flecha", "1e6", MensagemValor("Limite de Deformação errado", "Flecha")},
            {"Calculos", linha, "Flecha", "-40000", MensagemValor("Limite de Deformação errado", "Flecha")},
            {"Calculos", linha, "Ferro1", "-1", MensagemValor(semBitola, "Ferro1")},
            {"Calculos", linha, "Ferro1", "0", MensagemValor(semBitola, "Ferro1")},
            {"Calculos", linha, "Ferro1", "1e308", MensagemValor(semBitola, "Ferro1")},
            {"Calculos", linha, "Ferro1", "7", MensagemValor(semBitola, "Ferro1")},
            {"Calculos", linha, "Ferro2", "7", MensagemValor(semBitola, "Ferro2")},
            {"Calculos", linha, "Estribo", "7", MensagemValor("Escolha uma bitola para estribo", "Estribo")},
            {"Calculos", linha, "TiranteQde", "9e15",
             MensagemValor("Preencher a quantidade de bitolas para o tirante", "TiranteQde")},
            {"Calculos", linha, "TiranteQde", "2.5",
             MensagemValor("Preencher a quantidade de bitolas para o tirante", "TiranteQde")},
            {"Calculos", linha, "PesoTerca", "-5", MensagemValor("Peso da terça incorreto", "PesoTerca")},
            {"Calculos", linha, "CodigoViga", "987654", MensagemValor("Escolha uma viga para o pórtico", "NomeViga")},
            {"Calculos", linha, "CodigoPilar", "1e12", MensagemValor("Escolha um pilar para o pórtico", "NomePilar")},
            {"Calculos", linha, "TiranteTensao", "1e308",
             "a resistência do tirante (campo TiranteTensao) não resulta em um número finito. Corrija o cálculo e "
             "calcule de novo."},
            {"Calculos", linha, "Estrutura", "7",
             "o campo Estrutura da tabela Calculos tem 7, e os tipos de estrutura vão de 0 a 3. Corrija o cálculo e "
             "calcule de novo."},
            // A blob is no empty value, and a text no number.
            {"Calculos", linha, "CargaNoDezavazAemAC", "X'00'",
             MensagemCampo("Calculos", "CargaNoDezavazAemAC", SemNumero, "o cálculo")},
            {"Calculos", linha, "PressaoVento", "X'3438'",
             MensagemCampo("Calculos", "PressaoVento", SemNumero, "o cálculo")},
            {"Calculos", linha, "CodigoViga", "'abc'", MensagemCampo("Calculos", "CodigoViga", SemNumero, "o cálculo")},
            {"Calculos", linha, "Rotulada", "'sim'", MensagemCampo("Calculos", "Rotulada", SemNumero, "o cálculo")},
            {"Calculos", linha, "Ferro2", "NULL", MensagemCampo("Calculos", "Ferro2", Vazio, "o cálculo")},
        };
    }
    // Values of the rows of the current calculation's two form-works the editor would refuse.
    std::vector<ValorRecusado> RecusasDasFormas() {
        const auto viga = p.CalculoAtual.CodigoViga, pilar = p.CalculoAtual.CodigoPilar;
        const std::string nomeViga = "\"" + cat.NomesFormas.at("V001") + "\"";
        const std::string nomePilar = "\"" + cat.NomesFormas.at("P001") + "\"";
        const std::string naViga = "a fôrma " + nomeViga, noPilar = "a fôrma " + nomePilar;
        const auto secao = p.BancoDados
                               ->OpenSnapshot("SELECT rowid AS N, NumeroSecao FROM Secoes WHERE CodigoPeca = ? "
                                              "ORDER BY NumeroSecao LIMIT 1",
                                              {static_cast<long long>(viga)});
        const auto linhaSecao = secao->Field("N").AsInteger();
        const auto numeroSecao = secao->Field("NumeroSecao").AsInteger();
        const auto segmentoViga = PrimeiraLinha("Segmentos", viga), segmentoPilar = PrimeiraLinha("Segmentos", pilar);
        const auto elementoViga = PrimeiraLinha("Elementos", viga), elementoPilar = PrimeiraLinha("Elementos", pilar);
        return {
            // The rows of the two form-works: what the weights and the section lookup read.
            {"Segmentos", segmentoViga, "Inicio", "'abc'", MensagemCampo("Segmentos", "Inicio", SemNumero, naViga)},
            {"Segmentos", segmentoViga, "Inicio", "X'00'", MensagemCampo("Segmentos", "Inicio", SemNumero, naViga)},
            {"Segmentos", segmentoViga, "Fim", "'abc'", MensagemCampo("Segmentos", "Fim", SemNumero, naViga)},
            {"Segmentos", segmentoViga, "SecaoIni", "'x'", MensagemCampo("Segmentos", "SecaoIni", SemNumero, naViga)},
            {"Segmentos", segmentoPilar, "SecaoFim", "X'01'",
             MensagemCampo("Segmentos", "SecaoFim", SemNumero, noPilar)},
            {"Segmentos", segmentoPilar, "Inicio", "NULL", MensagemCampo("Segmentos", "Inicio", Vazio, noPilar)},
            {"Segmentos", segmentoPilar, "Fim", "1e308",
             "um segmento da fôrma " + nomePilar + " tem Fim = " + TextoNumero(1e308) +
                 ". Corrija a fôrma e calcule de novo."},
            {"Segmentos", segmentoPilar, "SecaoIni", "70000",
             "um segmento da fôrma " + nomePilar + " tem SecaoIni = 70000. Corrija a fôrma e calcule de novo."},
            {"Secoes", linhaSecao, "NumeroSecao", "'abc'", MensagemCampo("Secoes", "NumeroSecao", SemNumero, naViga)},
            {"Secoes", linhaSecao, "TipoSecao", "X'00'", MensagemCampo("Secoes", "TipoSecao", SemNumero, naViga)},
            {"Secoes", linhaSecao, "H", "X'3132'", MensagemCampo("Secoes", "H", SemNumero, naViga)},
            {"Secoes", linhaSecao, "B1", "'largo'", MensagemCampo("Secoes", "B1", SemNumero, naViga)},
            // A section measure without value leaves a section the program cannot compute.
            {"Secoes", linhaSecao, "Ang2", "NULL",
             "A fôrma " + nomeViga + " tem a seção " + RotuloSecao(static_cast<int>(numeroSecao)) +
                 " sem área (Ang2 vazio): altere a fôrma antes de calcular."},
            {"Secoes", linhaSecao, "BW", "1e308",
             "a seção " + std::to_string(numeroSecao) + " da fôrma " + nomeViga + " tem Bw = " + TextoNumero(1e308) +
                 ". Corrija a fôrma e calcule de novo."},
            {"Elementos", elementoViga, "M01", "'abc'", MensagemCampo("Elementos", "M01", SemNumero, naViga)},
            {"Elementos", elementoViga, "M01", "NULL", MensagemCampo("Elementos", "M01", Vazio, naViga)},
            {"Elementos", elementoPilar, "M08", "X'00'", MensagemCampo("Elementos", "M08", SemNumero, noPilar)},
            {"Elementos", elementoViga, "M03", "-4",
             "a peça da fôrma " + nomeViga + " tem M03 = -4. Corrija a fôrma e calcule de novo."},
            // Sloped at 30 degrees, the beam form-work reaches (910 - 50 tan 30) cos 30 = 763 cm a rafter,
            // short of the calculation's 16 m.
            {"Elementos", elementoViga, "M07", "30",
             MensagemValor("Esta fôrma de viga faz até 15,26 m. de vão!", "Vao")},
        };
    }
    // Values of the gauges the current calculation uses the gauge editor would refuse, by diameter.
    std::vector<ValorRecusado> RecusasDasBitolas() {
        const double ferro1 = p.CalculoAtual.Ferro1, estribo = p.CalculoAtual.Estribo;
        return {
            // The gauges the calculation uses, by their diameter.
            {"Ferragem", LinhaBitola(ferro1), "Area", "1e20",
             "a bitola de " + TextoNumero(ferro1) + " mm (campo Ferro1) tem área " + TextoNumero(1e20) +
                 ". Corrija a bitola e calcule de novo."},
            {"Ferragem", LinhaBitola(ferro1), "Area", "'grande'",
             MensagemCampo("Ferragem", "Area", SemNumero, "a bitola de " + TextoNumero(ferro1) + " mm")},
            {"Ferragem", LinhaBitola(estribo), "Area", "NULL",
             MensagemCampo("Ferragem", "Area", Vazio, "a bitola de " + TextoNumero(estribo) + " mm")},
        };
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
        EsperaRecusa(codigo, std::string("Cálculo recusado: o campo ") + caso.campo + " da tabela Calculos " +
                                 caso.motivo + ". Corrija o cálculo e calcule de novo.");

        auto calculos = linha();
        calculos->Edit();
        calculos->SetField(caso.campo, original);
        calculos->Update();
    }
    EXPECT_EQ(SemJanela(codigo).codigo, SaidaSemErro); // the row restored calculates again
}

// A text in a number column (stored by another program or an old file) is refused like an empty
// field, and a value outside the screen's bounds with the screen's message, before anything is written.
TEST_F(EntradaCalculo, AStoredTextOrAValueOutOfTheScreensBoundsIsRefused) {
    const std::string naoNumero = "não tem um valor numérico";
    struct Caso {
        const char* campo;
        const char* valor; // SQL literal
        std::string mensagem;
    };
    auto texto = [&](const char* campo) { return std::string("o campo ") + campo + " da tabela Calculos " + naoNumero; };
    auto faixa = [](const char* msg, const char* campo) { return std::string(msg) + " (campo " + campo + ")"; };
    const Caso casos[] = {
        {"PressaoVento", "'abc'", texto("PressaoVento")},
        {"PressaoVento", "'NaN'", texto("PressaoVento")},
        {"PressaoVento", "''", texto("PressaoVento")},
        {"Espacamento", "'48abc'", texto("Espacamento")},
        {"OutrasCargas", "'abc'", texto("OutrasCargas")},
        {"Flecha", "'x'", texto("Flecha")},
        {"Cobrimento", "1e308", faixa("Cobrimento da armadura com valor errado", "Cobrimento")},
        {"Cobrimento", "-1", faixa("Cobrimento da armadura com valor errado", "Cobrimento")},
        {"Espacamento", "0", faixa("Espaçamento entre pórticos errado", "Espacamento")},
        {"Engastamento", "-1", faixa("Comprimento de engastamento errado", "Engastamento")},
        {"Fck", "50.5", faixa("Fck com valor incorreto", "Fck")},
        {"PressaoVento", "181", faixa("Pressão dinâmica com valor incorreto", "PressaoVento")},
        {"GamaC", "1.1", faixa("Coeficiente de minoração da res. do concreto errado", "GamaC")},
        {"Flecha", "2000", faixa("Limite de Deformação errado", "Flecha")},
        {"ModuloEs", "1e308", faixa("Módulo de Elasticidade do aço incorreto", "ModuloEs")},
    };
    const auto codigo = cat.Calculos.at("0");
    const std::vector<db::Value> chave{static_cast<long long>(codigo)};
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.campo) + " = " + caso.valor);
        const auto original =
            p.BancoDados->OpenSnapshot(std::string("SELECT ") + caso.campo + " FROM Calculos WHERE CodigoCalculo = ?",
                                       chave)
                ->Field(caso.campo);
        p.BancoDados->Execute(std::string("UPDATE Calculos SET ") + caso.campo + " = " + caso.valor +
                                  " WHERE CodigoCalculo = ?",
                              chave);
        f.ReabreTabelas();
        EsperaRecusa(codigo, "Cálculo recusado: " + caso.mensagem + ". Corrija o cálculo e calcule de novo.");

        p.BancoDados->Execute(std::string("UPDATE Calculos SET ") + caso.campo + " = ? WHERE CodigoCalculo = ?",
                              {original, chave[0]});
    }
    // Values on the bounds pass, and the row restored calculates again.
    p.BancoDados->Execute("UPDATE Calculos SET Cobrimento = 6, Espacamento = 12, Engastamento = 0.5 "
                          "WHERE CodigoCalculo = ?",
                          chave);
    EXPECT_EQ(SemJanela(codigo).codigo, SaidaSemErro);
}

// The catalogue values the run reads are held to what their screens take: a section measure not
// negative, a gauge area above 0, and the tie-rod values made from them finite.
TEST_F(EntradaCalculo, CatalogueValuesTheScreensWouldRefuseAreRefused) {
    const auto codigo = cat.Calculos.at("0");
    const auto viga = cat.Formas.at("V001");
    teste::TornaCorrente(f, codigo);
    const double tirante = p.CalculoAtual.TiranteBitola, ferro1 = p.CalculoAtual.Ferro1;
    const std::int64_t secao =
        p.BancoDados->OpenSnapshot("SELECT MIN(NumeroSecao) AS N FROM Secoes WHERE CodigoPeca = ?",
                                   {static_cast<long long>(viga)})
            ->Field("N")
            .AsInteger();
    struct Caso {
        std::string sql, desfaz; // the damage, and the statement that puts the value back
        std::vector<db::Value> parametros;
        std::string mensagem;
    };
    auto valor = [&](const std::string& sql, const std::vector<db::Value>& parametros) {
        return p.BancoDados->OpenSnapshot(sql, parametros)->Field("V");
    };
    const std::vector<db::Value> chaveSecao{static_cast<long long>(viga), static_cast<long long>(secao)};
    const auto b1 = valor("SELECT B1 AS V FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = ?", chaveSecao);
    const auto h = valor("SELECT H AS V FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = ?", chaveSecao);
    const auto areaFerro1 = valor("SELECT Area AS V FROM Ferragem WHERE Bitola = ?", {ferro1});
    const auto areaTirante = valor("SELECT Area AS V FROM Ferragem WHERE Bitola = ?", {tirante});
    const std::string desfazSecao = "UPDATE Secoes SET B1 = " + TextoNumeroPonto(b1.AsDouble()) +
                                    ", H = " + TextoNumeroPonto(h.AsDouble()) + " WHERE CodigoPeca = ? AND NumeroSecao = ?";
    const Caso casos[] = {
        {"UPDATE Secoes SET B1 = -50 WHERE CodigoPeca = ? AND NumeroSecao = ?", desfazSecao,
         {static_cast<long long>(viga), static_cast<long long>(secao)},
         "Cálculo recusado: a seção " + std::to_string(secao) + " da fôrma \"" + cat.NomesFormas.at("V001") +
             "\" tem B1 = -50. Corrija a fôrma e calcule de novo."},
        {"UPDATE Secoes SET H = 1e999 WHERE CodigoPeca = ? AND NumeroSecao = ?", desfazSecao,
         {static_cast<long long>(viga), static_cast<long long>(secao)},
         "Cálculo recusado: a seção " + std::to_string(secao) + " da fôrma \"" + cat.NomesFormas.at("V001") +
             "\" tem H = Infinity. Corrija a fôrma e calcule de novo."},
        {"UPDATE Ferragem SET Area = -1 WHERE Bitola = ?",
         "UPDATE Ferragem SET Area = " + TextoNumeroPonto(areaFerro1.AsDouble()) + " WHERE Bitola = ?", {ferro1},
         "Cálculo recusado: a bitola de " + TextoNumero(ferro1) + " mm (campo Ferro1) tem área -1. Corrija a bitola e "
                                                                  "calcule de novo."},
        {"UPDATE Ferragem SET Area = 1e308 WHERE Bitola = ?",
         "UPDATE Ferragem SET Area = " + TextoNumeroPonto(areaTirante.AsDouble()) + " WHERE Bitola = ?", {tirante},
         "Cálculo recusado: a bitola de " + TextoNumero(tirante) + " mm (campo TiranteBitola) tem área " +
             TextoNumero(1e308) + ". Corrija a bitola e calcule de novo."},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql);
        p.BancoDados->Execute(caso.sql, caso.parametros);
        f.ReabreTabelas();
        InvalidaCacheSecoes(p);
        EsperaRecusa(codigo, caso.mensagem);
        p.BancoDados->Execute(caso.desfaz, caso.parametros);
        InvalidaCacheSecoes(p);
    }
    EXPECT_EQ(SemJanela(codigo).codigo, SaidaSemErro);
}

// The concrete strength has one unit wherever the calculation is held: a row loaded from the table
// and a row being edited on the screen (the strength typed in MPa) pass or fail the same check and,
// when they pass, give the same design.
TEST_F(EntradaCalculo, TheConcreteStrengthHasOneUnitOnTheScreenAndInALoadedRow) {
    const auto codigo = cat.Calculos.at("1");
    const std::vector<db::Value> chave{static_cast<long long>(codigo)};
    auto resultados = [&] {
        std::string tudo;
        for (const char* nome : {"gal_calculo.dad", "gal_armadura.dad"}) {
            std::ifstream in(fs::path(p.PastaDados()) / nome, std::ios::binary);
            tudo.append(std::istreambuf_iterator<char>(in), {});
        }
        return tudo;
    };
    for (const double fck : {10.0, 25.0, 50.0, 9.9, 50.5}) {
        SCOPED_TRACE(fck);
        p.BancoDados->Execute("UPDATE Calculos SET Fck = ? WHERE CodigoCalculo = ?", {fck, chave[0]});
        f.ReabreTabelas();
        const bool aceito = fck >= 10 && fck <= 50;
        std::string porLinha;
        for (const bool naTela : {false, true}) {
            SCOPED_TRACE(naTela ? "na tela" : "linha carregada");
            teste::TornaCorrente(f, codigo);
            if (naTela) p.CalculoAtual.Fck = fck; // as typed into its box while the row is edited
            EXPECT_EQ(p.CalculoAtual.Fck, fck);
            EXPECT_EQ(VerificaFaixasCalculo(p.CalculoAtual).has_value(), !aceito);
            if (!aceito) {
                EXPECT_THROW(ExecutaCalculo(p, EtapasDoProjeto()), ErroExecucao);
                continue;
            }
            ExecutaCalculo(p, EtapasDoProjeto());
            EXPECT_TRUE(EhVerdadeiro(p.CalculoEfetuado));
            EXPECT_EQ(p.CalculoAtual.Fck, fck) << "the run leaves the strength in MPa";
            if (naTela) EXPECT_EQ(resultados(), porLinha);
            else porLinha = resultados();
            EXPECT_FALSE(porLinha.empty());
        }
    }
}

// A row written outside the program gets no further than the screens would let it: the run makes every
// check the calculation screen makes before a save (against the same form-works and gauge catalogue,
// with the screen's message), and refuses a text, a blob or an empty value in a number column it reads
// and a form-work or gauge value its editor would refuse, naming the table, the column and the row
// (the form-work by name, the gauge by its diameter), before anything is worked out from the rows:
// neither the pieces' weights nor the section lookup meet such a value first.
TEST_F(EntradaCalculo, EveryValueTheScreensWouldRefuseIsRefusedByTableAndColumn) {
    const auto codigo = cat.Calculos.at("0"); // P001 column, V001 beam, tie rod, 16 m span
    teste::TornaCorrente(f, codigo);
    std::vector<ValorRecusado> casos = RecusasDaLinhaDoCalculo(codigo);
    const auto formas = RecusasDasFormas(), bitolas = RecusasDasBitolas();
    casos.insert(casos.end(), formas.begin(), formas.end());
    casos.insert(casos.end(), bitolas.begin(), bitolas.end());
    for (const auto& caso : casos) {
        SCOPED_TRACE(std::string(caso.tabela) + "." + caso.coluna + " = " + caso.valor);
        const std::vector<db::Value> linha{static_cast<long long>(caso.linha)};
        const auto original = p.BancoDados
                                  ->OpenSnapshot(std::string("SELECT ") + caso.coluna + " AS V FROM " + caso.tabela +
                                                     " WHERE rowid = ?",
                                                 linha)
                                  ->Field("V");
        p.BancoDados->Execute(std::string("UPDATE ") + caso.tabela + " SET " + caso.coluna + " = " + caso.valor +
                                  " WHERE rowid = ?",
                              linha);
        f.ReabreTabelas();
        InvalidaCacheSecoes(p);
        EsperaRecusa(codigo, caso.Inteira());
        p.BancoDados->Execute(std::string("UPDATE ") + caso.tabela + " SET " + caso.coluna + " = ? WHERE rowid = ?",
                              {original, linha[0]});
        InvalidaCacheSecoes(p);
    }
    f.ReabreTabelas();
    EXPECT_EQ(SemJanela(codigo).codigo, SaidaSemErro); // every row restored calculates again
}

// What the run never reads blocks no calculation: the other gauges of the catalogue, the weight of
// the gauges it uses, the marks, the stored tie-rod area (it follows the catalogue), the form-works'
// own weight and spacing, and the tie-rod values of a structure without tie rod.
TEST_F(EntradaCalculo, ValuesTheRunDoesNotReadDoNotBlockIt) {
    struct Caso {
        const char* calculo;
        std::string sql; // the damage; each stays for the cases after it
    };
    auto viga = [&](const char* chave) { return std::to_string(cat.Formas.at(chave)); };
    const Caso casos[] = {
        {"0", "UPDATE Ferragem SET Peso = 'pesado' WHERE Bitola = 32"},
        {"0", "UPDATE Ferragem SET Area = 'x' WHERE Bitola = 6.4"},
        {"0", "UPDATE Ferragem SET Bitola = X'00' WHERE Bitola = 22"},
        {"0", "UPDATE Ferragem SET Peso = X'00' WHERE Bitola = 10"},
        {"0", "UPDATE Ferragem SET Marca = 'x' WHERE Bitola = 12.5"},
        {"0", "UPDATE Calculos SET Marca = 'x'"},
        {"0", "UPDATE Calculos SET TiranteArea = 'abc'"},
        {"0", "UPDATE Elementos SET PesoPeca = 'abc', Espacamento = X'00', Nervura = NULL, Marca = 'x' "
              "WHERE CodigoPeca = " + viga("V001")},
        {"0", "UPDATE Secoes SET Mexivel = 'x', Marca = X'00' WHERE CodigoPeca = " + viga("V001")},
        {"0", "UPDATE Segmentos SET Marca = 'x' WHERE CodigoPeca = " + viga("P001")},
        {"1", "UPDATE Calculos SET TiranteTensao = 'abc', TiranteQde = X'00', TiranteBitola = NULL"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.sql);
        const auto codigo = cat.Calculos.at(caso.calculo);
        p.BancoDados->Execute(caso.sql);
        f.ReabreTabelas();
        InvalidaCacheSecoes(p);
        teste::TornaCorrente(f, codigo);
        EXPECT_NO_THROW(ExecutaCalculo(p, EtapasDoProjeto()));
        EXPECT_TRUE(EhVerdadeiro(p.CalculoEfetuado));
        const auto r = SemJanela(codigo);
        EXPECT_EQ(r.codigo, SaidaSemErro) << r.erros;
        EXPECT_TRUE(r.erros.empty()) << r.erros;
    }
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
    // A wind coefficient has no bound on the screen: a huge one passes the checks and overflows the loads.
    p.BancoDados->Execute("UPDATE Calculos SET CoefTa = 1e308 WHERE CodigoCalculo = ?",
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
