// A model taken lays its form-work's rows together or not at all: a disk that refuses the write of one
// of them after the first has gone through leaves none of them, and the screen with its chooser open as
// it was before the click.
#include "janela_recusas.h"

namespace vendrix {
namespace {

using namespace recusas;

TEST(LinhasDoModelo, UmaRecusadaDepoisDaPrimeiraNenhumaFica) {
    for (const Tela tela : {Tela::Vigas, Tela::Pilares}) {
        SCOPED_TRACE(tela == Tela::Vigas ? "vigas" : "pilares");
        Janela j;
        Abre(j, tela);
        j.Comando("ID_Inserir");
        ASSERT_TRUE(j.elementos->EscolhaModeloAberta());
        const Vista antes = Ve(j, tela);
        const Linhas linhasAntes = LeLinhas(j.p.ctx);
        const long long formas = j.p.ctx.BancoDados->Count("Elementos");
        const std::size_t mostradas = j.p.dialogos.Mostradas.size();

        // The disk fails right after the model's first row went through.
        sqlite3* banco = j.p.ctx.BancoDados->Handle();
        std::unique_ptr<teste::FalhaNaGravacao> disco;
        {
            teste::AposInstrucao primeira(banco, "INSERT INTO", [&] {
                disco = std::make_unique<teste::FalhaNaGravacao>(banco, SQLITE_IOERR_WRITE);
            });
            j.elementos->Botao[2]->click();
            EXPECT_TRUE(primeira.Executado());
            EXPECT_GT(primeira.Vistas(), 1) << "the model lays more than one row";
        }
        disco.reset();
        EXPECT_EQ(j.p.ctx.BancoDados->Count("Elementos"), formas) << "the model's first row stayed";
        ASSERT_NO_FATAL_FAILURE(ConfereRecusa(j, tela, Recusa::Disco, j.DitasDesde(mostradas), antes, linhasAntes));
        EXPECT_TRUE(j.elementos->EscolhaModeloAberta());

        // The disk back, the same click lays the model.
        j.elementos->Botao[2]->click();
        EXPECT_FALSE(j.elementos->EscolhaModeloAberta());
        EXPECT_TRUE(EhVerdadeiro(j.p.ctx.EmInsercao));
        EXPECT_EQ(LeLinhas(j.p.ctx).count({"Elementos", j.p.ctx.Forma.CodigoPecaAtual}), 1u);
    }
}

} // namespace
} // namespace vendrix
