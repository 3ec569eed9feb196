// The design run: every station of the column and the rafter designed for its three force sets
// from gal_esforcos.dad and gal_resumo.dad, with stirrups, into gal_calculo.dad; and the rerun of the
// design and the bar layout that a gauge change asks for.
#pragma once

#include "data/arquivos_resultado.h"
#include "engine/dimensionamento_materiais.h"
#include "engine/etapas_projeto.h"
#include "engine/registros_resultado.h"

#include <optional>
#include <vector>

namespace vendrix {

struct Programa;

// What the run leaves besides the file and the program state it sets.
struct EstadoProjeto {
    Materiais ValoresMateriais;
    double ExtensaoMisula = 0; // reach of the haunch zone of a V002 or V003 rafter (cm), else 0
};

// The forces and their summary, record by record, that a design works from.
struct EsforcosProjeto {
    std::vector<RegistroEsforcos> Esforcos;
    std::vector<RegistroResumo> Resumo;
};

// Designs the 39 stations of both pieces of the current calculation (TabCalculos on its row) from
// `lidos` (the records a reading checked) or, without them, from the data folder's files, and
// writes Dados/gal_calculo.dad; sets Padrao.UltimoCalculo, the materials (Ferro1 and Ferro2 zeroed when not in the catalogue), and for V002 and V003 rafters
// AnguloInclinacao. A failure has shown its message when this returns false ("Deu erro ..." for a
// run-time error; the form-work or section box of the lookup that failed). A disk that refuses a
// read or a write is not a failed design: its disk error (3043, 3051) is raised, with no box; so is
// what another program did to the folder or the database (EhAcaoDeOutroPrograma), for the window to say.
bool DimensionarPortico(Programa& ctx, EstadoProjeto& estado, const EsforcosProjeto* lidos = nullptr);
bool DimensionarPortico(Programa& ctx);

// The design run and then the bar layout on the forces of a gauge change's reading
// (EsforcosParaRefazer); the layout does not run when the design failed. Leaves CalculoEfetuado True
// on success; on a failure the results withdrawn (DescartaResultados), so no partial file passes for
// a result. A disk error is raised. The caller holds the data folder.
bool RefazProjeto(Programa& ctx, const EsforcosProjeto& esforcos);

// The forces and their summary a rerun designs from, from the very bytes `leitura` checked; or why
// the rerun may not work on the data folder's files: the last run's record must name the current
// calculation, and every file the rerun reads (the forces and their summary) or rewrites (the design
// and the bar layout) must stand as that record says, holding records a run writes. Otherwise the
// rerun would design from another frame's forces, or write over another calculation's files.
ResultadoLido<EsforcosProjeto> EsforcosParaRefazer(const LeituraResultados& leitura);

// The design steps of a full calculation for ExecutaCalculo: DimensionarPortico, then DetalharArmadura.
EtapasProjeto EtapasDoProjeto();

} // namespace vendrix
