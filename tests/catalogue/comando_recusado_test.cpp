// The record commands of the four record screens, each refused by another program that holds the
// database or by a disk that refuses every read and write: one box in words, and the screen, its mode,
// the record shown, its boxes and the tools as before the click. Once the refusal ends, the same click
// does its work on the record shown, and on no other.
#include "janela_com_painel.h"

#include "base/erro_disco.h"
#include "base/espera.h"
#include "catalogue/tela_elementos.h"
#include "catalogue/tela_ferragem.h"
#include "data/banco_dados.h"
#include "data/movimento_registro.h"
#include "dbengine/criteria.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"
#include "input/tela_cargas.h"
#include "shell/principal.h"
#include "support/apos_instrucao.h"
#include "support/falha_gravacao.h"
#include "support/falha_leitura.h"
#include "support/fixture_programa.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace vendrix {
namespace {

enum class Tela { Pilares, Vigas, Bitolas, Calculo };
enum class Comando { InserirModelo, Alterar, Excluir, GravarInsercao, GravarAlteracao, Cancelar };
enum class Recusa { BancoTomado, Disco };

// The main window over the fixture catalogue, on the calculation "1".
struct Janela {
    Janela() : p("comando_recusado"), cat(teste::PreencheCatalogo(p)) {
        AbreNoCalculo(p, cat.Calculos.at("1"));
        cfg = std::make_unique<shell::Configuracoes>(pasta.filePath(QStringLiteral("vendrix.ini")));
        janela = std::make_unique<JanelaComPainel>(p.ctx, *cfg);
        elementos = dynamic_cast<TelaElementos*>(janela->principal.Tela(shell::TipoTela::Elementos));
        ferragem = dynamic_cast<TelaFerragem*>(janela->principal.Tela(shell::TipoTela::Ferragem));
    }
    void Comando(const char* id) { janela->Comando(id); }
    std::vector<Mensagem> DitasDesde(std::size_t n) const {
        return {p.dialogos.Mostradas.begin() + static_cast<std::ptrdiff_t>(n), p.dialogos.Mostradas.end()};
    }

    teste::ProgramaFixture p;
    teste::CatalogoFixture cat;
    QTemporaryDir pasta;
    std::unique_ptr<shell::Configuracoes> cfg;
    std::unique_ptr<JanelaComPainel> janela;
    TelaElementos* elementos = nullptr;
    TelaFerragem* ferragem = nullptr;
};

QWidget* TelaDe(Janela& j, Tela t) {
    if (t == Tela::Bitolas) return j.ferragem;
    if (t == Tela::Calculo) return j.janela->cargas;
    return j.elementos;
}

// The rows of the record tables by the record they belong to: (table, key) -> rows.
using Linhas = std::map<std::pair<std::string, long long>, std::vector<std::vector<db::Value>>>;

Linhas LeLinhas(Programa& ctx) {
    Linhas l;
    const std::pair<const char*, const char*> tabelas[] = {{"Elementos", "CodigoPeca"}, {"Secoes", "CodigoPeca"},
                                                          {"Segmentos", "CodigoPeca"}, {"Ferragem", "CodigoFerro"},
                                                          {"Calculos", "CodigoCalculo"}};
    for (const auto& [tabela, chave] : tabelas) {
        auto rs = ctx.BancoDados->OpenSnapshot(std::string("SELECT * FROM ") + tabela + " ORDER BY rowid");
        for (; !rs->Eof(); rs->MoveNext()) l[{tabela, rs->Long(chave)}].push_back(rs->Values());
    }
    return l;
}

// The tables whose key the record shown on a screen is.
std::set<std::string> TabelasDoRegistro(Tela t) {
    if (t == Tela::Bitolas) return {"Ferragem"};
    if (t == Tela::Calculo) return {"Calculos"};
    return {"Elementos", "Secoes", "Segmentos"};
}

// What the user sees: the tools, the counter, the mode, the record, every box and button of the screen.
struct Vista {
    QStringList ferramentas, caixas;
    QString contador, registro, titulo;
    bool insercao = false, alteracao = false;
    long long peca = 0, ferro = 0, calculo = 0;
    std::int16_t tipoPeca = 0;
    bool operator==(const Vista&) const = default;
};

Vista Ve(Janela& j, Tela t) {
    Vista v;
    auto& f = j.janela->principal.Ferramentas();
    for (const QString& id : f.Ids())
        v.ferramentas << QStringLiteral("%1:%2%3%4%5").arg(id).arg(f.FlagA(id)).arg(f.FlagB(id)).arg(f.Estado(id))
                             .arg(f.Ferramenta(id) && f.Ferramenta(id)->isEnabled());
    for (int n = 0; n < 5; ++n)
        v.ferramentas << QStringLiteral("barra%1:%2").arg(n).arg(j.janela->principal.Barra(n)->isVisible());
    QWidget* tela = TelaDe(j, t);
    for (const CaixaEntrada* c : tela->findChildren<CaixaEntrada*>())
        v.caixas << c->objectName() + QLatin1Char('=') + c->Texto() + (c->isVisible() ? "" : " (hidden)");
    for (const QAbstractButton* b : tela->findChildren<QAbstractButton*>())
        v.caixas << QStringLiteral("%1:%2%3%4").arg(b->objectName()).arg(b->isVisible()).arg(b->isEnabled()).arg(b->isChecked());
    v.contador = j.janela->principal.TextoContador();
    v.registro = j.janela->principal.TextoPainel(3);
    v.titulo = j.janela->principal.windowTitle();
    v.insercao = EhVerdadeiro(j.p.ctx.EmInsercao);
    v.alteracao = EhVerdadeiro(j.p.ctx.EmAlteracao);
    v.peca = j.p.ctx.Forma.CodigoPecaAtual;
    v.tipoPeca = j.p.ctx.Forma.TipoPecaAtual;
    v.ferro = j.ferragem->CodigoFerroAtual;
    v.calculo = j.p.ctx.CalculoAtual.CodigoCalculo;
    return v;
}

// The code of the record the screen shows.
long long Mostrado(Janela& j, Tela t) {
    if (t == Tela::Bitolas) return j.ferragem->CodigoFerroAtual;
    if (t == Tela::Calculo) return j.p.ctx.CalculoAtual.CodigoCalculo;
    return j.p.ctx.Forma.CodigoPecaAtual;
}

void Abre(Janela& j, Tela t) {
    static const char* const comandos[] = {"ID_FormasPilares", "ID_FormaVigas", "ID_Bitolas", "ID_Dimensionamento"};
    j.Comando(comandos[static_cast<int>(t)]);
}

// An insert opened and, on a form-work screen, its model taken.
void InsereComModelo(Janela& j, Tela t) {
    j.Comando("ID_Inserir");
    if (t == Tela::Pilares || t == Tela::Vigas) j.elementos->Botao[2]->click();
}

// The boxes of a new record that stores, typed into the insert open.
void PreencheInsercao(Janela& j, Tela t, const std::vector<QString>& mostrados) {
    if (t == Tela::Pilares || t == Tela::Vigas) {
        j.elementos->CaixaP[0]->DefineTexto(QStringLiteral("Fôrma Nova"));
    } else if (t == Tela::Bitolas) {
        const char* textos[] = {"7,3", "0,42", "0,33"};
        for (int i = 0; i < 3; ++i) j.ferragem->TextoB[static_cast<std::size_t>(i)]->DefineTexto(QString::fromLatin1(textos[i]));
    } else {
        auto& caixas = j.janela->cargas->TextoC;
        for (std::size_t i = 0; i < caixas.size(); ++i)
            if (i != 15 && caixas[i]->Texto() != mostrados[i]) caixas[i]->DefineTexto(mostrados[i]);
        caixas[1]->DefineTexto(QStringLiteral("Obra nova"));
    }
}

// A change typed into the alteration open.
void AlteraCaixa(Janela& j, Tela t) {
    if (t == Tela::Pilares || t == Tela::Vigas) j.elementos->CaixaP[0]->DefineTexto(QStringLiteral("Nome Novo"));
    else if (t == Tela::Bitolas) j.ferragem->TextoB[2]->DefineTexto(QStringLiteral("0,5"));
    else j.janela->cargas->TextoC[1]->DefineTexto(QStringLiteral("Obra alterada"));
}

// Shows a record no calculation uses and no calculation's gauges are, stored for the case through the
// screen itself.
void MostraRegistroLivre(Janela& j, Tela t) {
    if (t == Tela::Calculo) return;
    std::vector<QString> nenhum;
    InsereComModelo(j, t);
    PreencheInsercao(j, t, nenhum);
    j.Comando("ID_Gravar");
    ASSERT_FALSE(EhVerdadeiro(j.p.ctx.EmInsercao));
}

struct Caso {
    Tela tela;
    Comando comando;
    Recusa recusa;
};

// A case's name: the screen, the click, the refusal.
std::string NomeCaso(Tela t, const char* clique, Recusa r) {
    static const char* const telas[] = {"pilares", "vigas", "bitolas", "calculo"};
    return std::string(telas[static_cast<int>(t)]) + "_" + clique + (r == Recusa::BancoTomado ? "_banco_tomado" : "_disco");
}

std::string Nome(const Caso& c) {
    static const char* const comandos[] = {"inserir_modelo", "alterar", "excluir", "gravar_insercao", "gravar_alteracao",
                                           "cancelar"};
    return NomeCaso(c.tela, comandos[static_cast<int>(c.comando)], c.recusa);
}
void PrintTo(const Caso& c, std::ostream* os) { *os << Nome(c); }

// Cells where the click asks nothing of the database, so nothing can refuse it: the gauge screen has
// no model to take (its Inserir only empties the boxes), and its Alterar opens the boxes shown.
bool SemBanco(const Caso& c) {
    return c.tela == Tela::Bitolas && (c.comando == Comando::InserirModelo || c.comando == Comando::Alterar);
}

// Brings the screen to the state the click is made in.
void Prepara(Janela& j, const Caso& c) {
    Abre(j, c.tela);
    std::vector<QString> mostrados;
    if (c.tela == Tela::Calculo)
        for (const auto* caixa : j.janela->cargas->TextoC) mostrados.push_back(caixa->Texto());
    switch (c.comando) {
    case Comando::InserirModelo:
        if (c.tela != Tela::Bitolas && c.tela != Tela::Calculo) j.Comando("ID_Inserir");
        break;
    case Comando::Alterar: break;
    case Comando::Excluir: MostraRegistroLivre(j, c.tela); break;
    case Comando::GravarInsercao:
        InsereComModelo(j, c.tela);
        PreencheInsercao(j, c.tela, mostrados);
        break;
    case Comando::GravarAlteracao:
        j.Comando("ID_Alterar");
        AlteraCaixa(j, c.tela);
        break;
    case Comando::Cancelar:
        // Form-works: the insert's rows laid by the model go; elsewhere an alteration is left.
        if (c.tela == Tela::Pilares || c.tela == Tela::Vigas) {
            InsereComModelo(j, c.tela);
        } else {
            j.Comando("ID_Alterar");
            AlteraCaixa(j, c.tela);
        }
        break;
    }
}

void Clica(Janela& j, const Caso& c) {
    switch (c.comando) {
    case Comando::InserirModelo:
        if (c.tela == Tela::Pilares || c.tela == Tela::Vigas) j.elementos->Botao[2]->click();
        else j.Comando("ID_Inserir");
        break;
    case Comando::Alterar: j.Comando("ID_Alterar"); break;
    case Comando::Excluir:
        j.p.dialogos.Respostas = {RespostaSim};
        j.Comando("ID_Excluir");
        break;
    case Comando::GravarInsercao:
    case Comando::GravarAlteracao: j.Comando("ID_Gravar"); break;
    case Comando::Cancelar: j.Comando("ID_Cancelar"); break;
    }
}

// Runs `clique` while the case's refusal stands.
void ComRecusa(Janela& j, Recusa recusa, const std::function<void()>& clique) {
    EsqueceEsperasEsgotadas();
    if (recusa == Recusa::Disco) {
        teste::FalhaNaLeitura leitura("Dezavaza.mdb", {.ordem = 0, .eAsSeguintes = true});
        teste::FalhaNaGravacao gravacao(j.p.ctx.BancoDados->Handle(), SQLITE_IOERR_WRITE);
        clique();
        return;
    }
    auto outroPrograma = db::Database::Open(j.p.arquivo);
    outroPrograma->Execute("BEGIN EXCLUSIVE");
    outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
    // Every wait runs out at once.
    j.p.ctx.BancoDados->SetBusyWait([](int) { return false; });
    clique();
    outroPrograma->Execute("ROLLBACK");
}

// No record of the tables `t` shows but `alvo` changed, nor went, from `antes` to `depois`.
void SoOMostradoMudou(Tela t, long long alvo, const Linhas& antes, const Linhas& depois) {
    const auto doRegistro = TabelasDoRegistro(t);
    for (const auto& [chave, linhas] : antes) {
        if (doRegistro.count(chave.first) && chave.second == alvo) continue;
        auto it = depois.find(chave);
        ASSERT_NE(it, depois.end()) << chave.first << " " << chave.second << " went";
        EXPECT_EQ(it->second, linhas) << chave.first << " " << chave.second << " changed";
    }
}

// What the click did once it went through, with the rows before (`antes`) and after it.
void ConfereFeito(Janela& j, const Caso& c, long long alvo, const Linhas& antes) {
    const Linhas depois = LeLinhas(j.p.ctx);
    ASSERT_NO_FATAL_FAILURE(SoOMostradoMudou(c.tela, alvo, antes, depois));
    auto existe = [&](const Linhas& l, const char* tabela, long long codigo) { return l.count({tabela, codigo}) != 0; };
    const char* tabela = c.tela == Tela::Bitolas ? "Ferragem" : c.tela == Tela::Calculo ? "Calculos" : "Elementos";
    const bool forma = c.tela == Tela::Pilares || c.tela == Tela::Vigas;
    const long long novos = static_cast<long long>(depois.size()) - static_cast<long long>(antes.size());
    switch (c.comando) {
    case Comando::InserirModelo:
        EXPECT_TRUE(EhVerdadeiro(j.p.ctx.EmInsercao));
        if (forma) {
            EXPECT_FALSE(j.elementos->EscolhaModeloAberta());
            const long long nova = j.p.ctx.Forma.CodigoPecaAtual;
            EXPECT_TRUE(existe(depois, "Elementos", nova) && !existe(antes, "Elementos", nova)) << nova;
        }
        break;
    case Comando::Alterar: EXPECT_TRUE(EhVerdadeiro(j.p.ctx.EmAlteracao)); break;
    case Comando::Excluir:
        EXPECT_FALSE(existe(depois, tabela, alvo)) << alvo;
        EXPECT_LT(novos, 0);
        break;
    case Comando::GravarInsercao:
        EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmInsercao));
        // A form-work's rows were laid by its model, before the click: the click stored them.
        if (forma) EXPECT_NE(depois.at({tabela, alvo}), antes.at({tabela, alvo}));
        else EXPECT_TRUE(existe(depois, tabela, Mostrado(j, c.tela)) && !existe(antes, tabela, Mostrado(j, c.tela)));
        break;
    case Comando::GravarAlteracao:
        EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmAlteracao));
        EXPECT_EQ(Mostrado(j, c.tela), alvo);
        EXPECT_NE(depois.at({tabela, alvo}), antes.at({tabela, alvo}));
        break;
    case Comando::Cancelar:
        EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmInsercao) || EhVerdadeiro(j.p.ctx.EmAlteracao));
        if (forma) EXPECT_FALSE(existe(depois, "Elementos", alvo)) << "the insert's rows stay";
        else EXPECT_EQ(depois, antes);
        break;
    }
}

// The entries that differ, named.
void ExpectIguais(const QStringList& depois, const QStringList& antes) {
    EXPECT_EQ(depois.size(), antes.size());
    for (qsizetype i = 0; i < std::min(depois.size(), antes.size()); ++i)
        EXPECT_EQ(depois[i].toStdString(), antes[i].toStdString());
}

// A click refused: one box in the refusal's words (`ditas`), and the screen, its mode, record, boxes and
// tools as they were (`antes`), and the rows too.
void ConfereRecusa(Janela& j, Tela t, Recusa r, const std::vector<Mensagem>& ditas, const Vista& antes,
                   const Linhas& linhasAntes) {
    ASSERT_EQ(ditas.size(), 1u) << (ditas.empty() ? "no box" : ditas.back().Titulo + ": " + ditas.back().Texto);
    if (r == Recusa::BancoTomado) EXPECT_EQ(ditas[0].Texto, TextoBancoEmUso(j.p.arquivo));
    else EXPECT_EQ(ditas[0].Titulo, TituloErroDisco) << ditas[0].Texto;
    const Vista depois = Ve(j, t);
    ExpectIguais(depois.ferramentas, antes.ferramentas);
    ExpectIguais(depois.caixas, antes.caixas);
    EXPECT_TRUE(depois == antes) << "mode " << depois.insercao << depois.alteracao << ", record " << depois.peca << " "
                                 << depois.ferro << " " << depois.calculo << " " << depois.contador.toStdString();
    EXPECT_EQ(LeLinhas(j.p.ctx), linhasAntes);
}

class ComandoRecusado : public ::testing::TestWithParam<Caso> {};

TEST_P(ComandoRecusado, IsToldInOneBoxAndLeavesTheScreenAsItWas) {
    const Caso c = GetParam();
    Janela j;
    ASSERT_NO_FATAL_FAILURE(Prepara(j, c));
    const Vista antes = Ve(j, c.tela);
    const Linhas linhasAntes = LeLinhas(j.p.ctx);
    const long long alvo = Mostrado(j, c.tela);

    const std::size_t mostradas = j.p.dialogos.Mostradas.size();
    ComRecusa(j, c.recusa, [&] { Clica(j, c); });
    auto ditas = j.DitasDesde(mostradas);
    // Excluir asks first.
    if (c.comando == Comando::Excluir && !ditas.empty() && ditas[0].Icone == Icone::Pergunta) ditas.erase(ditas.begin());
    if (SemBanco(c)) {
        EXPECT_TRUE(ditas.empty()) << ditas.front().Titulo << ": " << ditas.front().Texto;
        return;
    }
    ASSERT_NO_FATAL_FAILURE(ConfereRecusa(j, c.tela, c.recusa, ditas, antes, linhasAntes));

    // The refusal over, the same click does its work.
    EsqueceEsperasEsgotadas();
    const std::size_t antesDeNovo = j.p.dialogos.Mostradas.size();
    Clica(j, c);
    const auto novas = j.DitasDesde(antesDeNovo);
    for (const Mensagem& m : novas) EXPECT_EQ(m.Icone, Icone::Pergunta) << m.Titulo << ": " << m.Texto;
    ConfereFeito(j, c, alvo, linhasAntes);
}


// The rows of the form-works the calculations use.
Linhas FormasUsadas(Programa& ctx) {
    std::set<long long> usadas;
    auto rs = ctx.BancoDados->OpenSnapshot("SELECT CodigoPilar, CodigoViga FROM Calculos");
    for (; !rs->Eof(); rs->MoveNext()) {
        usadas.insert(rs->Long("CodigoPilar"));
        usadas.insert(rs->Long("CodigoViga"));
    }
    Linhas l;
    for (const auto& [chave, linhas] : LeLinhas(ctx))
        if (chave.first != "Ferragem" && chave.first != "Calculos" && usadas.count(chave.second)) l[chave] = linhas;
    return l;
}

// Roads through a model choice refused: what follows it stores and deletes only the new form-work,
// and the form-works the calculations use stay as they were.
TEST(ModeloRecusado, WhatFollowsTouchesOnlyTheNewFormWork) {
    enum class Seguinte { Cancelar, GravarECancelar, GravarRecusadoAlterarGravar };
    for (const Tela tela : {Tela::Vigas, Tela::Pilares})
        for (const Recusa recusa : {Recusa::BancoTomado, Recusa::Disco})
            for (const Seguinte seguinte :
                 {Seguinte::Cancelar, Seguinte::GravarECancelar, Seguinte::GravarRecusadoAlterarGravar}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(tela)) + " " + std::to_string(static_cast<int>(recusa)) +
                             " " + std::to_string(static_cast<int>(seguinte)));
                Janela j;
                Abre(j, tela);
                const Linhas usadas = FormasUsadas(j.p.ctx);
                ASSERT_FALSE(usadas.empty());
                const Linhas todas = LeLinhas(j.p.ctx);
                j.Comando("ID_Inserir");
                ComRecusa(j, recusa, [&] { j.elementos->Botao[2]->click(); });
                EsqueceEsperasEsgotadas();
                EXPECT_TRUE(j.elementos->EscolhaModeloAberta());
                EXPECT_EQ(LeLinhas(j.p.ctx), todas);
                if (seguinte == Seguinte::Cancelar) {
                    j.Comando("ID_Cancelar");
                    EXPECT_EQ(LeLinhas(j.p.ctx), todas);
                } else if (seguinte == Seguinte::GravarECancelar) {
                    j.elementos->CaixaP[0]->DefineTexto(QStringLiteral("Fôrma Nova"));
                    j.Comando("ID_Gravar");
                    j.Comando("ID_Cancelar");
                    EXPECT_EQ(LeLinhas(j.p.ctx), todas);
                } else {
                    // The model taken once the refusal ended; the store refused, then done, then the
                    // new form-work altered and stored again.
                    j.elementos->Botao[2]->click();
                    j.elementos->CaixaP[0]->DefineTexto(QStringLiteral("Fôrma Nova"));
                    ComRecusa(j, recusa, [&] { j.Comando("ID_Gravar"); });
                    EsqueceEsperasEsgotadas();
                    EXPECT_TRUE(EhVerdadeiro(j.p.ctx.EmInsercao));
                    EXPECT_TRUE(j.janela->principal.Ferramentas().FlagA(QStringLiteral("ID_Gravar")));
                    EXPECT_TRUE(j.janela->principal.Ferramentas().FlagA(QStringLiteral("ID_Cancelar")));
                    EXPECT_EQ(j.elementos->CaixaP[0]->Texto(), QStringLiteral("Fôrma Nova"));
                    j.Comando("ID_Gravar");
                    ASSERT_FALSE(EhVerdadeiro(j.p.ctx.EmInsercao));
                    const long long nova = j.p.ctx.Forma.CodigoPecaAtual;
                    EXPECT_EQ(todas.count({"Elementos", nova}), 0u);
                    j.Comando("ID_Alterar");
                    j.elementos->CaixaP[0]->DefineTexto(QStringLiteral("Fôrma Renomeada"));
                    j.Comando("ID_Gravar");
                    EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmAlteracao));
                    EXPECT_EQ(j.p.ctx.BancoDados->Count("Elementos", db::Criteria::Equal("NomePeca", "Fôrma Renomeada")), 1);
                    // Nothing but the new form-work changed.
                    Linhas outras = LeLinhas(j.p.ctx);
                    for (const char* tabela : {"Elementos", "Secoes", "Segmentos"}) outras.erase({tabela, nova});
                    EXPECT_EQ(outras, todas);
                }
                EXPECT_EQ(FormasUsadas(j.p.ctx), usadas);
            }
}

// What another step may leave behind between the start of an edit of a form-work and its end.
enum class Deixado {
    PecaDoMesmoTipo,    // as the current piece: a form-work of the screen's piece type a calculation uses
    PecaDoOutroTipo,    // as the current piece, its type and model: a used form-work of the other type
    CursorEmOutraForma, // the form-works' cursor in edit on the used form-work of the screen's type
    FormaDeOutroTipo,   // another program made the edit's own form-work one of the other piece type
};

struct CasoEdicao {
    Tela tela;
    bool insercao, gravar;
    Deixado deixado;
};

std::string Nome(const CasoEdicao& c) {
    static const char* const deixados[] = {"peca_do_mesmo_tipo", "peca_do_outro_tipo", "cursor_em_outra_forma",
                                           "forma_de_outro_tipo"};
    return std::string(c.tela == Tela::Vigas ? "vigas" : "pilares") + (c.insercao ? "_insercao" : "_alteracao") +
           (c.gravar ? "_gravar_" : "_cancelar_") + deixados[static_cast<int>(c.deixado)];
}
void PrintTo(const CasoEdicao& c, std::ostream* os) { *os << Nome(c); }

// The form-work of piece type `tipo` calculation "1" uses.
long long UsadaNoCalculo(Janela& j, int tipo) {
    auto rs = j.p.ctx.BancoDados->OpenSnapshot("SELECT CodigoPilar, CodigoViga FROM Calculos WHERE CodigoCalculo = ?",
                                               {static_cast<long long>(j.cat.Calculos.at("1"))});
    return rs->Long(tipo == 0 ? "CodigoPilar" : "CodigoViga");
}

void Deixa(Janela& j, const CasoEdicao& c, long long editada) {
    const int tipo = c.tela == Tela::Vigas ? 1 : 0;
    auto& f = j.p.ctx.Forma;
    switch (c.deixado) {
    case Deixado::PecaDoMesmoTipo: f.CodigoPecaAtual = static_cast<std::int32_t>(UsadaNoCalculo(j, tipo)); break;
    case Deixado::PecaDoOutroTipo: {
        // As the calculation's run leaves them.
        const long long outra = UsadaNoCalculo(j, 1 - tipo);
        auto rs = j.p.ctx.BancoDados->OpenSnapshot("SELECT Modelo FROM Elementos WHERE CodigoPeca = ?", {outra});
        f.CodigoPecaAtual = static_cast<std::int32_t>(outra);
        f.TipoPecaAtual = static_cast<std::int16_t>(1 - tipo);
        f.ModeloAtual = rs->Text("Modelo");
        break;
    }
    case Deixado::CursorEmOutraForma: {
        auto& el = *j.p.ctx.TabElementos;
        el.FindFirst(db::Criteria::Equal("CodigoPeca", UsadaNoCalculo(j, tipo)));
        ASSERT_FALSE(el.NoMatch());
        el.Edit();
        break;
    }
    case Deixado::FormaDeOutroTipo:
        db::Database::Open(j.p.arquivo)
            ->Execute("UPDATE Elementos SET TipoPeca = ? WHERE CodigoPeca = ?",
                      {static_cast<long long>(1 - tipo), editada});
        break;
    }
}

// Gravar and Cancelar of an insert or alteration of a form-work reach only the form-work the edit
// began on, and only while it is one of the screen's piece type, whatever another step left behind;
// a form-work a calculation uses is never touched. When the edit's own form-work is no longer one of
// the screen's, nothing is stored, deleted or put back, and it is said.
class EdicaoDeForma : public ::testing::TestWithParam<CasoEdicao> {};

TEST_P(EdicaoDeForma, StoresOrCancelsOnlyItsOwnFormWork) {
    const CasoEdicao c = GetParam();
    Janela j;
    Abre(j, c.tela);
    if (c.insercao) {
        InsereComModelo(j, c.tela);
    } else {
        ASSERT_NO_FATAL_FAILURE(MostraRegistroLivre(j, c.tela));
        j.Comando("ID_Alterar");
    }
    ASSERT_TRUE(EhVerdadeiro(c.insercao ? j.p.ctx.EmInsercao : j.p.ctx.EmAlteracao));
    const long long editada = j.p.ctx.Forma.CodigoPecaAtual;
    j.elementos->CaixaP[0]->DefineTexto(QStringLiteral("Fôrma Editada"));
    ASSERT_NO_FATAL_FAILURE(Deixa(j, c, editada));
    const Linhas antes = LeLinhas(j.p.ctx);

    const std::size_t mostradas = j.p.dialogos.Mostradas.size();
    j.Comando(c.gravar ? "ID_Gravar" : "ID_Cancelar");
    const auto ditas = j.DitasDesde(mostradas);
    const Linhas depois = LeLinhas(j.p.ctx);
    const bool emEdicao = EhVerdadeiro(j.p.ctx.EmInsercao) || EhVerdadeiro(j.p.ctx.EmAlteracao);
    Linhas outrasAntes = antes, outrasDepois = depois;
    for (const char* tabela : {"Elementos", "Secoes", "Segmentos"}) {
        outrasAntes.erase({tabela, editada});
        outrasDepois.erase({tabela, editada});
    }
    EXPECT_EQ(outrasDepois, outrasAntes);
    if (c.deixado == Deixado::FormaDeOutroTipo) {
        EXPECT_EQ(depois, antes);
        ASSERT_EQ(ditas.size(), 1u);
        EXPECT_EQ(ditas[0].Titulo, "Fôrma não encontrada") << ditas[0].Texto;
        // A store refused keeps the edit for Cancelar; a cancel ends it all the same.
        EXPECT_EQ(emEdicao, c.gravar);
        return;
    }
    EXPECT_TRUE(ditas.empty()) << ditas.front().Titulo << ": " << ditas.front().Texto;
    EXPECT_FALSE(emEdicao);
    auto linha = j.p.ctx.BancoDados->OpenSnapshot("SELECT NomePeca, TipoPeca FROM Elementos WHERE CodigoPeca = ?",
                                                  {editada});
    if (c.gravar) {
        ASSERT_FALSE(linha->Eof());
        EXPECT_EQ(linha->Text("NomePeca"), "Fôrma Editada");
        EXPECT_EQ(linha->Long("TipoPeca"), c.tela == Tela::Vigas ? 1 : 0);
    } else if (c.insercao) {
        for (const char* tabela : {"Elementos", "Secoes", "Segmentos"})
            EXPECT_EQ(depois.count({tabela, editada}), 0u) << tabela;
    } else {
        EXPECT_EQ(depois, antes);
    }
}

std::vector<CasoEdicao> CasosEdicao() {
    std::vector<CasoEdicao> casos;
    for (Tela t : {Tela::Pilares, Tela::Vigas})
        for (bool insercao : {true, false})
            for (bool gravar : {true, false})
                for (Deixado d : {Deixado::PecaDoMesmoTipo, Deixado::PecaDoOutroTipo, Deixado::CursorEmOutraForma,
                                  Deixado::FormaDeOutroTipo})
                    casos.push_back({t, insercao, gravar, d});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Telas, EdicaoDeForma, ::testing::ValuesIn(CasosEdicao()),
                         [](const auto& info) { return Nome(info.param); });

// Excluir deletes a form-work's rows together: a disk that starts refusing writes after the first or
// the second of its deletes leaves every row of it, and the screen as before the click; once the disk
// is mended the same click deletes it whole.
TEST(ExcluirForma, ARefusalMidwayLeavesTheFormWorkWhole) {
    for (const Tela tela : {Tela::Pilares, Tela::Vigas})
        for (const int vez : {1, 2}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(tela)) + " after delete " + std::to_string(vez));
            Janela j;
            Abre(j, tela);
            ASSERT_NO_FATAL_FAILURE(MostraRegistroLivre(j, tela));
            const long long alvo = Mostrado(j, tela);
            const Linhas linhasAntes = LeLinhas(j.p.ctx);
            for (const char* tabela : {"Elementos", "Secoes", "Segmentos"})
                ASSERT_EQ(linhasAntes.count({tabela, alvo}), 1u) << tabela;
            const Vista antes = Ve(j, tela);

            sqlite3* banco = j.p.ctx.BancoDados->Handle();
            std::optional<teste::FalhaNaGravacao> disco;
            const std::size_t mostradas = j.p.dialogos.Mostradas.size();
            {
                teste::AposInstrucao apos(banco, "DELETE FROM", [&] { disco.emplace(banco, SQLITE_IOERR_WRITE); }, vez);
                j.p.dialogos.Respostas = {RespostaSim};
                j.Comando("ID_Excluir");
                EXPECT_TRUE(apos.Executado());
                disco.reset();
            }
            auto ditas = j.DitasDesde(mostradas);
            ASSERT_FALSE(ditas.empty());
            EXPECT_EQ(ditas[0].Icone, Icone::Pergunta);
            ditas.erase(ditas.begin());
            ASSERT_EQ(ditas.size(), 1u);
            EXPECT_EQ(ditas[0].Titulo, TituloErroDisco) << ditas[0].Texto;
            EXPECT_EQ(LeLinhas(j.p.ctx), linhasAntes);
            const Vista depois = Ve(j, tela);
            ExpectIguais(depois.caixas, antes.caixas);
            EXPECT_TRUE(depois == antes);

            EsqueceEsperasEsgotadas();
            j.p.dialogos.Respostas = {RespostaSim};
            j.Comando("ID_Excluir");
            const Linhas linhasDepois = LeLinhas(j.p.ctx);
            for (const char* tabela : {"Elementos", "Secoes", "Segmentos"})
                EXPECT_EQ(linhasDepois.count({tabela, alvo}), 0u) << tabela;
        }
}

std::vector<Caso> Casos() {
    std::vector<Caso> casos;
    for (Recusa r : {Recusa::BancoTomado, Recusa::Disco})
        for (Tela t : {Tela::Pilares, Tela::Vigas, Tela::Bitolas, Tela::Calculo})
            for (Comando k : {Comando::InserirModelo, Comando::Alterar, Comando::Excluir, Comando::GravarInsercao,
                              Comando::GravarAlteracao, Comando::Cancelar})
                casos.push_back({t, k, r});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Telas, ComandoRecusado, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return Nome(info.param); });

// ---- record navigation and the steps after a commit --------------------------------------------

QToolButton* BotaoMovimento(Janela& j, Tela t, int botao) {
    if (t == Tela::Bitolas) return j.ferragem->Movimento[static_cast<std::size_t>(botao)];
    if (t == Tela::Calculo) return j.janela->cargas->Movimento[static_cast<std::size_t>(botao)];
    return j.elementos->Movimento[static_cast<std::size_t>(botao)];
}

// The screen's recordset and the key of its rows.
std::pair<db::Recordset*, const char*> Cursor(Janela& j, Tela t) {
    if (t == Tela::Bitolas) return {j.p.ctx.TabFerragem.get(), "CodigoFerro"};
    if (t == Tela::Calculo) return {j.p.ctx.TabCalculos.get(), "CodigoCalculo"};
    return {j.p.ctx.TabElementos.get(), "CodigoPeca"};
}

const char* TabelaPrincipal(Tela t) {
    return t == Tela::Bitolas ? "Ferragem" : t == Tela::Calculo ? "Calculos" : "Elementos";
}

// The next command on the record shown, the refusals over: Excluir, or Alterar with a box changed
// and Gravar. Nothing but that record changes or goes; a store changes it.
void ComandoNoMostrado(Janela& j, Tela t, bool excluir) {
    EsqueceEsperasEsgotadas();
    const long long alvo = Mostrado(j, t);
    const Linhas antes = LeLinhas(j.p.ctx);
    if (excluir) {
        j.p.dialogos.Respostas = {RespostaSim};
        j.Comando("ID_Excluir");
    } else {
        j.Comando("ID_Alterar");
        AlteraCaixa(j, t);
        j.Comando("ID_Gravar");
        EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmAlteracao));
        const Linhas depois = LeLinhas(j.p.ctx);
        EXPECT_NE(depois.at({TabelaPrincipal(t), alvo}), antes.at({TabelaPrincipal(t), alvo}));
    }
    SoOMostradoMudou(t, alvo, antes, LeLinhas(j.p.ctx));
}

struct CasoMovimento {
    Tela tela;
    int botao;
    Recusa recusa;
};

std::string Nome(const CasoMovimento& c) {
    static const char* const botoes[] = {"primeiro", "anterior", "seguinte", "ultimo"};
    return NomeCaso(c.tela, botoes[c.botao], c.recusa);
}
void PrintTo(const CasoMovimento& c, std::ostream* os) { *os << Nome(c); }

class MovimentoRecusado : public ::testing::TestWithParam<CasoMovimento> {};

// A move refused is told in one box and leaves the screen, its counter and the cursor on the record
// shown; the next Excluir (after the first and next buttons) or Alterar and Gravar (after the others)
// acts on that record.
TEST_P(MovimentoRecusado, IsToldOnceAndTheNextCommandActsOnTheRecordShown) {
    const CasoMovimento c = GetParam();
    Janela j;
    Abre(j, c.tela);
    // A record the button leaves: the last for the first and previous buttons, the first for the others.
    BotaoMovimento(j, c.tela, c.botao < 2 ? MovimentoUltimo : MovimentoPrimeiro)->click();
    ASSERT_TRUE(BotaoMovimento(j, c.tela, c.botao)->isEnabled());
    const Vista antes = Ve(j, c.tela);
    const Linhas linhasAntes = LeLinhas(j.p.ctx);

    const std::size_t mostradas = j.p.dialogos.Mostradas.size();
    ComRecusa(j, c.recusa, [&] { BotaoMovimento(j, c.tela, c.botao)->click(); });
    ASSERT_NO_FATAL_FAILURE(ConfereRecusa(j, c.tela, c.recusa, j.DitasDesde(mostradas), antes, linhasAntes));

    ComandoNoMostrado(j, c.tela, c.botao % 2 == 0);
}

std::vector<CasoMovimento> CasosMovimento() {
    std::vector<CasoMovimento> casos;
    for (Recusa r : {Recusa::BancoTomado, Recusa::Disco})
        for (Tela t : {Tela::Pilares, Tela::Vigas, Tela::Bitolas, Tela::Calculo})
            for (int b : {MovimentoPrimeiro, MovimentoAnterior, MovimentoSeguinte, MovimentoUltimo})
                casos.push_back({t, b, r});
    return casos;
}

INSTANTIATE_TEST_SUITE_P(Telas, MovimentoRecusado, ::testing::ValuesIn(CasosMovimento()),
                         [](const auto& info) { return Nome(info.param); });

// A command acts on the record shown, also when the cursor was left on another row.
TEST(CursorNoutroRegistro, TheCommandActsOnTheRecordShown) {
    for (const Tela t : {Tela::Pilares, Tela::Vigas, Tela::Bitolas, Tela::Calculo})
        for (const bool excluir : {false, true}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(t)) + (excluir ? " excluir" : " gravar"));
            Janela j;
            Abre(j, t);
            if (excluir) ASSERT_NO_FATAL_FAILURE(MostraRegistroLivre(j, t));
            const long long alvo = Mostrado(j, t);
            auto [rs, chave] = Cursor(j, t);
            rs->MoveFirst();
            if (rs->Long(chave) == alvo) rs->MoveLast();
            ASSERT_NE(rs->Long(chave), alvo);
            ComandoNoMostrado(j, t, excluir);
            if (excluir) EXPECT_EQ(LeLinhas(j.p.ctx).count({TabelaPrincipal(t), alvo}), 0u) << alvo;
        }
}

// Runs `clique` with every read of the database refused by the disk from the first commit on.
void RecusaLeiturasAposCommit(Janela& j, const std::function<void()>& clique) {
    std::optional<teste::FalhaNaLeitura> leituras;
    {
        teste::AposInstrucao apos(j.p.ctx.BancoDados->Handle(), "COMMIT", [&] {
            leituras.emplace("Dezavaza.mdb", teste::LeituraRecusada{.ordem = 0, .eAsSeguintes = true});
        });
        clique();
        EXPECT_TRUE(apos.Executado());
    }
    leituras.reset();
    EsqueceEsperasEsgotadas();
}

// The boxes since `n` but the questions.
std::vector<Mensagem> AvisosDesde(Janela& j, std::size_t n) {
    std::vector<Mensagem> avisos;
    for (const Mensagem& m : j.DitasDesde(n))
        if (m.Icone != Icone::Pergunta) avisos.push_back(m);
    return avisos;
}

// A calculation deleted, the reads after the commit refused: told once, it is no longer shown, and the
// next Excluir deletes nothing the screen did not show.
TEST(RecusaAposCommit, ADeletedCalculationLeavesNoCommandAimedElsewhere) {
    Janela j;
    Abre(j, Tela::Calculo);
    const long long excluido = Mostrado(j, Tela::Calculo);
    const QString obra = j.janela->cargas->TextoC[1]->Texto();
    std::size_t n = j.p.dialogos.Mostradas.size();
    j.p.dialogos.Respostas = {RespostaSim};
    RecusaLeiturasAposCommit(j, [&] { j.Comando("ID_Excluir"); });
    auto avisos = AvisosDesde(j, n);
    ASSERT_EQ(avisos.size(), 1u) << avisos.back().Titulo << ": " << avisos.back().Texto;
    EXPECT_EQ(avisos[0].Titulo, TituloErroDisco) << avisos[0].Texto;
    EXPECT_EQ(j.p.ctx.BancoDados->Count("Calculos", db::Criteria::Equal("CodigoCalculo", excluido)), 0);
    EXPECT_NE(Mostrado(j, Tela::Calculo), excluido);
    EXPECT_NE(j.janela->cargas->TextoC[1]->Texto(), obra);

    const Linhas antes = LeLinhas(j.p.ctx);
    n = j.p.dialogos.Mostradas.size();
    j.p.dialogos.Respostas = {RespostaSim};
    j.Comando("ID_Excluir");
    EXPECT_EQ(LeLinhas(j.p.ctx), antes);
    avisos = AvisosDesde(j, n);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].Titulo, "Cálculo não encontrado") << avisos[0].Texto;
}

// A gauge inserted, the reads after the commit refused: told once, the insert is over with the gauge
// shown as stored, a second Gravar stores nothing more, and Excluir deletes that gauge.
TEST(RecusaAposCommit, AStoredGaugeEndsTheInsert) {
    Janela j;
    Abre(j, Tela::Bitolas);
    j.Comando("ID_Inserir");
    PreencheInsercao(j, Tela::Bitolas, {});
    const auto ferros = [&] { return j.p.ctx.BancoDados->Count("Ferragem", {}); };
    const long long antes = ferros();
    const std::size_t n = j.p.dialogos.Mostradas.size();
    RecusaLeiturasAposCommit(j, [&] { j.Comando("ID_Gravar"); });
    const auto avisos = AvisosDesde(j, n);
    ASSERT_EQ(avisos.size(), 1u) << avisos.back().Titulo << ": " << avisos.back().Texto;
    EXPECT_EQ(avisos[0].Titulo, TituloErroDisco) << avisos[0].Texto;
    EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmInsercao));
    ASSERT_EQ(ferros(), antes + 1);
    const long long novo = Mostrado(j, Tela::Bitolas);
    EXPECT_EQ(j.p.ctx.BancoDados->Count("Ferragem", db::Criteria::Equal("CodigoFerro", novo)), 1);

    j.Comando("ID_Gravar");
    EXPECT_EQ(ferros(), antes + 1);
    ComandoNoMostrado(j, Tela::Bitolas, true);
    EXPECT_EQ(ferros(), antes);
}

// A new calculation whose store the full disk refused, given up: Cancelar shows the calculation shown
// before the insert, also after a move.
TEST(GravarRecusadoNoDisco, CancelarShowsTheCalculationShownBefore) {
    for (const bool movido : {false, true}) {
        SCOPED_TRACE(movido ? "after a move" : "as opened");
        Janela j;
        Abre(j, Tela::Calculo);
        if (movido) BotaoMovimento(j, Tela::Calculo, MovimentoAnterior)->click();
        std::vector<QString> mostrados;
        for (const auto* caixa : j.janela->cargas->TextoC) mostrados.push_back(caixa->Texto());
        const Vista antes = Ve(j, Tela::Calculo);
        j.Comando("ID_Inserir");
        PreencheInsercao(j, Tela::Calculo, mostrados);
        {
            teste::FalhaNaGravacao disco(j.p.ctx.BancoDados->Handle(), SQLITE_FULL);
            j.Comando("ID_Gravar");
        }
        ASSERT_TRUE(EhVerdadeiro(j.p.ctx.EmInsercao));
        j.Comando("ID_Cancelar");
        const Vista depois = Ve(j, Tela::Calculo);
        EXPECT_EQ(depois.calculo, antes.calculo);
        EXPECT_EQ(depois.contador.toStdString(), antes.contador.toStdString());
        EXPECT_EQ(j.janela->cargas->TextoC[1]->Texto(), mostrados[1]);
    }
}

} // namespace
} // namespace vendrix
