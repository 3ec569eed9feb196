// A beam form-work viewed and edited between a calculation and its result sections: the calculation's
// own beam sketched as the form-work screen shows it, then a new beam form-work of another model
// sketched and stored. The roof is at 10 degrees on beam form-works of 11.3099, so any value a
// sketch or the store left behind would show. Every output read afterwards (frame sheet, diagrams,
// reinforcement drawings, tables) equals the one read without the detour.
#include "apoio_diagramas.h"
#include "data/programa_teste.h"

#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "data/grava_forma.h"
#include "dbengine/criteria.h"
#include "drawings/formwork/contexto_desenho_forma.h"
#include "drawings/formwork/forma_viga.h"
#include "drawings/formwork/forma_viga_v002.h"
#include "drawings/formwork/forma_viga_v003.h"
#include "drawings/frame/folha_portico.h"
#include "drawings/frame/mostra_diagrama.h"
#include "drawings/reinforcement/desenha_armadura.h"
#include "engine/executa_calculo.h"
#include "engine/dimensionamento.h"
#include "engine/extremos_barras.h"
#include "results/tabelas_resultado.h"
#include "engine/support/fixture_programa.h"
#include "support/tipos_linha_programa.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vendrix::teste {
namespace {

namespace fs = std::filesystem;
using namespace cadengine;

class DesvioForma : public ::testing::TestWithParam<const char*> {
protected:
    std::vector<std::string> Entidades(CadHandle h) { return EntidadesEmTexto(*motor.engine().GetDrawing(h)); }

    // What each result section shows, read as the sections read it.
    std::vector<std::vector<std::string>> Saidas(Programa& ctx) {
        std::vector<std::vector<std::string>> saidas;
        auto& d = ctx.Desenho;
        d.JanelaDesenho = 0;
        d.DesenhoPrincipal = CadCreate();
        DesenharPortico(ctx);
        saidas.push_back(Entidades(d.DesenhoPrincipal));
        for (int diagrama = 0; diagrama <= 4; ++diagrama)
            for (bool vento : {false, true}) {
                Pede(ctx, CadCreate(), diagrama, vento);
                ControlesEscala controles;
                MostraDiagrama(ctx, controles);
                saidas.push_back(Entidades(d.DesenhoPrincipal));
            }
        for (std::int16_t peca : {0, 1}) {
            ctx.Forma.TipoPecaAtual = peca;
            const CadHandle h = CadCreate();
            EXPECT_TRUE(DesenhaArmadura(ctx, h, 0)) << "peça " << peca;
            saidas.push_back(Entidades(h));
            for (std::int16_t tipo : {1, 2, 3}) {
                const LeituraResultados leitura(ctx);
                resultados::EntradaTabela e(leitura, ctx.CalculoAtual.Estrutura);
                e.TipoTabela = tipo;
                e.TipoPecaAtual = peca;
                e.PeDireito = ctx.CalculoAtual.PeDireito;
                e.ComprimentoViga = ctx.Forma.ComprimentoViga;
                e.ComprimentoPilarCm = ComprimentoPilarCm(ctx.CalculoAtual);
                e.ComprimentoVigaCm = ComprimentoInclinadoViga(ctx);
                const resultados::TabelaResultado t = resultados::MontaTabela(e);
                // Rows to compare: a table without results is the same before and after anything.
                EXPECT_EQ(t.SemResultados, "") << "tabela " << tipo << ", peça " << peca;
                if (tipo == 3) EXPECT_FALSE(t.Linhas.empty()) << "peça " << peca;
                else EXPECT_EQ(t.Linhas.size(), static_cast<std::size_t>(NumeroEstacoes)) << "tabela " << tipo;
                std::vector<std::string> linhas{t.SemResultados};
                for (const auto& linha : t.Linhas) {
                    std::string s;
                    for (const auto& celula : linha) s += celula.Texto + "|";
                    linhas.push_back(s);
                }
                saidas.push_back(linhas);
            }
        }
        return saidas;
    }

    // The form-work screen's boxes for a stored form-work.
    static void Caixas(Programa& ctx, std::int32_t codigo, TelaFalsa& tela) {
        auto rs = ctx.BancoDados->OpenSnapshot("SELECT * FROM Elementos WHERE CodigoPeca = ?",
                                               {static_cast<long long>(codigo)});
        char campo[4] = "M00";
        for (int k = 1; k <= 18; ++k) {
            campo[1] = static_cast<char>('0' + k / 10);
            campo[2] = static_cast<char>('0' + k % 10);
            tela.P[static_cast<std::size_t>(k)] = TextoNumero(rs->Double(campo));
        }
        tela.D[0] = TextoNumero(rs->Double("Espacamento"));
        tela.D[1] = TextoNumero(rs->Double("Nervura"));
        auto& f = ctx.Forma;
        f.CodigoPecaAtual = codigo;
        f.TipoPecaAtual = 1;
        f.ModeloAtual = rs->Text("Modelo");
        f.TipoSecaoPeca = static_cast<std::int16_t>(rs->Long("TipoSecao"));
    }

    // The sketch driver of a beam model, on a drawing of its own, as the form-work screen draws it.
    void Esboco(Programa& ctx, TelaFalsa& tela) {
        ContextoDesenhoForma c(ctx, CadCreate(), 0, &tela);
        const std::string modelo = ctx.Forma.ModeloAtual.substr(0, 4);
        if (modelo == "V001") DesenharFormaViga(c);
        else if (modelo == "V002") DesenharFormaVigaV002(c);
        else DesenharFormaVigaV003(c);
    }

    EngineScope motor;
};

TEST_P(DesvioForma, VerEGravarUmaFormaDeVigaNaoMudaNenhumaSaida) {
    ProgramaFixture p(std::string("desvio_forma_") + GetParam());
    TiposDeLinhaDoPrograma(p.pasta);
    auto& ctx = p.ctx;
    const auto cat = PreencheCatalogo(p);
    const auto codigo = cat.Calculos.at(GetParam());
    ctx.BancoDados->Execute("UPDATE Calculos SET Inclinacao = 10 WHERE CodigoCalculo = ?",
                            {static_cast<long long>(codigo)});
    p.ReabreTabelas();
    TornaCorrente(p, codigo);
    p.dialogos.RespostaPadrao = RespostaSim;
    ASSERT_TRUE(ExecutaCalculo(ctx, EtapasDoProjeto()));
    ASSERT_TRUE(EhVerdadeiro(ctx.CalculoEfetuado));
    const auto sem = Saidas(ctx);
    ASSERT_FALSE(HasFailure()) << "the outputs before the detour show no results to compare";
    const CalculoAtualDados calculo = ctx.CalculoAtual;
    const double angulo = ctx.Forma.AnguloInclinacao;
    const double pesoViga = ctx.Forma.PesoMetroViga, comprimentoViga = ctx.Forma.ComprimentoViga;

    // The calculation's own beam shown, then a beam form-work of another model inserted and stored.
    TelaFalsa tela;
    Caixas(ctx, calculo.CodigoViga, tela);
    Esboco(ctx, tela);
    const std::string outro = GetParam()[0] == '1' ? "V001" : "V003";
    FormaPadrao(ctx, outro, tela);
    tela.P[0] = "Viga do desvio";
    Esboco(ctx, tela);
    ASSERT_TRUE(GravaForma(ctx, tela));
    auto guardada = ctx.BancoDados->OpenSnapshot("SELECT PesoPeca FROM Elementos WHERE NomePeca = ?",
                                                 {std::string("Viga do desvio")});
    ASSERT_FALSE(guardada->Eof());
    EXPECT_GT(guardada->Double("PesoPeca"), 0); // weighed over its own length

    EXPECT_EQ(ctx.CalculoAtual.Vao, calculo.Vao);
    EXPECT_EQ(ctx.CalculoAtual.Inclinacao, calculo.Inclinacao);
    EXPECT_EQ(ctx.Forma.AnguloInclinacao, angulo);
    EXPECT_EQ(ctx.Forma.PesoMetroViga, pesoViga);
    EXPECT_EQ(ctx.Forma.ComprimentoViga, comprimentoViga);
    ASSERT_TRUE(EhVerdadeiro(ctx.CalculoEfetuado));

    const auto com = Saidas(ctx);
    ASSERT_EQ(com.size(), sem.size());
    for (std::size_t i = 0; i < sem.size(); ++i) EXPECT_EQ(com[i], sem[i]) << "saída " << i;
}

INSTANTIATE_TEST_SUITE_P(Vigas, DesvioForma, ::testing::Values("0", "0R", "1"), [](const auto& i) {
    return std::string(i.param[1] == 'R' ? "V002" : i.param[0] == '0' ? "V001" : "V003");
});

} // namespace
} // namespace vendrix::teste
