// A V003 calculation whose beam form-work's slope was edited after it was stored, altered in the main
// window without a run between: the alteration takes the beam's slope, proposes the self weight and
// the line loads again only where the row holds the program's own weight for its old slope, keeps a
// weight the user typed and says so, and tells a read the disk refuses on the way.
#include "janela_com_painel.h"

#include "base/erro_disco.h"
#include "base/numeros.h"
#include "catalogue/tela_elementos.h"
#include "data/calculo_peso.h"
#include "data/cargas_derivadas.h"
#include "data/calculo_registro.h"
#include "data/linhas_calculo.h"
#include "input/tela_cargas.h"
#include "shell/configuracoes.h"
#include "shell/principal.h"
#include "support/falha_leitura.h"
#include "support/fixture_programa.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace vendrix {
namespace {

constexpr const char* TituloAviso = "Inclinação da Cobertura";
constexpr double NovaInclinacao = 8;

// The fixture's V003 calculation shown in the main window, its beam form-work stored once through the
// form-work editor as it stands (so that its rows are the ones the store lays out).
struct CalculoV003 {
    CalculoV003() : p("peso_digitado"), cat(teste::PreencheCatalogo(p)), ctx(p.ctx) {
        codigo = cat.Calculos.at("1");
        viga = cat.NomesFormas.at("V003");
        AbreNoCalculo(p, codigo);
        cfg = std::make_unique<shell::Configuracoes>(pasta.filePath(QStringLiteral("vendrix.ini")));
        janela = std::make_unique<JanelaComPainel>(ctx, *cfg);
        tela = janela->cargas;
        InclinacaoDaViga(TextoNumero(teste::InclinacaoFixture));
    }

    void Comando(const char* id) { janela->Comando(id); }

    // Fôrmas Vigas: the beam altered with its slope typed, stored, and back.
    void InclinacaoDaViga(const std::string& inclinacao) {
        Comando("ID_FormaVigas");
        auto* elementos = dynamic_cast<TelaElementos*>(janela->principal.Tela(shell::TipoTela::Elementos));
        ASSERT_NE(elementos, nullptr);
        for (int i = 0; i < 5 && elementos->CaixaP[0]->Texto() != QString::fromStdString(viga); ++i)
            elementos->Movimento_Click(2);
        ASSERT_EQ(elementos->CaixaP[0]->Texto(), QString::fromStdString(viga));
        Comando("ID_Alterar");
        elementos->CaixaP[7]->DefineTexto(QString::fromStdString(inclinacao));
        Comando("ID_Gravar");
        ASSERT_FALSE(EhVerdadeiro(ctx.EmAlteracao));
        Comando("ID_Retornar");
    }

    // Dimensionamento, Alterar: the span typed again, so the box proposes the self weight; then
    // `peso` typed over it when given; Gravar. Returns the weight the box proposed.
    double GravaPeso(const char* peso) {
        Comando("ID_Dimensionamento");
        Comando("ID_Alterar");
        tela->TextoC[5]->DefineTexto(QStringLiteral("15"));
        tela->TextoC[5]->DefineTexto(QStringLiteral("16"));
        const double proposto = tela->TextoC[21]->Valor();
        if (peso) tela->TextoC[21]->DefineTexto(QString::fromLatin1(peso));
        Comando("ID_Gravar");
        EXPECT_FALSE(EhVerdadeiro(ctx.EmAlteracao));
        Comando("ID_Retornar");
        return proposto;
    }

    LinhaLida Linha() { return *LeLinhasCalculo(*ctx.BancoDados, codigo).Calculo; }

    // The weight the calculation screen proposes for a 16 m span on the beam as stored now.
    double PesoProposto() {
        ctx.Forma.ComprimentoPeca = 0;
        return CalculoPeso(ctx, viga, 1);
    }

    std::vector<Mensagem> Avisos() const {
        std::vector<Mensagem> v;
        for (const auto& m : p.dialogos.Mostradas)
            if (m.Titulo == TituloAviso) v.push_back(m);
        return v;
    }

    teste::ProgramaFixture p;
    teste::CatalogoFixture cat;
    Programa& ctx;
    std::int32_t codigo = 0;
    std::string viga;
    QTemporaryDir pasta;
    std::unique_ptr<shell::Configuracoes> cfg;
    std::unique_ptr<JanelaComPainel> janela;
    TelaCargas* tela = nullptr;
};

// The loads a row's members give, as the screen derives them from its self weight.
std::pair<double, double> CargasDaLinha(const LinhaLida& l) {
    const auto cargas = CalculaCargasLinha(MembrosDaLinha(l));
    return cargas ? std::pair{cargas->SemAcidental, cargas->ComAcidental} : std::pair{-1.0, -1.0};
}

TEST(PesoDigitadoCalculo, ATypedSelfWeightOutlivesTheBeamsSlopeAndTheScreenSaysSo) {
    struct Caso {
        const char* nome;
        const char* digitado; // typed over the proposal; null: the proposal as the box shows it
        bool mantido;
    } casos[] = {{"the proposal", nullptr, false}, {"typed as the box shows the proposal", "=", false},
                 {"typed", "110", true}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        CalculoV003 k;
        if (HasFatalFailure()) return;
        std::string digitado;
        const double propostoAntes = k.GravaPeso(nullptr);
        if (caso.digitado) {
            digitado = std::string(caso.digitado) == "=" ? Formata(propostoAntes, "#.0") : caso.digitado;
            k.GravaPeso(digitado.c_str());
        }
        const double guardado = k.Linha().Numero("PesoProprioNoPortico");
        if (caso.mantido) ASSERT_EQ(guardado, 110);
        else ASSERT_EQ(Formata(guardado, "#.0"), Formata(propostoAntes, "#.0"));

        k.InclinacaoDaViga("8");
        if (HasFatalFailure()) return;
        const double proposto = k.PesoProposto();
        ASSERT_NE(Formata(proposto, "#.0"), Formata(propostoAntes, "#.0"));

        // Dimensionamento, Alterar, another field changed, Gravar; no run between.
        k.Comando("ID_Dimensionamento");
        k.Comando("ID_Alterar");
        ASSERT_TRUE(EhVerdadeiro(k.ctx.EmAlteracao));
        EXPECT_EQ(k.tela->TextoC[25]->Valor(), NovaInclinacao);
        const auto avisos = k.Avisos();
        if (caso.mantido) {
            ASSERT_EQ(avisos.size(), 1u);
            EXPECT_EQ(avisos[0].Texto, "O peso próprio digitado (110,0) foi mantido; o proposto para a inclinação de 8 "
                                       "graus é " + Formata(proposto, "#.0") + ".");
            EXPECT_EQ(k.tela->TextoC[21]->TextoExibido(), "110,0");
        } else {
            EXPECT_TRUE(avisos.empty()) << avisos[0].Texto;
            EXPECT_EQ(k.tela->TextoC[21]->Valor(), proposto);
        }
        k.tela->TextoC[1]->DefineTexto(QStringLiteral("Galpão alterado"));
        k.Comando("ID_Gravar");
        ASSERT_FALSE(EhVerdadeiro(k.ctx.EmAlteracao));
        const LinhaLida l = k.Linha();
        EXPECT_EQ(l.Campo("Obra").Texto, "Galpão alterado");
        EXPECT_EQ(l.Numero("Inclinacao"), NovaInclinacao);
        EXPECT_EQ(l.Numero("PesoProprioNoPortico"), caso.mantido ? guardado : proposto);
        const auto [sem, com] = CargasDaLinha(l);
        EXPECT_EQ(l.Numero("CargaNoDezavazAemAC"), sem);
        EXPECT_EQ(l.Numero("CargaNoPorticoComAC"), com);
        // The screen shows the stored row.
        EXPECT_EQ(k.tela->TextoC[21]->Valor(), l.Numero("PesoProprioNoPortico"));
        EXPECT_EQ(k.tela->TextoC[25]->Valor(), NovaInclinacao);
    }
}

// A read of the database the disk refuses while the alteration reads the row and its beam's slope,
// at every read it makes: the disk's error in its box, and the edit goes on with what was shown.
TEST(PesoDigitadoCalculo, ARefusedReadOfTheBeamsSlopeAtAlterarIsTold) {
    CalculoV003 k;
    if (HasFatalFailure()) return;
    k.GravaPeso("110");
    k.InclinacaoDaViga("8");
    if (HasFatalFailure()) return;
    k.Comando("ID_Dimensionamento");
    int leituras = 0;
    {
        teste::FalhaNaLeitura contagem("Dezavaza.mdb");
        k.Comando("ID_Alterar");
        leituras = contagem.Lidas();
    }
    ASSERT_TRUE(EhVerdadeiro(k.ctx.EmAlteracao));
    ASSERT_EQ(k.tela->TextoC[25]->Valor(), NovaInclinacao);
    ASSERT_EQ(k.Avisos().size(), 1u);
    k.Comando("ID_Cancelar");
    ASSERT_FALSE(EhVerdadeiro(k.ctx.EmAlteracao));
    ASSERT_GT(leituras, 0);
    for (int n = 0; n < leituras; ++n) {
        SCOPED_TRACE("read " + std::to_string(n));
        const std::size_t antes = k.p.dialogos.Mostradas.size();
        int recusadas = 0;
        {
            teste::FalhaNaLeitura falha("Dezavaza.mdb", {n});
            k.Comando("ID_Alterar");
            recusadas = falha.Recusadas();
        }
        ASSERT_EQ(recusadas, 1);
        std::vector<std::string> titulos;
        for (std::size_t i = antes; i < k.p.dialogos.Mostradas.size(); ++i)
            titulos.push_back(k.p.dialogos.Mostradas[i].Titulo);
        const bool disco = std::find(titulos.begin(), titulos.end(), TituloErroDisco) != titulos.end();
        const bool avisado = std::find(titulos.begin(), titulos.end(), TituloAviso) != titulos.end();
        // The disk's refusal was told, or the slope was taken and the kept weight said; a refusal
        // while the lists are read again is told and the alteration then goes on to the slope.
        EXPECT_TRUE(disco || avisado) << testing::PrintToString(titulos);
        if (avisado) EXPECT_EQ(k.tela->TextoC[25]->Valor(), NovaInclinacao);
        if (EhVerdadeiro(k.ctx.EmAlteracao)) k.Comando("ID_Cancelar");
        ASSERT_FALSE(EhVerdadeiro(k.ctx.EmAlteracao));
    }
}

// A run holds the slope it read only while it lasts: the beam's slope changed after a run is the one
// an alteration with no run between takes, and stores.
TEST(PesoDigitadoCalculo, AnAlterationAfterARunTakesTheSlopeEditedSince) {
    CalculoV003 k;
    if (HasFatalFailure()) return;
    k.GravaPeso(nullptr);
    k.Comando("ID_Dimensionamento");
    k.janela->capa->Botoes_Click(1);
    ASSERT_TRUE(EhVerdadeiro(k.ctx.CalculoEfetuado));
    ASSERT_FALSE(EhVerdadeiro(k.ctx.ErroCalculo)) << k.ctx.CodigoErro;
    k.janela->capa->Botoes_Click(0);
    k.Comando("ID_Retornar");
    k.InclinacaoDaViga("8");
    if (HasFatalFailure()) return;
    k.Comando("ID_Dimensionamento");
    EXPECT_EQ(k.tela->TextoC[25]->Valor(), NovaInclinacao);
    k.Comando("ID_Alterar");
    ASSERT_TRUE(EhVerdadeiro(k.ctx.EmAlteracao));
    EXPECT_EQ(k.ctx.CalculoAtual.Inclinacao, NovaInclinacao);
    EXPECT_EQ(k.tela->TextoC[21]->Valor(), k.PesoProposto());
    k.Comando("ID_Gravar");
    ASSERT_FALSE(EhVerdadeiro(k.ctx.EmAlteracao));
    EXPECT_EQ(k.Linha().Numero("Inclinacao"), NovaInclinacao);
}

} // namespace
} // namespace vendrix
