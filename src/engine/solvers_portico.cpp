#include "engine/solvers_portico.h"

#include <vector>

namespace vendrix {

namespace {

// Moment, shear and normal force of the column and the rafter at every station, for the loads on
// the primary structure or for one unit redundant.
struct FuncoesMembros {
    ValoresEstacoes Mc{}, Mb{}, Vc{}, Vb{}, Nc{}, Nb{};
};

// The force method on a primary structure: flexibilities by Simpson's rule over the stations (all
// scaled by Ec x Iref), the redundants, the final forces and the displacements. `termoTirante` is
// the tie rod's axial flexibility added to the first redundant's own flexibility.
ResultadoSolver ResolveForcas(const Estacoes& e, const FuncoesMembros& carga, const std::vector<FuncoesMembros>& unit,
                              double termoTirante = 0) {
    ResultadoSolver r;
    auto& m = r.Matriz;
    const int n = static_cast<int>(unit.size());
    for (int i = 1; i <= n; ++i) {
        for (int j = 0; j <= i; ++j) {
            const auto& fi = unit[static_cast<std::size_t>(i - 1)];
            const auto& fj = j == 0 ? carga : unit[static_cast<std::size_t>(j - 1)];
            double sb = 0, sc = 0;
            for (int k = 0; k < NumeroEstacoes; ++k) {
                sb += e.pb[k] * fi.Mb[k] * fj.Mb[k];
                sc += e.pc[k] * fi.Mc[k] * fj.Mc[k];
            }
            const double delta = (e.dx * sb * (1 / e.c) + sc * e.dy) * (1.0 / 3);
            m[i][j] = delta;
            if (j > 0) m[j][i] = delta;
        }
    }
    if (n >= 1) m[1][1] += termoTirante;

    if (n == 1) {
        r.X[1] = -m[1][0] / VerificaDivisor(m[1][1], "o coeficiente de flexibilidade do sistema");
    } else if (n >= 2) {
        auto determinante = [n](const MatrizFlexibilidade& mm) {
            return n == 3 ? DeterminanteTres(mm) : DeterminanteDois(mm);
        };
        const double d = VerificaDivisor(determinante(m), "o determinante do sistema de flexibilidade");
        // Cramer's rule: column j replaced by the negated load terms.
        for (int j = 1; j <= n; ++j) {
            auto mj = m;
            for (int i = 1; i <= n; ++i) mj[i][j] = -m[i][0];
            r.X[j] = determinante(mj) / d;
        }
    }

    for (int k = 0; k < NumeroEstacoes; ++k) {
        double mc = carga.Mc[k], mb = carga.Mb[k], vc = carga.Vc[k], vb = carga.Vb[k], nc = carga.Nc[k],
               nb = carga.Nb[k];
        for (int j = 1; j <= n; ++j) {
            const auto& u = unit[static_cast<std::size_t>(j - 1)];
            const double x = r.X[j];
            mc += x * u.Mc[k];
            mb += x * u.Mb[k];
            vc += x * u.Vc[k];
            vb += x * u.Vb[k];
            nc += x * u.Nc[k];
            nb += x * u.Nb[k];
        }
        r.Pilar.Momento[k] = mc;
        r.Viga.Momento[k] = mb;
        r.Pilar.Cortante[k] = vc;
        r.Viga.Cortante[k] = vb;
        r.Pilar.Normal[k] = nc;
        r.Viga.Normal[k] = nb;
    }
    Deslocamentos(e, r.Pilar.Momento, r.Viga.Momento, r.Pilar.Deslocamento, r.Viga.Deslocamento);
    return r;
}

// ---- two-slope sheds: the left half on a three-hinged primary structure ----------------------

enum class Redundante { Tirante, Cumeeira, Base };

struct DuasAguas {
    Estacoes e;
    double a = 0, b = 0; // f / (f + h), 1 / (f + h)
    FuncoesMembros carga;
};

DuasAguas PreparaDuasAguas(const DadosPortico& d, double q, double w) {
    DuasAguas g{PreparaEstacoes(d), 0, 0, {}};
    const auto& e = g.e;
    const double fh = VerificaDivisor(e.f + e.h, "a altura da cumeeira (flecha do telhado mais pé-direito)");
    const double L = e.L, h = e.h;
    const double qh = q / e.c;
    const double H = (qh * L * L / 8 - (h / 2 + e.f) * h * w) / fh;
    const double R = qh * L / 2;
    g.a = e.f / fh;
    g.b = 1 / fh;
    auto& c = g.carga;
    for (int k = 0; k < NumeroEstacoes; ++k) {
        const double y = e.y[k], x = e.x[k], Y = e.Y[k];
        c.Mc[k] = -H * y - w * y * y / 2;
        c.Mb[k] = R * x - H * Y - qh * x * x / 2 - (x * e.t + h / 2) * h * w;
        c.Vc[k] = -H - w * y;
        c.Vb[k] = (R - qh * x) * e.c - (h * w + H) * e.s;
        c.Nc[k] = -R;
        c.Nb[k] = -(R - qh * x) * e.s - (h * w + H) * e.c;
    }
    return g;
}

FuncoesMembros Unitaria(const DuasAguas& g, Redundante tipo) {
    const auto& e = g.e;
    const double a = g.a, b = g.b;
    FuncoesMembros u;
    for (int k = 0; k < NumeroEstacoes; ++k) {
        const double y = e.y[k], x = e.x[k], Y = e.Y[k];
        switch (tipo) {
        case Redundante::Tirante:
            u.Mc[k] = a * y;
            u.Mb[k] = a * Y - x * e.t;
            u.Vc[k] = a;
            u.Vb[k] = -(1 - a) * e.s;
            u.Nb[k] = -(1 - a) * e.c;
            break;
        case Redundante::Cumeeira:
        case Redundante::Base:
            u.Mc[k] = tipo == Redundante::Cumeeira ? b * y : b * y - 1;
            u.Mb[k] = tipo == Redundante::Cumeeira ? b * Y : b * Y - 1;
            u.Vc[k] = b;
            u.Vb[k] = b * e.s;
            u.Nb[k] = b * e.c;
            break;
        }
    }
    return u;
}

ResultadoSolver ResolveDuasAguas(const DadosPortico& d, double q, double w, std::initializer_list<Redundante> tipos) {
    const auto g = PreparaDuasAguas(d, q, w);
    std::vector<FuncoesMembros> unit;
    for (auto t : tipos) unit.push_back(Unitaria(g, t));
    double termoTirante = 0;
    if (*tipos.begin() == Redundante::Tirante) {
        // Axial flexibility of the tie rod over the half frame, scaled to the reference stiffness.
        const double es = d.ModuloEs * 100000;
        const double T = g.e.Ec * InerciaReferencia /
                         VerificaDivisor(d.AreaTiranteM2 * es, "a rigidez do tirante (área do tirante x Es)");
        termoTirante = g.e.L * T / 2;
    }
    return ResolveForcas(g.e, g.carga, unit, termoTirante);
}

// ---- single-slope structures: column fixed at its base, rafter free at its far end -----------

FuncoesMembros CargasUmaAgua(const Estacoes& e, double q, double w) {
    FuncoesMembros c;
    const double L = e.L, h = e.h, qh = q / e.c;
    for (int k = 0; k < NumeroEstacoes; ++k) {
        const double y = e.y[k], x = e.x[k];
        c.Mc[k] = -qh * L * L / 8 - w * (h - y) * (h - y) / 2;
        c.Vc[k] = (h - y) * w;
        c.Nc[k] = -qh * L / 2;
        c.Mb[k] = -qh * (L / 2 - x) * (L / 2 - x) / 2;
        c.Vb[k] = (L / 2 - x) * qh * e.c;
        c.Nb[k] = -(L / 2 - x) * qh * e.s;
    }
    return c;
}

// ---- writing a load case into the result files -----------------------------------------------

void GravaCaso(ResultadosAnalise& arq, bool casoVento, bool duasMetades, const ResultadoSolver& r) {
    auto& mom = casoVento ? arq.VentoMomentos : arq.Momentos;
    auto& cor = casoVento ? arq.VentoCortantes : arq.Cortantes;
    auto& nor = casoVento ? arq.VentoNormais : arq.Normais;
    auto& def = casoVento ? arq.VentoDeformacoes : arq.Deformacoes;
    for (int k = 0; k < NumeroEstacoes; ++k) {
        const RegistroEstacao m{r.Pilar.Momento[k], r.Viga.Momento[k]};
        const RegistroEstacao v{r.Pilar.Cortante[k], r.Viga.Cortante[k]};
        // Normal forces are stored negated (compression positive); the gravity file stores the
        // column displacement negated too.
        const RegistroEstacao n{-r.Pilar.Normal[k], -r.Viga.Normal[k]};
        const RegistroEstacao dd{casoVento ? r.Pilar.Deslocamento[k] : -r.Pilar.Deslocamento[k],
                                 r.Viga.Deslocamento[k]};
        auto grava = [&](int registro) {
            mom.Grava(registro, m);
            cor.Grava(registro, v);
            nor.Grava(registro, n);
            def.Grava(registro, dd);
        };
        grava(k + 1);
        if (casoVento && duasMetades) grava(k + RegistroMetadeDireita);
    }
}

void GravaTirante(AnalisePortico& a) {
    a.Tirante.CodigoCalculo = a.Dados.CodigoCalculo;
    a.Arquivos.Tirante.Grava(1, a.Tirante);
}

// The single-slope structures have no tie rod: its record holds two zero forces. Their wind files
// have one half only.
void CalculaUmaAgua(AnalisePortico& a, bool casoVento, const ResultadoSolver& r) {
    a.Arquivos.AbreArquivosAnalise();
    a.Tirante.ForcaCargas = a.Tirante.ForcaVento = 0;
    GravaTirante(a);
    GravaCaso(a.Arquivos, casoVento, false, r);
}

// The solvers with a tie rod: the tie force goes into the record of its case; a tie compressed
// under wind is left out and the wind case handed to the solver without tie rod.
template <class Resolve, class SemTirante>
void CalculaComTirante(AnalisePortico& a, bool casoVento, double q, double w, Resolve resolve, SemTirante semTirante) {
    a.Arquivos.AbreArquivosAnalise();
    const auto r = resolve(a.Dados, q, w);
    if (casoVento) {
        a.Tirante.ForcaVento = r.X[1];
        if (r.X[1] < 0) {
            a.Arquivos.Tirante.Grava(1, a.Tirante);
            semTirante(a, casoVento, q, w);
            return;
        }
    } else {
        a.Tirante.ForcaCargas = r.X[1];
    }
    GravaTirante(a);
    GravaCaso(a.Arquivos, casoVento, true, r);
}

} // namespace

ResultadoSolver ResolveGalpaoTirante(const DadosPortico& d, double q, double w) {
    return ResolveDuasAguas(d, q, w, {Redundante::Tirante, Redundante::Cumeeira, Redundante::Base});
}

ResultadoSolver ResolveGalpaoTiranteRotulado(const DadosPortico& d, double q, double w) {
    return ResolveDuasAguas(d, q, w, {Redundante::Tirante, Redundante::Base});
}

ResultadoSolver ResolveGalpaoSemTirante(const DadosPortico& d, double q, double w) {
    return ResolveDuasAguas(d, q, w, {Redundante::Cumeeira, Redundante::Base});
}

ResultadoSolver ResolveGalpaoSemTiranteRotulado(const DadosPortico& d, double q, double w) {
    return ResolveDuasAguas(d, q, w, {Redundante::Base});
}

ResultadoSolver ResolveAmpliacaoLateral(const DadosPortico& d, double q, double w) {
    const auto e = PreparaEstacoes(d);
    FuncoesMembros horizontal, vertical;
    for (int k = 0; k < NumeroEstacoes; ++k) {
        const double y = e.y[k], x = e.x[k];
        horizontal.Mc[k] = (e.h + e.f) - y;
        horizontal.Mb[k] = (e.L / 2 - x) * e.t;
        horizontal.Vc[k] = -1;
        horizontal.Vb[k] = -e.s;
        horizontal.Nb[k] = -e.c;
        vertical.Mc[k] = e.L / 2;
        vertical.Mb[k] = e.L / 2 - x;
        vertical.Nc[k] = 1;
        vertical.Vb[k] = -e.c;
        vertical.Nb[k] = e.s;
    }
    return ResolveForcas(e, CargasUmaAgua(e, q, w), {horizontal, vertical});
}

ResultadoSolver ResolveAbrigoLateral(const DadosPortico& d, double q, double w) {
    const auto e = PreparaEstacoes(d);
    return ResolveForcas(e, CargasUmaAgua(e, q, w), {});
}

ResultadoSolver ResolveVentoAntissimetrico(const DadosPortico& d, double q, double w) {
    const auto e = PreparaEstacoes(d);
    const double L = e.L, h = e.h, t = e.t, qh = q / e.c;
    const double hw = h * w;
    // Under an antisymmetric load the ridge carries only a vertical force.
    const double V = (qh * L * L / 8 + (e.f + h) * h * w - (h / 2 + e.f) * h * w) / (L / 2);
    const double g = 2 / L;
    FuncoesMembros carga, base;
    for (int k = 0; k < NumeroEstacoes; ++k) {
        const double y = e.y[k], x = e.x[k];
        carga.Mc[k] = y * hw - w * y * y / 2;
        carga.Vc[k] = hw - y * w;
        carga.Nc[k] = V;
        carga.Mb[k] = qh * x * x / 2 + (t * x + h) * hw - V * x - (t * x + h / 2) * h * w;
        carga.Vb[k] = (x * qh - V) * e.c;
        carga.Nb[k] = -(x * qh - V) * e.s;
        base.Mc[k] = -1;
        base.Nc[k] = -g;
        base.Mb[k] = x * g - 1;
        base.Vb[k] = g * e.c;
        base.Nb[k] = -g * e.s;
    }
    // X = -d10 / d11: the redundant that closes the gap, whatever the sign of the load term.
    return ResolveForcas(e, carga, {base});
}

void CalculaGalpaoTirante(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar) {
    CalculaComTirante(a, casoVento, cargaViga, cargaPilar, ResolveGalpaoTirante, CalculaGalpaoSemTirante);
}

void CalculaGalpaoTiranteRotulado(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar) {
    CalculaComTirante(a, casoVento, cargaViga, cargaPilar, ResolveGalpaoTiranteRotulado,
                      CalculaGalpaoSemTiranteRotulado);
}

void CalculaGalpaoSemTirante(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar) {
    // gal_tir.dad is opened with the other files but nothing is written to it.
    a.Arquivos.AbreArquivosAnalise();
    GravaCaso(a.Arquivos, casoVento, true, ResolveGalpaoSemTirante(a.Dados, cargaViga, cargaPilar));
}

void CalculaGalpaoSemTiranteRotulado(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar) {
    a.Arquivos.AbreArquivosAnalise();
    const auto r = ResolveGalpaoSemTiranteRotulado(a.Dados, cargaViga, cargaPilar);
    (casoVento ? a.Tirante.ForcaVento : a.Tirante.ForcaCargas) = 0;
    GravaTirante(a);
    GravaCaso(a.Arquivos, casoVento, true, r);
}

void CalculaAmpliacaoLateral(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar) {
    CalculaUmaAgua(a, casoVento, ResolveAmpliacaoLateral(a.Dados, cargaViga, cargaPilar));
}

void CalculaAbrigoLateral(AnalisePortico& a, bool casoVento, double cargaViga, double cargaPilar) {
    CalculaUmaAgua(a, casoVento, ResolveAbrigoLateral(a.Dados, cargaViga, cargaPilar));
}

void CalculaVentoAntissimetrico(AnalisePortico& a, double cargaViga, double cargaPilar) {
    const auto r = ResolveVentoAntissimetrico(a.Dados, cargaViga, cargaPilar);
    auto& arq = a.Arquivos;
    for (int k = 0; k < NumeroEstacoes; ++k) {
        const int esq = k + 1, dir = k + RegistroMetadeDireita;
        const double mc = r.Pilar.Momento[k], mb = r.Viga.Momento[k];
        const double vc = r.Pilar.Cortante[k], vb = r.Viga.Cortante[k];
        const double nc = r.Pilar.Normal[k], nb = r.Viga.Normal[k];
        const double dc = r.Pilar.Deslocamento[k], db = r.Viga.Deslocamento[k];
        auto altera = [](ImagemArquivo<RegistroEstacao>& img, int registro, auto&& muda) {
            auto reg = img.Le(registro).value_or(RegistroEstacao{});
            muda(reg);
            img.Grava(registro, reg);
        };
        altera(arq.VentoMomentos, esq, [&](RegistroEstacao& g) { g.ValorPilar += mc; g.ValorViga += mb; });
        altera(arq.VentoMomentos, dir, [&](RegistroEstacao& g) { g.ValorPilar -= mc; g.ValorViga -= mb; });
        altera(arq.VentoCortantes, esq, [&](RegistroEstacao& g) { g.ValorPilar += vc; g.ValorViga += vb; });
        // The right half's symmetric shears change sign first, to follow the left half's convention.
        altera(arq.VentoCortantes, dir, [&](RegistroEstacao& g) { g.ValorPilar = vc - g.ValorPilar; g.ValorViga = vb - g.ValorViga; });
        // The normal-force file holds negated forces.
        altera(arq.VentoNormais, esq, [&](RegistroEstacao& g) { g.ValorPilar -= nc; g.ValorViga -= nb; });
        altera(arq.VentoNormais, dir, [&](RegistroEstacao& g) { g.ValorPilar += nc; g.ValorViga += nb; });
        altera(arq.VentoDeformacoes, esq, [&](RegistroEstacao& g) { g.ValorPilar += dc; g.ValorViga += db; });
        altera(arq.VentoDeformacoes, dir, [&](RegistroEstacao& g) { g.ValorPilar -= dc; g.ValorViga -= db; });
    }
}

} // namespace vendrix
