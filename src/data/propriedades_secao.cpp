// Section properties by splitting each section type into rectangles and pairs of triangles.
#include "data/propriedades_secao.h"

#include "base/numeros.h"
#include "data/programa.h"

#include <cmath>
#include <exception>

namespace vendrix {

namespace {

// One part of a section: area, lever arm from the type's reference face, own second moment.
struct Parte {
    double A, y, I;
};

void Combina(GeometriaSecaoDados& g, std::initializer_list<Parte> partes) {
    double momento = 0;
    for (const auto& p : partes) momento += p.A * p.y;
    g.CentroGravidade = DivideVerificado(momento, g.AreaConcreto);
    double inercia = 0;
    for (const auto& p : partes) inercia += p.I + p.A * (p.y - g.CentroGravidade) * (p.y - g.CentroGravidade);
    g.MomentoInercia = inercia;
}

// Width of a type-3 section at the foot of its tip faces (stored in B2).
void LarguraPeMesa(GeometriaSecaoDados& g) {
    if (g.Ang1 == 90.0) {
        g.B2 = g.B1;
        return;
    }
    double t1 = TangenteGraus(g.Ang1);
    if (t1 != 0) g.B2 = g.B1 - 2 * g.Hi1 / t1;
}

// Width of a type-3 section at the top of its web.
double LarguraTopoAlma(const GeometriaSecaoDados& g) {
    if (g.Ang3 == 90.0) return g.Bw;
    return g.Bw + 2 * g.Hi2 * TangenteGraus(90 - g.Ang3);
}

double AreaTipo(GeometriaSecaoDados& g, std::int16_t tipo) {
    switch (tipo) {
    case 1:
        g.B2 = g.B1;
        return (g.B2 + g.B1) * g.H / 2;
    case 2:
        return g.H * g.B1 - (g.H - g.Hi1 - g.AlturaMesa1) * (g.B1 - g.Bw);
    case 3: {
        LarguraPeMesa(g);
        double W = LarguraTopoAlma(g);
        double hm = g.H - g.Hi2 - g.Hi1;
        return (g.Bw + W) * g.Hi2 / 2 + hm * (g.B2 + W) / 2 + (g.B1 + g.B2) * g.Hi1 / 2;
    }
    case 4: {
        double m1 = g.AlturaMesa1, m2 = g.AlturaMesa2;
        return g.B2 * g.Hi2 + g.B1 * g.Hi1 + (g.H - m1 - m2) * g.Bw + (g.Bw + g.B1) * (m1 - g.Hi1) / 2 +
               (g.Bw + g.B2) * (m2 - g.Hi2) / 2;
    }
    default:
        return g.AreaConcreto;
    }
}

} // namespace

double InterpolarMedida(double posicao, double comprimento, double inicio, double fim) {
    if (comprimento == 0) return inicio;
    return fim + (inicio - fim) * (comprimento - posicao) / comprimento;
}

double TangenteGraus(double graus) { return std::tan(GrausParaRadianos(graus)); }

void DerivaAlturasMesa(GeometriaSecaoDados& g) {
    g.AlturaMesa1 = g.Ang1 == 90.0 ? g.Hi1 + (g.B1 - g.Bw) / 2 : g.Hi1 + (g.B1 - g.Bw) / 2 * TangenteGraus(g.Ang1);
    // The second flange of an asymmetric T mirrors the first, with its own angle.
    g.AlturaMesa2 = g.Ang2 == 90.0 ? g.Hi2 + (g.B2 - g.Bw) / 2 : g.Hi2 + (g.B2 - g.Bw) / 2 * TangenteGraus(g.Ang2);
}

double CalculaCotaInclinada(const GeometriaSecaoDados& g) {
    double t1 = TangenteGraus(g.Ang1), t2 = TangenteGraus(g.Ang2), t3 = TangenteGraus(g.Ang3);
    double x1 = t1 != 0 ? g.Hi1 / t1 : 0;
    double u = (t3 - t2) != 0 ? ((g.H - g.Hi1) - (g.B1 - 2 * x1 - g.B2) * t2 / 2) / (t3 - t2) : 0;
    return u * t3;
}

double CalculaCotaInclinada(const Programa& ctx) { return CalculaCotaInclinada(ctx.Forma.GeometriaSecao); }

void PropriedadesSecao(GeometriaSecaoDados& g, std::int16_t tipo) {
    if (tipo < 1 || tipo > 4) return;
    g.AreaConcreto = AreaTipo(g, tipo);
    const double H = g.H;
    switch (tipo) {
    case 1: {
        double db = g.B2 - g.B1;
        Combina(g, {{H * g.B1, H / 2, g.B1 * H * H * H / 12}, {db * H / 2, 2 * H / 3, db * H * H * H / 36}});
        break;
    }
    case 2: {
        double t = g.Hi1, d = g.AlturaMesa1, dt = d - t, b = g.B1 - g.Bw;
        double aba = g.B1 * t * t * t / 12 + g.B1 * t * ((H - t) / 2) * ((H - t) / 2);
        double bis = b * dt * dt * dt / 36 + b * dt / 2 * (H / 2 - t - dt / 3) * (H / 2 - t - dt / 3);
        g.CentroGravidade = H / 2;
        g.MomentoInercia = 2 * aba + 2 * bis + g.Bw * std::pow(H - 2 * t, 3) / 12;
        break;
    }
    case 3: {
        // Reference face: the bottom face (width Bw).
        double W = LarguraTopoAlma(g), hm = H - g.Hi2 - g.Hi1, h1 = g.Hi1, h2 = g.Hi2;
        Combina(g, {{g.B2 * h1, H - h1 / 2, g.B2 * h1 * h1 * h1 / 12},
                    {(g.B1 - g.B2) * h1 / 2, H - h1 / 3, (g.B1 - g.B2) * h1 * h1 * h1 / 36},
                    {hm * (g.B2 - W) / 2, H - h1 - hm / 3, (g.B2 - W) * hm * hm * hm / 36},
                    {hm * W, H - h1 - hm / 2, W * hm * hm * hm / 12},
                    {h2 * g.Bw, h2 / 2, g.Bw * h2 * h2 * h2 / 12},
                    {(W - g.Bw) * h2 / 2, 2 * h2 / 3, (W - g.Bw) * h2 * h2 * h2 / 36}});
        break;
    }
    case 4: {
        // Reference face: the top face (width B1).
        double m1 = g.AlturaMesa1, m2 = g.AlturaMesa2, h1 = g.Hi1, h2 = g.Hi2;
        double alma = H - h2 - h1, c2 = m2 - h2, c1 = m1 - h1;
        Combina(g, {{g.B2 * h2, H - h2 / 2, g.B2 * h2 * h2 * h2 / 12},
                    {(g.B2 - g.Bw) * c2 / 2, H - h2 - c2 / 3, (g.B2 - g.Bw) * c2 * c2 * c2 / 36},
                    {alma * g.Bw, h1 + alma / 2, g.Bw * alma * alma * alma / 12},
                    {(g.B1 - g.Bw) * c1 / 2, h1 + c1 / 3, (g.B1 - g.Bw) * c1 * c1 * c1 / 36},
                    {g.B1 * h1, h1 / 2, g.B1 * h1 * h1 * h1 / 12}});
        break;
    }
    }
}

void PropriedadesSecao(Programa& ctx, std::int16_t tipo) { PropriedadesSecao(ctx.Forma.GeometriaSecao, tipo); }

namespace {

enum { H, B1, B2, Bw, Hi1, Hi2, Ang1, Ang2, Ang3 };

// The two flanges of a T are deeper together than H: the one deeper than H alone, else both.
PartesCruzadas FlangesAlemDaAltura(const GeometriaSecaoDados& g) {
    if (g.Hi1 > g.H) return {Hi1, H};
    if (g.Hi2 > g.H) return {Hi2, H};
    return {Hi2, H, Hi1};
}

} // namespace

std::optional<PartesCruzadas> PartesQueSeCruzam(const GeometriaSecaoDados& g, std::int16_t tipo) {
    using P = PartesCruzadas;
    if (tipo < 2 || tipo > 4) return std::nullopt;
    // Every flange is at least as wide as the web it stands on.
    if (g.B1 < g.Bw) return P{B1, Bw};
    if (tipo == 4 && g.B2 < g.Bw) return P{B2, Bw};
    GeometriaSecaoDados s = g;
    DerivaAlturasMesa(s);
    switch (tipo) {
    case 2:
        // Two equal flanges, their haunches included, within the depth; a haunch does not turn back.
        if (2 * g.Hi1 > g.H) return P{Hi1, H};
        if (s.AlturaMesa1 < g.Hi1) return P{Ang1, Hi1};
        if (2 * s.AlturaMesa1 > g.H) return P{Ang1, H, std::nullopt, true};
        break;
    case 3:
        if (g.Hi1 + g.Hi2 > g.H) return FlangesAlemDaAltura(g);
        // The tip faces of the flange, and the faces of the web's foot, do not cross.
        LarguraPeMesa(s);
        if (s.B2 < 0) return P{Ang1, Hi1};
        if (LarguraTopoAlma(s) < 0) return P{Ang3, Hi2};
        break;
    case 4:
        if (g.Hi1 + g.Hi2 > g.H) return FlangesAlemDaAltura(g);
        if (s.AlturaMesa1 < g.Hi1) return P{Ang1, Hi1};
        if (s.AlturaMesa2 < g.Hi2) return P{Ang2, Hi2};
        if (s.AlturaMesa1 + s.AlturaMesa2 > g.H) return P{Ang1, H, std::nullopt, true};
        break;
    }
    return std::nullopt;
}

std::optional<std::size_t> MedidaSemSecao(const GeometriaSecaoDados& g, std::int16_t tipo) {
    if (tipo < 1 || tipo > 4) return std::nullopt;
    const auto medidas = MedidasSecao(g);
    static_assert(std::tuple_size_v<decltype(medidas)> == MedidaSemSecaoUnica);
    for (std::size_t i = 0; i < medidas.size(); ++i)
        if (!std::isfinite(medidas[i])) return i;
    // H, B1 and, but for the rectangle, Bw: the depth and widths every figure stands on.
    const std::size_t base[] = {0, 1, 3};
    for (std::size_t i : base)
        if ((i != 3 || tipo != 1) && !(medidas[i] > 0)) return i;
    if (const auto cruzadas = PartesQueSeCruzam(g, tipo)) return cruzadas->Medida;
    GeometriaSecaoDados s = g;
    DerivaAlturasMesa(s);
    try {
        PropriedadesSecao(s, tipo);
    } catch (const std::exception&) {
        return MedidaSemSecaoUnica;
    }
    const bool possivel = s.AreaConcreto > 0 && std::isfinite(s.AreaConcreto) && std::isfinite(s.CentroGravidade) &&
                          std::isfinite(s.MomentoInercia);
    if (possivel) return std::nullopt;
    return MedidaSemSecaoUnica;
}

double AreaSecao(GeometriaSecaoDados& g, std::int16_t tipo) {
    if (tipo < 1 || tipo > 4) return g.AreaConcreto;
    g.AreaConcreto = AreaTipo(g, tipo);
    return g.AreaConcreto;
}

double AreaSecao(Programa& ctx, std::int16_t tipo) { return AreaSecao(ctx.Forma.GeometriaSecao, tipo); }

PontoPlano IntersecaoRetas(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4) {
    const double a = y2 - y1, c = x1 - x2, f = x2 * y1 - x1 * y2;
    const double b = y4 - y3, e = x3 - x4, g = x4 * y3 - x3 * y4;
    PontoPlano p;
    p.X = (e * f - c * g) / (c * b - e * a);
    p.Y = c != 0 ? (-a * p.X - f) / c : (-b * p.X - g) / e;
    return p;
}

void IntersecaoRetas(Programa& ctx, double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                     double y4) {
    auto p = IntersecaoRetas(x1, y1, x2, y2, x3, y3, x4, y4);
    ctx.PontoGiradoX = p.X;
    ctx.PontoGiradoY = p.Y;
}

PontoPlano GiraPonto(double x, double y, double angulo, double dx, double dy) {
    // Summed left to right in this order, so the bits match wherever the same point is computed.
    PontoPlano p;
    p.X = std::cos(angulo) * x + dx - std::sin(angulo) * y;
    p.Y = std::sin(angulo) * x + dy + std::cos(angulo) * y;
    return p;
}

void GiraPonto(Programa& ctx, double x, double y, double angulo, double dx, double dy) {
    auto p = GiraPonto(x, y, angulo, dx, dy);
    ctx.PontoGiradoX = p.X;
    ctx.PontoGiradoY = p.Y;
}

} // namespace vendrix
