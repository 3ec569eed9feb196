// Every check a run makes has its verdict on both outputs of the results, the frame sheet and the
// report: a tie rod that fails, that carries no force or that is pushed, a beam deflection past the
// allowed one whether the user stopped there or went on. The fixture program's calculations are run
// as the user would have them ("0" for the tie rod, "1R" on soft concrete for the deflection); the
// rows its runs cannot give (no force, a pushed rod) take the tie record a run of a flat or inverted
// roof writes, vouched for as the run vouches for its files.
#include "results/saida_folha.h"
#include "results/mensagem_erro_calculo.h"

#include "saidas_apoio.h"

#include "base/numeros.h"
#include "cadengine/cad_api.h"
#include "cadengine/drawing.h"
#include "cadengine/engine.h"
#include "cadengine/view/offscreen.h"
#include "data/arquivos_resultado.h"
#include "drawings/frame/folha_portico.h"
#include "engine/dimensionamento.h"
#include "engine/estado_flecha.h"
#include "engine/executa_calculo.h"
#include "engine/registros_resultado.h"
#include "support/tipos_linha_programa.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace vendrix::resultados {
namespace {

namespace fs = std::filesystem;
using teste::CalculoExecutado;

constexpr const char* Azul = "Camada Azul Bonito";
constexpr const char* Vermelha = "Camada Vermelho Bonito";

// The frame sheet's texts, each with the layer it stands on.
std::map<std::string, std::string> TextosDaFolha(CalculoExecutado& calc, const char* png = nullptr) {
    cadengine::EngineScope motor;
    vendrix::teste::TiposDeLinhaDoPrograma(calc.f.pasta);
    const CadHandle h = CadCreate();
    calc.ctx.Desenho.DesenhoPrincipal = h;
    DesenharPortico(calc.ctx);
    cadengine::Drawing& d = *motor.engine().GetDrawing(h);
    std::map<std::string, std::string> textos;
    for (cadengine::Entity* e : d.ModelEntities())
        if (auto* t = e->As<cadengine::TextGeom>()) textos[t->text] = e->layer->name;
    if (png)
        cadengine::SaveDrawingPng(motor.engine(), d,
                                  (teste::PastaSaida() + QLatin1Char('/') + QLatin1String(png)).toStdString(), 1600,
                                  1000);
    calc.ctx.Desenho.DesenhoPrincipal = 0;
    return textos;
}

// The colour of the document's paragraph that starts with `inicio`.
QColor CorNoDocumento(const QTextDocument& doc, const std::string& inicio) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().startsWith(QString::fromStdString(inicio))) return b.begin().fragment().charFormat().foreground().color();
    return {};
}

// Calculation `chave` run again from its stored row with `muda` applied to it as loaded, the user's
// answers to the run's questions given.
void ExecutaDeNovo(CalculoExecutado& calc, const char* chave, const std::function<void(Programa&)>& muda,
                   std::deque<std::int32_t> respostas = {}) {
    vendrix::teste::TornaCorrente(calc.f, calc.cat.Calculos.at(chave));
    muda(calc.ctx);
    calc.f.dialogos.Respostas = std::move(respostas);
    if (!ExecutaCalculo(calc.ctx, EtapasDoProjeto())) ADD_FAILURE() << "the run did not end";
}

// The strictest limit and the softest concrete the screen takes: L/500, 10000 MPa.
void Mole(Programa& ctx) {
    ctx.CalculoAtual.Flecha = 500;
    ctx.CalculoAtual.OpcaoFck = Falso;
    ctx.CalculoAtual.ModuloEc = 10000;
}

// Calculation "0" run again as stored, its tie record then rewritten with `forca` kgf and vouched
// for, as a run that wrote it leaves it.
void ForcaNoTirante(CalculoExecutado& calc, double forca) {
    ExecutaDeNovo(calc, "0", [](Programa&) {});
    auto t = *LeRegistro<RegistroTirante>(calc.f.Arquivo(ArquivoTirante), 1);
    t.ForcaCargas = forca;
    GravaArquivo(calc.f.Arquivo(ArquivoTirante), std::vector<RegistroTirante>{t});
    vendrix::teste::MarcaCalculado(calc.f);
}

struct Linha {
    std::string Texto;
    bool Vermelha;
};

struct CasoVeredito {
    const char* nome;
    std::function<void()> prepara;
    std::int16_t codigoErro; // what the run leaves
    bool pergunta;           // whether the run asked about the deflection
    // The sheet's texts that must stand, with their layers; every other text on the red layer is wrong.
    std::map<std::string, std::string> folha;
    // The report's lines by number that must read so; every other line is black.
    std::map<int, Linha> memoria;
};

// The frame sheet of the case's run: its texts on their layers.
void EsperaFolha(CalculoExecutado& calc, const CasoVeredito& c) {
    const auto folha = TextosDaFolha(calc, c.codigoErro == 3 ? "veredito_flecha.png" : nullptr);
    for (const auto& [texto, camada] : c.folha) {
        const auto it = folha.find(texto);
        ASSERT_NE(it, folha.end()) << texto;
        EXPECT_EQ(it->second, camada) << texto;
    }
    for (const auto& [texto, camada] : folha)
        if (camada == Vermelha) { EXPECT_TRUE(c.folha.count(texto)) << texto; }
}

// The report of the case's run: its lines, black or red, in the list and in the document.
void EsperaMemoria(CalculoExecutado& calc, const CasoVeredito& c) {
    SaidaFolha s(calc.ctx, calc.estado, "25");
    std::set<int> numeros;
    for (const LinhaMemoria& l : s.Linhas()) {
        numeros.insert(l.Numero);
        const auto it = c.memoria.find(l.Numero);
        const bool vermelha = it != c.memoria.end() && it->second.Vermelha;
        if (it != c.memoria.end()) { EXPECT_EQ(l.Texto, it->second.Texto) << l.Numero; }
        EXPECT_EQ(l.Vermelha, vermelha) << l.Numero;
        // The document paints the line as the list says.
        const std::string inicio = l.Texto.substr(0, l.Texto.find('\n'));
        if (!inicio.empty()) {
            EXPECT_EQ(CorNoDocumento(s.Documento(), inicio), vermelha ? QColor(255, 0, 0) : QColor(0, 0, 0))
                << l.Numero;
        }
    }
    for (const auto& [numero, linha] : c.memoria) EXPECT_TRUE(numeros.count(numero)) << numero;
    EXPECT_EQ(numeros.count(50), c.memoria.count(50));
}

TEST(VereditoSaidas, EveryCheckHasItsVerdictOnTheSheetAndInTheReport) {
    CalculoExecutado calc("0");
    auto& ctx = calc.ctx;
    const double forca = LeRegistro<RegistroTirante>(calc.f.Arquivo(ArquivoTirante), 1)->ForcaCargas;
    const double flecha = ctx.Calculo.FlechaMaxima;
    ASSERT_GT(forca, 0);
    ASSERT_GT(flecha, 0);
    const std::string gamaF = Formata(ctx.CalculoAtual.GamaF, "#.00");
    // The hinged shed without tie rod on soft concrete bends past L/500 of its 16 m.
    ExecutaDeNovo(calc, "1R", Mole, {RespostaSim});
    const double excessiva = ctx.Calculo.FlechaMaxima, permissivel = ctx.CalculoAtual.Vao * 100 / 500;
    ASSERT_GT(excessiva, permissivel);
    const std::string F = Formata(flecha, "#.0"), E = Formata(excessiva, "#.0"), A = Formata(permissivel, "#.0");

    const std::string semMarca = "Deformação Máxima : " + F + " cm.";
    const std::string comMarca = "Deformação Máxima : " + E + " cm. > " + A + " cm!!";
    const Linha flechaNaMemoria{"Deformação na Viga : " + F + " cm.\n", false};
    const Linha flechaDemais{"Deformação na Viga : " + E + " cm.\n", false};
    const Linha flechaExcessiva{"Deformação na viga é maior (" + E + " cm) que a permissível (" + A + " cm)", true};
    const CasoVeredito casos[] = {
        {"tie fails",
         // Bars stressed to half what the force needs: the run works the resistance out from them.
         [&] {
             ExecutaDeNovo(calc, "0", [&](Programa& c) {
                 c.CalculoAtual.TiranteTensao = forca / 2 / (c.CalculoAtual.TiranteArea * 10);
             });
         },
         2, false,
         {{"Coef. Segurança: ,50  (Tirante ROMPE!! Verifique!)", Vermelha}, {semMarca, Azul}},
         {{14, {"Coef. de segurança é menor (,50) que o estabelecido (" + gamaF + ")", true}}, {49, flechaNaMemoria}}},
        {"tie not pulled",
         [&] { ForcaNoTirante(calc, 0); },
         0, false,
         {{"Força no Tirante  : 0 Kgf", Azul}, {"Tirante não solicitado", Azul}, {semMarca, Azul}},
         {{13, {"Força no tirante: 0 kgf.\n", false}},
          {14, {"O tirante não é solicitado: força nula.", false}},
          {49, flechaNaMemoria}}},
        {"tie pushed",
         [&] { ForcaNoTirante(calc, -1500); },
         0, false,
         {{"Força no Tirante  : -1500 Kgf", Azul}, {"Tirante COMPRIMIDO!! Verifique!", Vermelha}, {semMarca, Azul}},
         {{13, {"Força no tirante: -1500 kgf.\n", false}},
          {14, {"O tirante está comprimido: um tirante não resiste à compressão.", true}},
          {49, flechaNaMemoria}}},
        {"deflection over, the user stops",
         [&] { ExecutaDeNovo(calc, "1R", Mole, {RespostaNao}); },
         3, true,
         {{comMarca, Vermelha}},
         {{48, {"Deformação permissível : " + A + " cm.", false}}, {49, flechaDemais}, {50, flechaExcessiva}}},
        {"deflection over, the user goes on",
         [&] { ExecutaDeNovo(calc, "1R", Mole, {RespostaSim}); },
         0, true,
         {{comMarca, Vermelha}},
         {{48, {"Deformação permissível : " + A + " cm.", false}}, {49, flechaDemais}, {50, flechaExcessiva}}},
    };
    for (const CasoVeredito& c : casos) {
        SCOPED_TRACE(c.nome);
        calc.f.dialogos.Mostradas.clear();
        c.prepara();
        EXPECT_EQ(ctx.CodigoErro, c.codigoErro);
        ASSERT_EQ(calc.f.dialogos.Mostradas.size(), c.pergunta ? 1u : 0u);
        if (c.pergunta) { EXPECT_EQ(calc.f.dialogos.Mostradas[0].Titulo, "Deformação Excessiva"); }
        ctx.ErroCalculo = Falso; // as the result panel leaves it once it has said why
        EsperaFolha(calc, c);
        EsperaMemoria(calc, c);
    }
}

// A deflection just past the allowed one, where "#.0" writes both alike (L/427 of 16 m, 3.7471 cm,
// against 3.7474 cm): the sheet's mark and the report's lines show the decimals that tell them apart,
// as every verdict writes them (TextosDoVeredito).
TEST(VereditoSaidas, AVerdictJustOverTheLimitShowsTwoDifferentNumbers) {
    CalculoExecutado calc("1R");
    auto& ctx = calc.ctx;
    ExecutaDeNovo(calc, "1R", [](Programa& c) { c.CalculoAtual.Flecha = 427; }, {RespostaSim});
    const double permissivel = FlechaPermissivel(ctx.CalculoAtual.Vao, ctx.CalculoAtual.Flecha);
    ASSERT_EQ(Formata(permissivel, "0.0000"), "3,7471");
    // The largest beam deflection of the run's own file moved just past the limit, vouched for as a
    // run leaves it.
    auto deformacoes = LeArquivo<RegistroEstacao>(calc.f.Arquivo(ArquivoDeformacoes));
    ASSERT_EQ(deformacoes.size(), 39u);
    for (auto& r : deformacoes) r.ValorViga = std::min(r.ValorViga, 1.0);
    deformacoes[19].ValorViga = permissivel + 0.0003;
    GravaArquivo(calc.f.Arquivo(ArquivoDeformacoes), deformacoes);
    vendrix::teste::MarcaCalculado(calc.f);

    const auto folha = TextosDaFolha(calc, "veredito_flecha_decimais.png");
    const auto marca = folha.find("Deformação Máxima : 3,7474 cm. > 3,7471 cm!!");
    ASSERT_NE(marca, folha.end());
    EXPECT_EQ(marca->second, Vermelha);

    SaidaFolha s(ctx, calc.estado, "25");
    const std::map<int, std::string> esperadas = {
        {48, "Deformação permissível : 3,7471 cm."},
        {49, "Deformação na Viga : 3,7474 cm.\n"},
        {50, "Deformação na viga é maior (3,7474 cm) que a permissível (3,7471 cm)"}};
    std::map<int, std::string> lidas;
    for (const LinhaMemoria& l : s.Linhas())
        if (esperadas.count(l.Numero)) lidas[l.Numero] = l.Texto;
    EXPECT_EQ(lidas, esperadas);
}

// A tie rod whose safety factor "#.00" writes as its minimum (GamaF 2), or as the bound under which
// it breaks: the sheet's verdict, the report's line and the error box show the decimals that tell
// the two apart, on either side of it. The report, which says no more than "menor", writes the rod
// that breaks and the one that holds alike.
TEST(VereditoSaidas, ACoefficientAtItsMinimumShowsTwoDifferentNumbers) {
    CalculoExecutado calc("0");
    auto& ctx = calc.ctx;
    const double forca = LeRegistro<RegistroTirante>(calc.f.Arquivo(ArquivoTirante), 1)->ForcaCargas;
    ASSERT_GT(forca, 0);
    ASSERT_EQ(ctx.CalculoAtual.GamaF, 2);
    struct Caso {
        double coeficiente;
        std::int16_t codigoErro;
        std::string folha, memoria;
        const char* camada;
        std::string caixaMinimo, caixa;
    };
    const std::string menor100 = "Coef. de segurança é menor (1,00) que o estabelecido (2,00)";
    const Caso casos[] = {
        {1.9989, 2, "Coef. Segurança: 1,999 Abaixo do coef. estipulado: 2,000",
         "Coef. de segurança é menor (1,999) que o estabelecido (2,000)", "Camada Verde Escuro", "2,000",
         "O coeficiente de segurança é 1,999\r\n"},
        {2.004, 0, "Coef. Segurança: 2,004 > 2,000", "Coef. de segurança é maior (2,004) que o estabelecido (2,000)",
         Azul, "", ""},
        {2.5, 0, "Coef. Segurança: 2,50 > 2", "Coef. de segurança é maior (2,50) que o estabelecido (2,00)", Azul, "",
         ""},
        {0.99996, 2, "Coef. Segurança: ,99996  (Tirante ROMPE!! Verifique!)", menor100, Vermelha, "2",
         "O coeficiente de segurança 0,99996 está extremamente baixo!\r\n"},
        {0.9999, 2, "Coef. Segurança: ,9999  (Tirante ROMPE!! Verifique!)", menor100, Vermelha, "2",
         "O coeficiente de segurança 0,9999 está extremamente baixo!\r\n"},
        {1.00004, 2, "Coef. Segurança: 1,00004 Abaixo do coef. estipulado: 2", menor100, "Camada Verde Escuro", "2",
         "O coeficiente de segurança 1,00004 está abaixo.\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coeficiente);
        // The bars stressed so that the run works the coefficient out from them.
        ExecutaDeNovo(calc, "0", [&](Programa& p) {
            p.CalculoAtual.TiranteTensao = c.coeficiente * forca / (p.CalculoAtual.TiranteArea * 10);
        });
        ASSERT_EQ(ctx.CodigoErro, c.codigoErro);
        ASSERT_NEAR(ctx.Calculo.CoeficienteTirante, c.coeficiente, 1e-9);
        if (c.codigoErro == 2) {
            const std::string caixa = MensagemDoErro(ctx).Caixa.Texto;
            EXPECT_EQ(caixa.rfind("O coeficiente de segurança no tirante deve ser maior ou igual a " + c.caixaMinimo +
                                      "\r\n",
                                  0),
                      0u)
                << caixa;
            EXPECT_NE(caixa.find(c.caixa), std::string::npos) << caixa;
        }
        ctx.ErroCalculo = Falso; // as the result panel leaves it once it has said why
        const auto folha = TextosDaFolha(calc);
        const auto it = folha.find(c.folha);
        ASSERT_NE(it, folha.end()) << c.folha;
        EXPECT_EQ(it->second, c.camada);
        SaidaFolha s(ctx, calc.estado, "25");
        std::string linha14;
        for (const LinhaMemoria& l : s.Linhas())
            if (l.Numero == 14) linha14 = l.Texto;
        EXPECT_EQ(linha14, c.memoria);
    }
}

} // namespace
} // namespace vendrix::resultados
