// The bar geometry the reinforcement drawings share: the bars are worked out as plain polylines and
// only the finished ones reach the CAD engine. Positions along a polyline are arc lengths from its
// first vertex ("abscissas").
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace vendrix {

struct Ponto {
    double X = 0, Y = 0;
    bool operator==(const Ponto&) const = default;
};
using Polilinha = std::vector<Ponto>;

Ponto Desloca(Ponto p, double dx, double dy);
Polilinha Desloca(const Polilinha& p, double dx, double dy);
// The polyline with its vertices in the opposite order.
Polilinha Invertida(const Polilinha& p);

// Vertex i (from 0) of a polyline whose vertex count must be `esperado`; any other count, or an
// index outside it, raises error 9 naming what was expected, rather than reading a wrong point.
Ponto Vertice(const Polilinha& p, std::size_t i, std::size_t esperado);
// Vertex k counted from 1, as the drawings number a bar's vertices; error 9 outside the polyline.
Ponto VerticeDe(const Polilinha& p, std::size_t k);

// The point `d` from `a` towards `b` (a itself when they coincide).
Ponto PontoNoSegmento(Ponto a, Ponto b, double d);

// A value worked out from a form-work's measures that must be a number: a slope of 90 degrees or
// measures that make no piece raise one clear error instead of drawing infinities.
double ValorFinitoViga(double x);

// The closed outline (its vertices clockwise, the first not repeated) offset by `d` to the right of
// its travel, which is inside: each vertex moves to the crossing of its two offset sides (a mitre).
// Vertex i of the result belongs to vertex i of the outline.
Polilinha DeslocaContorno(const Polilinha& contorno, double d);

// Crossing of the line a1-a2 with the line b1-b2; none when they are parallel.
std::optional<Ponto> CruzamentoRetas(Ponto a1, Ponto a2, Ponto b1, Ponto b2);

double Comprimento(const Polilinha& p, bool fechada = false);
double AbscissaVertice(const Polilinha& p, std::size_t i);
Ponto PontoNaAbscissa(const Polilinha& p, double s);

// The first abscissa met, going from `inicio` forwards (sentido > 0) or backwards (sentido < 0)
// along the polyline, whose point lies at straight distance `raio` from `centro`: where a circle
// about the centre cuts the polyline. None when the circle does not meet that part.
std::optional<double> AbscissaNaDistancia(const Polilinha& p, Ponto centro, double raio, double inicio, int sentido);

// The part of the polyline between two abscissas (in either order), its vertices in the polyline's
// order.
Polilinha Trecho(const Polilinha& p, double s0, double s1);

// `b` joined to the end of `a`: b's nearer end must lie within `tolerancia` of a's last vertex
// (b is reversed when its last vertex is the nearer); the meeting ends become a's last vertex. None when
// neither end of b meets a's end.
std::optional<Polilinha> Junta(const Polilinha& a, const Polilinha& b, double tolerancia);

// The end of the polyline nearer `perto` prolonged straight on along its end segment to the line
// r1-r2; none when the segment runs parallel to the line or the line lies behind that end.
std::optional<Polilinha> ProlongaAteReta(const Polilinha& p, Ponto perto, Ponto r1, Ponto r2);
// The same end prolonged to the nearest place beyond it where it meets the polyline `alvo` (closed
// when `fechado`), passing over the point the end already stands on; none when it meets nothing.
std::optional<Polilinha> ProlongaAtePolilinha(const Polilinha& p, Ponto perto, const Polilinha& alvo, bool fechado);

} // namespace vendrix
