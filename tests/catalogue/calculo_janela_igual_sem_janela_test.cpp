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
#include <span>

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

// The beam of model `c.modelo` the editor proposed (`nomeDoEditor` names them by model), or the fixture's.
std::string NomeDaViga(const JanelaComEditores& j, const std::map<std::string, std::string>& nomeDoEditor,
                       const Caso& c, bool doEditor) {
    return doEditor ? nomeDoEditor.at(c.modelo) : j.catalogo.NomesFormas.at(c.modelo);
}

// The editor's beams: a new form-work of each model the cases take from the editor, with the measures
// and sections it proposes, named in `nomeDoEditor` by model.
void GravaPropostasDoEditor(JanelaComEditores& j, std::span<const Caso> casos,
                            std::map<std::string, std::string>& nomeDoEditor) {
    for (const Caso& c : casos) {
        if (!c.doEditor) continue;
        const std::string nome = std::string("Proposta ") + c.modelo;
        j.Comando("ID_FormaVigas");
        j.Comando("ID_Inserir");
        for (int i = 0; i < c.posicaoModelo; ++i) j.elementos->Botao_Click(1);
        j.elementos->Botao_Click(2);
        ASSERT_EQ(j.p.ctx.Forma.ModeloAtual.substr(0, 4), c.modelo);
        j.elementos->CaixaP[0]->DefineTexto(QString::fromStdString(nome));
        j.Comando("ID_Gravar");
        ASSERT_NE(CodigoForma(*j.p.ctx.BancoDados, nome), 0) << nome;
        nomeDoEditor[c.modelo] = nome;
    }
}

// A shed with tie rod on each case's beam, its slope the form-work's, its span one the form-work
// holds; their codes go to `calculos` in the cases' order.
void InsereCalculos(JanelaComEditores& j, std::span<const Caso> casos,
                    const std::map<std::string, std::string>& nomeDoEditor, std::vector<std::int32_t>& calculos) {
    auto& banco = *j.p.ctx.BancoDados;
    for (const Caso& c : casos) {
        const std::string viga = NomeDaViga(j, nomeDoEditor, c, c.doEditor);
        const std::int32_t codigoViga = CodigoForma(banco, viga);
        auto calculo = teste::CalculoFixture(0, false, j.catalogo.NomesFormas.at("P001"), viga, viga);
        calculo.Inclinacao = InclinacaoDaViga(banco, codigoViga, 0);
        const double vao = VaoMaximoPortico(FormaVigaDasLinhas(LeForma(banco, codigoViga)),
                                            GrausParaRadianos(calculo.Inclinacao));
        ASSERT_GT(vao, 4) << viga;
        calculo.Vao = std::min(16.0, std::floor(vao * 0.9));
        calculos.push_back(teste::InsereCalculoFixture(banco, calculo));
    }
}

// Moves the form-work editor to the form-work `nome`, forwards and then back.
void VaiParaForma(TelaElementos* elementos, const QString& nome) {
    for (int k = 0; k < 12 && elementos->CaixaP[0]->Texto() != nome; ++k) elementos->Movimento_Click(2);
    for (int k = 0; k < 12 && elementos->CaixaP[0]->Texto() != nome; ++k) elementos->Movimento_Click(1);
}

// The beam `viga`'s slope (in measure box `caixaInclinacao`) stored a little lower; then another beam
// of the same model, `outra`, shown in the editor, whose sketch leaves its own values behind.
void GravaInclinacaoEMostraOutra(JanelaComPainel& janela, const QString& viga, int caixaInclinacao,
                                 const QString& outra) {
    janela.Comando("ID_FormaVigas");
    auto* elementos = dynamic_cast<TelaElementos*>(janela.principal.Tela(shell::TipoTela::Elementos));
    ASSERT_NE(elementos, nullptr);
    VaiParaForma(elementos, viga);
    ASSERT_EQ(elementos->CaixaP[0]->Texto(), viga);
    janela.Comando("ID_Alterar");
    elementos->CaixaP[caixaInclinacao]->DefineTexto(QStringLiteral("10,5"));
    janela.Comando("ID_Gravar");
    VaiParaForma(elementos, outra);
    ASSERT_EQ(elementos->CaixaP[0]->Texto(), outra);
}

// Back from the form-work editor, the area of the tie rod's gauge (25 mm) stored anew in the gauge
// editor, 4,6 or 4,7 as `impar` says, and back to the calculation.
void GravaAreaDoTirante(JanelaComPainel& janela, JanelaComEditores& j, bool impar) {
    auto& ctx = j.p.ctx;
    janela.Comando("ID_Retornar");
    ASSERT_FALSE(EhVerdadeiro(ctx.TelaElementos));
    janela.Comando("ID_Bitolas");
    auto* ferragem = dynamic_cast<TelaFerragem*>(janela.principal.Tela(shell::TipoTela::Ferragem));
    ASSERT_NE(ferragem, nullptr);
    for (int k = 0; k < 20 && ferragem->TextoB[0]->Valor() != 25; ++k) ferragem->Movimento_Click(2);
    ASSERT_EQ(ferragem->TextoB[0]->Valor(), 25);
    janela.Comando("ID_Alterar");
    ferragem->TextoB[1]->DefineTexto(impar ? QStringLiteral("4,6") : QStringLiteral("4,7"));
    janela.Comando("ID_Gravar");
    ASSERT_NEAR(j.Valor("SELECT Area FROM Ferragem WHERE Bitola = 25"), impar ? 4.6 : 4.7, 1e-12);
    ASSERT_FALSE(EhVerdadeiro(ctx.CalculoEfetuado));
    janela.Comando("ID_Retornar");
}

TEST(CalculoJanelaIgualSemJanela, EveryRunOfTheWindowIsTheHeadlessRunOfTheStoredRows) {
    const Caso casos[] = {{"V001", false, 0, 7}, {"V002", false, 1, 5}, {"V003", false, 2, 7},
                          {"V001", true, 0, 7},  {"V002", true, 1, 5},  {"V003", true, 2, 7}};
    JanelaComEditores j("janela_sem_janela");
    auto& ctx = j.p.ctx;
    auto& banco = *ctx.BancoDados;

    std::map<std::string, std::string> nomeDoEditor;
    ASSERT_NO_FATAL_FAILURE(GravaPropostasDoEditor(j, casos, nomeDoEditor));
    j.principal->Area()->closeAllSubWindows();
    j.principal.reset();

    std::vector<std::int32_t> calculos;
    ASSERT_NO_FATAL_FAILURE(InsereCalculos(j, casos, nomeDoEditor, calculos));
    j.p.ReabreTabelas();
    j.p.dialogos.RespostaPadrao = RespostaSim;

    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        const std::int32_t codigo = calculos[i];
        const std::string viga = NomeDaViga(j, nomeDoEditor, c, c.doEditor);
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

        const QString outra = QString::fromStdString(NomeDaViga(j, nomeDoEditor, c, !c.doEditor));
        ASSERT_NO_FATAL_FAILURE(
            GravaInclinacaoEMostraOutra(janela, QString::fromStdString(viga), c.caixaInclinacao, outra));
        confere("a form-work edit");

        ASSERT_NO_FATAL_FAILURE(GravaAreaDoTirante(janela, j, i % 2 != 0));
        confere("a tie-rod gauge edit");
    }
}

} // namespace
} // namespace vendrix
