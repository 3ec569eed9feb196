#include "data/decisao_reparo.h"

#include "data/esquema.h"
#include "dbengine/private_copy.h"

namespace vendrix {

db::Database::RepairSchema EsquemaDoReparo() {
    db::Database::RepairSchema e;
    for (const auto& t : EsquemaBanco()) e.tables.push_back({t.Nome, ComandoCriaTabela(t)});
    // What vouched for the result files is not carried over from a damaged file: the next run vouches
    // again.
    e.tables.push_back({TabelaResultadosCalculo().Nome, ComandoCriaTabela(TabelaResultadosCalculo()), false});
    // A repair's report, until a start-up tells it: a table of the schema, so the checks hold it to
    // its definition as any other, and a later repair makes it anew, empty.
    e.tables.push_back({TabelaRelatorioReparo, "CREATE TABLE [" + std::string(TabelaRelatorioReparo) +
                                                   "] ([Tipo] TEXT, [Nome] TEXT, [Objeto] TEXT)", false});
    e.reportTable = TabelaRelatorioReparo;
    for (const auto& i : IndicesBanco()) e.indexes.push_back(ComandoCriaIndice(i));
    return e;
}

DecisaoReparo DecideReparo(const std::string& arquivo) {
    const db::PrivateCopy copia(arquivo);
    DecisaoReparo d;
    try {
        d.refeito = db::Database::Repair(copia.Path(), EsquemaDoReparo(), &d.relatorio);
    } catch (const db::Database::RepairRefused& e) {
        d.recusa = e;
    }
    return d;
}

} // namespace vendrix
