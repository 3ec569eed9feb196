#include "results/armadura_painel.h"

#include "base/contexto.h"
#include "cadengine/cad_api.h"
#include "data/arquivos_resultado.h"
#include "data/programa.h"
#include "drawings/reinforcement/desenha_armadura.h"
#include "results/capa.h"
#include "shell/texto.h"

namespace vendrix {

void ApagaDesenhoPrincipal(Programa& ctx) {
    const CadHandle h = ctx.Desenho.DesenhoPrincipal;
    CadPurge(h, 0);
    CadRegen(h);
    CadUpdate(h);
}

void LigaArmadura(Capa& capa, Programa& ctx) {
    capa.Rotinas.DesenhaArmadura = [&ctx] {
        shell::PassoRegistrado(ctx, "DesenhaArmadura", [&] {
            try {
                DesenhaArmadura(ctx);
            } catch (const ErroSemResultados& e) {
                // The window shows no drawing rather than one it held before (another piece's, or
                // the frame sheet); then it is said as the tables say it: no fault of the program,
                // nothing for the error log.
                ApagaDesenhoPrincipal(ctx);
                AvisaSemResultados(ctx, e.Motivo, e.Arquivo);
            }
        });
    };
}

} // namespace vendrix
