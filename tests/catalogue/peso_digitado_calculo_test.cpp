// A V003 calculation whose beam form-work's slope was edited after it was stored, altered in the main
// window without a run between: the alteration takes the beam's slope, proposes the self weight and
// the line loads again only where the row holds the program's own weight for the beam as it stands at
// its old slope, keeps any other stored weight and says so without calling it typed (the proposal is
// taken when typed into its box and saved), and tells a read the disk refuses, or a database another
// program holds, once, opening no alteration.
#include "janela_com_painel.h"

#include "base/erro_disco.h"
#include "base/numeros.h"
#include "catalogue/tela_elementos.h"
#include "data/calculo_peso.h"
#include "data/cargas_derivadas.h"
#include "data/calculo_registro.h"
#include "data/banco_dados.h"
#include "dbengine/database.h"
#include "data/linhas_calculo.h"
#include "input/tela_cargas.h"
#include "shell/configuracoes.h"
#include "shell/principal.h"
#include "support/falha_leitura.h"
#include "support/outro_programa_sql.h"
#include "support/fixture_programa.h"

#include <QListWidget>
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
    void InclinacaoDaViga(const std::string& inclinacao) { EditaViga(inclinacao.c_str(), 0); }

    // Fôrmas Vigas: the beam altered, its slope typed when one is given and the depth of its section
    // S04 when one is given (not 0), stored, and back.
    void EditaViga(const char* inclinacao, int alturaS04) {
        Comando("ID_FormaVigas");
        auto* elementos = dynamic_cast<TelaElementos*>(janela->principal.Tela(shell::TipoTela::Elementos));
        ASSERT_NE(elementos, nullptr);
        for (int i = 0; i < 5 && elementos->CaixaP[0]->Texto() != QString::fromStdString(viga); ++i)
            elementos->Movimento_Click(2);
        ASSERT_EQ(elementos->CaixaP[0]->Texto(), QString::fromStdString(viga));
        Comando("ID_Alterar");
        if (inclinacao) elementos->CaixaP[7]->DefineTexto(QString::fromLatin1(inclinacao));
        if (alturaS04) {
            elementos->DefineTextoS(0, "S04");
            ASSERT_EQ(elementos->TextoS(0), "S04");
            elementos->CaixaS[1]->DefineTexto(QString::number(alturaS04));
        }
        Comando("ID_Gravar");
        ASSERT_FALSE(EhVerdadeiro(ctx.EmAlteracao));
        Comando("ID_Retornar");
        if (alturaS04) {
            auto rs = ctx.BancoDados->OpenSnapshot(
                "SELECT H FROM Secoes WHERE NumeroSecao = 4 AND CodigoPeca = "
                "(SELECT CodigoPeca FROM Elementos WHERE NomePeca = ?)",
                {viga});
            ASSERT_EQ(rs->Double("H"), alturaS04);
        }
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

    // A weight typed and stored, the beam's slope edited to 8 degrees since, and the calculation screen
    // shown again.
    void PesoDigitadoComInclinacaoEditada() {
        GravaPeso("110");
        InclinacaoDaViga("8");
        if (!testing::Test::HasFatalFailure()) Comando("ID_Dimensionamento");
    }

    // Cancelar ends the alteration.
    void Cancela() {
        Comando("ID_Cancelar");
        EXPECT_FALSE(EhVerdadeiro(ctx.EmAlteracao));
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

// The stored self weight at Alterar after the beam's slope was edited, alone or with one of its
// sections: proposed again (with the loads) only where it is the program's own for the beam as it
// stands at the slope the row was stored with; kept otherwise, with the loads following it, and the
// box says it is the stored weight and what the program proposes. A weight the program proposed before
// another edit of the beam looks like a typed one: no word on the screen calls either one typed.
TEST(PesoDigitadoCalculo, AStoredSelfWeightIsKeptUnlessItIsTheProgramsAndNeverCalledTyped) {
    enum class Peso { Proposto, DigitadoComoProposto, Digitado, PropostoAntesDeOutraEdicao };
    struct Linha {
        const char* nome;
        Peso peso;
    } linhas[] = {{"the proposal at the old slope", Peso::Proposto},
                  {"typed as the box shows the proposal", Peso::DigitadoComoProposto},
                  {"typed", Peso::Digitado},
                  {"the proposal before another edit of the beam", Peso::PropostoAntesDeOutraEdicao}};
    struct Coluna {
        const char* nome;
        int alturaS04; // the depth of S04 typed with the slope; 0: the slope alone
    } colunas[] = {{"slope edited", 0}, {"slope and a section edited", 45}};
    for (const Linha& linha : linhas)
        for (const Coluna& coluna : colunas) {
            SCOPED_TRACE(std::string(linha.nome) + ", " + coluna.nome);
            CalculoV003 k;
            if (HasFatalFailure()) return;
            const double propostoAntes = k.GravaPeso(nullptr);
            const std::string comoProposto = Formata(propostoAntes, "#.0");
            if (linha.peso == Peso::DigitadoComoProposto) k.GravaPeso(comoProposto.c_str());
            if (linha.peso == Peso::Digitado) k.GravaPeso("110");
            if (linha.peso == Peso::PropostoAntesDeOutraEdicao) {
                k.EditaViga(nullptr, 55);
                if (HasFatalFailure()) return;
                ASSERT_NE(Formata(k.PesoProposto(), "#.0"), comoProposto);
            }
            const double guardado = k.Linha().Numero("PesoProprioNoPortico");
            if (linha.peso == Peso::Digitado) ASSERT_EQ(guardado, 110);
            else ASSERT_EQ(Formata(guardado, "#.0"), comoProposto);

            k.EditaViga("8", coluna.alturaS04);
            if (HasFatalFailure()) return;
            const double proposto = k.PesoProposto();
            ASSERT_NE(Formata(proposto, "#.0"), Formata(guardado, "#.0"));
            // Proposed again only where the row holds the program's weight (as the box shows it) for
            // the beam as it now stands at the old slope.
            const bool refeito = coluna.alturaS04 == 0 &&
                                 (linha.peso == Peso::Proposto || linha.peso == Peso::DigitadoComoProposto);

            // Dimensionamento, Alterar, another field changed, Gravar; no run between.
            k.Comando("ID_Dimensionamento");
            k.Comando("ID_Alterar");
            ASSERT_TRUE(EhVerdadeiro(k.ctx.EmAlteracao));
            EXPECT_EQ(k.tela->TextoC[25]->Valor(), NovaInclinacao);
            const auto avisos = k.Avisos();
            // Only the proposal is spoken of as typed, for what typing it does.
            for (const auto& m : k.p.dialogos.Mostradas)
                for (const char* digitado : {"peso digitado", "peso próprio digitado", "foi digitado"})
                    EXPECT_EQ(m.Texto.find(digitado), std::string::npos) << m.Texto;
            if (refeito) {
                EXPECT_TRUE(avisos.empty()) << avisos[0].Texto;
                EXPECT_EQ(k.tela->TextoC[21]->Valor(), proposto);
            } else {
                ASSERT_EQ(avisos.size(), 1u);
                EXPECT_EQ(avisos[0].Texto, "O peso próprio gravado (" + Formata(guardado, "#.0") +
                                               ") foi mantido; o proposto para a inclinação de 8 graus é " +
                                               Formata(proposto, "#.0") +
                                               " e só será usado se for digitado na caixa do peso próprio e o "
                                               "cálculo gravado.");
                EXPECT_EQ(k.tela->TextoC[21]->TextoExibido().toStdString(), Formata(guardado, "#.0"));
            }
            k.tela->TextoC[1]->DefineTexto(QStringLiteral("Galpão alterado"));
            k.Comando("ID_Gravar");
            ASSERT_FALSE(EhVerdadeiro(k.ctx.EmAlteracao));
            const LinhaLida l = k.Linha();
            EXPECT_EQ(l.Campo("Obra").Texto, "Galpão alterado");
            EXPECT_EQ(l.Numero("Inclinacao"), NovaInclinacao);
            EXPECT_EQ(l.Numero("PesoProprioNoPortico"), refeito ? proposto : guardado);
            const auto [sem, com] = CargasDaLinha(l);
            EXPECT_EQ(l.Numero("CargaNoDezavazAemAC"), sem);
            EXPECT_EQ(l.Numero("CargaNoPorticoComAC"), com);
            // The screen shows the stored row.
            EXPECT_EQ(k.tela->TextoC[21]->Valor(), l.Numero("PesoProprioNoPortico"));
            EXPECT_EQ(k.tela->TextoC[25]->Valor(), NovaInclinacao);
            if (refeito) continue;
            // As the box says: the proposal typed into the weight's box and saved is the weight stored.
            k.Comando("ID_Alterar");
            k.tela->TextoC[21]->DefineTexto(QString::fromStdString(Formata(proposto, "#.0")));
            k.Comando("ID_Gravar");
            ASSERT_FALSE(EhVerdadeiro(k.ctx.EmAlteracao));
            EXPECT_EQ(Formata(k.Linha().Numero("PesoProprioNoPortico"), "#.0"), Formata(proposto, "#.0"));
        }
}

// The calculation screen as the user sees it between commands: the texts of its boxes, whether it is
// browsing, and the tools the edit commands offer.
struct TelaVista {
    std::vector<QString> textos;
    std::vector<QStringList> listas; // each box's list, then the gauges available and chosen
    bool navegando = false;
    bool alterar = false, gravar = false, cancelar = false;
    bool operator==(const TelaVista&) const = default;
};

TelaVista Vista(CalculoV003& k) {
    TelaVista v;
    for (const auto* caixa : k.tela->TextoC) {
        v.textos.push_back(caixa->Texto());
        v.listas.push_back(caixa->Itens());
    }
    for (const auto* lista : k.tela->Lista) {
        QStringList itens;
        for (int i = 0; i < lista->count(); ++i) itens.push_back(lista->item(i)->text());
        v.listas.push_back(itens);
    }
    v.navegando = k.tela->CalculoEmVisualizacao && !EhVerdadeiro(k.ctx.EmAlteracao);
    auto& ferramentas = k.janela->principal.Ferramentas();
    v.alterar = ferramentas.FlagA(QStringLiteral("ID_Alterar"));
    v.gravar = ferramentas.FlagA(QStringLiteral("ID_Gravar"));
    v.cancelar = ferramentas.FlagA(QStringLiteral("ID_Cancelar"));
    return v;
}

// The V003 calculation shown with its beam's slope as stored, edited since with the program's weight
// stored (Alterar proposes the weight again), or edited since with a typed weight stored (Alterar
// keeps it and says what it proposes): the reads of Alterar differ in each.
enum class Situacao { InclinacaoGravada, PesoDoPrograma, PesoDigitado };
struct CasoAlterar {
    const char* nome;
    Situacao situacao;
};
constexpr CasoAlterar CasosAlterar[] = {{"the slope as stored", Situacao::InclinacaoGravada},
                                        {"the slope edited, the program's weight", Situacao::PesoDoPrograma},
                                        {"the slope edited, a typed weight", Situacao::PesoDigitado}};

void Prepara(CalculoV003& k, Situacao situacao) {
    if (situacao == Situacao::PesoDigitado) return k.PesoDigitadoComInclinacaoEditada();
    k.GravaPeso(nullptr);
    if (situacao == Situacao::PesoDoPrograma) k.InclinacaoDaViga("8");
    if (!testing::Test::HasFatalFailure()) k.Comando("ID_Dimensionamento");
}

// Alterar with `recusa` alive (made just before, let go just after): the refusal ends the alteration
// before it opens. Exactly one box, `texto` (or any text under the disk's title when empty), and the
// screen browsing as it was, the row as stored, the calculation members as shown.
template <class Recusa>
void AlterarRecusado(CalculoV003& k, Recusa&& recusa, const std::string& texto) {
    const TelaVista antes = Vista(k);
    ASSERT_TRUE(antes.navegando);
    const LinhaLida linha = k.Linha();
    const CalculoAtualDados calculo = k.ctx.CalculoAtual;
    const EstadoForma forma = k.ctx.Forma;
    const std::size_t mostradas = k.p.dialogos.Mostradas.size();
    recusa([&] { k.Comando("ID_Alterar"); });
    const std::vector<Mensagem> ditas(k.p.dialogos.Mostradas.begin() + static_cast<std::ptrdiff_t>(mostradas),
                                      k.p.dialogos.Mostradas.end());
    ASSERT_EQ(ditas.size(), 1u) << (ditas.empty() ? std::string() : ditas.back().Titulo + ": " + ditas.back().Texto);
    if (texto.empty()) EXPECT_EQ(ditas[0].Titulo, TituloErroDisco) << ditas[0].Texto;
    else EXPECT_EQ(ditas[0].Texto, texto);
    EXPECT_TRUE(Vista(k) == antes) << "browsing " << Vista(k).navegando << ", Gravar " << Vista(k).gravar;
    EXPECT_EQ(k.Linha(), linha);
    EXPECT_EQ(k.ctx.CalculoAtual.Inclinacao, calculo.Inclinacao);
    EXPECT_EQ(k.ctx.CalculoAtual.PesoProprioNoPortico, calculo.PesoProprioNoPortico);
    EXPECT_EQ(k.ctx.CalculoAtual.Fck, calculo.Fck);
    // What the run reads of the pieces stays as the row shown left it.
    EXPECT_EQ(k.ctx.Forma.PesoMetroViga, forma.PesoMetroViga);
    EXPECT_EQ(k.ctx.Forma.ComprimentoViga, forma.ComprimentoViga);
    EXPECT_EQ(k.ctx.Forma.AnguloInclinacao, forma.AnguloInclinacao);
    if (EhVerdadeiro(k.ctx.EmAlteracao)) k.Cancela();
}

// A read of the database the disk refuses while Alterar reads the lists, the row and its beam's slope,
// at every read it makes, alone or with every read after it (a disk that has failed): the disk's error
// in one box, and no alteration opened; the next Alterar, with the disk well, opens it.
TEST(PesoDigitadoCalculo, ARefusedReadAtAlterarOpensNothing) {
    for (const CasoAlterar& caso : CasosAlterar) {
        SCOPED_TRACE(caso.nome);
        CalculoV003 k;
        if (HasFatalFailure()) return;
        Prepara(k, caso.situacao);
        if (HasFatalFailure()) return;
        int leituras = 0;
        {
            teste::FalhaNaLeitura contagem("Dezavaza.mdb");
            k.Comando("ID_Alterar");
            leituras = contagem.Lidas();
        }
        ASSERT_TRUE(EhVerdadeiro(k.ctx.EmAlteracao));
        ASSERT_EQ(k.Avisos().size(), caso.situacao == Situacao::PesoDigitado ? 1u : 0u);
        k.Cancela();
        ASSERT_GT(leituras, 0);
        for (const bool eAsSeguintes : {false, true})
            for (int n = 0; n < leituras; ++n) {
                SCOPED_TRACE("read " + std::to_string(n) + (eAsSeguintes ? " and every one after it" : ""));
                int recusadas = 0;
                AlterarRecusado(
                    k,
                    [&](auto&& alterar) {
                        teste::FalhaNaLeitura falha("Dezavaza.mdb", {.ordem = n, .eAsSeguintes = eAsSeguintes});
                        alterar();
                        recusadas = falha.Recusadas();
                    },
                    "");
                ASSERT_GE(recusadas, 1);
            }
        k.Comando("ID_Alterar");
        EXPECT_TRUE(EhVerdadeiro(k.ctx.EmAlteracao));
        EXPECT_TRUE(k.janela->principal.Ferramentas().FlagA(QStringLiteral("ID_Gravar")));
        k.Cancela();
    }
}

// The database held by another program past the wait at Alterar: the holder's words in one box, and
// no alteration opened.
TEST(PesoDigitadoCalculo, ADatabaseHeldAtAlterarOpensNothing) {
    for (const CasoAlterar& caso : CasosAlterar) {
        SCOPED_TRACE(caso.nome);
        CalculoV003 k;
        if (HasFatalFailure()) return;
        Prepara(k, caso.situacao);
        if (HasFatalFailure()) return;
        AlterarRecusado(
            k,
            [&](auto&& alterar) {
                auto outroPrograma = db::Database::Open(k.p.arquivo);
                outroPrograma->Execute("BEGIN EXCLUSIVE");
                outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
                // Every wait runs out at once.
                k.ctx.BancoDados->SetBusyWait([](int) { return false; });
                alterar();
                outroPrograma->Execute("ROLLBACK");
            },
            TextoBancoEmUso(k.p.arquivo));
    }
}

// The weight Alterar proposes at the beam's new slope, where it keeps the stored one, is worked out
// only to be told: the weights and lengths of the calculation's pieces, which its run and results
// read, stay as the row shown left them, also when another program changed the beam's slope since.
TEST(PesoDigitadoCalculo, TheProposalToldAtAlterarLeavesThePiecesAsShown) {
    CalculoV003 k;
    if (HasFatalFailure()) return;
    k.GravaPeso("110");
    k.Comando("ID_Dimensionamento");
    const EstadoForma mostrado = k.ctx.Forma;
    ASSERT_GT(mostrado.ComprimentoViga, 0);
    teste::ExecutaComoOutroPrograma(k.p.arquivo, "UPDATE Elementos SET M07 = 8 WHERE NomePeca = '" + k.viga + "'");
    k.Comando("ID_Alterar");
    ASSERT_TRUE(EhVerdadeiro(k.ctx.EmAlteracao));
    ASSERT_EQ(k.Avisos().size(), 1u);
    EXPECT_EQ(k.tela->TextoC[25]->Valor(), NovaInclinacao);
    const auto& f = k.ctx.Forma;
    EXPECT_EQ(f.PesoMetroViga, mostrado.PesoMetroViga);
    EXPECT_EQ(f.ComprimentoViga, mostrado.ComprimentoViga);
    EXPECT_EQ(f.PesoMetroPilar, mostrado.PesoMetroPilar);
    EXPECT_EQ(f.ComprimentoPilar, mostrado.ComprimentoPilar);
    EXPECT_EQ(f.AnguloInclinacao, mostrado.AnguloInclinacao);
    k.Cancela();
}

// The beam's slope changed by another program while the calculation is shown: Alterar's slope step
// shows the new slope (and, for the program's weight, the weight at it) before it reads what it
// proposes. A read refused at any point of Alterar gives every box back as it was shown.
TEST(PesoDigitadoCalculo, ARefusedAlterarGivesBackTheBoxesItsSlopeStepChanged) {
    for (const char* peso : {static_cast<const char*>(nullptr), "110"}) {
        SCOPED_TRACE(peso ? "a typed weight" : "the program's weight");
        CalculoV003 k;
        if (HasFatalFailure()) return;
        k.GravaPeso(peso);
        const std::string m07 =
            TextoNumeroPonto(k.ctx.BancoDados->OpenSnapshot("SELECT M07 FROM Elementos WHERE NomePeca = ?", {k.viga})->Double("M07"));
        // The calculation shown with the beam's slope as stored, changed by the other program since.
        auto mostraEMuda = [&] {
            teste::ExecutaComoOutroPrograma(k.p.arquivo, "UPDATE Elementos SET M07 = " + m07 + " WHERE NomePeca = '" + k.viga + "'");
            k.Comando("ID_Retornar");
            k.Comando("ID_Dimensionamento");
            teste::ExecutaComoOutroPrograma(k.p.arquivo, "UPDATE Elementos SET M07 = 8 WHERE NomePeca = '" + k.viga + "'");
        };
        mostraEMuda();
        const QString inclinacaoMostrada = k.tela->TextoC[25]->Texto();
        k.Comando("ID_Alterar");
        ASSERT_TRUE(EhVerdadeiro(k.ctx.EmAlteracao));
        ASSERT_NE(k.tela->TextoC[25]->Texto(), inclinacaoMostrada);
        k.Cancela();
        // Each read of Alterar refused in turn, up to an Alterar that makes fewer reads and opens.
        for (int n = 0;; ++n) {
            SCOPED_TRACE("read " + std::to_string(n));
            ASSERT_LT(n, 1000);
            mostraEMuda();
            ASSERT_EQ(k.tela->TextoC[25]->Texto(), inclinacaoMostrada);
            const TelaVista antes = Vista(k);
            const std::size_t mostradas = k.p.dialogos.Mostradas.size();
            int recusadas = 0;
            {
                teste::FalhaNaLeitura falha("Dezavaza.mdb", {.ordem = n});
                k.Comando("ID_Alterar");
                recusadas = falha.Recusadas();
            }
            if (recusadas == 0) {
                EXPECT_TRUE(EhVerdadeiro(k.ctx.EmAlteracao));
                k.Cancela();
                break;
            }
            EXPECT_EQ(k.p.dialogos.Mostradas.size(), mostradas + 1);
            EXPECT_TRUE(Vista(k) == antes) << "slope box " << k.tela->TextoC[25]->Texto().toStdString()
                                           << ", weight box " << k.tela->TextoC[21]->Texto().toStdString();
            if (EhVerdadeiro(k.ctx.EmAlteracao)) k.Cancela();
        }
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
