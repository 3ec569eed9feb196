// Excluir looks at the calculations that may use the record inside the delete's own transaction: no use
// another program stores between the look and the delete can be lost.
#include "janela_recusas.h"

namespace vendrix {
namespace {

using namespace recusas;

struct CasoUso {
    Tela tela;
    // The statement after which the other program stores its use: the last look at the calculations.
    int vez;
};

class UsoNaExclusao : public ::testing::TestWithParam<CasoUso> {};

TEST_P(UsoNaExclusao, OlhaOsCalculosDentroDaTransacaoDaExclusao) {
    const CasoUso c = GetParam();
    Janela j;
    ASSERT_NO_FATAL_FAILURE(Prepara(j, Caso{c.tela, Comando::Excluir, Recusa::Disco}));
    const long long alvo = Mostrado(j, c.tela);
    sqlite3* banco = j.p.ctx.BancoDados->Handle();
    const std::size_t mostradas = j.p.dialogos.Mostradas.size();
    j.p.dialogos.Respostas = {RespostaSim};
    bool dentro = false;
    {
        teste::AposInstrucao ultimaOlhada(banco, "FROM [Calculos]", [&] { dentro = sqlite3_get_autocommit(banco) == 0; },
                                          c.vez);
        j.Comando("ID_Excluir");
        ASSERT_TRUE(ultimaOlhada.Executado());
    }
    EXPECT_TRUE(dentro) << "the uses were counted before the delete's transaction began";
    for (const Mensagem& m : j.DitasDesde(mostradas)) EXPECT_EQ(m.Icone, Icone::Pergunta) << m.Titulo << ": " << m.Texto;
    // Used by no calculation, it went.
    EXPECT_EQ(LeLinhas(j.p.ctx).count({c.tela == Tela::Bitolas ? "Ferragem" : "Elementos", alvo}), 0u);
}

std::vector<CasoUso> CasosUso() {
    // The gauge's uses: Padrao's four fields, then the calculations' Ferro1, Ferro2, Estribo and
    // TiranteBitola. A form-work's: one count of the calculations naming it.
    return {{Tela::Bitolas, 4}, {Tela::Pilares, 1}, {Tela::Vigas, 1}};
}

std::string NomeUso(const ::testing::TestParamInfo<CasoUso>& info) {
    static const char* const nomes[] = {"pilares", "vigas", "bitolas", "calculo"};
    return nomes[static_cast<int>(info.param.tela)];
}

INSTANTIATE_TEST_SUITE_P(Telas, UsoNaExclusao, ::testing::ValuesIn(CasosUso()), NomeUso);

} // namespace
} // namespace vendrix
