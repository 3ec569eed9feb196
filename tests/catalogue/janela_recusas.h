// The four record screens of the main window over the fixture catalogue, and what the tests of their
// refused commands and moves look at: the screen as the user sees it, the rows, the refusals.
#pragma once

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
#include <QListWidget>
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

namespace vendrix::recusas {

enum class Tela { Pilares, Vigas, Bitolas, Calculo };
enum class Comando { InserirModelo, Alterar, Excluir, GravarInsercao, GravarAlteracao, Cancelar, CancelarEscolha, Seguinte,
                     Anterior, Primeiro, Ultimo, AtualizarDesenho, EscolheSecao, PassoFigura, PassoModelo, BitolaLista,
                     Referencia, EscolheSecaoAlterando };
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

inline QToolButton* BotaoMovimento(Janela& j, Tela t, int botao) {
    if (t == Tela::Bitolas) return j.ferragem->Movimento[static_cast<std::size_t>(botao)];
    if (t == Tela::Calculo) return j.janela->cargas->Movimento[static_cast<std::size_t>(botao)];
    return j.elementos->Movimento[static_cast<std::size_t>(botao)];
}

inline QWidget* TelaDe(Janela& j, Tela t) {
    if (t == Tela::Bitolas) return j.ferragem;
    if (t == Tela::Calculo) return j.janela->cargas;
    return j.elementos;
}

// The rows of the record tables by the record they belong to: (table, key) -> rows.
using Linhas = std::map<std::pair<std::string, long long>, std::vector<std::vector<db::Value>>>;

inline Linhas LeLinhas(Programa& ctx) {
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
inline std::set<std::string> TabelasDoRegistro(Tela t) {
    if (t == Tela::Bitolas) return {"Ferragem"};
    if (t == Tela::Calculo) return {"Calculos"};
    return {"Elementos", "Secoes", "Segmentos"};
}

// What the user sees: the tools, the counter, the mode, the record, every box and button of the screen.
struct Vista {
    QStringList ferramentas, caixas;
    QString contador, registro, titulo, status;
    bool insercao = false, alteracao = false;
    long long peca = 0, ferro = 0, calculo = 0;
    std::int16_t tipoPeca = 0;
    bool operator==(const Vista&) const = default;
};

inline Vista Ve(Janela& j, Tela t) {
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
    for (const QListWidget* l : tela->findChildren<QListWidget*>())
        for (int i = 0; i < l->count(); ++i) v.caixas << l->objectName() + QLatin1Char('#') + l->item(i)->text();
    v.contador = j.janela->principal.TextoContador();
    v.registro = j.janela->principal.TextoPainel(3);
    v.status = j.janela->principal.TextoPainel(1);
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
inline long long Mostrado(Janela& j, Tela t) {
    if (t == Tela::Bitolas) return j.ferragem->CodigoFerroAtual;
    if (t == Tela::Calculo) return j.p.ctx.CalculoAtual.CodigoCalculo;
    return j.p.ctx.Forma.CodigoPecaAtual;
}

inline void Abre(Janela& j, Tela t) {
    static const char* const comandos[] = {"ID_FormasPilares", "ID_FormaVigas", "ID_Bitolas", "ID_Dimensionamento"};
    j.Comando(comandos[static_cast<int>(t)]);
}

// An insert opened and, on a form-work screen, its model taken.
inline void InsereComModelo(Janela& j, Tela t) {
    j.Comando("ID_Inserir");
    if (t == Tela::Pilares || t == Tela::Vigas) j.elementos->Botao[2]->click();
}

// The boxes of a new record that stores, typed into the insert open.
inline void PreencheInsercao(Janela& j, Tela t, const std::vector<QString>& mostrados) {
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
inline void AlteraCaixa(Janela& j, Tela t) {
    if (t == Tela::Pilares || t == Tela::Vigas) j.elementos->CaixaP[0]->DefineTexto(QStringLiteral("Nome Novo"));
    else if (t == Tela::Bitolas) j.ferragem->TextoB[2]->DefineTexto(QStringLiteral("0,5"));
    else j.janela->cargas->TextoC[1]->DefineTexto(QStringLiteral("Obra alterada"));
}

// Shows a record no calculation uses and no calculation's gauges are, stored for the case through the
// screen itself.
inline void MostraRegistroLivre(Janela& j, Tela t) {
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
inline std::string NomeCaso(Tela t, const char* clique, Recusa r) {
    static const char* const telas[] = {"pilares", "vigas", "bitolas", "calculo"};
    return std::string(telas[static_cast<int>(t)]) + "_" + clique + (r == Recusa::BancoTomado ? "_banco_tomado" : "_disco");
}

inline std::string Nome(const Caso& c) {
    static const char* const comandos[] = {"inserir_modelo",   "alterar",  "excluir",  "gravar_insercao", "gravar_alteracao",
                                           "cancelar",         "cancelar_escolha", "seguinte", "anterior",
                                           "primeiro",         "ultimo",           "atualizar_desenho",
                                           "escolhe_secao",    "passo_figura",     "passo_modelo",
                                           "bitola_lista",     "referencia",       "escolhe_secao_alterando"};
    return NomeCaso(c.tela, comandos[static_cast<int>(c.comando)], c.recusa);
}
inline void PrintTo(const Caso& c, std::ostream* os) { *os << Nome(c); }

// Cells where the click asks nothing of the database, so nothing can refuse it: the gauge screen has
// no model to take (its Inserir only empties the boxes).
inline bool SemBanco(const Caso& c) { return c.tela == Tela::Bitolas && c.comando == Comando::InserirModelo; }

// Brings the screen to the state the click is made in.
inline void Prepara(Janela& j, const Caso& c) {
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
    // An insert with nothing laid: on a form-work screen, its model choice open.
    case Comando::CancelarEscolha: j.Comando("ID_Inserir"); break;
    // The first record shown for the next one, the last for the previous one.
    case Comando::Seguinte: BotaoMovimento(j, c.tela, MovimentoPrimeiro)->click(); break;
    case Comando::Anterior: BotaoMovimento(j, c.tela, MovimentoUltimo)->click(); break;
    // The last record shown for the first one, the first for the last one.
    case Comando::Primeiro: BotaoMovimento(j, c.tela, MovimentoUltimo)->click(); break;
    case Comando::Ultimo: BotaoMovimento(j, c.tela, MovimentoPrimeiro)->click(); break;
    // An alteration with a dominant measure typed, for the redraw to store.
    case Comando::AtualizarDesenho:
        j.Comando("ID_Alterar");
        j.elementos->CaixaT[0]->DefineValor(j.elementos->CaixaT[0]->Valor() + 1);
        break;
    case Comando::EscolheSecao: break;
    case Comando::PassoFigura: j.Comando("ID_Alterar"); break;
    // The model choice open on its first picture.
    case Comando::PassoModelo: j.Comando("ID_Inserir"); break;
    case Comando::EscolheSecaoAlterando: j.Comando("ID_Alterar"); break;
    // An alteration with a chosen gauge selected, for the list's button to take it off.
    case Comando::BitolaLista:
        j.Comando("ID_Alterar");
        ASSERT_GT(j.janela->cargas->Lista[1]->count(), 0);
        j.janela->cargas->Lista[1]->item(0)->setSelected(true);
        break;
    // An alteration with a safety factor other than the reference one.
    case Comando::Referencia:
        j.Comando("ID_Alterar");
        j.janela->cargas->TextoC[36]->DefineValor(300);
        break;
    }
}

// The section of the form-work shown that the user picks from the section list: another than the one
// shown.
inline int SecaoEscolhida(Janela& j) {
    const CaixaEntrada* lista = j.elementos->CaixaS[0];
    for (int i = 0; i < lista->Itens().size(); ++i)
        if (lista->Itens().at(i) != lista->Texto()) return i;
    return 0;
}

inline void Clica(Janela& j, const Caso& c) {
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
    case Comando::Cancelar:
    case Comando::CancelarEscolha: j.Comando("ID_Cancelar"); break;
    case Comando::Seguinte: BotaoMovimento(j, c.tela, MovimentoSeguinte)->click(); break;
    case Comando::Anterior: BotaoMovimento(j, c.tela, MovimentoAnterior)->click(); break;
    case Comando::Primeiro: BotaoMovimento(j, c.tela, MovimentoPrimeiro)->click(); break;
    case Comando::Ultimo: BotaoMovimento(j, c.tela, MovimentoUltimo)->click(); break;
    case Comando::AtualizarDesenho: j.elementos->BotaoRedesenho->click(); break;
    case Comando::EscolheSecao:
    case Comando::EscolheSecaoAlterando: j.elementos->CaixaS[0]->EscolheItem(SecaoEscolhida(j)); break;
    case Comando::PassoFigura: j.elementos->Butao[j.elementos->Butao[1]->isEnabled() ? 1 : 0]->click(); break;
    case Comando::PassoModelo: j.elementos->Botao[1]->click(); break;
    case Comando::BitolaLista: j.janela->cargas->Botao[1]->click(); break;
    case Comando::Referencia: j.janela->cargas->BotaoReferencia[2]->click(); break;
    }
}

// Runs `clique` while the case's refusal stands.
inline void ComRecusa(Janela& j, Recusa recusa, const std::function<void()>& clique) {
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
inline void SoOMostradoMudou(Tela t, long long alvo, const Linhas& antes, const Linhas& depois) {
    const auto doRegistro = TabelasDoRegistro(t);
    for (const auto& [chave, linhas] : antes) {
        if (doRegistro.count(chave.first) && chave.second == alvo) continue;
        auto it = depois.find(chave);
        ASSERT_NE(it, depois.end()) << chave.first << " " << chave.second << " went";
        EXPECT_EQ(it->second, linhas) << chave.first << " " << chave.second << " changed";
    }
}

// What a step taken during an insertion or an alteration did once it went through.
inline void ConfereFeitoEditando(Janela& j, const Caso& c, long long alvo, const Linhas& antes, const Linhas& depois) {
    const char* tabela = c.tela == Tela::Bitolas ? "Ferragem" : c.tela == Tela::Calculo ? "Calculos" : "Elementos";
    switch (c.comando) {
    case Comando::PassoFigura:
        // Only the picture of the dominant section changes, nothing stored.
        EXPECT_TRUE(EhVerdadeiro(j.p.ctx.EmAlteracao));
        EXPECT_EQ(depois, antes);
        break;
    case Comando::EscolheSecaoAlterando:
        // The alteration goes on, on the same stored form-work, another of its sections shown.
        EXPECT_TRUE(EhVerdadeiro(j.p.ctx.EmAlteracao));
        EXPECT_EQ(Mostrado(j, c.tela), alvo);
        EXPECT_TRUE(depois.count({tabela, alvo}) != 0) << alvo;
        break;
    case Comando::PassoModelo:
        // The choice still open, on the next picture, nothing laid.
        EXPECT_TRUE(EhVerdadeiro(j.p.ctx.EmInsercao));
        EXPECT_TRUE(j.elementos->EscolhaModeloAberta());
        EXPECT_EQ(j.elementos->IndiceModelo, 1);
        EXPECT_EQ(depois, antes);
        break;
    case Comando::BitolaLista:
    case Comando::Referencia:
        // The alteration goes on with the list or the boxes changed, nothing stored.
        EXPECT_TRUE(EhVerdadeiro(j.p.ctx.EmAlteracao));
        EXPECT_EQ(Mostrado(j, c.tela), alvo);
        EXPECT_EQ(depois, antes);
        if (c.comando == Comando::Referencia) {
            EXPECT_EQ(j.janela->cargas->TextoC[36]->Valor(), 250);
        }
        break;
    default:
        ADD_FAILURE() << "not a step taken while editing";
    }
}

// What the click did once it went through, with the rows before (`antes`) and after it.
inline void ConfereFeito(Janela& j, const Caso& c, long long alvo, const Linhas& antes) {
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
    case Comando::Alterar:
        EXPECT_TRUE(EhVerdadeiro(j.p.ctx.EmAlteracao));
        // Opened only on a record stored as shown.
        EXPECT_TRUE(existe(depois, tabela, Mostrado(j, c.tela))) << Mostrado(j, c.tela);
        break;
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
        if (forma) {
            EXPECT_FALSE(existe(depois, "Elementos", alvo)) << "the insert's rows stay";
        } else {
            EXPECT_EQ(depois, antes);
        }
        break;
    case Comando::CancelarEscolha:
        EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmInsercao) || EhVerdadeiro(j.p.ctx.EmAlteracao));
        if (forma) {
            EXPECT_FALSE(j.elementos->EscolhaModeloAberta());
        }
        EXPECT_EQ(depois, antes);
        // Back to browsing a stored record, not an empty screen.
        EXPECT_TRUE(existe(depois, tabela, Mostrado(j, c.tela))) << Mostrado(j, c.tela);
        break;
    case Comando::Seguinte:
    case Comando::Anterior:
    case Comando::Primeiro:
    case Comando::Ultimo:
        // On a stored record: another one, or the same when every other one it could reach is gone.
        EXPECT_TRUE(existe(depois, tabela, Mostrado(j, c.tela))) << Mostrado(j, c.tela);
        EXPECT_EQ(depois, antes);
        break;
    case Comando::AtualizarDesenho:
        // The alteration goes on, on the same form-work, its measures stored.
        EXPECT_TRUE(EhVerdadeiro(j.p.ctx.EmAlteracao));
        EXPECT_EQ(Mostrado(j, c.tela), alvo);
        EXPECT_TRUE(existe(depois, tabela, alvo)) << alvo;
        break;
    case Comando::EscolheSecao:
        // Browsing the same stored form-work, another of its sections shown.
        EXPECT_FALSE(EhVerdadeiro(j.p.ctx.EmInsercao) || EhVerdadeiro(j.p.ctx.EmAlteracao));
        EXPECT_EQ(Mostrado(j, c.tela), alvo);
        EXPECT_TRUE(existe(depois, tabela, alvo)) << alvo;
        break;
    case Comando::PassoFigura:
    case Comando::EscolheSecaoAlterando:
    case Comando::PassoModelo:
    case Comando::BitolaLista:
    case Comando::Referencia:
        ConfereFeitoEditando(j, c, alvo, antes, depois);
        break;
    }
}

// The entries that differ, named.
inline void ExpectIguais(const QStringList& depois, const QStringList& antes) {
    EXPECT_EQ(depois.size(), antes.size());
    for (qsizetype i = 0; i < std::min(depois.size(), antes.size()); ++i)
        EXPECT_EQ(depois[i].toStdString(), antes[i].toStdString());
}

// A click refused: one box in the refusal's words (`ditas`), and the screen, its mode, record, boxes and
// tools as they were (`antes`), and the rows too.
inline void ConfereRecusa(Janela& j, Tela t, Recusa r, const std::vector<Mensagem>& ditas, const Vista& antes,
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

} // namespace vendrix::recusas
