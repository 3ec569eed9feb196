// Program tables whose roots another program exchanged, or one it pointed at another's tree, the
// tables' texts left exact: what the start-up finds damaged and rebuilds, and vendrix-calc refuses.
#pragma once

#include "data/esquema.h"
#include "dbengine/database.h"

#include <string>
#include <utility>
#include <vector>

namespace vendrix::teste {

struct RaizesTrocadas {
    std::string nome;
    std::string sql;                   // run with the schema writable
    std::vector<std::string> perdidas; // the tables that lose their rows, in the program's order of its tables
    bool moldura = true;               // seen by the frame check alone
    // Tables whose rows all come back but that are named all the same: no index of theirs vouches
    // for how many rows they had.
    std::vector<std::string> nomeadas = {};
};

// Every pair of the program's tables exchanged; some pointed at another's tree.
inline std::vector<RaizesTrocadas> CasosRaizesTrocadas() {
    std::vector<std::string> tabelas;
    for (const auto& tabela : EsquemaBanco()) tabelas.emplace_back(tabela.Nome);
    auto troca = [](const std::string& a, const std::string& b) {
        return "UPDATE sqlite_master SET rootpage = (SELECT sum(rootpage) FROM sqlite_master WHERE name IN ('" + a +
               "', '" + b + "')) - rootpage WHERE name IN ('" + a + "', '" + b + "')";
    };
    auto aponta = [](const std::string& a, const std::string& b) {
        return "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = '" + b +
               "') WHERE name = '" + a + "'";
    };
    // Each table's records, whole in another's tree or on leaves no tree reaches any more, fit it
    // alone and come back to it. The index of Elementos and of Calculos vouches for their rows; a
    // table no index of its own counts is named all the same.
    auto semIndice = [](const std::vector<std::string>& ts) {
        std::vector<std::string> nomeadas;
        for (const auto& t : ts)
            if (t != "Elementos" && t != "Calculos") nomeadas.push_back(t);
        return nomeadas;
    };
    std::vector<RaizesTrocadas> casos;
    for (std::size_t i = 0; i < tabelas.size(); ++i)
        for (std::size_t j = i + 1; j < tabelas.size(); ++j)
            casos.push_back({tabelas[i] + " and " + tabelas[j] + " exchanged", troca(tabelas[i], tabelas[j]), {}, true,
                             semIndice({tabelas[i], tabelas[j]})});
    for (const auto& [a, b] : {std::pair{"Ferragem", "Segmentos"}, std::pair{"Segmentos", "Ferragem"},
                               std::pair{"Calculos", "Padrao"}, std::pair{"Padrao", "Calculos"}})
        casos.push_back({std::string(a) + " pointed at the tree of " + b, aponta(a, b), {}, true, semIndice({a})});
    // The tree of the vouched result files is empty: its rows tell nothing.
    casos.push_back({"Calculos and ResultadosCalculo exchanged", troca("Calculos", "ResultadosCalculo"), {}});
    casos.push_back({"Elementos pointed at the tree of ResultadosCalculo", aponta("Elementos", "ResultadosCalculo"),
                     {}, false});
    return casos;
}

// Rows in every table of a blank database but the vouched result files, each table's tree another
// number of fields wide: Calculos holds 12.
inline void PreencheTabelas(db::Database& b) {
    b.Execute("INSERT INTO Elementos (NomePeca, TipoPeca, M01) VALUES ('pilar', 1, 40)");
    for (int s = 1; s <= 2; ++s) b.Execute("INSERT INTO Secoes (CodigoPeca, NumeroSecao, H) VALUES (1, ?, 60)", {db::Value(s)});
    b.Execute("INSERT INTO Segmentos (CodigoPeca, Inicio, Fim) VALUES (1, 0, 10)");
    for (int k = 0; k < 12; ++k)
        b.Execute("INSERT INTO Calculos (Nome, Obra, Vao) VALUES (?, 'obra', 20)", {db::Value("cálculo " + std::to_string(k))});
}

} // namespace vendrix::teste
