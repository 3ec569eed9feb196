#include "drawings/reinforcement/geometria_barras.h"

#include "base/erro.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vendrix {

namespace {

double Dist(Ponto a, Ponto b) { return std::hypot(b.X - a.X, b.Y - a.Y); }

// The abscissa of each vertex.
std::vector<double> Abscissas(const Polilinha& p) {
    std::vector<double> s(p.size(), 0.0);
    for (std::size_t i = 1; i < p.size(); ++i) s[i] = s[i - 1] + Dist(p[i - 1], p[i]);
    return s;
}

Ponto Interpola(Ponto a, Ponto b, double t) { return {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t}; }

} // namespace

Ponto Desloca(Ponto p, double dx, double dy) { return {p.X + dx, p.Y + dy}; }

Polilinha Desloca(const Polilinha& p, double dx, double dy) {
    Polilinha r;
    r.reserve(p.size());
    for (auto v : p) r.push_back(Desloca(v, dx, dy));
    return r;
}

Polilinha Invertida(const Polilinha& p) { return {p.rbegin(), p.rend()}; }

Ponto Vertice(const Polilinha& p, std::size_t i, std::size_t esperado) {
    if (p.size() != esperado || i >= p.size())
        throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo,
                           "Barra com " + std::to_string(p.size()) + " vértices onde se esperavam " +
                               std::to_string(esperado) + " (vértice " + std::to_string(i) + ").");
    return p[i];
}

Ponto VerticeDe(const Polilinha& p, std::size_t k) { return Vertice(p, k - 1, p.size()); }

Ponto PontoNoSegmento(Ponto a, Ponto b, double d) {
    const double l = Dist(a, b);
    return l == 0 ? a : Interpola(a, b, d / l);
}

double ValorFinitoViga(double x) {
    if (!std::isfinite(x))
        throw ErroExecucao(NumeroErro::DivisaoPorZero, "Geometria da viga inválida para o desenho da armadura.");
    return x;
}

std::optional<Ponto> CruzamentoRetas(Ponto a1, Ponto a2, Ponto b1, Ponto b2) {
    const double dax = a2.X - a1.X, day = a2.Y - a1.Y, dbx = b2.X - b1.X, dby = b2.Y - b1.Y;
    const double det = dax * dby - day * dbx;
    const double escala = std::hypot(dax, day) * std::hypot(dbx, dby);
    if (escala == 0 || std::fabs(det) <= 1e-12 * escala) return std::nullopt;
    const double t = ((b1.X - a1.X) * dby - (b1.Y - a1.Y) * dbx) / det;
    return Interpola(a1, a2, t);
}

Polilinha DeslocaContorno(const Polilinha& contorno, double d) {
    const std::size_t n = contorno.size();
    Polilinha r(n);
    // The side from vertex i to vertex i + 1, moved d to its right.
    auto lado = [&](std::size_t i) {
        const Ponto a = contorno[i], b = contorno[(i + 1) % n];
        const double l = Dist(a, b);
        const double nx = l > 0 ? (b.Y - a.Y) / l : 0, ny = l > 0 ? -(b.X - a.X) / l : 0;
        return std::pair{Desloca(a, nx * d, ny * d), Desloca(b, nx * d, ny * d)};
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto [a1, a2] = lado((i + n - 1) % n);
        const auto [b1, b2] = lado(i);
        // Two sides in line: the vertex moves square to them.
        r[i] = CruzamentoRetas(a1, a2, b1, b2).value_or(b1);
    }
    return r;
}

double Comprimento(const Polilinha& p, bool fechada) {
    double l = 0;
    for (std::size_t i = 1; i < p.size(); ++i) l += Dist(p[i - 1], p[i]);
    if (fechada && p.size() > 1) l += Dist(p.back(), p.front());
    return l;
}

double AbscissaVertice(const Polilinha& p, std::size_t i) {
    if (i >= p.size()) throw ErroExecucao(NumeroErro::IndiceForaDoIntervalo, "Vértice inexistente na barra.");
    return Abscissas(p)[i];
}

Ponto PontoNaAbscissa(const Polilinha& p, double s) {
    if (p.empty()) return {};
    const auto a = Abscissas(p);
    if (s <= 0) return p.front();
    for (std::size_t i = 1; i < p.size(); ++i)
        if (s <= a[i]) {
            const double l = a[i] - a[i - 1];
            return l > 0 ? Interpola(p[i - 1], p[i], (s - a[i - 1]) / l) : p[i];
        }
    return p.back();
}

std::optional<double> AbscissaNaDistancia(const Polilinha& p, Ponto centro, double raio, double inicio, int sentido) {
    if (p.size() < 2 || !(raio >= 0)) return std::nullopt;
    const auto a = Abscissas(p);
    // The crossings of the circle with segment i, as abscissas.
    auto cortes = [&](std::size_t i) {
        std::vector<double> r;
        const Ponto u = p[i - 1], v = p[i];
        const double dx = v.X - u.X, dy = v.Y - u.Y, fx = u.X - centro.X, fy = u.Y - centro.Y;
        const double A = dx * dx + dy * dy;
        if (A == 0) return r;
        const double B = 2 * (fx * dx + fy * dy), C = fx * fx + fy * fy - raio * raio;
        double disc = B * B - 4 * A * C;
        if (disc < 0) {
            if (disc < -1e-9 * B * B) return r;
            disc = 0;
        }
        const double l = std::sqrt(A);
        for (double t : {(-B - std::sqrt(disc)) / (2 * A), (-B + std::sqrt(disc)) / (2 * A)})
            if (t >= -1e-12 && t <= 1 + 1e-12) r.push_back(a[i - 1] + std::clamp(t, 0.0, 1.0) * l);
        return r;
    };
    std::optional<double> melhor;
    for (std::size_t i = 1; i < p.size(); ++i)
        for (double s : cortes(i)) {
            const double passo = sentido > 0 ? s - inicio : inicio - s;
            if (passo < -1e-9) continue;
            if (!melhor || (sentido > 0 ? s < *melhor : s > *melhor)) melhor = s;
        }
    return melhor;
}

Polilinha Trecho(const Polilinha& p, double s0, double s1) {
    if (s0 > s1) std::swap(s0, s1);
    const auto a = Abscissas(p);
    Polilinha r{PontoNaAbscissa(p, s0)};
    for (std::size_t i = 0; i < p.size(); ++i)
        if (a[i] > s0 && a[i] < s1) r.push_back(p[i]);
    const Ponto fim = PontoNaAbscissa(p, s1);
    if (!(fim == r.back()) || r.size() == 1) r.push_back(fim);
    return r;
}

std::optional<Polilinha> Junta(const Polilinha& a, const Polilinha& b, double tolerancia) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    Polilinha c = b;
    if (Dist(a.back(), b.front()) > tolerancia) {
        if (Dist(a.back(), b.back()) > tolerancia) return std::nullopt;
        std::reverse(c.begin(), c.end());
    }
    Polilinha r = a;
    // The meeting ends become one vertex, a's.
    r.insert(r.end(), c.begin() + 1, c.end());
    return r;
}

std::optional<Polilinha> ProlongaAteReta(const Polilinha& p, Ponto perto, Ponto r1, Ponto r2) {
    if (p.size() < 2) return std::nullopt;
    const bool doFim = Dist(p.back(), perto) <= Dist(p.front(), perto);
    const Ponto ponta = doFim ? p.back() : p.front();
    const Ponto antes = doFim ? p[p.size() - 2] : p[1];
    const auto x = CruzamentoRetas(antes, ponta, r1, r2);
    if (!x) return std::nullopt;
    // Only forwards, beyond the end.
    if ((x->X - ponta.X) * (ponta.X - antes.X) + (x->Y - ponta.Y) * (ponta.Y - antes.Y) < 0) return std::nullopt;
    Polilinha r = p;
    (doFim ? r.back() : r.front()) = *x;
    return r;
}

std::optional<Polilinha> ProlongaAtePolilinha(const Polilinha& p, Ponto perto, const Polilinha& alvo, bool fechado) {
    if (p.size() < 2 || alvo.size() < 2) return std::nullopt;
    const bool doFim = Dist(p.back(), perto) <= Dist(p.front(), perto);
    const Ponto ponta = doFim ? p.back() : p.front();
    const Ponto antes = doFim ? p[p.size() - 2] : p[1];
    const double l = Dist(antes, ponta);
    if (l == 0) return std::nullopt;
    const double ux = (ponta.X - antes.X) / l, uy = (ponta.Y - antes.Y) / l;
    // Closer than this the end is taken to stand on the target already.
    const double folga = 1e-9 * std::max(1.0, l);
    std::optional<double> melhor;
    const std::size_t n = alvo.size(), lados = fechado ? n : n - 1;
    for (std::size_t i = 0; i < lados; ++i) {
        const Ponto a = alvo[i], b = alvo[(i + 1) % n];
        const double dx = b.X - a.X, dy = b.Y - a.Y;
        const double det = ux * -dy + uy * dx;
        if (det == 0) continue;
        // ponta + t u = a + s (b - a)
        const double wx = a.X - ponta.X, wy = a.Y - ponta.Y;
        const double t = (wx * -dy + wy * dx) / det;
        const double s = (ux * wy - uy * wx) / det;
        if (s < -1e-12 || s > 1 + 1e-12 || t <= folga) continue;
        if (!melhor || t < *melhor) melhor = t;
    }
    if (!melhor) return std::nullopt;
    Polilinha r = p;
    (doFim ? r.back() : r.front()) = {ponta.X + ux * *melhor, ponta.Y + uy * *melhor};
    return r;
}

} // namespace vendrix
