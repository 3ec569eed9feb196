// Excluir checks that no calculation uses the record inside the delete's own transaction: a use another
// program stores right after the last look at the calculations either keeps the record or could not be
// stored; no calculation is ever left naming a record that went.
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

TEST_P(UsoNaExclusao, NenhumCalculoFicaComORegistroExcluido) {
    const CasoUso c = GetParam();
    Janela j;
    ASSERT_NO_FATAL_FAILURE(Prepara(j, Caso{c.tela, Comando::Excluir, Recusa::Disco}));
    const long long alvo = Mostrado(j, c.tela);
    const bool bitola = c.tela == Tela::Bitolas;
    db::Value medida;
    if (bitola) {
        auto rs = j.p.ctx.BancoDados->OpenSnapshot("SELECT Bitola FROM Ferragem WHERE CodigoFerro = ?", {alvo});
        ASSERT_FALSE(rs->Eof());
        medida = rs->Field("Bitola");
    }
    const long long calculo = j.cat.Calculos.at("1");
    const std::string uso = bitola ? "UPDATE Calculos SET Ferro1 = ? WHERE CodigoCalculo = ?"
                                   : std::string("UPDATE Calculos SET ") + (c.tela == Tela::Pilares ? "CodigoPilar" : "CodigoViga") +
                                         " = ? WHERE CodigoCalculo = ?";
    auto outro = db::Database::Open(j.p.arquivo);
    outro->SetBusyWait([](int) { return false; });
    const std::size_t mostradas = j.p.dialogos.Mostradas.size();
    j.p.dialogos.Respostas = {RespostaSim};
    {
        teste::AposInstrucao ultimaOlhada(j.p.ctx.BancoDados->Handle(), "FROM [Calculos]", [&] {
            outro->Execute(uso, {bitola ? medida : db::Value(alvo), calculo});
        }, c.vez);
        j.Comando("ID_Excluir");
        ASSERT_TRUE(ultimaOlhada.Executado());
    }
    for (const Mensagem& m : j.DitasDesde(mostradas)) EXPECT_NE(m.Titulo, "Tratamento de Erros") << m.Texto;
    const Linhas depois = LeLinhas(j.p.ctx);
    const bool excluido = depois.count({bitola ? "Ferragem" : "Elementos", alvo}) == 0;
    auto calc = j.p.ctx.BancoDados->OpenSnapshot(
        std::string("SELECT ") + (bitola ? "Ferro1" : c.tela == Tela::Pilares ? "CodigoPilar" : "CodigoViga") +
            " AS usado FROM Calculos WHERE CodigoCalculo = ?",
        {calculo});
    ASSERT_FALSE(calc->Eof());
    const bool usado = bitola ? calc->Field("usado") == medida : calc->Long("usado") == alvo;
    EXPECT_FALSE(excluido && usado) << "a calculation names the record deleted";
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
