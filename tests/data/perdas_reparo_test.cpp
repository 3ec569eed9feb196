// The words of a repair's box on what did not come back, from the repair's report (built by hand
// here) and what the rebuilt database holds: the codes missing in runs with their names, the
// form-works left without sections or segments their models lay, Padrao's row, the gauges in use; a
// table named only when something of it is missing.
#include "base/numeros.h"
#include "data/banco_dados.h"
#include "data/grava_forma.h"
#include "data/modelos_padrao.h"
#include "data/partes_forma.h"
#include "data/perdas_reparo.h"
#include "dbengine/recordset.h"
#include "support/programa_temporario.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace vendrix;

namespace {

using Curta = db::Database::ShortTable;

// A form-work of model `codigo` with every section and segment its model lays.
void FormaCompleta(db::Database& b, const std::string& nome, const std::string& codigo) {
    // The model's kind and stored model name fill the form-work's row, so PerdasDoReparo later
    // reads it as a form-work of that model.
    const auto* m = PadraoDoModelo(codigo);
    b.Execute("INSERT INTO Elementos (NomePeca, TipoPeca, Modelo) VALUES (?, ?, ?)",
              {db::Value(nome), db::Value(static_cast<int>(m->TipoPeca)), db::Value(m->Modelo)});
    // The code the row just inserted got is read back as the largest CodigoPeca, and every section
    // and segment below is tied to it.
    const long long peca = b.OpenSnapshot("SELECT max(CodigoPeca) AS c FROM Elementos")->Long("c");
    // One section per number the model lays, each 30 high; with the segments below, the form-work
    // is complete, so no words name it until a case takes rows away.
    for (const auto n : SecoesDoModelo(codigo))
        b.Execute("INSERT INTO Secoes (CodigoPeca, NumeroSecao, H) VALUES (?, ?, 30)", {db::Value(peca), db::Value(n)});
    for (const auto& t : TrechosDoModelo(codigo))
        b.Execute("INSERT INTO Segmentos (CodigoPeca, SecaoIni, SecaoFim) VALUES (?, ?, ?)",
                  {db::Value(peca), db::Value(t.Ini), db::Value(t.Fim)});
}

// The database the cases start from: form-works 1 "Viga V2" (V002) and 2 "Pilar P1" (P001), whole;
// calculation 1 "galpão" of the works "Sul" on gauges of 10, 12.5, 5 and 16 mm.
void Preenche(db::Database& b) {
    // Inserted in this order on a fresh database, the form-works get codes 1 and 2, which the
    // cases' DELETEs by CodigoPeca rely on.
    FormaCompleta(b, "Viga V2", "V002");
    FormaCompleta(b, "Pilar P1", "P001");
    // The four gauges in use decide the Ferragem cases: deleting 12.5 and 16 names both as used by
    // stored calculations, while deleting 32 names no gauge and only counts the table's rows.
    b.Execute("INSERT INTO Calculos (Nome, Obra, Ferro1, Ferro2, Estribo, TiranteBitola) "
              "VALUES ('galpão', 'Sul', 10, 12.5, 5, 16)");
}

// One hand-built report, the damage made to the rebuilt database, and the exact lines
// PerdasDoReparo must give back, in order.
struct Caso {
    const char* nome;
    std::vector<Curta> tabelas;
    // Null leaves the database as Preenche filled it.
    std::function<void(db::Database&)> estraga; // what the rebuilt database lacks
    std::vector<std::string> perdas;
    // With false, the test passes a null database, so the words come from the report alone.
    bool leBanco = true; // false: the rebuilt database cannot be read
};

// A short table with fixed counts of 10 and 20; its missing entries (a code and the keys its index
// held, possibly none) are what the expected words are built from.
Curta Faltantes(const char* tabela, std::vector<Curta::Entry> entradas) {
    Curta t{tabela, 10, 20};
    t.missing = std::move(entradas);
    return t;
}

// The ids whose other version stayed in the original; `tinha` is left unset unless a case gives
// it, as the calculation case does with 300.
Curta Diferentes(const char* tabela, std::vector<std::int64_t> ids, std::optional<std::uint64_t> tinha = std::nullopt) {
    Curta t{tabela, 20, tinha};
    t.differing = std::move(ids);
    return t;
}

// The statement is captured by value, so the lambda still holds it after the caller's string is
// gone.
std::function<void(db::Database&)> Sql(const std::string& sql) {
    return [sql](db::Database& b) { b.Execute(sql); };
}

// Appended wherever the words count a remainder ("e mais 3") instead of naming it.
const std::string Veja = " (veja o original Dezavaza.mdb.bak)";

std::vector<Caso> Casos() {
    // Seventy letters of works name, which the expected words cut to forty followed by an
    // ellipsis.
    const std::string obra(70, 'o');
    const std::string mm = " mm";
    // Codes in a row are folded into runs, and past three items the rest are counted: 1, 3, 5, 6,
    // 7 gives "1, 3 e 5 a 7", while 1, 3, 4, 9, 10, 11 gives "1, 3, 4 e mais 3".
    return {
        {"calculations missing, named by their index's keys where it holds them",
         {Faltantes("Calculos", {{3, {"galpão A", "Sul"}}, {4, {"galpão B", ""}}, {5, {}}})}, nullptr,
         {"faltam os cálculos 3 a 5: \"galpão A\" (obra \"Sul\") e \"galpão B\""}},
        {"one calculation missing, its works cut short",
         {Faltantes("Calculos", {{7, {"galpão", obra}}})}, nullptr,
         {"falta o cálculo 7: \"galpão\" (obra \"" + std::string(40, 'o') + "…\")"}},
        {"many codes and names: a few, then the rest counted",
         {Faltantes("Calculos", {{1, {"a", ""}}, {3, {"b", ""}}, {5, {"c", ""}}, {7, {"d", ""}}, {8, {"e", ""}}, {9, {"f", ""}}})},
         nullptr,
         {"faltam os cálculos 1, 3, 5 e mais 3" + Veja + ": \"a\", \"b\", \"c\" e mais 3" + Veja}},
        {"two codes in a row are two items of the few said",
         {Faltantes("Calculos", {{1, {}}, {3, {}}, {4, {}}, {9, {}}, {10, {}}, {11, {}}})}, nullptr,
         {"faltam os cálculos 1, 3, 4 e mais 3" + Veja}},
        {"three runs, all said", {Faltantes("Calculos", {{1, {}}, {3, {}}, {5, {}}, {6, {}}, {7, {}}})}, nullptr,
         {"faltam os cálculos 1, 3 e 5 a 7"}},
        {"form-works missing, by kind and name",
         {Faltantes("Elementos", {{5, {"1", "Viga V9"}}, {6, {"0", ""}}})}, nullptr,
         {"faltam as fôrmas 5 e 6: viga \"Viga V9\" e pilar de código 6"}},
        {"sections a form-work's model lays lost", {{"Secoes", 10, std::nullopt}},
         Sql("DELETE FROM Secoes WHERE CodigoPeca = 1 AND NumeroSecao IN (3, 4)"),
         {"a fôrma de viga \"Viga V2\" ficou sem as seções 3 e 4"}},
        {"sections named, every form-work holds its model's: not named", {{"Secoes", 8, std::nullopt}}, nullptr, {}},
        {"a segment lost", {{"Segmentos", 6, std::nullopt}}, Sql("DELETE FROM Segmentos WHERE CodigoPeca = 2"),
         {"a fôrma de pilar \"Pilar P1\" ficou sem os seus segmentos"}},
        {"sections and segments, said once", {{"Secoes", 2, std::nullopt}, {"Segmentos", 6, std::nullopt}},
         Sql("DELETE FROM Secoes WHERE CodigoPeca = 1"), {"a fôrma de viga \"Viga V2\" ficou sem as suas seções"}},
        {"Padrao lost", {{"Padrao", 0, std::nullopt}}, nullptr,
         {TextoPadraoPerdido}},
        {"Padrao holds its row: not named", {{"Padrao", 1, std::nullopt}}, nullptr, {}},
        {"gauges in use lost", {{"Ferragem", 11, std::nullopt}}, Sql("DELETE FROM Ferragem WHERE Bitola IN (12.5, 16)"),
         {"faltam as bitolas de " + TextoNumero(12.5) + mm + " e 16" + mm + ", que cálculos guardados usam"}},
        {"gauges no calculation uses: no one can tell", {{"Ferragem", 12, std::nullopt}}, Sql("DELETE FROM Ferragem WHERE Bitola = 32"),
         {"a tabela de bitolas ficou com 12 linhas (não se sabe quantas havia)"}},
        {"another version of a calculation stayed in the original", {Diferentes("Calculos", {1}, 300)}, nullptr,
         {"o original guarda dados do cálculo 1 que não voltaram: \"galpão\" (obra \"Sul\")"}},
        {"another version of sections stayed in the original", {Diferentes("Secoes", {2, 3})}, nullptr,
         {"o original guarda dados de seções da fôrma de viga \"Viga V2\" que não voltaram"}},
        {"calculations and their index damaged, every code unknown", {{"Calculos", 162, std::nullopt}}, nullptr,
         {"a tabela de cálculos ficou com 162 linhas (não se sabe quantas havia)"}},
        {"as many calculations as the index held: not named", {{"Calculos", 300, 300}}, nullptr, {}},
        {"the rebuilt database unread: the report alone", {{"Secoes", 336, std::nullopt}}, nullptr,
         {"a tabela de seções ficou com 336 linhas (não se sabe quantas havia)"}, false},
    };
}

} // namespace

// The database is filled once; each case works inside a transaction that is rolled back
// afterwards, so every case starts from Preenche's rows.
TEST(PerdasDoReparo, CadaPerdaNasPalavrasDoUsuario) {
    teste::ProgramaTemporario p("perdas_reparo");
    FechaBancoDados(p.ctx);
    auto banco = db::Database::Open(p.arquivo);
    banco->BeginTransaction();
    Preenche(*banco);
    banco->Commit();
    for (const auto& c : Casos()) {
        SCOPED_TRACE(c.nome);
        banco->BeginTransaction();
        // The damage happens inside the open transaction, so PerdasDoReparo reads the damaged rows
        // and the rollback below undoes them.
        if (c.estraga) c.estraga(*banco);
        db::Database::RepairReport r;
        // The kept original's name is given as a repair would leave it.
        r.keptOriginal = p.arquivo + ".bak";
        r.incompleteTables = c.tabelas;
        EXPECT_EQ(PerdasDoReparo(r, c.leBanco ? banco.get() : nullptr), c.perdas);
        banco->Rollback();
    }
}

// Past a few form-works, the rest are counted.
TEST(PerdasDoReparo, MuitasFormasSemSecoes) {
    teste::ProgramaTemporario p("perdas_formas");
    FechaBancoDados(p.ctx);
    auto banco = db::Database::Open(p.arquivo);
    banco->BeginTransaction();
    // Six beams of model V001 each lose section 2, so six form-works qualify for the words.
    for (int k = 1; k <= 6; ++k) FormaCompleta(*banco, "V" + std::to_string(k), "V001");
    banco->Execute("DELETE FROM Secoes WHERE NumeroSecao = 2");
    banco->Commit();
    db::Database::RepairReport r;
    r.keptOriginal = p.arquivo + ".bak";
    r.incompleteTables = {{"Secoes", 36, std::nullopt}};
    // Only the first three form-works are named; the other three are counted in one line that
    // points at the original.
    EXPECT_EQ(PerdasDoReparo(r, banco.get()),
              (std::vector<std::string>{"a fôrma de viga \"V1\" ficou sem a seção 2", "a fôrma de viga \"V2\" ficou sem a seção 2",
                                        "a fôrma de viga \"V3\" ficou sem a seção 2",
                                        "e mais 3 fôrmas ficaram sem seções ou segmentos do seu modelo" + Veja}));
}
