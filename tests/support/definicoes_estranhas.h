// Program tables and indexes a file defines otherwise than the program does, each written by another
// program into a database the program made: what the start-up rebuilds and vendrix-calc refuses.
#pragma once

#include "data/esquema.h"
#include "support/outro_programa_sql.h"

#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vendrix::teste {

struct DefinicaoEstranha {
    const char* nome;
    const char* objeto; // as the messages name it
    std::function<void(const std::string& arquivo)> aplica;
};

inline const TabelaEsquema& TabelaDoPrograma(const std::string& nome) {
    if (nome == TabelaResultadosCalculo().Nome) return TabelaResultadosCalculo();
    for (const auto& t : EsquemaBanco())
        if (nome == t.Nome) return t;
    throw std::invalid_argument(nome);
}

// The program's CREATE TABLE of `tabela` with `de` replaced by `para`.
inline std::string DefinicaoAlterada(const std::string& tabela, const std::string& de, const std::string& para) {
    std::string sql = ComandoCriaTabela(TabelaDoPrograma(tabela));
    const auto onde = sql.find(de);
    if (onde == std::string::npos) throw std::invalid_argument(de);
    return sql.replace(onde, de.size(), para);
}

// The cases; the virtual table only where the engine has the module.
inline std::vector<DefinicaoEstranha> DefinicoesEstranhas() {
    std::vector<DefinicaoEstranha> casos = {
        {"a default that loads an extension", "tabela ResultadosCalculo",
         [](const std::string& a) {
             ReescreveEsquema(a, "ResultadosCalculo",
                              DefinicaoAlterada("ResultadosCalculo", "[Soma] LONG",
                                                "[Soma] LONG DEFAULT (load_extension('/nao/existe/ext.so'))"));
         }},
        {"a column with an unknown collation", "tabela Calculos",
         [](const std::string& a) {
             ReescreveEsquema(a, "Calculos", DefinicaoAlterada("Calculos", "[Obra] TEXT(60) COLLATE NOMES",
                                                                 "[Obra] TEXT(60) COLLATE DESCONHECIDA"));
         }},
        {"a check that calls an unknown function", "tabela Ferragem",
         [](const std::string& a) {
             ReescreveEsquema(a, "Ferragem",
                              DefinicaoAlterada("Ferragem", "[Peso] DOUBLE", "[Peso] DOUBLE CHECK (desconhecida(Peso))"));
         }},
        {"a generated column", "tabela Segmentos",
         [](const std::string& a) {
             ReescreveEsquema(a, "Segmentos", DefinicaoAlterada("Segmentos", "[Marca] BIT NOT NULL DEFAULT 0",
                                                                  "[Marca] BIT NOT NULL DEFAULT 0, [Vao] DOUBLE AS (Fim - Inicio)"));
         }},
        {"a column of another type", "tabela Calculos",
         [](const std::string& a) { ReescreveEsquema(a, "Calculos", DefinicaoAlterada("Calculos", "[Vao] DOUBLE", "[Vao] REAL")); }},
        {"an index of its own on a program table", "índice Estranho",
         [](const std::string& a) { ExecutaComoOutroPrograma(a, "CREATE INDEX Estranho ON Calculos (Vao)"); }},
        // The engine takes a schema row's type in any case.
        {"an index typed Index with an unknown collation", "índice Estranho",
         [](const std::string& a) {
             ExecutaComoOutroPrograma(a, "CREATE INDEX Estranho ON ResultadosCalculo (Arquivo); PRAGMA writable_schema = ON; "
                                         "UPDATE sqlite_master SET type = 'Index', sql = 'CREATE INDEX Estranho ON "
                                         "ResultadosCalculo (Arquivo COLLATE DESCONHECIDA)' WHERE name = 'Estranho'");
         }},
        // One of the program's own indexes, word for word, but typed in another case: the program
        // does not count it as its own.
        {"a program index typed Index", "índice CalculosPorNome",
         [](const std::string& a) {
             ExecutaComoOutroPrograma(a, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = 'Index' WHERE "
                                         "name = 'CalculosPorNome'");
         }},
    };
    if (sqlite3_compileoption_used("ENABLE_RTREE"))
        casos.push_back({"Padrao a virtual table", "tabela Padrao", [](const std::string& a) {
                             ExecutaComoOutroPrograma(a, "DROP TABLE Padrao; CREATE VIRTUAL TABLE Padrao USING rtree(id, x0, x1)");
                         }});
    return casos;
}

} // namespace vendrix::teste
