// The recordset operations the program relies on: ordered rows, find, add/edit/update, delete,
// navigation ends, bookmarks, clones, counters, Yes/No columns and the error numbers.
#include "base/erro.h"
#include "dbengine/database.h"
#include "dbengine/name_collation.h"
#include "dbengine/recordset.h"
#include "support/banco_recusado.h"
#include "support/outro_programa_sql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace vendrix;
using namespace vendrix::db;
namespace fs = std::filesystem;

namespace {

int NumeroDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErroExecucao& e) {
        return e.Numero;
    }
    return 0;
}

class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string nome = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(nome.begin(), nome.end(), '/', '_');
        path_ = (fs::temp_directory_path() / ("vendrix_rs_" + std::to_string(::getpid()) + "_" + nome + ".db")).string();
        fs::remove(path_);
        db_ = Database::Create(path_);
        db_->Execute("CREATE TABLE [Pecas] ([Codigo] INTEGER PRIMARY KEY AUTOINCREMENT, "
                     "[Nome] TEXT(50) COLLATE NOMES, [Tipo] INTEGER, [Marca] BIT NOT NULL DEFAULT 0)");
        db_->Execute("CREATE TABLE [Trechos] ([Peca] LONG, [Inicio] DOUBLE, [Fim] DOUBLE)");
        for (auto [nome, tipo] : std::vector<std::pair<const char*, int>>{
                 {"viga b", 1}, {"Álvaro", 0}, {"alpha", 0}, {"Viga A", 1}, {"beta", 1}}) {
            db_->Execute("INSERT INTO Pecas (Nome, Tipo) VALUES (?, ?)", {Value(nome), Value(tipo)});
        }
    }
    void TearDown() override {
        db_.reset();
        fs::remove(path_);
    }
    std::vector<std::string> Nomes(Recordset& rs) {
        std::vector<std::string> v;
        if (rs.RecordCount() == 0) return v;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) v.push_back(rs.Text("nome"));
        return v;
    }
    std::string path_;
    std::unique_ptr<Database> db_;
};

} // namespace

TEST_F(RecordsetTest, OrdemDeNomesIgnoraCaixaEAcentos) {
    auto rs = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    EXPECT_EQ(Nomes(*rs), (std::vector<std::string>{"alpha", "Álvaro", "beta", "Viga A", "viga b"}));
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(CompareNames("José", "jose"), 0);
    // Equality of names follows the same rule.
    EXPECT_EQ(db_->Count("Pecas", Criteria::Equal("Nome", "ALVARO")), 1);
}

TEST_F(RecordsetTest, FindFirstFindNextNoMatch) {
    auto rs = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    auto vigas = Criteria::Equal("Tipo", 1);
    rs->FindFirst(vigas);
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Text("Nome"), "beta");
    rs->FindNext(vigas);
    EXPECT_EQ(rs->Text("Nome"), "Viga A");
    rs->FindNext(vigas);
    EXPECT_EQ(rs->Text("Nome"), "viga b");
    rs->FindNext(vigas);
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->Text("Nome"), "viga b") << "no match leaves the current row";
    // A quote in a value is just a value.
    rs->FindFirst(Criteria::Equal("Nome", "x' OR '1'='1"));
    EXPECT_TRUE(rs->NoMatch());
}

TEST_F(RecordsetTest, EntreAceitaLimitesInvertidos) {
    db_->Execute("INSERT INTO Trechos VALUES (1, 0, -350), (1, -350, -800), (2, 10, 200)");
    struct { double x; long long esperados; } casos[] = {{-100, 1}, {-350, 2}, {-800, 1}, {50, 1}, {-900, 0}, {0, 1}};
    for (auto c : casos)
        EXPECT_EQ(db_->Count("Trechos", Criteria::ValueBetween(c.x, "Inicio", "Fim")), c.esperados) << c.x;
    auto rs = db_->OpenDynaset("Trechos");
    rs->FindFirst(Criteria::ValueBetween(-500.0, "Inicio", "Fim") && Criteria::Equal("Peca", 1));
    ASSERT_FALSE(rs->NoMatch());
    EXPECT_DOUBLE_EQ(rs->Double("Inicio"), -350);
}

TEST_F(RecordsetTest, ContadorLogoAposAddNewENuncaReutilizado) {
    auto rs = db_->OpenTable("Pecas");
    rs->AddNew();
    EXPECT_EQ(rs->Long("Codigo"), 6);
    EXPECT_EQ(rs->GetEditMode(), EditMode::Add);
    rs->SetField("Nome", "nova");
    rs->Update();
    EXPECT_EQ(rs->GetEditMode(), EditMode::None);
    EXPECT_EQ(rs->RecordCount(), 6);
    rs->SetBookmark(rs->LastModified());
    EXPECT_EQ(rs->Text("Nome"), "nova");
    EXPECT_FALSE(rs->Bool("Marca")) << "an unset Yes/No column reads False";
    rs->Delete();
    rs->AddNew();
    EXPECT_EQ(rs->Long("Codigo"), 7) << "a deleted row's number is not given again";
    EXPECT_EQ(NumeroDe([&] { rs->SetField("Codigo", 99); }), 3164);
}

TEST_F(RecordsetTest, EscritaForaDeEdicaoERecusada) {
    auto rs = db_->OpenDynaset("Pecas");
    EXPECT_EQ(NumeroDe([&] { rs->SetField("Nome", "x"); }), 3020);
    EXPECT_EQ(NumeroDe([&] { rs->Update(); }), 3020);
}

TEST_F(RecordsetTest, MoverDescartaEdicaoPendente) {
    auto rs = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    rs->Edit();
    rs->SetField("Nome", "mudado");
    EXPECT_EQ(rs->Text("Nome"), "mudado");
    rs->MoveNext();
    EXPECT_EQ(rs->GetEditMode(), EditMode::None);
    EXPECT_EQ(db_->Count("Pecas", Criteria::Equal("Nome", "mudado")), 0);
    rs->MoveFirst();
    rs->Edit();
    rs->SetField("Nome", "aaa");
    rs->Update();
    EXPECT_EQ(db_->Count("Pecas", Criteria::Equal("Nome", "aaa")), 1);
    EXPECT_EQ(rs->Text("Nome"), "aaa");
}

TEST_F(RecordsetTest, ExtremosDaNavegacao) {
    auto vazio = db_->OpenDynaset("Pecas", Criteria::Equal("Tipo", 9));
    EXPECT_TRUE(vazio->Bof());
    EXPECT_TRUE(vazio->Eof());
    EXPECT_EQ(vazio->RecordCount(), 0);
    EXPECT_EQ(NumeroDe([&] { vazio->MoveFirst(); }), 3021);
    EXPECT_EQ(NumeroDe([&] { vazio->Field("Nome"); }), 3021);

    auto rs = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    EXPECT_EQ(rs->AbsolutePosition(), 0);
    rs->MoveLast();
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(NumeroDe([&] { rs->MoveNext(); }), 3021);
    EXPECT_EQ(NumeroDe([&] { rs->Field("Nome"); }), 3021);
    rs->MoveFirst();
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_EQ(NumeroDe([&] { rs->MovePrevious(); }), 3021);
    EXPECT_EQ(NumeroDe([&] { rs->Field("Inexistente"); }), 3265);
}

TEST_F(RecordsetTest, ExcluirEMoverEClones) {
    auto rs = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    auto clone = rs->Clone();
    rs->SetAbsolutePosition(1); // Álvaro
    auto marca = rs->GetBookmark();
    rs->MoveNext();
    rs->Delete(); // beta
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(clone->RecordCount(), 4);
    rs->MoveNext();
    EXPECT_EQ(rs->Text("Nome"), "Viga A");
    rs->SetBookmark(marca);
    EXPECT_EQ(rs->Text("Nome"), "Álvaro");
    clone->MoveLast();
    EXPECT_EQ(clone->Text("Nome"), "viga b");
    EXPECT_EQ(Nomes(*clone), (std::vector<std::string>{"alpha", "Álvaro", "Viga A", "viga b"}));
    EXPECT_EQ(db_->OpenRecordsetCount(), 2u);
    db_->CloseAllRecordsets();
    EXPECT_EQ(db_->OpenRecordsetCount(), 0u);
    EXPECT_FALSE(rs->IsOpen());
}

TEST_F(RecordsetTest, OutroCursorVeAlteracoes) {
    auto a = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    auto b = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    a->Edit();
    a->SetField("Tipo", 7);
    a->Update();
    EXPECT_EQ(b->Long("Tipo"), 7);
    db_->Execute("UPDATE Pecas SET Tipo = 8 WHERE Nome = ?", {Value("alpha")});
    EXPECT_EQ(b->Long("Tipo"), 8);
}

TEST_F(RecordsetTest, SnapshotSomenteLeitura) {
    auto s = db_->OpenSnapshot("SELECT Nome, Tipo FROM Pecas WHERE Tipo = ? ORDER BY Nome", {Value(0)});
    EXPECT_EQ(s->RecordCount(), 2);
    EXPECT_EQ(s->Text("nome"), "alpha");
    EXPECT_THROW(s->Edit(), ErroExecucao);
}

TEST_F(RecordsetTest, TransacaoDesfeita) {
    db_->BeginTransaction();
    db_->Execute("DELETE FROM Pecas");
    db_->Rollback();
    EXPECT_EQ(db_->Count("Pecas"), 5);
}

TEST_F(RecordsetTest, LinhaNovaNoLugarDeUmaApagadaApareceUmaVez) {
    // A table without a counter gives a new row the place of the last row deleted before it.
    db_->Execute("INSERT INTO Trechos VALUES (1, 0, 10), (2, 10, 20)");
    auto rs = db_->OpenTable("Trechos");
    auto segunda = db_->OpenDynaset("Trechos", Criteria::Equal("Peca", 2));
    db_->Execute("DELETE FROM Trechos WHERE Peca = 2");
    rs->AddNew();
    rs->SetField("Peca", 3);
    rs->Update();
    std::vector<long long> pecas;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        if (auto v = rs->Field("Peca"); !v.IsNull()) pecas.push_back(v.AsInteger());
    EXPECT_EQ(pecas, (std::vector<long long>{1, 3}));
    EXPECT_EQ(rs->RecordCount(), 2);
    // The recordset of the deleted row does not take the new one for it.
    EXPECT_EQ(segunda->RecordCount(), 0);
    segunda->FindFirst(Criteria::Equal("Peca", 3));
    EXPECT_TRUE(segunda->NoMatch());
}

TEST_F(RecordsetTest, LinhasAcrescentadasNumaTransacaoDesfeitaSaemDoRecordset) {
    auto rs = db_->OpenTable("Trechos");
    auto pecas = [&] {
        std::vector<long long> v;
        if (rs->RecordCount() == 0) return v;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) v.push_back(rs->Long("Peca"));
        return v;
    };
    auto acrescenta = [&](int peca) {
        rs->AddNew();
        rs->SetField("Peca", peca);
        rs->Update();
    };
    acrescenta(1);
    db_->BeginTransaction();
    acrescenta(2);
    db_->Rollback();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(pecas(), std::vector<long long>{1});
    // A row added afterwards (the table gives it the rolled-back row's place) is there once.
    acrescenta(3);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(pecas(), (std::vector<long long>{1, 3}));
}

TEST_F(RecordsetTest, ValoresLidosUmaVezPorLinhaEAtualizadosAposMudancas) {
    auto a = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    EXPECT_EQ(a->Text("Nome"), "alpha");
    db_->BeginTransaction();
    db_->Execute("UPDATE Pecas SET Nome = 'zeta' WHERE Nome = 'alpha'");
    EXPECT_EQ(a->Text("Nome"), "zeta");
    db_->Rollback();
    EXPECT_EQ(a->Text("Nome"), "alpha") << "a rolled-back change is not seen";
    db_->Execute("DELETE FROM Pecas WHERE Nome = 'alpha'");
    try {
        a->Field("Nome");
        FAIL();
    } catch (const ErroExecucao& e) {
        EXPECT_EQ(e.Numero, 3167);
    }
}

TEST_F(RecordsetTest, ExcluirAUnicaLinhaEMoverChegaAoFim) {
    auto rs = db_->OpenDynaset("Pecas", Criteria::Equal("Nome", "beta"));
    ASSERT_EQ(rs->RecordCount(), 1);
    rs->Delete();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(NumeroDe([&] { rs->MoveNext(); }), 3021);
}

TEST_F(RecordsetTest, FindNumSnapshotComOsMesmosCriterios) {
    auto rs = db_->OpenSnapshot("SELECT Nome, Tipo, Codigo * 10 AS Dez FROM Pecas ORDER BY Nome");
    struct Passo {
        enum { Primeiro, Proximo, Ultimo, Anterior } busca;
        Criteria criterio;
        const char* nome; // nullptr: no match, the current row stays
    };
    const Criteria vigas = Criteria::Equal("Tipo", 1);
    const Passo passos[] = {
        {Passo::Primeiro, vigas, "beta"},
        {Passo::Proximo, vigas, "Viga A"},
        {Passo::Proximo, vigas, "viga b"},
        {Passo::Proximo, vigas, nullptr},
        {Passo::Anterior, vigas, "Viga A"},
        {Passo::Ultimo, Criteria::Equal("Tipo", 0), "Álvaro"},
        // Names compare as on the table: case and accents ignored.
        {Passo::Primeiro, Criteria::Equal("Nome", "ALVARO"), "Álvaro"},
        {Passo::Primeiro, Criteria::Equal("nome", "VIGA B") && Criteria::Equal("Tipo", 1), "viga b"},
        {Passo::Primeiro, Criteria::Greater("Dez", 40), "beta"}, // a computed column: code 5
        {Passo::Primeiro, Criteria::Equal("Nome", "x' OR '1'='1"), nullptr},
        {Passo::Primeiro, Criteria::IsNull("Nome"), nullptr},
    };
    std::string atual = rs->Text("Nome");
    for (const auto& p : passos) {
        switch (p.busca) {
        case Passo::Primeiro: rs->FindFirst(p.criterio); break;
        case Passo::Proximo: rs->FindNext(p.criterio); break;
        case Passo::Ultimo: rs->FindLast(p.criterio); break;
        case Passo::Anterior: rs->FindPrevious(p.criterio); break;
        }
        EXPECT_EQ(rs->NoMatch(), p.nome == nullptr) << p.criterio.Sql();
        if (p.nome) atual = p.nome;
        EXPECT_EQ(rs->Text("Nome"), atual) << p.criterio.Sql();
    }
    // The snapshot keeps its copy: a row changed since is searched as it was read.
    db_->Execute("UPDATE Pecas SET Tipo = 0");
    rs->FindFirst(vigas);
    EXPECT_FALSE(rs->NoMatch());
    EXPECT_EQ(rs->Text("Nome"), "beta");
}

TEST_F(RecordsetTest, EscritaAlemDoLimiteDaColunaNadaGrava) {
    db_->Execute("CREATE TABLE [Limites] ([Aco] TEXT ( 5) COLLATE NOMES, [Flecha] INTEGER, [Codigo] LONG, "
                 "[Valor] DOUBLE)");
    db_->Execute("INSERT INTO Limites VALUES ('CA50A', 250, 1, 0)");
    struct { const char* coluna; Value valor; int erro; } casos[] = {
        {"Aco", "CA50A", 0},
        {"Aco", "ÁÉÍÓÚ", 0}, // five characters, ten bytes
        {"Aco", "CA50AXYZ", NumeroErro::CampoPequenoDemais},
        {"Aco", "CA50A ", NumeroErro::CampoPequenoDemais},
        {"Flecha", 32767, 0},
        {"Flecha", -32768, 0},
        {"Flecha", 40000, NumeroErro::EstouroCampoNumerico},
        {"Flecha", -32769, NumeroErro::EstouroCampoNumerico},
        {"Flecha", 32767.4, 0},
        {"Flecha", 32767.5, NumeroErro::EstouroCampoNumerico}, // rounds to 32768
        {"Codigo", 2147483647LL, 0},
        {"Codigo", 2147483648LL, NumeroErro::EstouroCampoNumerico},
        {"Codigo", -2147483649.0, NumeroErro::EstouroCampoNumerico},
        {"Valor", 1e300, 0},
    };
    auto rs = db_->OpenTable("Limites");
    for (const auto& c : casos) {
        for (bool nova : {false, true}) {
            const auto antes = db_->ChangeStamp();
            const auto linhas = rs->RecordCount();
            nova ? rs->AddNew() : rs->Edit();
            rs->SetField("Aco", "CA60B");
            rs->SetField(c.coluna, c.valor);
            const int erro = NumeroDe([&] { rs->Update(); });
            EXPECT_EQ(erro, c.erro) << c.coluna << " " << c.valor.AsText() << (nova ? " new" : " edit");
            if (erro == 0) continue;
            // Nothing was written, not even the fields that fit; the edit stays to be mended or dropped.
            EXPECT_EQ(db_->ChangeStamp(), antes);
            EXPECT_EQ(rs->RecordCount(), linhas);
            EXPECT_NE(rs->GetEditMode(), EditMode::None);
            rs->CancelUpdate();
        }
    }
    EXPECT_EQ(db_->Count("Limites", Criteria::Equal("Aco", "CA50AXYZ")), 0);
}

TEST_F(RecordsetTest, TabelaVaziaAbertaEDepoisAcrescentada) {
    db_->Execute("DELETE FROM Pecas");
    auto rs = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    rs->AddNew();
    rs->SetField("Nome", "nova");
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(rs->Bof()) << "no row was current before the addition";
    rs->MoveFirst();
    EXPECT_EQ(rs->Text("Nome"), "nova");
}

// ---- rows no longer stored -----------------------------------------------------------------

namespace {

enum class Movimento { Primeiro, Anterior, Seguinte, Ultimo };

void Move(Recordset& rs, Movimento m) {
    switch (m) {
    case Movimento::Primeiro: rs.MoveFirst(); break;
    case Movimento::Anterior: rs.MovePrevious(); break;
    case Movimento::Seguinte: rs.MoveNext(); break;
    case Movimento::Ultimo: rs.MoveLast(); break;
    }
}

// The rows of Pecas by name: alpha, Álvaro, beta, Viga A, viga b.
struct CasoSumidas {
    const char* caso;
    long long inicio; // the row stood on, by place in the order of names
    Movimento movimento;
    std::vector<const char*> apagadas;
    bool outroPrograma; // deleted by another program, or by a statement of the recordset's own connection
    const char* chegada; // nullptr: past the end (BOF/EOF), or no row at all for a first/last move
    long long passadas;
};

void PrintTo(const CasoSumidas& c, std::ostream* os) { *os << c.caso; }

class LinhasSumidas : public RecordsetTest, public ::testing::WithParamInterface<CasoSumidas> {
protected:
    void Apaga(const std::vector<const char*>& nomes, bool outroPrograma) {
        for (const char* nome : nomes) {
            const std::string sql = std::string("DELETE FROM Pecas WHERE Nome = '") + nome + "'";
            outroPrograma ? teste::ExecutaComoOutroPrograma(path_, sql) : db_->Execute(sql);
        }
    }
};

} // namespace

TEST_P(LinhasSumidas, MovePassaPorElasEAsConta) {
    const CasoSumidas& c = GetParam();
    auto rs = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    rs->SetAbsolutePosition(c.inicio);
    Apaga(c.apagadas, c.outroPrograma);

    const bool semLinha = c.chegada == nullptr &&
                          (c.movimento == Movimento::Primeiro || c.movimento == Movimento::Ultimo);
    EXPECT_EQ(NumeroDe([&] { Move(*rs, c.movimento); }), semLinha ? NumeroErro::SemRegistroAtual : 0);
    EXPECT_EQ(rs->PassedGone(), c.passadas);
    EXPECT_EQ(rs->RecordCount(), 5 - c.passadas);
    if (c.chegada) {
        EXPECT_EQ(rs->Text("Nome"), c.chegada);
        EXPECT_TRUE(rs->StillStored());
    } else if (!semLinha) {
        EXPECT_TRUE(c.movimento == Movimento::Anterior ? rs->Bof() : rs->Eof());
    }
    // Rows already passed are not told again.
    if (rs->RecordCount() > 0) {
        rs->MoveFirst();
        rs->MoveLast();
        EXPECT_EQ(rs->PassedGone(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Recordset, LinhasSumidas,
    ::testing::Values(
        CasoSumidas{"seguinte_uma", 0, Movimento::Seguinte, {"Álvaro"}, true, "beta", 1},
        CasoSumidas{"seguinte_varias", 0, Movimento::Seguinte, {"Álvaro", "beta", "Viga A"}, true, "viga b", 3},
        CasoSumidas{"seguinte_todas_adiante", 0, Movimento::Seguinte, {"Álvaro", "beta", "Viga A", "viga b"}, true,
                    nullptr, 4},
        CasoSumidas{"seguinte_pela_propria_conexao", 1, Movimento::Seguinte, {"beta", "Viga A"}, false, "viga b", 2},
        CasoSumidas{"anterior_uma", 4, Movimento::Anterior, {"Viga A"}, true, "beta", 1},
        CasoSumidas{"anterior_todas_atras", 4, Movimento::Anterior, {"alpha", "Álvaro", "beta", "Viga A"}, true,
                    nullptr, 4},
        CasoSumidas{"primeiro_varias", 2, Movimento::Primeiro, {"alpha", "Álvaro"}, true, "beta", 2},
        CasoSumidas{"primeiro_a_propria", 0, Movimento::Primeiro, {"alpha"}, true, "Álvaro", 1},
        CasoSumidas{"ultimo_uma", 0, Movimento::Ultimo, {"viga b"}, true, "Viga A", 1},
        CasoSumidas{"ultimo_pela_propria_conexao", 0, Movimento::Ultimo, {"viga b", "Viga A"}, false, "beta", 2},
        CasoSumidas{"primeiro_todas", 2, Movimento::Primeiro, {"alpha", "Álvaro", "beta", "Viga A", "viga b"}, true,
                    nullptr, 5},
        CasoSumidas{"ultimo_todas", 2, Movimento::Ultimo, {"alpha", "Álvaro", "beta", "Viga A", "viga b"}, false,
                    nullptr, 5},
        CasoSumidas{"nenhuma", 1, Movimento::Seguinte, {}, true, "beta", 0}),
    [](const auto& info) { return std::string(info.param.caso); });

TEST_F(RecordsetTest, LinhaMostradaQueSumiuRecusaLeituraEEscrita) {
    const std::string palavras = "O registro mostrado não está mais no banco de dados.";
    auto erro = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Descricao, palavras);
            return e.Numero;
        }
        return 0;
    };
    auto rs = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    rs->SetAbsolutePosition(3); // Viga A
    EXPECT_TRUE(rs->StillStored());
    rs->Edit();
    rs->SetField("Tipo", 9);
    teste::ExecutaComoOutroPrograma(path_, "DELETE FROM Pecas WHERE Nome = 'Viga A'");
    // The edit begun before takes nothing, and stays to be dropped.
    EXPECT_EQ(erro([&] { rs->Update(); }), NumeroErro::RegistroExcluido);
    EXPECT_EQ(rs->GetEditMode(), EditMode::InProgress);
    rs->CancelUpdate();
    EXPECT_FALSE(rs->StillStored());
    EXPECT_EQ(rs->AbsolutePosition(), 3) << "the cursor stays on the row gone, as after Delete";
    EXPECT_EQ(rs->RecordCount(), 4);
    for (const auto& passo : std::vector<std::function<void()>>{[&] { rs->Field("Nome"); }, [&] { rs->Values(); },
                                                                [&] { rs->Edit(); }, [&] { rs->Delete(); }})
        EXPECT_EQ(erro(passo), NumeroErro::RegistroExcluido);
    EXPECT_FALSE(rs->StillStored());
    rs->MoveNext();
    EXPECT_EQ(rs->Text("Nome"), "viga b");
    EXPECT_EQ(rs->PassedGone(), 0) << "the row shown was told gone already";

    // Found gone by the write itself, with no re-read before.
    teste::ExecutaComoOutroPrograma(path_, "DELETE FROM Pecas WHERE Nome = 'viga b'");
    EXPECT_EQ(erro([&] { rs->Delete(); }), NumeroErro::RegistroExcluido);
    EXPECT_EQ(rs->RecordCount(), 3);
    EXPECT_EQ(db_->Count("Pecas"), 3);
}

// A row found gone inside a transaction is back, as a row of the recordset, once the transaction is
// rolled back.
TEST_F(RecordsetTest, LinhaSumidaNumaTransacaoDesfeitaVolta) {
    auto rs = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
    ASSERT_EQ(rs->RecordCount(), 5);
    db_->BeginTransaction();
    db_->Execute("DELETE FROM Pecas WHERE Nome IN ('Álvaro', 'beta')");
    rs->MoveNext();
    EXPECT_EQ(rs->PassedGone(), 2);
    rs->Delete(); // Viga A
    EXPECT_EQ(rs->RecordCount(), 2);
    db_->Rollback();
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(Nomes(*rs), (std::vector<std::string>{"alpha", "Álvaro", "beta", "Viga A", "viga b"}));
    // Gone for good once committed.
    db_->BeginTransaction();
    db_->Execute("DELETE FROM Pecas WHERE Nome = 'beta'");
    rs->MoveFirst();
    rs->MoveNext();
    rs->MoveNext();
    EXPECT_EQ(rs->PassedGone(), 1);
    db_->Commit();
    EXPECT_EQ(Nomes(*rs), (std::vector<std::string>{"alpha", "Álvaro", "Viga A", "viga b"}));

    // A table without a counter gives the deleted row's number to the row added after it.
    db_->Execute("INSERT INTO Trechos VALUES (1, 0, 10), (2, 10, 20)");
    auto trechos = db_->OpenTable("Trechos");
    trechos->MoveLast();
    db_->BeginTransaction();
    trechos->Delete();
    trechos->AddNew();
    trechos->SetField("Peca", 3);
    trechos->Update();
    db_->Rollback();
    std::vector<long long> pecas;
    for (trechos->MoveFirst(); !trechos->Eof(); trechos->MoveNext()) pecas.push_back(trechos->Long("Peca"));
    EXPECT_EQ(pecas, (std::vector<long long>{1, 2}));
    EXPECT_EQ(trechos->RecordCount(), 2);
}

// A move's read refused by the disk (at each of its reads in turn) or by another program holding the
// database raises, and leaves the cursor, its edit and every row as they were, even the rows it had
// already found gone; once the refusal is over the same move goes on.
TEST_F(RecordsetTest, LeituraDoMovimentoRecusadaNadaMuda) {
    struct Caso {
        Movimento movimento;
        bool releitura; // the re-read of the row shown instead of the move
        const char* chegada;
    };
    // Standing on beta, gone, with a row gone on the way of each move.
    const Caso casos[] = {{Movimento::Primeiro, false, "alpha"},
                          {Movimento::Anterior, false, "alpha"},
                          {Movimento::Seguinte, false, "Viga A"},
                          {Movimento::Ultimo, false, "viga b"},
                          {Movimento::Seguinte, true, nullptr}};
    struct Recusa {
        teste::RecusaBanco banco;
        int leitura; // the disk: the first of the move's reads refused
    };
    for (const Caso& c : casos) {
        std::vector<Recusa> recusas = {{teste::RecusaBanco::BancoTomado, 0}};
        for (int leitura = 0; leitura < 4; ++leitura) recusas.push_back({teste::RecusaBanco::Disco, leitura});
        for (const Recusa& recusa : recusas) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.movimento)) + (c.releitura ? " re-read " : " ") +
                         std::to_string(static_cast<int>(recusa.banco)) + " " + std::to_string(recusa.leitura));
            TearDown();
            SetUp();
            db_->Execute("CREATE TABLE [Padrao] ([Marca] BIT)");
            db_->Execute("INSERT INTO Padrao VALUES (0)");
            db_->Execute("INSERT INTO Pecas (Nome) VALUES ('aaa'), ('gama'), ('zeta')");
            auto rs = db_->OpenDynaset("Pecas", {}, {{"Nome"}});
            auto foto = db_->OpenSnapshot("SELECT Nome FROM Pecas ORDER BY Nome");
            rs->SetAbsolutePosition(3);
            ASSERT_EQ(rs->Text("Nome"), "beta");
            rs->Edit();
            rs->SetField("Tipo", 9);
            teste::ExecutaComoOutroPrograma(path_,
                                            "DELETE FROM Pecas WHERE Nome IN ('aaa', 'Álvaro', 'beta', 'gama', 'zeta')");
            const Bookmark marca = rs->GetBookmark();
            auto passo = [&] { c.releitura ? (void)rs->StillStored() : Move(*rs, c.movimento); };
            int erro = 0;
            if (recusa.banco == teste::RecusaBanco::Disco) {
                teste::FalhaNaLeitura disco(fs::path(path_).filename().string(),
                                            {.ordem = recusa.leitura, .eAsSeguintes = true});
                erro = NumeroDe(passo);
                // A snapshot reads nothing to move.
                foto->MoveLast();
                EXPECT_EQ(foto->Text("Nome"), "zeta");
                EXPECT_TRUE(foto->StillStored());
                // Past the move's reads: it went through.
                if (disco.Recusadas() == 0) {
                    EXPECT_EQ(erro, 0);
                    continue;
                }
            } else {
                teste::ComBancoRecusado(*db_, recusa.banco, [&] { erro = NumeroDe(passo); });
            }
            EXPECT_EQ(erro, recusa.banco == teste::RecusaBanco::Disco ? NumeroErro::ErroDisco : NumeroErro::ArquivoEmUso);
            EXPECT_EQ(rs->GetBookmark(), marca);
            EXPECT_EQ(rs->AbsolutePosition(), 3);
            EXPECT_EQ(rs->RecordCount(), 8);
            EXPECT_EQ(rs->PassedGone(), 0);
            EXPECT_EQ(rs->GetEditMode(), EditMode::InProgress);
            EXPECT_EQ(rs->Long("Tipo"), 9);
            EsqueceEsperasEsgotadas();
            if (c.releitura) {
                EXPECT_FALSE(rs->StillStored());
                continue;
            }
            Move(*rs, c.movimento);
            EXPECT_EQ(rs->Text("Nome"), c.chegada);
            EXPECT_EQ(rs->PassedGone(), 1);
        }
    }
}
