#include "data/calculo_peso.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/campos.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"
#include "data/secao_posicao.h"

#include <cmath>
#include <vector>

namespace vendrix {

namespace {

struct Trecho {
    double Inicio, Fim;
    std::int16_t SecaoIni, SecaoFim;
};

// The four dimensions that vary along a segment.
struct Variaveis {
    double H, B1, B2, Hi2;
};

Variaveis DoSecao(const GeometriaSecaoDados& g) { return {g.H, g.B1, g.B2, g.Hi2}; }

Variaveis Interpola(double x, double s, const Variaveis& a, const Variaveis& b) {
    return {InterpolarMedida(x, s, a.H, b.H), InterpolarMedida(x, s, a.B1, b.B1), InterpolarMedida(x, s, a.B2, b.B2),
            InterpolarMedida(x, s, a.Hi2, b.Hi2)};
}

double Area(GeometriaSecaoDados& g, const Variaveis& v) {
    g.H = v.H, g.B1 = v.B1, g.B2 = v.B2, g.Hi2 = v.Hi2;
    DerivaAlturasMesa(g);
    return AreaSecao(g, g.TipoSecao);
}

class Pesagem {
public:
    Pesagem(Programa& ctx, std::int32_t codigo) : ctx_(ctx), peca_(PecaEmCache(ctx, codigo)) {}

    const GeometriaSecaoDados& Secao(std::int16_t numero) const {
        const SecaoPeca* s = peca_.Secao(numero);
        if (!s) LancaSecaoAusente(peca_, numero);
        if (s->CampoNulo) LancaErro(ErroUsoInvalidoNull);
        return s->Geometria;
    }

    // The whole start section: type, dimensions and angles.
    double CarregaInicio(std::int16_t numero) {
        g_ = Secao(numero);
        inicio_ = DoSecao(g_);
        auto& d = ctx_.Forma.DimensoesPeca;
        d.HInicio = g_.H;
        d.B1Inicio = g_.B1;
        return Area(g_, inicio_);
    }

    // The end section's dimensions; type and angles stay those of the start.
    double CarregaFim(std::int16_t numero) {
        const auto& f = Secao(numero);
        fim_ = DoSecao(f);
        g_.Bw = f.Bw;
        g_.Hi1 = f.Hi1;
        auto& d = ctx_.Forma.DimensoesPeca;
        d.HFim = f.H;
        d.B1Fim = f.B1;
        return Area(g_, fim_);
    }

    double AreaEm(double x, double s) { return Area(g_, Interpola(x, s, inicio_, fim_)); }

    GeometriaSecaoDados g_;
    Variaveis inicio_{}, fim_{};

private:
    Programa& ctx_;
    const DadosPeca& peca_;
};

std::vector<Trecho> Trechos(Programa& ctx, std::int32_t codigo, bool pilar) {
    // A column's rows run downward from 0: walked from the top.
    auto rs = ctx.BancoDados->OpenSnapshot(std::string("SELECT Inicio, Fim, SecaoIni, SecaoFim FROM Segmentos "
                                                       "WHERE CodigoPeca = ? ORDER BY Inicio") +
                                               (pilar ? " DESC" : "") + ", rowid",
                                           {static_cast<long long>(codigo)});
    std::vector<Trecho> t;
    bool comecou = false;
    for (; !rs->Eof(); rs->MoveNext()) {
        auto inicio = rs->Field("Inicio");
        if (!comecou && (inicio.IsNull() || inicio.AsDouble() < 0)) continue;
        comecou = true;
        t.push_back({CampoDuplo(*rs, "Inicio"), CampoDuplo(*rs, "Fim"), CampoInteiro16(*rs, "SecaoIni"),
                     CampoInteiro16(*rs, "SecaoFim")});
    }
    return t;
}

} // namespace

namespace {

// Step 1: the piece length, set from the calculation when it is 0.
void ComprimentoDaPeca(Programa& ctx, bool pilar) {
    auto& f = ctx.Forma;
    const auto& c = ctx.CalculoAtual;
    if (pilar) {
        if (f.ComprimentoPeca == 0) f.ComprimentoPeca = c.PeDireito * 100 + c.Engastamento * 100;
        f.ComprimentoPilar = f.ComprimentoPeca / 100;
    } else {
        if (f.ComprimentoPeca == 0) f.ComprimentoPeca = c.Vao * 100 / 2 / std::cos(GrausParaRadianos(c.Inclinacao));
        f.ComprimentoViga = f.ComprimentoPeca / 100;
    }
}

double Pesa(Programa& ctx, bool pilar);

} // namespace

double CalculoPeso(Programa& ctx, const std::string& nome, std::int16_t tipoPeca) {
    const bool pilar = tipoPeca == 0;
    ComprimentoDaPeca(ctx, pilar);
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& f = ctx.Forma;
    f.CodigoPecaAtual = 0;
    {
        auto rs = ctx.BancoDados->OpenSnapshot(
            "SELECT CodigoPeca FROM Elementos WHERE TipoPeca = ? AND NomePeca = ? ORDER BY NomePeca, rowid LIMIT 1",
            {static_cast<long long>(tipoPeca), nome});
        if (!rs->Eof()) f.CodigoPecaAtual = CampoInteiro32(*rs, "CodigoPeca");
    }
    return Pesa(ctx, pilar);
}

double CalculoPesoPorCodigo(Programa& ctx, std::int32_t codigoPeca, std::int16_t tipoPeca) {
    const bool pilar = tipoPeca == 0;
    ComprimentoDaPeca(ctx, pilar);
    ctx.Forma.CodigoPecaAtual = codigoPeca;
    return Pesa(ctx, pilar);
}

namespace {

double Pesa(Programa& ctx, bool pilar) {
    auto& f = ctx.Forma;
    const double L = f.ComprimentoPeca;
    if (L == 0 || f.CodigoPecaAtual == 0) return 0;
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);

    const auto trechos = Trechos(ctx, f.CodigoPecaAtual, pilar);
    Pesagem p(ctx, f.CodigoPecaAtual);
    double V = 0;          // cm3
    double sUltimo = 0;    // length of the last segment walked
    double areaFim = 0;    // its end area
    const Trecho* ultimo = nullptr;
    enum { Passou, Cruzou, Terminou } fimCaminho = Passou;
    const Trecho* cruzando = nullptr;

    for (const auto& t : trechos) {
        if (std::abs(t.Fim) > L) {
            fimCaminho = Cruzou;
            cruzando = &t;
            break;
        }
        double a = t.Inicio;
        if (V == 0 && a > 0) a = 0; // the first segment counts from the start of the piece
        const double s = std::abs(t.Fim) - std::abs(a);
        const double A0 = p.CarregaInicio(t.SecaoIni);
        const double A1 = p.CarregaFim(t.SecaoFim);
        const double Am = p.AreaEm(1, 2); // the mean of both ends
        V += s / 6 * (A0 + A1 + 4 * Am);
        ultimo = &t;
        sUltimo = s;
        areaFim = A1;
        if (std::abs(t.Fim) == L) {
            fimCaminho = Terminou;
            break;
        }
    }

    if (fimCaminho == Passou && ultimo) {
        // The form-work is shorter than the piece: its last segment is extended along its own taper.
        const double resto = L - std::abs(ultimo->Fim);
        const double Aend = p.AreaEm(L - std::abs(ultimo->Inicio), sUltimo);
        const double Amid = p.AreaEm(sUltimo + resto / 2, sUltimo);
        V += resto / 6 * (areaFim + Aend + 4 * Amid);
    } else if (fimCaminho == Cruzou) {
        // The segment that crosses the end of the piece counts up to the end only.
        const double s = std::abs(cruzando->Fim) - std::abs(cruzando->Inicio);
        const double x = L - std::abs(cruzando->Inicio);
        const double A0 = p.CarregaInicio(cruzando->SecaoIni);
        p.fim_ = DoSecao(p.Secao(cruzando->SecaoFim));
        const double Aend = p.AreaEm(x, s);
        const double Amid = p.AreaEm(x / 2, s);
        V += x / 6 * (A0 + Aend + 4 * Amid);
    }

    f.GeometriaSecao = p.g_;
    const double P = V * DensidadeConcreto / (10000 * L);
    (pilar ? f.PesoMetroPilar : f.PesoMetroViga) = P;
    return P;
}

} // namespace

} // namespace vendrix
