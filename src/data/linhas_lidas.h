// Rows of the program's tables read as the database holds them: each number column says whether it
// holds a number, a text, a blob or nothing, so a check can judge a row before anything is worked out
// from it (the recordsets read a text that is no number as 0 and a blob as empty).
#pragma once

#include "dbengine/value.h"

#include <string>
#include <string_view>
#include <vector>

namespace vendrix {

namespace db {
class Database;
}

enum class Conteudo { Vazio, Numero, Texto, Blob };

struct CampoLido {
    std::string Nome;
    Conteudo Tipo = Conteudo::Vazio;
    // In a number column: the number held, also a text that reads as one as the screens read it
    // (then Tipo is Numero); 0 otherwise.
    double Numero = 0;
    std::string Texto; // in a text or date column: its text
    bool operator==(const CampoLido&) const = default;
};

struct LinhaLida {
    std::vector<CampoLido> Campos; // in the schema's order
    // The field of that name, the letter case aside; an empty one when the table has no such column.
    const CampoLido& Campo(std::string_view nome) const;
    double Numero(std::string_view nome) const { return Campo(nome).Numero; }
    bool operator==(const LinhaLida&) const = default;
};

// The rows of `tabela` (one of the schema's) that match `filtro`, an SQL condition on parameters bound
// from `parametros`, in the order `ordem`, with every column of the schema.
std::vector<LinhaLida> LeLinhas(db::Database& banco, const char* tabela, const std::string& filtro,
                                const std::vector<db::Value>& parametros, const std::string& ordem = "rowid");

} // namespace vendrix
