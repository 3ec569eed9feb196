// A calculation typed and saved on the screen is the same calculation as the engine's fixture of
// the same frame: the same row, and a full run (in the program, and by vendrix-calc on the program
// folder) gives the same result files byte for byte.
#include "engine/detalhamento.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"
#include "tela_teste.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

using namespace vendrix;
using namespace vendrix::teste;

namespace {

std::map<std::string, std::string> LeResultados(ProgramaFixture& p) {
    std::map<std::string, std::string> arquivos;
    for (const auto& nome : ArquivosResultado()) {
        std::ifstream f(p.Arquivo(nome), std::ios::binary);
        if (!f) continue;
        std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // The tie-rod file opens with the code of its calculation, the one field that differs.
        if (nome == ArquivoTirante && bytes.size() >= 4) bytes.replace(0, 4, 4, '\0');
        arquivos[nome] = bytes;
    }
    return arquivos;
}

// The design run and the bar layout after the analysis.
EtapasProjeto Etapas() {
    return {[](Programa& c) { return DimensionarPortico(c); }, [](Programa& c) { return DetalharArmadura(c); }};
}

} // namespace

TEST(TelaCargasCalculo, CalculoGravadoNaTelaIgualAoDoMotor) {
    TelaTeste t;
    auto& ctx = t.p.ctx;
    const auto fixture = CalculoFixture(0, false, t.Pilar, t.Viga, "Galpão com tirante");
    const auto codigoFixture = InsereCalculoFixture(*ctx.BancoDados, fixture);
    t.p.ReabreTabelas();
    ctx.Calculo.UltimoCalculo = codigoFixture;
    auto& tela = t.Abre();

    tela.Inserindo();
    t.PreencheComoFixture("Cliente da Tela", "Galpão com tirante");
    ASSERT_TRUE(tela.Gravando(true));
    const auto codigoTela = ctx.CalculoAtual.CodigoCalculo;
    ASSERT_NE(codigoTela, codigoFixture);

    auto linha = [&](std::int32_t codigo) {
        return ctx.BancoDados->OpenSnapshot("SELECT * FROM Calculos WHERE CodigoCalculo = ?",
                                            {static_cast<long long>(codigo)});
    };
    auto a = linha(codigoTela), b = linha(codigoFixture);
    for (const auto& coluna : a->FieldNames()) {
        if (coluna == "CodigoCalculo" || coluna == "Nome") continue;
        const auto va = a->Field(coluna), vb = b->Field(coluna);
        if (va.IsText() || vb.IsText()) EXPECT_EQ(va.AsText(), vb.AsText()) << coluna;
        else EXPECT_NEAR(va.AsDouble(), vb.AsDouble(), 1e-9 * (1 + std::abs(vb.AsDouble()))) << coluna;
    }

    // The screen leaves the saved calculation shown, as the result panel runs it.
    ctx.dialogos = &t.p.dialogos;
    t.p.dialogos.RespostaPadrao = RespostaSim;
    ASSERT_TRUE(ExecutaCalculo(ctx, Etapas()));
    EXPECT_EQ(ctx.TabPadrao->Long("UltimoCalculo"), codigoTela);
    const auto daTela = LeResultados(t.p);
    const bool erroTela = EhVerdadeiro(ctx.ErroCalculo);

#ifdef VENDRIX_CALC
    // The headless program on the same folder and calculation writes the same files.
    for (const auto& nome : ArquivosResultado()) std::filesystem::remove(t.p.Arquivo(nome));
    QProcess calc;
    calc.start(QStringLiteral(VENDRIX_CALC),
               {QStringLiteral("--pasta"), QString::fromStdString(ctx.CaminhoPrograma), QStringLiteral("--codigo"),
                QString::number(codigoTela), QStringLiteral("--aceita-deformacao")});
    ASSERT_TRUE(calc.waitForFinished(60000));
    EXPECT_EQ(calc.exitCode(), erroTela ? 1 : 0) << calc.readAllStandardError().toStdString();
    EXPECT_TRUE(LeResultados(t.p) == daTela);
    t.p.ReabreTabelas();
#endif

    TornaCorrente(t.p, codigoFixture);
    ASSERT_TRUE(ExecutaCalculo(ctx, Etapas()));
    const auto doMotor = LeResultados(t.p);
    EXPECT_EQ(erroTela, EhVerdadeiro(ctx.ErroCalculo));
    ASSERT_GE(doMotor.size(), 12u);
    ASSERT_EQ(daTela.size(), doMotor.size());
    for (const auto& [nome, bytes] : doMotor) {
        ASSERT_TRUE(daTela.count(nome)) << nome;
        EXPECT_FALSE(bytes.empty() && nome != ArquivoTirante) << nome;
        EXPECT_TRUE(daTela.at(nome) == bytes) << nome;
    }
}
