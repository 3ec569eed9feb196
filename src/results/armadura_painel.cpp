#include "results/armadura_painel.h"

#include "data/programa.h"
#include "drawings/reinforcement/desenha_armadura.h"
#include "results/capa.h"
#include "shell/texto.h"

namespace vendrix {

void LigaArmadura(Capa& capa, Programa& ctx) {
    capa.Rotinas.DesenhaArmadura = [&ctx] {
        shell::PassoRegistrado(ctx, "DesenhaArmadura", [&] { DesenhaArmadura(ctx); });
    };
}

} // namespace vendrix
