// The result panel holds the data folder for its readings only: while one of its boxes waits for the
// user, a calculation another process starts on the folder gets it at once.
#include "support/dialogos_pasta.h"
#include "painel_apoio.h"

#include "results/armadura_painel.h"
#include "results/diagramas_painel.h"
#include "results/portico_painel.h"

#include "data/arquivos_resultado.h"
#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace vendrix::teste {
namespace {

TEST(PastaNasCaixas, NoBoxOfASectionKeepsTheDataFolder) {
    PainelTeste t;
    auto& ctx = t.p.ctx;
    t.EscolheCalculo("0");
    LigaPortico(*t.capa, ctx);
    LigaDiagramas(*t.capa, ctx);
    LigaArmadura(*t.capa, ctx);
    t.Abre();
    t.p.dialogos.RespostaPadrao = RespostaSim;
    t.Clica(1); // leaves the calculation screen: the calculation runs
    ASSERT_EQ(ctx.CalculoEfetuado, Verdadeiro);
    struct Caso {
        const char* nome;
        // Holds a value no run writes, vouched for as it stands: the section's switch finds the files
        // whole, and its drawing says so in a box.
        const char* arquivo;
        std::streamoff posicao; // of a double
        std::function<void()> antes, mostra;
    };
    const Caso casos[] = {
        {"frame sheet", ArquivoDeformacoes, 8, [&] { t.Clica(3); }, [&] { t.Clica(1); }},
        {"column reinforcement", ArquivoArmadura, 4, [&] { t.Clica(1); }, [&] { t.Clica(3); }},
        {"deformation diagram", ArquivoDeformacoes, 8,
         [&] {
             t.Clica(1);
             t.principal->DefineEstadoFerramenta(QStringLiteral("ID_EsfDeformacao"), true);
         },
         [&] { t.Clica(2); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ctx.CalculoEfetuado = Falso;
        ASSERT_TRUE(ExecutaCalculo(ctx, EtapasDoProjeto()));
        c.antes();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        {
            std::fstream f(ctx.PastaDados() + c.arquivo, std::ios::binary | std::ios::in | std::ios::out);
            const double nan = std::numeric_limits<double>::quiet_NaN();
            f.seekp(c.posicao);
            f.write(reinterpret_cast<const char*>(&nan), sizeof nan);
        }
        MarcaCalculado(t.p);
        DialogosComPasta dialogos(ctx.PastaDados());
        dialogos.RespostaPadrao = RespostaSim;
        ctx.dialogos = &dialogos;
        c.mostra();
        ctx.dialogos = &t.p.dialogos;
        ASSERT_FALSE(dialogos.PastaLivre.empty());
        EXPECT_EQ(dialogos.PastaLivre, std::vector<bool>(dialogos.PastaLivre.size(), true));
    }
}

} // namespace
} // namespace vendrix::teste
