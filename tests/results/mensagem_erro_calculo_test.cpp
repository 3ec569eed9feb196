// The messages of a failed calculation: title, text, icon and page for each code.
#include "results/mensagem_erro_calculo.h"

#include "base/numeros.h"
#include "data/programa.h"
#include "engine/estado_flecha.h"
#include "engine/executa_calculo.h"

#include <gtest/gtest.h>

using namespace vendrix;

namespace {

// Each test starts from a fresh Programa with a decimal comma, so expected texts such as "1,8"
// hold.
class MensagemErro : public ::testing::Test {
protected:
    void SetUp() override { DefineSeparadorDecimal(','); }
    Programa ctx;
};

// Code 1 puts the piece named by TextoPeca inside the text, opens page 0 and asks for no event
// processing.
TEST_F(MensagemErro, FormaMenorQueAPeca) {
    ctx.CodigoErro = 1;
    ctx.Forma.TextoPeca = "da viga";
    const auto m = MensagemDoErro(ctx);
    ASSERT_TRUE(m.Mostra);
    EXPECT_EQ(m.Caixa.Titulo, "Fôrma menor que o tamanho da peça");
    EXPECT_EQ(m.Caixa.Texto, "A fôrma da viga é menor do que a peça que será fabricada.\r\n"
                             "Procure corrigir a correspondente fôrma no cadastro de fôrmas");
    EXPECT_EQ(m.Caixa.Icone, Icone::Informacao);
    EXPECT_EQ(m.Caixa.Botoes, Botoes::Ok);
    EXPECT_EQ(m.Pagina, 0);
    EXPECT_FALSE(m.ProcessaEventos);
}

TEST_F(MensagemErro, TirantePeloCoeficiente) {
    struct Caso {
        double coeficiente;
        const char* titulo;
        const char* linha3;
        const char* linha4;
        Icone icone;
    };
    const Caso casos[] = {
        {0.99, "Tirante Rompe! Verifique.", "O coeficiente de segurança 0,99 está extremamente baixo!\r\n",
         "Neste caso o tirante ROMPE! Altere o tirante para corrigir!", Icone::Critico},
        {1.0, "Tirante insuficiente", "O coeficiente de segurança 1, está abaixo.\r\n",
         "Altere os dados do tirante, para melhorar o coeficiente.", Icone::Pergunta},
        {1.5, "Tirante insuficiente", "O coeficiente de segurança 1,5 está abaixo.\r\n",
         "Altere os dados do tirante, para melhorar o coeficiente.", Icone::Pergunta},
        {1.51, "Altere dados do tirante", "O coeficiente de segurança é 1,51\r\n",
         "Altere os dados do tirante, para corrigir o coeficiente.", Icone::Exclamacao},
    };
    // Force and resistance stay fixed across the cases, and 12345.6 and 9876.4 are shown rounded
    // to 12346 and 9876.
    ctx.CodigoErro = 2;
    ctx.CalculoAtual.GamaF = 1.8;
    ctx.Calculo.ForcaTirante = 12345.6;
    ctx.Calculo.ResistenciaTirante = 9876.4;
    // The pattern writes 1,0 as "1," with a bare comma, and the expected third line keeps it that
    // way.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coeficiente);
        ctx.Calculo.CoeficienteTirante = c.coeficiente;
        const auto m = MensagemDoErro(ctx);
        ASSERT_TRUE(m.Mostra);
        EXPECT_EQ(m.Caixa.Titulo, c.titulo);
        EXPECT_EQ(m.Caixa.Icone, c.icone);
        EXPECT_EQ(m.Pagina, 1);
        // L1 quotes GamaF whatever the thresholds of the wording.
        EXPECT_EQ(m.Caixa.Texto, std::string("O coeficiente de segurança no tirante deve ser maior ou igual a 1,8\r\n"
                                             "A força no tirante é 12346 kgf. e a resistência do tirante é 9876 Kgf.\r\n") +
                                     c.linha3 + c.linha4);
    }
}

// A coefficient that the box's pattern writes as its minimum is written, and its minimum with it,
// with the decimals that set it below; one it writes as the breaking bound, with the decimals that
// tell the rod that breaks from the one that holds. Away from the edges both keep their own form.
TEST_F(MensagemErro, CoeficienteNaBeiraDoMinimo) {
    struct Caso {
        double coeficiente, gamaF;
        const char *minimo, *linha3;
    };
    // 1,9989 against 2 would read 2,00 at two decimals, so three decimals, 2,000 and 1,999, set it
    // below. 1,99951 reads 2,000 even at three decimals, so it needs four: 2,0000 and 1,9995. 1,95
    // is far enough from 2 to keep its own form.
    const Caso casos[] = {
        {1.9989, 2, "2,000", "O coeficiente de segurança é 1,999\r\n"},
        {1.99951, 2, "2,0000", "O coeficiente de segurança é 1,9995\r\n"},
        {1.7999, 1.8, "1,8000", "O coeficiente de segurança é 1,7999\r\n"},
        {1.95, 2, "2", "O coeficiente de segurança é 1,95\r\n"},
        {1.496, 1.5, "1,500", "O coeficiente de segurança 1,496 está abaixo.\r\n"},
        {0.99996, 2, "2", "O coeficiente de segurança 0,99996 está extremamente baixo!\r\n"},
        {0.9999, 2, "2", "O coeficiente de segurança 0,9999 está extremamente baixo!\r\n"},
        {1.00004, 2, "2", "O coeficiente de segurança 1,00004 está abaixo.\r\n"},
        {0.99, 2, "2", "O coeficiente de segurança 0,99 está extremamente baixo!\r\n"},
    };
    // Force and resistance are fixed, so only the coefficient and GamaF shape the first and third
    // lines.
    ctx.CodigoErro = 2;
    ctx.Calculo.ForcaTirante = 1000;
    ctx.Calculo.ResistenciaTirante = 1999;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coeficiente);
        ctx.CalculoAtual.GamaF = c.gamaF;
        ctx.Calculo.CoeficienteTirante = c.coeficiente;
        const std::string texto = MensagemDoErro(ctx).Caixa.Texto;
        // Compares the first line through its CRLF, so the digits of the minimum are checked
        // exactly.
        EXPECT_EQ(texto.substr(0, texto.find("\r\n") + 2),
                  std::string("O coeficiente de segurança no tirante deve ser maior ou igual a ") + c.minimo + "\r\n");
        EXPECT_NE(texto.find(c.linha3), std::string::npos) << texto;
    }
}

TEST_F(MensagemErro, ForcasGrandesEZero) {
    ctx.CodigoErro = 2;
    ctx.CalculoAtual.GamaF = 2;
    ctx.Calculo.CoeficienteTirante = 0.5;
    // Above the range of a 16-bit whole number: shown, not overflowed.
    ctx.Calculo.ForcaTirante = 40000.4;
    ctx.Calculo.ResistenciaTirante = 98765.5;
    // 98765.5 is shown rounded to 98766 beside the force of 40000.
    EXPECT_NE(MensagemDoErro(ctx).Caixa.Texto.find("A força no tirante é 40000 kgf. e a resistência do tirante é 98766 Kgf."),
              std::string::npos);
    // "#" prints nothing for a zero force.
    ctx.Calculo.ForcaTirante = 0;
    // The expected text has two spaces because the empty figure sits between them.
    EXPECT_NE(MensagemDoErro(ctx).Caixa.Texto.find("A força no tirante é  kgf. e a resistência"), std::string::npos);
}

// A pushed tie rod has no safety factor to quote: the box says it is compressed, by how much.
TEST_F(MensagemErro, TiranteComprimido) {
    ctx.CodigoErro = 2;
    ctx.CalculoAtual.GamaF = 2;
    ctx.Calculo.ResistenciaTirante = 6000;
    ctx.Calculo.ForcaTirante = -1234.4;
    // The coefficient a run would compute is negative here, so the box quotes the force instead of
    // a factor.
    ctx.Calculo.CoeficienteTirante = 6000 / -1234.4;
    const auto m = MensagemDoErro(ctx);
    ASSERT_TRUE(m.Mostra);
    EXPECT_EQ(m.Caixa.Titulo, "Tirante comprimido");
    EXPECT_EQ(m.Caixa.Texto, "A força no tirante é -1234 kgf: o tirante está comprimido.\r\n"
                             "Um tirante não resiste à compressão. Verifique a geometria e as cargas do pórtico.");
    // The icon is critical and the page is 1, as for a rod that breaks.
    EXPECT_EQ(m.Caixa.Icone, Icone::Critico);
    EXPECT_EQ(m.Pagina, 1);
}

TEST_F(MensagemErro, DeformacaoExcessiva) {
    ctx.CodigoErro = 3;
    ctx.CalculoAtual.Vao = 16;
    ctx.CalculoAtual.Flecha = 250;
    // 16 m at L/250 allows 1600/250 = 6,4 cm, and the 7,46 cm that occurred prints 7,5.
    ctx.Calculo.FlechaMaxima = 7.46;
    const auto m = MensagemDoErro(ctx);
    ASSERT_TRUE(m.Mostra);
    EXPECT_EQ(m.Caixa.Titulo, "Deformação Excessiva");
    EXPECT_EQ(m.Caixa.Texto, "Ocorreu uma deformação excessiva na viga.\r\n"
                             "A deformação permissível é de 6,4 cm.\r\n"
                             "A deformação que ocorreu na viga foi de 7,5 cm.\r\n"
                             "Analise e procure corrigir para que não ocorra isso.");
    EXPECT_EQ(m.Caixa.Icone, Icone::Informacao);
    EXPECT_EQ(m.Pagina, 3);
    // Unlike code 1, this box asks for event processing, and it opens page 3.
    EXPECT_TRUE(m.ProcessaEventos);
    // No leading zero below 1.
    ctx.Calculo.FlechaMaxima = 0.84;
    // 0,84 rounds to ,8 at one decimal.
    EXPECT_NE(MensagemDoErro(ctx).Caixa.Texto.find("foi de ,8 cm."), std::string::npos);
}

// At the rounding edge the run's question and the box after its Não write the two figures apart, as
// every other deflection statement does, never "3,7 cm" against "3,7 cm".
TEST_F(MensagemErro, DeformacaoNaBordaDoArredondamentoMostraADiferenca) {
    // 16 m at L/427 allows 1600/427 = 3,74707… cm, and 11,1 m at L/300 allows exactly 3,7. Against
    // 3,7474 and 3,7004, both pairs read 3,7 at one decimal, so four decimals are expected. The
    // third case stays apart at one decimal.
    struct Caso {
        const char* nome;
        double vao;
        std::int16_t flecha;
        double ocorrida;
        const char *textoPermissivel, *textoOcorrida;
    } casos[] = {
        {"L/427 just over", 16, 427, 3.7474, "3,7471", "3,7474"},
        {"L/300 by a hair", 11.1, 300, 3.7004, "3,7000", "3,7004"},
        {"apart at one decimal", 16, 250, 7.46, "6,4", "7,5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ctx.CodigoErro = 3;
        ctx.CalculoAtual.Vao = c.vao;
        ctx.CalculoAtual.Flecha = c.flecha;
        ctx.Calculo.FlechaMaxima = c.ocorrida;
        // The limit comes from FlechaPermissivel, and the ASSERT makes sure each case really
        // exceeds it before any text is checked.
        const double permissivel = FlechaPermissivel(c.vao, c.flecha);
        ASSERT_TRUE(FlechaExcessiva(c.ocorrida, permissivel));
        const std::string permissivelDito = std::string("A deformação permissível é de ") + c.textoPermissivel + " cm.";
        const std::string ocorridaDita = std::string("A deformação que ocorreu na viga foi de ") + c.textoOcorrida + " cm.";
        const std::string caixa = MensagemDoErro(ctx).Caixa.Texto;
        // The run's question text must carry the same two figures as the box.
        const std::string pergunta = TextoDeformacaoExcessiva(permissivel, c.ocorrida);
        for (const std::string& texto : {caixa, pergunta}) {
            EXPECT_NE(texto.find(permissivelDito), std::string::npos) << texto;
            EXPECT_NE(texto.find(ocorridaDita), std::string::npos) << texto;
        }
    }
}

TEST_F(MensagemErro, OutroCodigoNadaMostra) {
    // Code 0, code 4 and a negative code each show nothing.
    for (std::int16_t codigo : {std::int16_t{0}, std::int16_t{4}, std::int16_t{-1}}) {
        ctx.CodigoErro = codigo;
        EXPECT_FALSE(MensagemDoErro(ctx).Mostra);
    }
}

} // namespace
