// The force and deformation diagrams of one load case: for each member the curve of its 39 station
// values and an ordinate line per station, with value texts at chosen stations and at the extreme.
// One routine draws all four, each described by a table of what sets it apart.
#pragma once

#include "drawings/frame/estado_diagramas.h"

#include <cstdint>
#include <string>

namespace vendrix {

struct Programa;

// What a diagram routine works on: the calculation and the drawing state (the diagram asked for,
// the scales), the drawing and its window, the panel's scale controls and the values the dispatcher
// prepared.
struct ContextoDiagrama {
    Programa& ctx;
    CadHandle h;
    CadHandle janela;
    ControlesEscala& controles;
    EstadoDiagramas& est;
};

enum class TipoDiagrama { Momento, Cortante, Normal, Deformacao };

// The diagram of the wind case when MostraVento is set, else of the gravity case. A result file
// that is missing or shorter than the records the diagram needs leaves the diagram empty after one
// message. Regenerated and zoomed to its extents.
void DesenhaDiagramaEsforco(ContextoDiagrama& c, TipoDiagrama tipo);
inline void DesenhaMomentos(ContextoDiagrama& c) { DesenhaDiagramaEsforco(c, TipoDiagrama::Momento); }
inline void DesenhaCortantes(ContextoDiagrama& c) { DesenhaDiagramaEsforco(c, TipoDiagrama::Cortante); }
inline void DesenhaNormais(ContextoDiagrama& c) { DesenhaDiagramaEsforco(c, TipoDiagrama::Normal); }
inline void DesenhaDeformacao(ContextoDiagrama& c) { DesenhaDiagramaEsforco(c, TipoDiagrama::Deformacao); }

// The value an ordinate line stands for, written beside its far end (the line's second point) on
// the layer of role 7, turned and signed by the line's direction. Nothing while the panel hides its
// scale controls or while the moment scale is 0.
void EscreverValorDiagrama(ContextoDiagrama& c, CadHandle linha);

// The tie-rod force as the normal-force diagram writes it: rounded up from a fraction above 0.2 in
// the wind case, to the nearest whole number (halves to even) in the gravity case.
std::int64_t ArredondaForcaTirante(double forca, bool vento);
std::string TextoTirante(double forca, bool vento);

} // namespace vendrix
