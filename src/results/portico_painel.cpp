#include "results/portico_painel.h"

#include "drawings/frame/folha_portico.h"
#include "results/capa.h"

namespace vendrix {

void LigaPortico(Capa& capa, Programa& ctx) {
    capa.Rotinas.DesenharPortico = [&ctx] { DesenharPortico(ctx); };
}

} // namespace vendrix
