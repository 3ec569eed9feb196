#include "data/calculo_peso.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/campos.h"
#include "data/forma_na_inclinacao.h"
#include "data/linhas_calculo.h"
#include "data/partes_forma.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"
#include "data/secao_posicao.h"
#include "data/vao_forma_viga.h"

#include <algorithm>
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
    Pesagem(Programa& ctx, const DadosPeca& peca) : ctx_(ctx), peca_(peca) {}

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

// A segment row without a value where the weighing needs one: error 94, naming the field.
[[noreturn]] void LancaCampoNulo(const char* campo) {
    throw ErroExecucao(ErroUsoInvalidoNull, DescricaoErro(ErroUsoInvalidoNull) + " (" + campo + ")");
}

// The segment rows of `peca` in the piece's own coordinate, from its start: a beam's as stored, a
// column's (stored from 0 downward) negated, so both are walked from the start of the piece, in order
// of where they start (rows starting at the same place in stored order; a row without a start first
// for a beam, last for a column). Rows wholly before the start, or without a position, are left out;
// the walk begins at the first row that reaches into the piece, and from there a row without a
// position or a section raises.
std::vector<Trecho> Trechos(const DadosPeca& peca, bool pilar) {
    const double sentido = pilar ? -1 : 1;
    std::vector<const SegmentoPeca*> ordem;
    for (const auto& s : peca.Segmentos) ordem.push_back(&s);
    std::stable_sort(ordem.begin(), ordem.end(), [&](const SegmentoPeca* a, const SegmentoPeca* b) {
        const bool semA = std::isnan(a->Inicio), semB = std::isnan(b->Inicio);
        if (semA || semB) return pilar ? !semA && semB : semA && !semB;
        return sentido * a->Inicio < sentido * b->Inicio;
    });
    std::vector<Trecho> t;
    for (const SegmentoPeca* s : ordem) {
        if (t.empty() && (std::isnan(s->Inicio) || std::isnan(s->Fim) || !(sentido * s->Fim > 0))) continue;
        if (std::isnan(s->Inicio)) LancaCampoNulo("Inicio");
        if (std::isnan(s->Fim)) LancaCampoNulo("Fim");
        if (s->SecoesNulas) LancaCampoNulo("SecaoIni, SecaoFim");
        t.push_back({sentido * s->Inicio, sentido * s->Fim, s->SecaoIni, s->SecaoFim});
    }
    return t;
}

// Where a segment starts counting: the first segment of the piece counts from the start of the piece
// even when its row starts after it, whether it ends inside the piece or crosses its end.
double InicioContado(const Trecho& t, double volume) { return volume == 0 && t.Inicio > 0 ? 0 : t.Inicio; }

// A form-work none of whose segments lies within the piece would weigh 0 and take the self weight
// and the handling moments away from the design: it is refused, by name.
[[noreturn]] void LancaFormaForaDaPeca(const DadosPeca& peca, double comprimento) {
    throw ErroExecucao(NumeroErro::SemRegistroAtual,
                       "Não foi possível calcular o peso da peça: os segmentos da fôrma " + TextoForma(peca) +
                           " não cobrem nenhum trecho da peça (0 a " + TextoInteiro(comprimento) + " cm).");
}

} // namespace

namespace {

// Step 1: the piece length, set from the calculation when it is 0; a rafter's at the frame's one
// slope, by the beam form-work `codigoPeca` as stored (InclinacaoDaViga).
void ComprimentoDaPeca(Programa& ctx, bool pilar, std::int32_t codigoPeca) {
    auto& f = ctx.Forma;
    const auto& c = ctx.CalculoAtual;
    if (pilar) {
        if (f.ComprimentoPeca == 0) f.ComprimentoPeca = c.PeDireito * 100 + c.Engastamento * 100;
        f.ComprimentoPilar = f.ComprimentoPeca / 100;
    } else {
        if (f.ComprimentoPeca == 0) {
            f.ComprimentoPeca = ComprimentoVigaNoVao(c.Vao, InclinacaoDaViga(ctx, codigoPeca, c.Inclinacao));
        }
        f.ComprimentoViga = f.ComprimentoPeca / 100;
    }
}

// `semSegmentosPesaZero`: a form-work without any segment row weighs 0 instead of being refused.
double Pesa(Programa& ctx, bool pilar, bool semSegmentosPesaZero);
// The weight per metre of a piece of `L` cm on the form-work `peca`, walked from the start of the
// piece (Trechos).
double PesaForma(Programa& ctx, double L, const DadosPeca& peca, bool pilar, bool semSegmentosPesaZero);
// The weight per metre of a piece of `L` cm over `trechos` of the form-work `peca`.
double PesaTrechos(Programa& ctx, double L, const std::vector<Trecho>& trechos, const DadosPeca& peca);

} // namespace

double CalculoPeso(Programa& ctx, const std::string& nome, std::int16_t tipoPeca) {
    const bool pilar = tipoPeca == 0;
    if (!ctx.BancoDados) {
        ComprimentoDaPeca(ctx, pilar, 0);
        LancaErro(NumeroErro::ErroBancoGenerico);
    }
    auto& f = ctx.Forma;
    f.CodigoPecaAtual = 0;
    std::int32_t codigo = 0;
    {
        auto rs = ctx.BancoDados->OpenSnapshot(
            "SELECT CodigoPeca FROM Elementos WHERE TipoPeca = ? AND NomePeca = ? ORDER BY NomePeca, rowid LIMIT 1",
            {static_cast<long long>(tipoPeca), nome});
        if (!rs->Eof()) codigo = CampoInteiro32(*rs, "CodigoPeca");
    }
    ComprimentoDaPeca(ctx, pilar, codigo);
    f.CodigoPecaAtual = codigo;
    return Pesa(ctx, pilar, false);
}

double ComprimentoVigaNoVao(double vao, double inclinacao) {
    return vao * 100 / 2 / std::cos(GrausParaRadianos(inclinacao));
}

double CalculoPesoPorCodigo(Programa& ctx, std::int32_t codigoPeca, std::int16_t tipoPeca) {
    const bool pilar = tipoPeca == 0;
    ComprimentoDaPeca(ctx, pilar, codigoPeca);
    ctx.Forma.CodigoPecaAtual = codigoPeca;
    return Pesa(ctx, pilar, true);
}

double PesoVigaNaInclinacao(Programa& ctx, const FormaLida& viga, double vao, double inclinacao) {
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);
    const double L = ComprimentoVigaNoVao(vao, inclinacao);
    if (L == 0 || viga.Codigo == 0) return 0;
    const DadosPeca forma = FormaNaInclinacao(viga, PecaEmCache(ctx, viga.Codigo), inclinacao);
    // A weighing for a comparison: the form-work state the screen and the drawings read stays.
    const EstadoForma antes = ctx.Forma;
    try {
        const double P = PesaForma(ctx, L, forma, false, false);
        ctx.Forma = antes;
        return P;
    } catch (...) {
        ctx.Forma = antes;
        throw;
    }
}

namespace {

double Pesa(Programa& ctx, bool pilar, bool semSegmentosPesaZero) {
    auto& f = ctx.Forma;
    const double L = f.ComprimentoPeca;
    if (L == 0 || f.CodigoPecaAtual == 0) return 0;
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);

    const double P = PesaForma(ctx, L, PecaEmCache(ctx, f.CodigoPecaAtual), pilar, semSegmentosPesaZero);
    (pilar ? f.PesoMetroPilar : f.PesoMetroViga) = P;
    return P;
}

double PesaForma(Programa& ctx, double L, const DadosPeca& peca, bool pilar, bool semSegmentosPesaZero) {
    // A form-work left without sections or segments it needs is said so, not by a section or a stretch.
    if (!(semSegmentosPesaZero && peca.Segmentos.empty()))
        if (const auto falta = FaltaDaForma(PartesDaPeca(peca, !pilar)))
            throw ErroExecucao(NumeroErro::SemRegistroAtual,
                               "Não foi possível calcular o peso da peça: " + falta->Falta + ".");
    const auto trechos = Trechos(peca, pilar);
    if (trechos.empty() && (!semSegmentosPesaZero || !peca.Segmentos.empty())) LancaFormaForaDaPeca(peca, L);
    return PesaTrechos(ctx, L, trechos, peca);
}

double PesaTrechos(Programa& ctx, double L, const std::vector<Trecho>& trechos, const DadosPeca& peca) {
    auto& f = ctx.Forma;
    Pesagem p(ctx, peca);
    double V = 0;          // cm3
    double aUltimo = 0;    // where the last segment walked starts counting
    double sUltimo = 0;    // its length from there
    double areaFim = 0;    // its end area
    const Trecho* ultimo = nullptr;
    enum { Passou, Cruzou, Terminou } fimCaminho = Passou;
    const Trecho* cruzando = nullptr;

    for (const auto& t : trechos) {
        // Rows come in order of their start: from one that starts at the end of the piece or beyond
        // it, nothing is the piece's, and the form-work ends where the rows before it end (extended
        // to the end of the piece when that is short of it).
        if (t.Inicio >= L) break;
        // A row of no length holds no concrete and has no taper of its own to extend.
        if (t.Fim == t.Inicio) continue;
        if (t.Fim > L) {
            fimCaminho = Cruzou;
            cruzando = &t;
            break;
        }
        const double a = InicioContado(t, V);
        if (a < 0) {
            // A segment that spans the start of the piece counts from the start, with the section it
            // has there.
            const double s = t.Fim - t.Inicio;
            p.CarregaInicio(t.SecaoIni);
            const double A1 = p.CarregaFim(t.SecaoFim);
            const double A0 = p.AreaEm(-a, s);
            const double Am = p.AreaEm((s - a) / 2, s);
            V += t.Fim / 6 * (A0 + A1 + 4 * Am);
            ultimo = &t;
            aUltimo = t.Inicio;
            sUltimo = s; // the closing stretch extends the whole segment's taper
            areaFim = A1;
            if (t.Fim == L) {
                fimCaminho = Terminou;
                break;
            }
            continue;
        }
        const double s = t.Fim - a;
        const double A0 = p.CarregaInicio(t.SecaoIni);
        const double A1 = p.CarregaFim(t.SecaoFim);
        const double Am = p.AreaEm(1, 2); // the mean of both ends
        V += s / 6 * (A0 + A1 + 4 * Am);
        ultimo = &t;
        aUltimo = a;
        sUltimo = s;
        areaFim = A1;
        if (t.Fim == L) {
            fimCaminho = Terminou;
            break;
        }
    }

    if (!trechos.empty() && !ultimo && !cruzando) LancaFormaForaDaPeca(peca, L);
    if (fimCaminho == Passou && ultimo) {
        // The form-work is shorter than the piece: its last segment is extended along its own taper.
        const double resto = L - ultimo->Fim;
        const double Aend = p.AreaEm(L - aUltimo, sUltimo);
        const double Amid = p.AreaEm(sUltimo + resto / 2, sUltimo);
        V += resto / 6 * (areaFim + Aend + 4 * Amid);
    } else if (fimCaminho == Cruzou) {
        // The segment that crosses the end of the piece counts up to the end only.
        const double a = InicioContado(*cruzando, V);
        const double s = cruzando->Fim - a;
        const double x = L - a;
        double A0 = p.CarregaInicio(cruzando->SecaoIni);
        p.fim_ = DoSecao(p.Secao(cruzando->SecaoFim));
        // When it also spans the start, only the stretch from 0 to L is the piece's.
        const double x0 = a < 0 ? -a : 0;
        if (x0 > 0) A0 = p.AreaEm(x0, s);
        const double Aend = p.AreaEm(x, s);
        const double Amid = p.AreaEm((x0 + x) / 2, s);
        V += (x - x0) / 6 * (A0 + Aend + 4 * Amid);
    }

    f.GeometriaSecao = p.g_;
    return V * DensidadeConcreto / (10000 * L);
}

} // namespace

} // namespace vendrix
