// Geometry of one cross-section: flange depths, the web depth of a T-section, area, centroid and
// second moment of area of the four section types, and the two small helpers the drawings share.
#pragma once

#include "data/geometria_secao.h"

#include <cstddef>
#include <cstdint>
#include <optional>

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

// The measure, by its place among the section boxes (0 H .. 8 Ang3), that leaves a section of type
// `tipoSecao` without area or centroid: a measure that is not a finite number, or a depth or width the
// type is built on (H and B1; the web Bw of the T sections too) that is not above 0, then parts that
// cross (PartesQueSeCruzam). MedidaSemSecaoUnica
// when no single measure is to blame and still no positive area with a finite centroid and second
// moment comes out. None for a section whose properties can be worked out, and for a type outside
// 1..4. Nothing is raised and `g` is not changed.
inline constexpr std::size_t MedidaSemSecaoUnica = 9;

// Parts of a section of `tipoSecao` that overlap or turn inside out: a flange narrower than the web,
// flanges deeper than the depth leaves room for, faces that cross. Medida is the measure to blame and
// Com the one it is measured against, by their places among the section boxes; Soma, when two
// flange depths only together exceed Com, the other one of the two. None for a section whose parts
// stand apart, and for types other than 2..4. ComMisulas: the flanges pass Com only with their
// haunches, whose depths at the web every measure of the flanges and the web's width take part in.
// `g` is not changed.
struct PartesCruzadas {
    std::size_t Medida, Com;
    std::optional<std::size_t> Soma{};
    bool ComMisulas = false;
};
std::optional<PartesCruzadas> PartesQueSeCruzam(const GeometriaSecaoDados& g, std::int16_t tipoSecao);
std::optional<std::size_t> MedidaSemSecao(const GeometriaSecaoDados& g, std::int16_t tipoSecao);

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
