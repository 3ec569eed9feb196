// The window's run of a calculation, through the result panel, writes what vendrix-calc writes when it
// starts afresh on a copy of the same folder, whatever the window did before: for beams of the three
// models, each as the form-work editor proposes it (tapering sections) and as the fixture lays it out
// (prismatic), with nothing edited, with values in memory the stored row does not hold, after an edit of the beam's form-work in the same window, and after
// an edit of the area of the tie rod's gauge.
#include "janela_com_editores.h"
#include "janela_com_painel.h"

#include "base/numeros.h"
#include "data/linhas_calculo.h"
#include "data/vao_forma_viga.h"
#include "engine/registros_resultado.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Resultados(const std::string& pastaDados) {
    std::map<std::string, std::string> bytes;
    for (const auto& nome : ArquivosResultado()) {
        std::ifstream in(pastaDados + nome, std::ios::binary);
        if (in) bytes[nome] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return bytes;
}

std::int32_t CodigoForma(db::Database& banco, const std::string& nome) {
    auto rs = banco.OpenSnapshot("SELECT CodigoPeca FROM Elementos WHERE NomePeca = ?", {nome});
    return rs->Eof() ? 0 : static_cast<std::int32_t>(rs->Long("CodigoPeca"));
}

#ifdef VENDRIX_CALC
// vendrix-calc in a process of its own on a copy of the program folder as it stands: its result files.
std::map<std::string, std::string> ResultadosSemJanela(const std::string& programa, std::int32_t codigo) {
    const fs::path copia = fs::path(programa).parent_path().string() + "_copia";
    fs::remove_all(copia);
    fs::create_directories(copia / "Dados");
    for (const auto& e : fs::directory_iterator(fs::path(programa) / "Dados"))
        if (e.is_regular_file()) fs::copy_file(e.path(), copia / "Dados" / e.path().filename());
    for (const auto& nome : ArquivosResultado()) fs::remove(copia / "Dados" / nome);
    QProcess calc;
    calc.start(QStringLiteral(VENDRIX_CALC), {QStringLiteral("--pasta"), QString::fromStdString(copia.string()),
                                              QStringLiteral("--codigo"), QString::number(codigo),
                                              QStringLiteral("--aceita-deformacao")});
    EXPECT_TRUE(calc.waitForFinished(120000));
    EXPECT_EQ(calc.exitCode(), 0) << calc.readAllStandardOutput().toStdString()
                                  << calc.readAllStandardError().toStdString();
    auto r = Resultados((copia / "Dados").string() + "/");
    fs::remove_all(copia);
    return r;
}
#endif

struct Caso {
    const char* modelo;  // beam model code
    bool doEditor;       // the form-work editor's proposal; else the fixture's
    int posicaoModelo;   // the model's place in the editor's list of beam models
    int caixaInclinacao; // the measure box of the model's slope
};

TEST(CalculoJanelaIgualSemJanela, EveryRunOfTheWindowIsTheHeadlessRunOfTheStoredRows) {
    const Caso casos[] = {{"V001", false, 0, 7}, {"V002", false, 1, 5}, {"V003", false, 2, 7},
                          {"V001", true, 0, 7},  {"V002", true, 1, 5},  {"V003", true, 2, 7}};
    JanelaComEditores j("janela_sem_janela");
    auto& ctx = j.p.ctx;
    auto& banco = *ctx.BancoDados;

    // The editor's beams: a new form-work of each model with the measures and sections it proposes.
    std::map<std::string, std::string> nomeDoEditor;
    for (const Caso& c : casos) {
        if (!c.doEditor) continue;
        const std::string nome = std::string("Proposta ") + c.modelo;
        j.Comando("ID_FormaVigas");
        j.Comando("ID_Inserir");
        for (int i = 0; i < c.posicaoModelo; ++i) j.elementos->Botao_Click(1);
        j.elementos->Botao_Click(2);
        ASSERT_EQ(ctx.Forma.ModeloAtual.substr(0, 4), c.modelo);
        j.elementos->CaixaP[0]->DefineTexto(QString::fromStdString(nome));
        j.Comando("ID_Gravar");
        ASSERT_NE(CodigoForma(banco, nome), 0) << nome;
        nomeDoEditor[c.modelo] = nome;
    }
    j.principal->Area()->closeAllSubWindows();
    j.principal.reset();

    // A shed with tie rod on each beam, its slope the form-work's, its span one the form-work holds.
    std::vector<std::int32_t> calculos;
    for (const Caso& c : casos) {
        const std::string viga = c.doEditor ? nomeDoEditor.at(c.modelo) : j.catalogo.NomesFormas.at(c.modelo);
        const std::int32_t codigoViga = CodigoForma(banco, viga);
        auto calculo = teste::CalculoFixture(0, false, j.catalogo.NomesFormas.at("P001"), viga, viga);
        calculo.Inclinacao = InclinacaoDaViga(banco, codigoViga, 0);
        const double vao = VaoMaximoPortico(FormaVigaDasLinhas(LeForma(banco, codigoViga)),
                                            GrausParaRadianos(calculo.Inclinacao));
        ASSERT_GT(vao, 4) << viga;
        calculo.Vao = std::min(16.0, std::floor(vao * 0.9));
        calculos.push_back(teste::InsereCalculoFixture(banco, calculo));
    }
    j.p.ReabreTabelas();
    j.p.dialogos.RespostaPadrao = RespostaSim;

    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        const std::int32_t codigo = calculos[i];
        const std::string viga = c.doEditor ? nomeDoEditor.at(c.modelo) : j.catalogo.NomesFormas.at(c.modelo);
        SCOPED_TRACE(viga);
        // The calculation screen opens on it.
        banco.Execute("UPDATE Padrao SET UltimoCalculo = ?", {static_cast<long long>(codigo)});
        ctx.Calculo.UltimoCalculo = codigo;
        ctx.CalculoEfetuado = Falso;
        JanelaComPainel janela(ctx, j.cfg);
        auto& estado = janela.estado;
        Capa* capa = janela.capa;
        auto comando = [&](const char* id) { janela.Comando(id); };
        // A section of the result panel, another each time: a run, as the stored rows were withdrawn
        // or never run.
        int secao = 0;
        auto confere = [&](const char* depoisDe) {
            SCOPED_TRACE(depoisDe);
            ASSERT_NE(estado.TelaCalculo, 0);
            secao = secao == 1 ? 2 : 1;
            capa->Botoes_Click(secao);
            ASSERT_EQ(ctx.CalculoAtual.CodigoCalculo, codigo);
            ASSERT_TRUE(EhVerdadeiro(ctx.CalculoEfetuado));
            ASSERT_FALSE(EhVerdadeiro(ctx.ErroCalculo)) << ctx.CodigoErro;
            const auto daJanela = Resultados(ctx.PastaDados());
            ASSERT_EQ(daJanela.size(), ArquivosResultado().size());
#ifdef VENDRIX_CALC
            const auto semJanela = ResultadosSemJanela(ctx.CaminhoPrograma, codigo);
            ASSERT_EQ(semJanela.size(), daJanela.size());
            for (const auto& [nome, bytes] : daJanela) {
                SCOPED_TRACE(nome);
                EXPECT_TRUE(bytes == semJanela.at(nome));
            }
#endif
        };
        auto tela = [&](shell::TipoTela tipo) { return janela.principal.Tela(tipo); };

        comando("ID_Dimensionamento");
        confere("nothing edited");

        // Values in memory the stored row does not hold, as a screen working out the loads again
        // leaves them, and result files no longer whole: the run reads the stored row, not these.
        ctx.CalculoAtual.PesoProprioNoPortico += 37;
        ctx.CalculoAtual.CargaNoPorticoComAC += 41;
        ctx.CalculoAtual.CargaNoDezavazAemAC += 23;
        ctx.CalculoAtual.Vao -= 0.5;
        fs::remove(ctx.PastaDados() + ArquivosResultado().front());
        confere("values left in memory");
        ASSERT_NEAR(ctx.CalculoAtual.PesoProprioNoPortico,
                    j.Valor("SELECT PesoProprioNoPortico FROM Calculos WHERE CodigoCalculo = " + std::to_string(codigo)),
                    1e-9);

        // The beam's slope stored a little lower; then another beam of the same model shown in the
        // editor, whose sketch leaves its own values behind.
        comando("ID_FormaVigas");
        auto* elementos = dynamic_cast<TelaElementos*>(tela(shell::TipoTela::Elementos));
        ASSERT_NE(elementos, nullptr);
        const QString nomeViga = QString::fromStdString(viga);
        for (int k = 0; k < 12 && elementos->CaixaP[0]->Texto() != nomeViga; ++k) elementos->Movimento_Click(2);
        for (int k = 0; k < 12 && elementos->CaixaP[0]->Texto() != nomeViga; ++k) elementos->Movimento_Click(1);
        ASSERT_EQ(elementos->CaixaP[0]->Texto(), nomeViga);
        comando("ID_Alterar");
        elementos->CaixaP[c.caixaInclinacao]->DefineTexto(QStringLiteral("10,5"));
        comando("ID_Gravar");
        const QString outra = QString::fromStdString(c.doEditor ? j.catalogo.NomesFormas.at(c.modelo)
                                                                : nomeDoEditor.at(c.modelo));
        for (int k = 0; k < 12 && elementos->CaixaP[0]->Texto() != outra; ++k) elementos->Movimento_Click(2);
        for (int k = 0; k < 12 && elementos->CaixaP[0]->Texto() != outra; ++k) elementos->Movimento_Click(1);
        ASSERT_EQ(elementos->CaixaP[0]->Texto(), outra);
        confere("a form-work edit");

        // The area of the tie rod's gauge (25 mm) stored anew in the gauge editor.
        comando("ID_Retornar");
        ASSERT_FALSE(EhVerdadeiro(ctx.TelaElementos));
        comando("ID_Bitolas");
        auto* ferragem = dynamic_cast<TelaFerragem*>(tela(shell::TipoTela::Ferragem));
        ASSERT_NE(ferragem, nullptr);
        for (int k = 0; k < 20 && ferragem->TextoB[0]->Valor() != 25; ++k) ferragem->Movimento_Click(2);
        ASSERT_EQ(ferragem->TextoB[0]->Valor(), 25);
        comando("ID_Alterar");
        ferragem->TextoB[1]->DefineTexto(i % 2 ? QStringLiteral("4,6") : QStringLiteral("4,7"));
        comando("ID_Gravar");
        ASSERT_NEAR(j.Valor("SELECT Area FROM Ferragem WHERE Bitola = 25"), i % 2 ? 4.6 : 4.7, 1e-12);
        ASSERT_FALSE(EhVerdadeiro(ctx.CalculoEfetuado));
        comando("ID_Retornar");
        confere("a tie-rod gauge edit");
    }
}

} // namespace
} // namespace vendrix
