/*
 * Reads rows of any table in the schema into LinhaLida values that keep, for each column, what
 * kind of value the database actually holds there. LeLinhas finds the table in EsquemaBanco,
 * builds a SELECT that pairs every column with its typeof, runs it as a snapshot and sorts each
 * value into Vazio, Blob, Texto or Numero. LinhaLida::Campo then looks the fields up by name,
 * ignoring letter case.
 */
#include "data/linhas_lidas.h"

#include "base/nomes.h"
#include "base/numeros.h"
#include "data/esquema.h"
#include "dbengine/database.h"
#include "dbengine/recordset.h"

#include <stdexcept>

namespace vendrix {

namespace {

// Date-time columns are kept as text, like text columns, so they never go through number parsing.
bool ColunaDeTexto(TipoColuna t) { return t == TipoColuna::Texto || t == TipoColuna::DataHora; }

} // namespace

const CampoLido& LinhaLida::Campo(std::string_view nome) const {
    for (const auto& c : Campos)
        if (MesmoNome(c.Nome, nome)) return c;
    // An unknown name gets this shared empty field (Vazio, Numero 0), so Numero() of a missing
    // column reads 0 and the returned reference stays valid.
    static const CampoLido vazio;
    return vazio;
}

std::vector<LinhaLida> LeLinhas(db::Database& banco, const char* tabela, const std::string& filtro,
                                const std::vector<db::Value>& parametros, const std::string& ordem) {
    const TabelaEsquema* t = nullptr;
    // There is no break, so if two schema entries matched, the later one would win.
    for (const auto& e : EsquemaBanco())
        if (MesmoNome(tabela, e.Nome)) t = &e;
    // Only a table found in the schema gets its name and columns into the SQL text.
    if (!t) throw std::invalid_argument(std::string("tabela fora do esquema: ") + tabela);
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < t->Colunas.size(); ++i) {
        const std::string n = std::to_string(i), coluna = std::string("[") + t->Colunas[i].Nome + "]";
        // Each column i gives two result columns named by position: column 0 named Codigo gives
        // "typeof([Codigo]) AS T0, [Codigo] AS V0".
        sql += (i ? ", " : "") + ("typeof(" + coluna + ") AS T" + n + ", " + coluna + " AS V" + n);
    }
    sql += std::string(" FROM [") + t->Nome + "] WHERE " + filtro + " ORDER BY " + ordem;
    std::vector<LinhaLida> linhas;
    for (auto rs = banco.OpenSnapshot(sql, parametros); !rs->Eof(); rs->MoveNext()) {
        LinhaLida linha;
        for (std::size_t i = 0; i < t->Colunas.size(); ++i) {
            const auto& coluna = t->Colunas[i];
            const std::string tipo = rs->Field("T" + std::to_string(i)).AsText();
            const db::Value v = rs->Field("V" + std::to_string(i));
            CampoLido c;
            c.Nome = coluna.Nome;
            // Null and blob are judged by storage type first, whatever the column's schema type. A
            // text that TextoParaNumero cannot read stays Texto.
            if (tipo == "null") c.Tipo = Conteudo::Vazio;
            else if (tipo == "blob") c.Tipo = Conteudo::Blob;
            else if (ColunaDeTexto(coluna.Tipo)) {
                c.Tipo = Conteudo::Texto;
                c.Texto = v.AsText();
            } else if (tipo == "text") {
                c.Tipo = TextoParaNumero(v.AsText(), c.Numero) ? Conteudo::Numero : Conteudo::Texto;
            } else {
                // Any other storage type, integer or real, is read as a double.
                c.Tipo = Conteudo::Numero;
                c.Numero = v.AsDouble();
            }
            linha.Campos.push_back(std::move(c));
        }
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

} // namespace vendrix
