// The result panel showing a calculation while another calculation runs on the same data folder (as
// vendrix-calc or a second copy of the program runs it): no section, table or report shows that
// calculation's values under the current one.
#include "painel_apoio.h"

#include "drawings/frame/esforcos_diagrama.h"
#include "drawings/frame/folha_portico.h"
#include "results/armadura_painel.h"
#include "results/diagramas_painel.h"
#include "results/portico_painel.h"
#include "results/saida_folha.h"
#include "results/saida_tabela.h"
#include "results/tabelas_resultado.h"

#include "cadengine/drawing.h"
#include "engine/calculo_sem_janela.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace vendrix::teste {
namespace {

std::string Bytes(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class ResultadosAtuais : public ::testing::Test {
protected:
    void SetUp() override {
        DefineSeparadorDecimal(',');
        t.EscolheCalculo("0");
        t.p.dialogos.RespostaPadrao = RespostaSim;
        LigaPortico(*t.capa, ctx);
        LigaDiagramas(*t.capa, ctx);
        LigaArmadura(*t.capa, ctx);
        t.principal->resize(1400, 900);
        t.Abre();
    }

    // Calculation "2" (a lateral extension: other moments, other bars) run on the folder by the
    // headless calculation.
    void OutroCalculo() {
        std::ostringstream saida, erros;
        const int r = ExecutaCalculoSemJanela(
            {"--pasta", t.p.pasta.string(), "--codigo", std::to_string(t.catalogo.Calculos.at("2")), "--aceita-deformacao"},
            "/nao/existe", saida, erros, EtapasDoProjeto());
        ASSERT_EQ(r, SaidaSemErro) << erros.str() << saida.str();
    }

    static void Apaga() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void Ferramenta(const char* id, bool pressionada) {
        t.principal->DefineEstadoFerramenta(QString::fromLatin1(id), pressionada);
        Apaga();
    }

    // What the drawing window shows: the texts and the polylines' vertices of the main drawing.
    std::vector<std::string> Desenho() {
        std::vector<std::string> v;
        const auto* d = t.motor.engine().GetDrawing(ctx.Desenho.DesenhoPrincipal);
        if (!d) return v;
        for (const auto* e : d->ModelEntities()) {
            if (const auto* g = e->As<cadengine::TextGeom>()) v.push_back(g->text);
            if (const auto* g = e->As<cadengine::PolylineGeom>()) {
                std::ostringstream s;
                s.precision(12);
                for (const auto& q : g->vertices) s << q.x << ',' << q.y << ' ';
                v.push_back(s.str());
            }
        }
        return v;
    }
    std::vector<std::string> Tabela() {
        std::vector<std::string> v;
        auto* saida = dynamic_cast<resultados::SaidaTabela*>(t.capa->Acoplada());
        if (!saida) return {"<no table>"};
        const auto* g = saida->Tabela();
        for (int i = 0; i < g->rowCount(); ++i)
            for (int j = 0; j < g->columnCount(); ++j)
                if (const auto* item = g->item(i, j)) v.push_back(item->text().toStdString());
        return v;
    }
    std::vector<std::string> Relatorio() {
        std::vector<std::string> v;
        auto* saida = dynamic_cast<resultados::SaidaFolha*>(t.capa->Acoplada());
        if (!saida) return {"<no report>"};
        for (const auto& l : saida->Linhas()) v.push_back(l.Texto);
        return v;
    }

    // Whether the folder holds the current calculation's whole results: the record names it, and
    // every result file reads as its run wrote it.
    bool Inteiros() {
        const LeituraResultados leitura(ctx);
        if (!leitura.DoCalculoAtual()) return false;
        for (const auto& nome : ArquivosResultado())
            if (const auto falta = leitura.Falta(nome)) {
                ADD_FAILURE() << nome << ": " << TextoSemResultados(*falta);
                return false;
            }
        return true;
    }

    // An output as the user asks for it, with what the test needs to damage its files.
    struct SaidaDanificada {
        const char* nome;
        std::vector<const char*> arquivos;
        std::function<void()> prepara;                   // shows another section first
        std::function<std::vector<std::string>()> mostra; // as the user asks for it
        std::function<std::vector<std::string>()> direto; // its routine, after the panel's check
        bool caixa;  // says it in a box; otherwise in the output itself
        bool secao;  // asked for by a section switch
        bool nomeia; // its box names the damaged file
        // Shows no value of the files, only `texto` where it says so in the output.
        std::function<bool(const std::vector<std::string>&, const std::string& texto)> semValores;
    };
    std::vector<SaidaDanificada> SaidasDanificadas();
    enum class Dano { NaN, Zerado, Trocado, Cortado, Ausente, DeOutroCalculo };
    void Estraga(const char* arquivo, Dano dano);

    PainelTeste t;
    Programa& ctx = t.p.ctx;
};

std::vector<ResultadosAtuais::SaidaDanificada> ResultadosAtuais::SaidasDanificadas() {
    auto comeca = [](const std::string& s, const char* inicio) { return s.rfind(inicio, 0) == 0; };
    auto tabela = [this] {
        Ferramenta("ID_EsforcoViga", false);
        Ferramenta("ID_EsforcoViga", true);
        return Tabela();
    };
    // What the drawing window shows after `pede`.
    auto desenho = [this](std::function<void()> pede) {
        return [this, pede] {
            pede();
            return Desenho();
        };
    };
    return {
        {"frame sheet", {ArquivoDeformacoes, ArquivoTirante}, [this] { t.Clica(3); },
         desenho([this] { t.Clica(1); }), desenho([this] { DesenharPortico(ctx); }), true, true, false,
         [comeca](const std::vector<std::string>& v, const std::string&) {
             for (const auto& s : v)
                 for (const char* valor : {"Deformação Máxima", "Força no Tirante", "Coef. Segurança"})
                     if (comeca(s, valor)) return false;
             return !v.empty();
         }},
        {"column reinforcement", {ArquivoCalculo, ArquivoArmadura}, [this] { t.Clica(1); },
         desenho([this] { t.Clica(3); }), desenho([this] { t.capa->DesenhaArmadura(); }), true, true, true,
         [](const std::vector<std::string>& v, const std::string&) { return v.empty(); }},
        {"forces table", {ArquivoMomentos, ArquivoVentoMomentos}, [this] { t.Clica(3); }, tabela, tabela, false, false,
         false,
         [](const std::vector<std::string>& v, const std::string& texto) { return v == std::vector<std::string>{texto}; }},
        {"deformation diagram", {ArquivoDeformacoes},
         [this] {
             t.Clica(1);
             Ferramenta("ID_EsfDeformacao", true);
         },
         desenho([this] { t.Clica(2); }), desenho([this] { t.capa->MostraDiagrama(); }), true, true, true,
         [](const std::vector<std::string>& v, const std::string&) {
             // No ordinate label: each is a number.
             for (const auto& s : v)
                 if (!s.empty() && s.find_first_not_of("-0123456789,.") == std::string::npos) return false;
             return true;
         }},
    };
}

void ResultadosAtuais::Estraga(const char* arquivo, Dano dano) {
    const std::string caminho = ctx.PastaDados() + arquivo;
    const auto tamanho = std::filesystem::file_size(caminho);
    ASSERT_GT(tamanho, 0u);
    switch (dano) {
    case Dano::NaN: // every byte set: every number of the file is not a number
        std::ofstream(caminho, std::ios::binary | std::ios::trunc) << std::string(tamanho, '\xff');
        break;
    case Dano::Zerado: // every number 0, every count and code 0
        std::ofstream(caminho, std::ios::binary | std::ios::trunc) << std::string(tamanho, '\0');
        break;
    case Dano::Trocado: { // the last byte of the file one higher: a finite value, another number
        std::string bytes = Bytes(caminho);
        bytes.back() = static_cast<char>(bytes.back() + 1);
        std::ofstream(caminho, std::ios::binary | std::ios::trunc) << bytes;
        break;
    }
    case Dano::Cortado:
        // A bar layout of any number of runs is whole at any record boundary: it is cut inside one.
        std::filesystem::resize_file(caminho, tamanho / 2 + (std::string(arquivo) == ArquivoArmadura ? 1 : 0));
        break;
    case Dano::Ausente: std::filesystem::remove(caminho); break;
    case Dano::DeOutroCalculo: OutroCalculo(); break;
    }
}

// Each output of the current calculation ("0", a shed with tie rod), shown, then shown again after
// another calculation ran on the folder: the same values again, or none with a word that there are
// none; never the other calculation's.
TEST_F(ResultadosAtuais, NenhumaSecaoMostraOsValoresDeOutroCalculo) {
    struct Caso {
        const char* nome;
        std::function<std::vector<std::string>()> mostra;
    };
    // A table or the report that says there are no results: the files are another calculation's.
    auto semResultados = [](const std::vector<std::string>& v) {
        for (const auto& s : v)
            if (s.find(TextoSemResultados(MotivoSemResultados::OutroCalculo)) != std::string::npos) return true;
        return false;
    };
    auto tabela = [&](const char* id) {
        return [this, id] {
            Ferramenta(id, false);
            Ferramenta(id, true);
            return Tabela();
        };
    };
    const Caso casos[] = {
        {"frame sheet",
         [&] {
             t.Clica(2);
             t.Clica(1);
             return Desenho();
         }},
        {"moment diagram",
         [&] {
             t.Clica(1);
             Ferramenta("ID_EsfFletor", true);
             t.Clica(2);
             return Desenho();
         }},
        {"normal force diagram",
         [&] {
             t.Clica(1);
             Ferramenta("ID_EsfNormal", true);
             t.Clica(2);
             return Desenho();
         }},
        {"column reinforcement",
         [&] {
             t.Clica(1);
             t.Clica(3);
             return Desenho();
         }},
        {"forces table", tabela("ID_EsforcoViga")},
        {"design table", tabela("ID_CalculoPilar")},
        {"bar table", tabela("ID_TabelaArmadura")},
        {"report",
         [&] {
             Ferramenta("ID_MemoriaCalculo", false);
             Ferramenta("ID_MemoriaCalculo", true);
             return Relatorio();
         }},
    };
    t.Clica(1); // leaves the calculation screen: calculation "0" runs
    ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    const std::int32_t atual = ctx.CalculoAtual.CodigoCalculo;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ctx.CalculoEfetuado = Falso;
        ASSERT_TRUE(ExecutaCalculo(ctx, EtapasDoProjeto()));
        const auto proprio = c.mostra();
        ASSERT_FALSE(proprio.empty());
        ASSERT_FALSE(semResultados(proprio));
        OutroCalculo();
        const auto depois = c.mostra();
        if (!semResultados(depois)) {
            EXPECT_EQ(depois, proprio);
        }
        EXPECT_EQ(ctx.CalculoAtual.CodigoCalculo, atual);
    }
}

// Each output with one result file it reads damaged after its run vouched for it: filled with
// values that are not numbers, zeroed or changed in one value at the same length, cut to half its
// length, missing, or left by another calculation run on the folder after the panel checked it.
// A section switch finds the files not as the run wrote them and runs the calculation again, so the
// output shows its own values; asked for without a switch (a table's tool, a drawing after the
// panel's check), every output says there are no results and why, and shows none of the values;
// nothing goes to the error box. A diagram runs its calculation again instead when the files are
// another calculation's, and shows its own values; when one of its files is damaged its box names it.
TEST_F(ResultadosAtuais, ArquivoDanificadoNaoMostraValorNenhum) {
    auto desenvolvedor = [&] {
        for (const auto& m : t.p.dialogos.Mostradas)
            if (m.Texto.find("desenvolvedor") != std::string::npos) return true;
        return false;
    };
    t.Clica(1); // leaves the calculation screen: calculation "0" runs
    ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    for (const SaidaDanificada& saida : SaidasDanificadas())
        for (const char* arquivo : saida.arquivos)
            for (Dano dano : {Dano::NaN, Dano::Zerado, Dano::Trocado, Dano::Cortado, Dano::Ausente, Dano::DeOutroCalculo}) {
                SCOPED_TRACE(std::string(saida.nome) + " " + arquivo + " " + std::to_string(static_cast<int>(dano)));
                ctx.CalculoEfetuado = Falso;
                ASSERT_TRUE(ExecutaCalculo(ctx, EtapasDoProjeto()));
                saida.prepara();
                const auto proprio = saida.mostra();
                ASSERT_FALSE(saida.semValores(proprio, {}));
                saida.prepara();
                t.p.dialogos.Mostradas.clear();
                Estraga(arquivo, dano);
                const bool outro = dano == Dano::DeOutroCalculo;
                if (saida.secao && !outro) {
                    EXPECT_EQ(saida.mostra(), proprio); // run again
                    EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
                    saida.prepara();
                    t.p.dialogos.Mostradas.clear();
                    Estraga(arquivo, dano);
                }
                const auto depois = outro || saida.secao ? saida.direto() : saida.mostra();
                EXPECT_FALSE(desenvolvedor());
                if (outro && std::string(saida.nome) == "deformation diagram") {
                    EXPECT_EQ(depois, proprio); // run again
                    continue;
                }
                const std::string mensagem = TextoSemResultados(
                    outro                  ? MotivoSemResultados::OutroCalculo
                    : dano == Dano::Ausente ? MotivoSemResultados::ArquivosAusentes
                                           : MotivoSemResultados::ArquivosAlterados);
                EXPECT_TRUE(saida.semValores(depois, mensagem));
                if (!saida.caixa) {
                    EXPECT_TRUE(t.p.dialogos.Mostradas.empty());
                } else {
                    ASSERT_EQ(t.p.dialogos.Mostradas.size(), 1u);
                    EXPECT_EQ(t.p.dialogos.Mostradas[0].Texto,
                              saida.nomeia && !outro ? mensagem + " (" + arquivo + ")" : mensagem);
                }
            }
}

// A run whose tie-rod check fails writes every file whole, and they stay its own; but its design was
// refused: each output asked for after its message runs it again, says the failure again and goes
// back to the calculation screen, and none draws, lists or says there are no results.
TEST_F(ResultadosAtuais, UmCalculoReprovadoSoSeMostraRodandoDeNovo) {
    ctx.CalculoAtual.GamaF = 1000; // a safety factor the tie rod cannot reach
    ctx.BancoDados->Execute("UPDATE Calculos SET GamaF = 1000 WHERE CodigoCalculo = ?",
                            {static_cast<long long>(ctx.CalculoAtual.CodigoCalculo)});
    t.Clica(1); // leaves the calculation screen: the run fails its check and says so
    ASSERT_EQ(t.Titulos(), std::vector<std::string>{"Altere dados do tirante"});
    ASSERT_EQ(t.Pressionado(), 0);
    ASSERT_EQ(ctx.CalculoEfetuado, Falso);

    // The diagram of the tool left pressed in the diagram section, asked for from the calculation
    // screen.
    auto diagrama = [this](const char* id) {
        return [this, id] {
            t.principal->Ferramentas().DefineEstadoSilencioso(QString::fromLatin1(id), true);
            t.Clica(2);
        };
    };
    struct Caso {
        const char* nome;
        std::function<void()> pede;
    };
    const Caso casos[] = {
        {"frame sheet", [&] { t.Clica(1); }},
        {"moment diagram", diagrama("ID_EsfFletor")},
        {"normal force diagram", diagrama("ID_EsfNormal")},
        {"reinforcement, its tables and the report", [&] { t.Clica(3); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        t.p.dialogos.Mostradas.clear();
        c.pede();
        Apaga();
        EXPECT_EQ(t.Titulos(), std::vector<std::string>{"Altere dados do tirante"});
        EXPECT_EQ(t.Pressionado(), 0);
        EXPECT_EQ(t.capa->Acoplada(), t.cargas);
        EXPECT_EQ(t.capa->JanelaDesenho(), nullptr);
        EXPECT_EQ(ctx.CalculoEfetuado, Falso);
        EXPECT_TRUE(Inteiros());
        for (const auto& m : t.p.dialogos.Mostradas)
            for (const auto motivo : {MotivoSemResultados::CalculoInterrompido, MotivoSemResultados::OutroCalculo,
                                      MotivoSemResultados::ArquivosAlterados, MotivoSemResultados::ArquivosAusentes,
                                      MotivoSemResultados::VersaoAnterior, MotivoSemResultados::BancoEmUso})
                EXPECT_EQ(m.Texto.find(TextoSemResultados(motivo)), std::string::npos) << m.Texto;
    }
}

// The headless run on the folder between two drawings of the same section: the panel runs its own
// calculation again before it draws, and the files are its own again.
TEST_F(ResultadosAtuais, SecaoRodaOCalculoAtualDeNovo) {
    t.Clica(1);
    ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    const std::string momentos = Bytes(ctx.PastaDados() + ArquivoMomentos);
    OutroCalculo();
    ASSERT_NE(Bytes(ctx.PastaDados() + ArquivoMomentos), momentos);
    t.Clica(2);
    EXPECT_EQ(t.Pressionado(), 2);
    EXPECT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    EXPECT_EQ(Bytes(ctx.PastaDados() + ArquivoMomentos), momentos);
}

// The result files of the current calculation gone, altered or cut after its run, or its record in
// the database altered: the sentence tells the user to calculate the frame again, and clicking Pórtico
// does it. The 14 files and the record are whole again, and the frame sheet shows the results.
TEST_F(ResultadosAtuais, PorticoCalculaDeNovoArquivosAlterados) {
    struct Caso {
        const char* nome;
        std::function<void()> estraga;
    };
    const std::string pasta = ctx.PastaDados();
    const Caso casos[] = {
        {"files deleted",
         [&] {
             for (const auto& nome : ArquivosResultado()) std::filesystem::remove(pasta + nome);
         }},
        {"one altered",
         [&] {
             std::string bytes = Bytes(pasta + ArquivoEsforcos);
             bytes.back() = static_cast<char>(bytes.back() + 1);
             std::ofstream(pasta + ArquivoEsforcos, std::ios::binary | std::ios::trunc) << bytes;
         }},
        {"one cut",
         [&] { std::filesystem::resize_file(pasta + ArquivoMomentos, std::filesystem::file_size(pasta + ArquivoMomentos) / 2); }},
        {"record only",
         [&] {
             ctx.BancoDados->Execute("UPDATE ResultadosCalculo SET Soma = (Soma + 1) % 4294967296 WHERE Arquivo = ?",
                                     {std::string(ArquivoResumo)});
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ctx.CalculoEfetuado = Falso;
        EXPECT_TRUE(ExecutaCalculo(ctx, EtapasDoProjeto()));
        t.Clica(3);
        EXPECT_EQ(t.Pressionado(), 3);
        EXPECT_TRUE(Inteiros());
        c.estraga();
        t.p.dialogos.Mostradas.clear();
        t.Clica(1);
        EXPECT_EQ(t.Pressionado(), 1);
        EXPECT_TRUE(t.p.dialogos.Mostradas.empty()) << t.p.dialogos.Mostradas.front().Texto;
        EXPECT_TRUE(Inteiros());
        EXPECT_EQ(ctx.CalculoEfetuado, Verdadeiro);
        bool mostra = false;
        for (const auto& s : Desenho())
            if (s.rfind("Deformação Máxima", 0) == 0) mostra = true;
        EXPECT_TRUE(mostra);
    }
}

// A calculation whose tie rod breaks once the diagrams are shown (its row stored so by another copy of
// the program), its diagrams asked for again after another calculation ran on the folder: every
// diagram runs it again from the same start, and every run vouches for the files it wrote whole, the
// failure of the one before notwithstanding.
TEST_F(ResultadosAtuais, DiagramaRodaDeNovoAposUmaRodadaQueFalhou) {
    t.Clica(1);
    Ferramenta("ID_EsfFletor", true);
    t.Clica(2);
    ASSERT_EQ(t.Pressionado(), 2);
    ASSERT_TRUE(Inteiros());
    ctx.BancoDados->Execute("UPDATE Calculos SET GamaF = 1000 WHERE CodigoCalculo = ?",
                            {static_cast<long long>(ctx.CalculoAtual.CodigoCalculo)});
    for (const char* id : {"ID_EsfNormal", "ID_EsfCortante", "ID_EsfDeformacao"}) {
        SCOPED_TRACE(id);
        OutroCalculo();
        Ferramenta(id, true);
        EXPECT_TRUE(Inteiros());
        EXPECT_EQ(ctx.ErroCalculo, Verdadeiro);
        EXPECT_EQ(ctx.CodigoErro, 2);
        EXPECT_FALSE(Desenho().empty());
    }
    // The section switch after them runs it again, files current or not: its failure said once, its
    // files vouched for, and the user back on the calculation screen.
    t.p.dialogos.Mostradas.clear();
    t.Clica(1);
    EXPECT_EQ(t.Titulos(), std::vector<std::string>{"Altere dados do tirante"});
    EXPECT_EQ(t.Pressionado(), 0);
    EXPECT_TRUE(Inteiros());
}

} // namespace
} // namespace vendrix::teste
