// The shared pieces of the tests of the start-up's database paths: a program over a temporary folder
// with the scripted dialogs, and the files those tests damage, copy and compare.
#pragma once

#include "base/erro.h"
#include "base/erro_disco.h"
#include "data/banco_dados.h"
#include "data/esquema.h"
#include "data/perdas_reparo.h"
#include "dbengine/name_collation.h"
#include "dbengine/recordset.h"
#include "support/arquivos_pasta.h"
#include "support/definicoes_estranhas.h"
#include "support/linhas_tabela.h"
#include "support/disco_cheio.h"
#include "support/falha_armada.h"
#include "support/falha_exame.h"
#include "support/falha_leitura.h"
#include "support/falha_sistema.h"
#include "support/mudado_por_ultimo.h"
#include "support/olhares_reparo.h"
#include "support/outro_programa_sql.h"
#include "support/paginas_banco.h"
#include "support/raizes_trocadas.h"
#include "support/recusa_arquivos.h"
#include "support/reparo_parado.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace vendrix;
namespace fs = std::filesystem;

namespace {

struct ProgramaTeste {
    fs::path pasta;
    DialogosRoteirizados dialogos;
    Programa ctx;
    std::string arquivo;
    ProgramaTeste() {
        pasta = fs::temp_directory_path() / ("vendrix_bd_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(pasta);
        fs::create_directories(pasta / "Dados");
        ctx.CaminhoPrograma = pasta.string() + "/";
        ctx.dialogos = &dialogos;
        arquivo = (pasta / "Dados/Dezavaza.mdb").string();
    }
    ~ProgramaTeste() {
        FechaBancoDados(ctx);
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(pasta);
    }
    std::vector<std::string> Titulos() const {
        std::vector<std::string> t;
        for (const auto& m : dialogos.Mostradas) t.push_back(m.Titulo);
        return t;
    }
    void CriaBanco() {
        dialogos.Respostas = {};
        ASSERT_TRUE(CriaBancoDados(ctx, arquivo));
        dialogos.Mostradas.clear();
    }
};

// A row of a table of cases whose boxes have other titles fails, and its checks of the boxes are
// skipped: the other rows still run.
inline bool MostrouTitulos(const ProgramaTeste& t, const std::vector<std::string>& titulos) {
    EXPECT_EQ(t.Titulos(), titulos);
    return t.Titulos() == titulos;
}

// Likewise for a row whose database did not open.
inline bool Abriu(ProgramaTeste& t) {
    const bool aberto = AbreBancoDados(t.ctx);
    EXPECT_TRUE(aberto) << "the database did not open";
    return aberto;
}

// Calculation rows enough for pages of their own.
inline void AcrescentaCalculos(ProgramaTeste& t, int linhas) {
    auto b = db::Database::Open(t.arquivo);
    b->BeginTransaction();
    for (int i = 0; i < linhas; ++i)
        b->Execute("INSERT INTO Calculos (Nome, Obra) VALUES (?, ?)", {db::Value("cliente " + std::to_string(i)),
                                                                      db::Value(std::string(300, 'o'))});
    b->Commit();
}

// A database with 300 calculation rows whose last pages (calculation rows) are damaged; the schema
// pages stay readable.
inline void DanificaCalculos(ProgramaTeste& t) {
    AcrescentaCalculos(t, 300);
    auto tamanho = fs::file_size(t.arquivo);
    std::fstream f(t.arquivo, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(tamanho - 4096 * 3));
    std::string lixo(4096 * 2, '\x5A');
    f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
}

using teste::ConteudoArquivo;

// The entries of the program index of `tabela` in the file `arquivo`, read through that index alone
// (the table's own pages are not), each id with its key as a repair's report carries it; nullopt
// where the table has no program index or the engine cannot read it whole.
inline std::optional<std::vector<db::Database::ShortTable::Entry>> EntradasDoIndice(const std::string& arquivo,
                                                                                    const std::string& tabela) {
    const IndiceEsquema* indice = nullptr;
    for (const auto& i : IndicesBanco())
        if (tabela == i.Tabela) indice = &i;
    if (!indice) return std::nullopt;
    std::string sql = "SELECT rowid";
    for (const auto* c : indice->Colunas) sql += std::string(", [") + c + "]";
    sql += " FROM [" + tabela + "] INDEXED BY [" + std::string(indice->Nome) + "] ORDER BY rowid";
    std::optional<std::vector<db::Database::ShortTable::Entry>> entradas;
    sqlite3* h = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(arquivo.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        db::RegisterNameCollation(h); // the program's indexes order names by it
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            entradas.emplace();
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                db::Database::ShortTable::Entry e{sqlite3_column_int64(st, 0), {}};
                for (int k = 1; k < sqlite3_column_count(st); ++k) {
                    const auto* texto = sqlite3_column_text(st, k);
                    e.key.emplace_back(texto ? reinterpret_cast<const char*>(texto) : "");
                }
                entradas->push_back(std::move(e));
            }
            if (rc != SQLITE_DONE) entradas.reset();
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return entradas;
}

// What a repair's box says did not come back of the tables `tabelas` it named, by a reading apart
// from the repair's: the rows the rebuilt file at `arquivo` holds, and, for a table with a program
// index, the entries the kept original's index holds ("<arquivo>.bak"), those of no row missing.
// Padrao named lost its row unless `padraoVoltou`: the row it holds now is the blank database's,
// laid by the start-up after the repair counted.
inline std::string PerdasDitas(const std::string& arquivo, const std::vector<std::string>& tabelas,
                               bool padraoVoltou = false) {
    auto b = db::Database::Open(arquivo);
    db::Database::RepairReport r;
    r.keptOriginal = arquivo + ".bak";
    for (const auto& t : tabelas) {
        db::Database::ShortTable curta{t, static_cast<std::uint64_t>(t == "Padrao" && !padraoVoltou ? 0 : b->Count(t))};
        if (auto entradas = EntradasDoIndice(r.keptOriginal, t)) {
            curta.had = entradas->size();
            std::set<std::int64_t> ids;
            for (auto rs = b->OpenSnapshot("SELECT rowid AS id FROM [" + t + "]"); !rs->Eof(); rs->MoveNext()) ids.insert(rs->Long("id"));
            for (auto& e : *entradas)
                if (!ids.count(e.id)) curta.missing.push_back(std::move(e));
        }
        r.incompleteTables.push_back(std::move(curta));
    }
    return TextoPerdas(PerdasDoReparo(r, b.get()));
}

inline std::string SqlGuardado(db::Database& b, const std::string& nome) {
    return b.OpenSnapshot("SELECT sql FROM sqlite_master WHERE name = ?", {db::Value(nome)})->Text("sql");
}

using teste::Linhas;

// The rows of every table of the program in the file.
inline std::map<std::string, std::string> LinhasDasTabelas(const std::string& arquivo) {
    std::map<std::string, std::string> linhas;
    for (const auto& tabela : EsquemaBanco()) linhas[tabela.Nome] = Linhas(arquivo, tabela.Nome);
    return linhas;
}

// A blank database with rows in every table but the vouched result files (teste::PreencheTabelas),
// and the rows of each of its tables.
inline void ModeloRaizesTrocadas(std::string& modelo, std::map<std::string, std::string>& linhas) {
    ProgramaTeste t;
    t.CriaBanco();
    teste::PreencheTabelas(*db::Database::Open(t.arquivo));
    linhas = LinhasDasTabelas(t.arquivo);
    modelo = ConteudoArquivo(t.arquivo);
}

// The start-up said it repaired the file and named the tables that lost their rows: each table
// holds its own rows or none (Padrao then the blank database's row).
inline void ReparadoComAsPerdidas(const ProgramaTeste& t, const teste::RaizesTrocadas& c,
                                  const std::map<std::string, std::string>& antes) {
    if (!MostrouTitulos(t, {TituloReparo})) return;
    // The lost table's own records lie on leaves no root reaches any more; those no one table takes
    // stay in the original, and the box says how many.
    std::vector<std::string> nomeadas;
    for (const auto& tabela : EsquemaBanco())
        for (const auto* lista : {&c.perdidas, &c.nomeadas})
            if (std::find(lista->begin(), lista->end(), tabela.Nome) != lista->end()) nomeadas.emplace_back(tabela.Nome);
    const bool padraoVoltou = std::find(c.nomeadas.begin(), c.nomeadas.end(), "Padrao") != c.nomeadas.end();
    std::string dito = "O arquivo Dezavaza.mdb estava danificado e foi reparado.\rO original foi guardado em " +
                       t.arquivo + ".bak.";
    dito += PerdasDitas(t.arquivo, nomeadas, padraoVoltou);
    const std::string& texto = t.dialogos.Mostradas[0].Texto;
    EXPECT_EQ(texto.substr(0, dito.size()), dito);
    const std::string resto = texto.substr(std::min(dito.size(), texto.size()));
    const std::string avulsos = "\rRegistros que não couberam em nenhuma tabela do programa ficaram só no original: ";
    EXPECT_TRUE(resto.empty() || (resto.rfind(avulsos, 0) == 0 && resto.back() == '.')) << resto;
    for (const auto& [tabela, linhas] : antes) {
        const auto depois = Linhas(t.arquivo, tabela);
        if (std::find(c.perdidas.begin(), c.perdidas.end(), tabela) == c.perdidas.end()) {
            EXPECT_EQ(depois, linhas) << tabela;
        } else if (tabela == "Padrao") {
            EXPECT_EQ(depois, linhas) << "the blank database's row";
        } else {
            EXPECT_EQ(depois, "") << tabela;
        }
    }
}

// The words of the disk's box for an input/output error.
inline const std::string kCausaEio = "Erro de leitura ou gravação no disco (erro 5 do sistema).";

} // namespace
