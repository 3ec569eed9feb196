// Geometry of one cross-section: flange depths, the web depth of a T-section, area, centroid and
// second moment of area of the four section types, and the two small helpers the drawings share.
#pragma once

#include "data/geometria_secao.h"

#include <cstdint>

namespace vendrix {

struct Programa;

// Value at `posicao` of a measure that runs linearly from `inicio` (position 0) to `fim`
// (position = comprimento); `inicio` when the length is 0. No clamping.
double InterpolarMedida(double posicao, double comprimento, double inicio, double fim);

// Tangent of an angle in degrees, converted with the program's pi.
double TangenteGraus(double graus);

// Flange depths at the web face from the tip thickness, the flange overhang and its angle:
// AlturaMesa1 = Hi1 + (B1 - Bw) / 2 * tan(Ang1), AlturaMesa2 = Hi2 + (B2 - Bw) / 2 * tan(Ang2);
// an angle of exactly 90 takes no tangent.
void DerivaAlturasMesa(GeometriaSecaoDados& g);

// Depth of the inclined web of a type-3 section (H, B1, B2, Hi1, Ang1..Ang3); changes nothing.
double CalculaCotaInclinada(const GeometriaSecaoDados& g);
double CalculaCotaInclinada(const Programa& ctx);

// Area, centroid and second moment of area of `g` taken as a section of type `tipoSecao`.
// Types 1 and 3 overwrite B2 first. Any other type changes nothing. A zero area raises error 11
// where the centroid divides by it (types 1, 3, 4).
void PropriedadesSecao(GeometriaSecaoDados& g, std::int16_t tipoSecao);
void PropriedadesSecao(Programa& ctx, std::int16_t tipoSecao);

// Area only (same B2 overwrites); for any other type the previous AreaConcreto is returned.
double AreaSecao(GeometriaSecaoDados& g, std::int16_t tipoSecao);
double AreaSecao(Programa& ctx, std::int16_t tipoSecao);

struct PontoPlano {
    double X = 0, Y = 0;
};
// Intersection of the line through (x1, y1)-(x2, y2) with the line through (x3, y3)-(x4, y4).
// Parallel lines give non-finite coordinates. The Programa form leaves the point in
// PontoGiradoX / PontoGiradoY, where the drawing code reads it.
PontoPlano IntersecaoRetas(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
void IntersecaoRetas(Programa& ctx, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4);

// The point (x, y) turned by `angulo` (radians) about the origin, then moved by (dx, dy). The diagrams
// and the beam sketches place their points along a sloped rafter with it. The Programa form leaves the
// point in PontoGiradoX / PontoGiradoY.
PontoPlano GiraPonto(double x, double y, double angulo, double dx, double dy);
void GiraPonto(Programa& ctx, double x, double y, double angulo, double dx, double dy);

} // namespace vendrix
