/*
 * A plane-frame stiffness solver that gives reference forces and displacements for portal frames.
 * ModeloRigidez collects nodes with three degrees of freedom each, hinged copies that share a
 * node's translations, supports and two-node beam elements. Resolve then assembles a dense global
 * matrix and equivalent nodal loads, fixes supported freedoms, solves by Gaussian elimination and
 * keeps each element's local end forces. Deslocamento and EsforcosElemento only read those
 * results, so they are valid only after Resolve. DuasAguas and UmaAgua build gable and
 * single-slope frames from 39 stations per member. The public functions solve each frame at three
 * axial stiffnesses and extrapolate the results.
 */
#include "portico_rigidez.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace vendrix::teste {

// Gives the node the next three freedom indices (x, y, rotation) and returns its index in nos_.
int ModeloRigidez::No(double x, double y) {
    nos_.push_back({x, y, {graus_, graus_ + 1, graus_ + 2}});
    graus_ += 3;
    return static_cast<int>(nos_.size()) - 1;
}

// The new node shares the other node's two translations but gets its own rotation. Members
// attached to each copy therefore pass forces but no moment between them. For example, if the
// other node holds {9,10,11} and graus_ is 12, the copy gets {9,10,12}.
int ModeloRigidez::NoRotulado(int outro) {
    const auto& o = nos_.at(static_cast<std::size_t>(outro));
    nos_.push_back({o.x, o.y, {o.gl[0], o.gl[1], graus_}});
    graus_ += 1;
    return static_cast<int>(nos_.size()) - 1;
}

// Resizing to the current freedom count keeps earlier flags and pads with false; Resolve pads
// again for freedoms added later. All three freedoms of the node are fixed.
void ModeloRigidez::Engasta(int no) {
    preso_.resize(static_cast<std::size_t>(graus_), false);
    for (int g : nos_.at(static_cast<std::size_t>(no)).gl) preso_[static_cast<std::size_t>(g)] = true;
}

// Fixes only the two translations, leaving the rotation free, as a pin.
void ModeloRigidez::Apoia(int no) {
    preso_.resize(static_cast<std::size_t>(graus_), false);
    const auto& n = nos_.at(static_cast<std::size_t>(no));
    preso_[static_cast<std::size_t>(n.gl[0])] = preso_[static_cast<std::size_t>(n.gl[1])] = true;
}

// px and py are global load components per unit length, applied uniformly along the element. An
// element with EI = 0, like the tie rod, contributes only axial stiffness.
int ModeloRigidez::Elemento(int i, int j, double EI, double EA, double px, double py) {
    elems_.push_back({i, j, EI, EA, px, py});
    return static_cast<int>(elems_.size()) - 1;
}

namespace {

struct Geometria {
    double l, c, s;
};

using Matriz6 = std::array<std::array<double, 6>, 6>;

// Euler-Bernoulli frame element in local order (u1, v1, θ1, u2, v2, θ2). For example, with l = 2
// and EI = 8 the bending terms are b = 12, d = 12, e = 16 and g = 8.
Matriz6 RigidezLocal(double EI, double EA, double l) {
    Matriz6 k{};
    const double a = EA / l, b = 12 * EI / (l * l * l), d = 6 * EI / (l * l), e = 4 * EI / l, g = 2 * EI / l;
    k[0][0] = k[3][3] = a;
    k[0][3] = k[3][0] = -a;
    k[1][1] = k[4][4] = b;
    k[1][4] = k[4][1] = -b;
    k[1][2] = k[2][1] = k[1][5] = k[5][1] = d;
    k[4][2] = k[2][4] = k[4][5] = k[5][4] = -d;
    k[2][2] = k[5][5] = e;
    k[2][5] = k[5][2] = g;
    return k;
}

// Local components of the element's uniform load: along the element and across it.
std::pair<double, double> CargaLocal(const Geometria& g, double px, double py) {
    return {px * g.c + py * g.s, -px * g.s + py * g.c};
}

// Fixed-end forces of a uniform load: half the total at each end and end moments of ±pt·l²/12.
// With pt = 6 and l = 2 that gives 6 at each end and moments of +2 and -2.
std::array<double, 6> CargaNodalLocal(const Geometria& g, double px, double py) {
    auto [pl, pt] = CargaLocal(g, px, py);
    const double l = g.l;
    return {pl * l / 2, pt * l / 2, pt * l * l / 12, pl * l / 2, pt * l / 2, -pt * l * l / 12};
}

// local = T global, per node [c s 0; -s c 0; 0 0 1].
std::array<double, 6> ParaLocal(const Geometria& g, const std::array<double, 6>& v) {
    return {g.c * v[0] + g.s * v[1], -g.s * v[0] + g.c * v[1], v[2],
            g.c * v[3] + g.s * v[4], -g.s * v[3] + g.c * v[4], v[5]};
}

// The transpose of ParaLocal, rotating each node's force back to global axes.
std::array<double, 6> ParaGlobal(const Geometria& g, const std::array<double, 6>& v) {
    return {g.c * v[0] - g.s * v[1], g.s * v[0] + g.c * v[1], v[2],
            g.c * v[3] - g.s * v[4], g.s * v[3] + g.c * v[4], v[5]};
}

} // namespace

void ModeloRigidez::Resolve() {
    const auto n = static_cast<std::size_t>(graus_);
    preso_.resize(n, false);
    // A dense n×n matrix, fine for the few hundred freedoms of these frames.
    std::vector<std::vector<double>> K(n, std::vector<double>(n, 0.0));
    std::vector<double> F(n, 0.0);
    auto geometria = [&](const ElementoDados& el) {
        const auto& a = nos_[static_cast<std::size_t>(el.i)];
        const auto& b = nos_[static_cast<std::size_t>(el.j)];
        const double l = std::hypot(b.x - a.x, b.y - a.y);
        return Geometria{l, (b.x - a.x) / l, (b.y - a.y) / l};
    };
    auto graus = [&](const ElementoDados& el) {
        const auto& a = nos_[static_cast<std::size_t>(el.i)].gl;
        const auto& b = nos_[static_cast<std::size_t>(el.j)].gl;
        return std::array<int, 6>{a[0], a[1], a[2], b[0], b[1], b[2]};
    };
    for (const auto& el : elems_) {
        const auto g = geometria(el);
        const auto k = RigidezLocal(el.EI, el.EA, g.l);
        const auto gl = graus(el);
        // Column r of the global element matrix: T^T k T e_r.
        for (int r = 0; r < 6; ++r) {
            // Builds the column by transforming a unit vector, so no explicit rotation matrix is
            // ever formed.
            std::array<double, 6> er{};
            er[static_cast<std::size_t>(r)] = 1;
            const auto lr = ParaLocal(g, er);
            std::array<double, 6> kl{};
            for (int a = 0; a < 6; ++a)
                for (int b = 0; b < 6; ++b) kl[static_cast<std::size_t>(a)] += k[a][b] * lr[static_cast<std::size_t>(b)];
            const auto col = ParaGlobal(g, kl);
            for (int a = 0; a < 6; ++a)
                K[static_cast<std::size_t>(gl[a])][static_cast<std::size_t>(gl[r])] += col[static_cast<std::size_t>(a)];
        }
        // Equivalent nodal loads go to the global load vector through the same map.
        const auto fg = ParaGlobal(g, CargaNodalLocal(g, el.px, el.py));
        for (int a = 0; a < 6; ++a) F[static_cast<std::size_t>(gl[a])] += fg[static_cast<std::size_t>(a)];
    }
    for (std::size_t i = 0; i < n; ++i)
        if (preso_[i]) {
            // Clearing both the row and the column, putting 1 on the diagonal and setting the load
            // to 0 forces that freedom to zero. Because its value is zero, dropping the column
            // removes no term from the other equations.
            for (std::size_t j = 0; j < n; ++j) K[i][j] = K[j][i] = 0;
            K[i][i] = 1;
            F[i] = 0;
        }
    // Gaussian elimination with partial pivoting.
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::abs(K[r][c]) > std::abs(K[p][c])) p = r;
        // An exact zero pivot means a mechanism, for example a rotation that no element stiffens.
        if (K[p][c] == 0) throw std::runtime_error("singular stiffness matrix");
        std::swap(K[p], K[c]);
        std::swap(F[p], F[c]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = K[r][c] / K[c][c];
            // Rows already zero in this column are skipped.
            if (f == 0) continue;
            for (std::size_t j = c; j < n; ++j) K[r][j] -= f * K[c][j];
            F[r] -= f * F[c];
        }
    }
    u_.assign(n, 0.0);
    // Back substitution from the last row; `c-- > 0` lets the unsigned index stop after row 0.
    for (std::size_t c = n; c-- > 0;) {
        double s = F[c];
        for (std::size_t j = c + 1; j < n; ++j) s -= K[c][j] * u_[j];
        u_[c] = s / K[c][c];
    }
    forcasLocais_.clear();
    for (const auto& el : elems_) {
        const auto g = geometria(el);
        const auto gl = graus(el);
        std::array<double, 6> ug{};
        for (int a = 0; a < 6; ++a) ug[static_cast<std::size_t>(a)] = u_[static_cast<std::size_t>(gl[a])];
        const auto ul = ParaLocal(g, ug);
        const auto k = RigidezLocal(el.EI, el.EA, g.l);
        const auto feq = CargaNodalLocal(g, el.px, el.py);
        std::array<double, 6> f{};
        for (int a = 0; a < 6; ++a) {
            for (int b = 0; b < 6; ++b) f[static_cast<std::size_t>(a)] += k[a][b] * ul[static_cast<std::size_t>(b)];
            // Local end forces on the element: stiffness times local displacements, minus the
            // fixed-end loads.
            f[static_cast<std::size_t>(a)] -= feq[static_cast<std::size_t>(a)];
        }
        forcasLocais_.push_back(f);
    }
}

// Global x, y and rotation of the node from the solved vector.
std::array<double, 3> ModeloRigidez::Deslocamento(int no) const {
    const auto& gl = nos_.at(static_cast<std::size_t>(no)).gl;
    return {u_[static_cast<std::size_t>(gl[0])], u_[static_cast<std::size_t>(gl[1])], u_[static_cast<std::size_t>(gl[2])]};
}

// Starts from the local forces at the element's start end and adds the uniform load taken over s =
// 0 (start) or s = l (end). For example, the transverse value at the end is f[1] + pt·l.
ModeloRigidez::Esforcos ModeloRigidez::EsforcosElemento(int e, bool fim) const {
    const auto& el = elems_.at(static_cast<std::size_t>(e));
    const auto& a = nos_[static_cast<std::size_t>(el.i)];
    const auto& b = nos_[static_cast<std::size_t>(el.j)];
    const double l = std::hypot(b.x - a.x, b.y - a.y);
    const Geometria g{l, (b.x - a.x) / l, (b.y - a.y) / l};
    auto [pl, pt] = CargaLocal(g, el.px, el.py);
    const auto& f = forcasLocais_.at(static_cast<std::size_t>(e));
    const double s = fim ? l : 0.0;
    return {-f[0] - pl * s, f[1] + pt * s, -f[2] + f[1] * s + pt * s * s / 2};
}

namespace {

// A member of the frame: its 39 station nodes in station order, the element orientation chosen so
// that the local y axis points out of the frame (tension inside is a positive moment).
struct Membro {
    // Node indices in station order, 39 of them.
    std::vector<int> nos;
    // One element per gap between stations, 38 in all.
    std::vector<int> elems;
    bool direto = true; // elements run in station order
};

// A reversed member joins each pair as k+1 → k, which flips its local axes.
Membro AdicionaMembro(ModeloRigidez& m, const std::vector<int>& nos, bool direto, double EI, double EA, double px,
                      double py) {
    Membro mb{nos, {}, direto};
    for (std::size_t k = 0; k + 1 < nos.size(); ++k)
        mb.elems.push_back(direto ? m.Elemento(nos[k], nos[k + 1], EI, EA, px, py)
                                  : m.Elemento(nos[k + 1], nos[k], EI, EA, px, py));
    return mb;
}

ModeloRigidez::Esforcos EsforcosEstacao(const ModeloRigidez& m, const Membro& mb, int k) {
    const int ultimo = static_cast<int>(mb.elems.size()) - 1;
    // Stations 0..37 read element k and station 38 reads the last element. The 38 assumes the
    // 39-station layout.
    const int e = mb.elems[static_cast<std::size_t>(k < 38 ? k : ultimo)];
    // Direct: station k starts element k (the last station ends the last element); reversed:
    // station k ends element k.
    const bool fim = mb.direto ? k == 38 : k < 38;
    auto r = m.EsforcosElemento(e, fim);
    // A reversed element's shear is negated so that its sign follows station order, as on a direct
    // member.
    if (!mb.direto) r.V = -r.V;
    return r;
}

void Preenche(const ModeloRigidez& m, const Membro& mb, MembroRigidez& saida, double dirX, double dirY) {
    for (int k = 0; k < 39; ++k) {
        const auto f = EsforcosEstacao(m, mb, k);
        saida.Momento[static_cast<std::size_t>(k)] = f.M;
        saida.Cortante[static_cast<std::size_t>(k)] = f.V;
        saida.Normal[static_cast<std::size_t>(k)] = f.N;
        const auto u = m.Deslocamento(mb.nos[static_cast<std::size_t>(k)]);
        // Projects the global translation onto (dirX, dirY). The factor 100 turns model metres
        // into centimetres.
        saida.Deslocamento[static_cast<std::size_t>(k)] = (u[0] * dirX + u[1] * dirY) * 100; // cm
    }
}

// EA / EI of the concrete members (1/m2). The force method neglects their axial strain; a very
// large EA would spoil the conditioning of inclined members, so it is solved at three moderate values and
// extrapolated to an axially rigid frame (Richardson, in powers of 1 / EA).
constexpr std::array<double, 3> RigidezesAxiais = {1e2, 1e3, 1e4};

// Each step cancels one power of 1/EA, with the stiffness growing tenfold: first factor 10, then
// 100. For example, v1 = 1.1, v2 = 1.01, v3 = 1.001 give a1 = a2 = 1 and a result of 1.
double Richardson(double v1, double v2, double v3) {
    const double a1 = (10 * v2 - v1) / 9, a2 = (10 * v3 - v2) / 9;
    return (100 * a2 - a1) / 99;
}

void Extrapola(std::array<double, 39>& v1, const std::array<double, 39>& v2, const std::array<double, 39>& v3) {
    for (std::size_t k = 0; k < v1.size(); ++k) v1[k] = Richardson(v1[k], v2[k], v3[k]);
}

// Solves at stiffnesses 1e2, 1e3 and 1e4, extrapolates every station value and the tie force into
// the first result, and returns it.
template <class Resolve>
ResultadoRigidez Extrapolado(Resolve resolve) {
    auto r1 = resolve(RigidezesAxiais[0]);
    const auto r2 = resolve(RigidezesAxiais[1]);
    const auto r3 = resolve(RigidezesAxiais[2]);
    auto membro = [](MembroRigidez& m1, const MembroRigidez& m2, const MembroRigidez& m3) {
        Extrapola(m1.Momento, m2.Momento, m3.Momento);
        Extrapola(m1.Cortante, m2.Cortante, m3.Cortante);
        Extrapola(m1.Normal, m2.Normal, m3.Normal);
        Extrapola(m1.Deslocamento, m2.Deslocamento, m3.Deslocamento);
    };
    membro(r1.PilarEsquerdo, r2.PilarEsquerdo, r3.PilarEsquerdo);
    membro(r1.VigaEsquerda, r2.VigaEsquerda, r3.VigaEsquerda);
    membro(r1.PilarDireito, r2.PilarDireito, r3.PilarDireito);
    membro(r1.VigaDireita, r2.VigaDireita, r3.VigaDireita);
    r1.ForcaTirante = Richardson(r1.ForcaTirante, r2.ForcaTirante, r3.ForcaTirante);
    return r1;
}

// Columns stand at x = 0 and x = L, split into 38 vertical steps. Each beam rises from its column
// top to mid-span in 38 horizontal steps. For L = 16 and h = 6, dx ≈ 0.2105, dy ≈ 0.158, and the
// ridge sits at (8, 6 + 8·tan).
ResultadoRigidez DuasAguas(const PorticoRigidez& p, double RigidezAxial) {
    ModeloRigidez m;
    const double L = p.Vao, h = p.PeDireito, t = std::tan(p.Angulo), c = std::cos(p.Angulo), s = std::sin(p.Angulo);
    const double dx = (L / 2) / 38, dy = h / 38;
    std::vector<int> pe, ve, vd, pd;
    for (int k = 0; k <= 38; ++k) pe.push_back(m.No(0, k * dy));
    ve.push_back(pe.back());
    for (int k = 1; k <= 38; ++k) ve.push_back(m.No(k * dx, h + k * dx * t));
    for (int k = 0; k <= 38; ++k) pd.push_back(m.No(L, k * dy));
    vd.push_back(pd.back());
    for (int k = 1; k < 38; ++k) vd.push_back(m.No(L - k * dx, h + k * dx * t));
    // A rigid ridge reuses the left beam's last node; a hinged ridge uses a copy that shares only
    // its translations.
    vd.push_back(p.Rotulada ? m.NoRotulado(ve.back()) : ve.back());
    m.Engasta(pe.front());
    m.Engasta(pd.front());

    const double eic = p.Ec * p.InerciaPilar, eib = p.Ec * p.InerciaViga;
    // The left column takes the horizontal load WEsquerda, and the beams take downward loads. The
    // right members are built reversed so that their local axes mirror the left members'.
    const auto mpe = AdicionaMembro(m, pe, true, eic, eic * RigidezAxial, p.WEsquerda, 0);
    const auto mve = AdicionaMembro(m, ve, true, eib, eib * RigidezAxial, 0, -p.QEsquerda);
    const auto mvd = AdicionaMembro(m, vd, false, eib, eib * RigidezAxial, 0, -p.QDireita);
    const auto mpd = AdicionaMembro(m, pd, false, eic, eic * RigidezAxial, p.WDireita, 0);
    int tirante = -1;
    // The tie joins the two column tops with no bending stiffness and no load. It is added only
    // when its stiffness is positive.
    if (p.RigidezTirante > 0) tirante = m.Elemento(pe.back(), pd.back(), 0, p.RigidezTirante);
    m.Resolve();

    ResultadoRigidez r;
    Preenche(m, mpe, r.PilarEsquerdo, 1, 0);
    // Beam displacements are measured perpendicular to the beam, pointing below it; for the
    // columns, positive is toward the span.
    Preenche(m, mve, r.VigaEsquerda, s, -c);
    Preenche(m, mpd, r.PilarDireito, -1, 0);
    Preenche(m, mvd, r.VigaDireita, -s, -c);
    // The tie's force is read at its start end; with no load on it, both ends carry the same axial
    // value.
    if (tirante >= 0) r.ForcaTirante = m.EsforcosElemento(tirante, false).N;
    return r;
}

// Only the left column and a beam to mid-span are built. When extremidadePresa is set, the beam's
// far end is pinned.
ResultadoRigidez UmaAgua(const PorticoRigidez& p, bool extremidadePresa, double RigidezAxial) {
    ModeloRigidez m;
    const double L = p.Vao, h = p.PeDireito, t = std::tan(p.Angulo), c = std::cos(p.Angulo), s = std::sin(p.Angulo);
    const double dx = (L / 2) / 38, dy = h / 38;
    std::vector<int> pe, ve;
    for (int k = 0; k <= 38; ++k) pe.push_back(m.No(0, k * dy));
    ve.push_back(pe.back());
    for (int k = 1; k <= 38; ++k) ve.push_back(m.No(k * dx, h + k * dx * t));
    m.Engasta(pe.front());
    if (extremidadePresa) m.Apoia(ve.back());
    const double eic = p.Ec * p.InerciaPilar, eib = p.Ec * p.InerciaViga;
    const auto mpe = AdicionaMembro(m, pe, true, eic, eic * RigidezAxial, p.WEsquerda, 0);
    const auto mve = AdicionaMembro(m, ve, true, eib, eib * RigidezAxial, 0, -p.QEsquerda);
    m.Resolve();
    ResultadoRigidez r;
    Preenche(m, mpe, r.PilarEsquerdo, 1, 0);
    Preenche(m, mve, r.VigaEsquerda, s, -c);
    return r;
}

} // namespace

// Gable frame, extrapolated to axially rigid members.
ResultadoRigidez ResolveDuasAguasRigidez(const PorticoRigidez& p) {
    return Extrapolado([&](double rigidez) { return DuasAguas(p, rigidez); });
}

// Single-slope frame, extrapolated in the same way.
ResultadoRigidez ResolveUmaAguaRigidez(const PorticoRigidez& p, bool extremidadePresa) {
    return Extrapolado([&](double rigidez) { return UmaAgua(p, extremidadePresa, rigidez); });
}

} // namespace vendrix::teste
