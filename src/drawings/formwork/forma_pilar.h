// The column form-work sketch (models P001 and P002): front and side views, section-cut marks and
// dimensions, and the driver that draws them from the form-work screen's boxes.
//
// Frame: the origin is the column's outer top corner, X across the column towards its bracket, Y
// upward, so the column hangs in negative Y; cm, z = 0. The cut form (PilarComCortes) compresses
// the shaft to multiples of the top face's length with a break below the head.
#pragma once

#include "drawings/formwork/contexto_desenho_forma.h"

namespace vendrix {

// Front view, block "Pilar" (inserted by the view only while the form-work screen is open; the
// frame sheet inserts BlocoPilar itself). The uncut view is PeDireitoPilar + EngastePilar long;
// the bars stand AlturaBarras above the top face. Sets AnguloInclinacao and ComprimentoPeca, and
// PontoTirante in the uncut view unless OpcaoTopoPilar.
void DesenhaPilar(ContextoDesenhoForma& c, double PeDireitoPilar, double EngastePilar, double AlturaBarras);

// Side view beside the front view, block "Pilar Lateral" (always inserted when CriarBlocos).
void DesenhaPilarLateral(ContextoDesenhoForma& c, double PeDireitoPilar, double EngastePilar, double AlturaBarras);

// The marks S01 and S02 across both views, user data 1 and 2, labels listed on the screen's section
// box; no block.
void DesenhaCortesPilar(ContextoDesenhoForma& c);

// Dimensions, block "Cotas Pilar".
void CotarPilar(ContextoDesenhoForma& c, double PeDireitoPilar);

// The whole sketch on the drawing, from the screen's boxes. When PeDireitoPilar is 0 the three
// lengths become M07 + M08, 0 and 40 and go back to the caller.
void DesenharFormaPilar(ContextoDesenhoForma& c, double& PeDireitoPilar, double& EngastePilar, double& AlturaBarras);

} // namespace vendrix
