// The record commands of the four record screens, each refused by another program that holds the
// database or by a disk that refuses every read and write: one box in words, and the screen, its mode,
// the record shown, its boxes and the tools as before the click. Once the refusal ends, the same click
// does its work on the record shown, and on no other.
#include "janela_recusas.h"

namespace vendrix {
namespace {

using namespace recusas;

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

// A section measure typed during an edit, a section shown and the drawing brought up to date store
// only into the form-work the edit began on, whatever another step left as the current piece or where
// it left the cursor: no other form-work's rows change, and the typed measure is the edit's.
TEST(EdicaoDeForma, SectionStepsStoreOnlyIntoItsOwnFormWork) {
    for (const Tela tela : {Tela::Pilares, Tela::Vigas})
        for (const bool insercao : {true, false})
            for (const Deixado d : {Deixado::PecaDoMesmoTipo, Deixado::PecaDoOutroTipo}) {
                const CasoEdicao c{tela, insercao, false, d};
                std::string nome = Nome(c);
                SCOPED_TRACE(nome.replace(nome.find("_cancelar_"), 10, "_secao_"));
                Janela j;
                Abre(j, tela);
                if (insercao) {
                    InsereComModelo(j, tela);
                } else {
                    ASSERT_NO_FATAL_FAILURE(MostraRegistroLivre(j, tela));
                    j.Comando("ID_Alterar");
                }
                const long long editada = j.p.ctx.Forma.CodigoEditado;
                ASSERT_GT(editada, 0);
                ASSERT_NO_FATAL_FAILURE(Deixa(j, c, editada));
                const Linhas antes = LeLinhas(j.p.ctx);
                const std::size_t mostradas = j.p.dialogos.Mostradas.size();
                j.elementos->DefineTextoS(0, "S02");
                ASSERT_NO_FATAL_FAILURE(Deixa(j, c, editada));
                const double digitada = j.elementos->CaixaS[1]->Valor() + 1;
                j.elementos->CaixaS[1]->DefineValor(digitada);
                const auto ditas = j.DitasDesde(mostradas);
                EXPECT_TRUE(ditas.empty()) << ditas.front().Titulo << ": " << ditas.front().Texto;
                Linhas outrasAntes = antes, outrasDepois = LeLinhas(j.p.ctx);
                for (const char* tabela : {"Elementos", "Secoes", "Segmentos"}) {
                    outrasAntes.erase({tabela, editada});
                    outrasDepois.erase({tabela, editada});
                }
                EXPECT_EQ(outrasDepois, outrasAntes);
                auto h = j.p.ctx.BancoDados->OpenSnapshot(
                    "SELECT H FROM Secoes WHERE CodigoPeca = ? AND NumeroSecao = 2", {editada});
                ASSERT_FALSE(h->Eof());
                EXPECT_DOUBLE_EQ(h->Double("H"), j.elementos->CaixaS[1]->Valor()) << "typed " << digitada;
            }
}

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

} // namespace
} // namespace vendrix
