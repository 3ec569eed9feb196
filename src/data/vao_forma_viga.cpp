#include "data/vao_forma_viga.h"

#include "base/numeros.h"
#include "data/campos.h"
#include "data/linhas_calculo.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "dbengine/recordset.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vendrix {

namespace {

// The spans tried below the first guess before the form-work is taken as holding none: only a
// form-work whose segments leave a gap gets that far.
constexpr long TentativasVao = 2000;

bool EstacaoZeroNoFimDoPrimeiro(const std::string& modelo) {
    const auto codigo = CodigoModelo(modelo);
    return codigo == "V002" || codigo == "V003";
}

bool Contem(const FormaVigaPortico& forma, double posicaoCm) {
    return SegmentoQueContem(forma.Segmentos, PosicaoCriterio(posicaoCm)) != nullptr;
}

double NumeroOuNaN(const CampoLido& campo) {
    return campo.Tipo == Conteudo::Numero ? campo.Numero : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

double PassoEstacaoViga(double vao) { return (vao / 2) / IntervalosEstacoes; }

double PassoEstacaoVigaCm(double vao) { return vao * 100 / 2 / IntervalosEstacoes; }

double AnguloDoPortico(const FormaVigaPortico& forma, double inclinacaoGraus) {
    return GrausParaRadianos(forma.InclinacaoPropria.value_or(inclinacaoGraus));
}

InclinacaoLida InclinacaoDasLinhas(const FormaLida& viga, double inclinacaoGraus) {
    InclinacaoLida l;
    l.CodigoViga = viga.Codigo;
    l.DoCalculo = inclinacaoGraus;
    if (!viga.Elemento) return l;
    l.NomeViga = viga.Nome();
    l.Propria = InclinacaoPropriaViga(viga.Modelo(), viga.Medidas());
    return l;
}

double InclinacaoDaViga(db::Database& banco, std::int32_t codigoViga, double inclinacaoGraus) {
    return InclinacaoDasLinhas(LeForma(banco, codigoViga), inclinacaoGraus).Graus();
}

InclinacaoLida InclinacaoLidaDaViga(Programa& ctx, std::int32_t codigoViga, double inclinacaoGraus) {
    const auto& daExecucao = ctx.Calculo.InclinacaoDaExecucao;
    // A stated slope that is no number matches none, and is read as it stands.
    if (daExecucao && daExecucao->CodigoViga == codigoViga && daExecucao->DoCalculo == inclinacaoGraus)
        return *daExecucao;
    if (!ctx.BancoDados) {
        InclinacaoLida l;
        l.CodigoViga = codigoViga;
        l.DoCalculo = inclinacaoGraus;
        return l;
    }
    return InclinacaoDasLinhas(LeForma(*ctx.BancoDados, codigoViga), inclinacaoGraus);
}

double InclinacaoDaViga(Programa& ctx, std::int32_t codigoViga, double inclinacaoGraus) {
    return InclinacaoLidaDaViga(ctx, codigoViga, inclinacaoGraus).Graus();
}

double InclinacaoDoCalculo(Programa& ctx) {
    const auto& c = ctx.CalculoAtual;
    return InclinacaoDaViga(ctx, c.CodigoViga, c.Inclinacao);
}

double AnguloDoCalculo(Programa& ctx) { return GrausParaRadianos(InclinacaoDoCalculo(ctx)); }

FixaInclinacao::FixaInclinacao(Programa& ctx) : ctx_(ctx), antes_(ctx.Calculo.InclinacaoDaExecucao) {}

FixaInclinacao::~FixaInclinacao() { ctx_.Calculo.InclinacaoDaExecucao = antes_; }

void FixaInclinacao::Fixa(const InclinacaoLida& lida) { ctx_.Calculo.InclinacaoDaExecucao = lida; }

bool FormaComportaVao(const FormaVigaPortico& forma, double vao, double angulo) {
    const double cosseno = std::cos(angulo);
    if (!(std::isfinite(vao) && vao > 0 && std::isfinite(cosseno) && cosseno != 0)) return false;
    // Station 0 does not move with the span: the analysis takes it at 0, or where the first segment
    // beyond 0 ends for the models whose rafter starts there.
    const double zero = EstacaoZeroNoFimDoPrimeiro(forma.Modelo) ? FimPrimeiroSegmentoPositivo(forma.Segmentos) / 100 : 0;
    if (!Contem(forma, zero * 100)) return false;
    const double passo = PassoEstacaoViga(vao), passoCm = PassoEstacaoVigaCm(vao);
    for (int k = 1; k <= IntervalosEstacoes; ++k) {
        // The analysis asks in metres and searches in centimetres; the design asks in centimetres.
        if (!Contem(forma, k * passo / cosseno * 100)) return false;
        if (!Contem(forma, k * passoCm / cosseno)) return false;
    }
    return true;
}

double VaoMaximoPortico(const FormaVigaPortico& forma, double angulo) {
    const double cosseno = std::cos(angulo);
    if (!forma.Alcance || !(*forma.Alcance > 0) || !(cosseno > 0)) return 0;
    double fim = 0;
    for (const auto& s : forma.Segmentos)
        for (double p : {s.Inicio, s.Fim})
            if (std::isfinite(p)) fim = std::max(fim, p);
    // The first guess in centimetres: the reach, and the last segment's end brought to the horizontal;
    // a value a rounding short of a whole centimetre counts as it, and the stations decide.
    const double teto = std::min(2 * *forma.Alcance * 100, 2 * fim * cosseno);
    if (!(teto >= 1)) return 0;
    const double inicio = std::floor(std::min(teto, 1e9) + 1e-6);
    for (long n = static_cast<long>(inicio), tentativas = 0; n > 0 && tentativas < TentativasVao; --n, ++tentativas)
        if (FormaComportaVao(forma, n / 100.0, angulo)) return n / 100.0;
    return 0;
}

FormaVigaPortico FormaVigaDasLinhas(const FormaLida& viga) {
    FormaVigaPortico f;
    f.Modelo = viga.Modelo();
    const LinhaLida* secao = viga.Secao(SecaoDoAlcance(f.Modelo));
    const auto medidas = viga.Medidas();
    f.Alcance = VaoMaximoViga(f.Modelo, medidas, secao ? std::optional<double>(secao->Numero("H")) : std::nullopt);
    f.InclinacaoPropria = InclinacaoPropriaViga(f.Modelo, medidas);
    for (const auto& linha : viga.Segmentos) {
        SegmentoPeca s;
        s.Inicio = NumeroOuNaN(linha.Campo("Inicio"));
        s.Fim = NumeroOuNaN(linha.Campo("Fim"));
        s.SecoesNulas = linha.Campo("SecaoIni").Tipo != Conteudo::Numero || linha.Campo("SecaoFim").Tipo != Conteudo::Numero;
        if (!s.SecoesNulas) {
            s.SecaoIni = ParaInteiro16(linha.Numero("SecaoIni"));
            s.SecaoFim = ParaInteiro16(linha.Numero("SecaoFim"));
        }
        f.Segmentos.push_back(s);
    }
    return f;
}

std::optional<FormaVigaPortico> FormaVigaDoCalculo(Programa& ctx) {
    auto rs = FormaPorNome(ctx, 1, ctx.CalculoAtual.NomeViga);
    if (!rs) return std::nullopt;
    FormaVigaPortico f;
    f.Modelo = ModeloDaLinha(*rs);
    f.Alcance = VaoMaximoVigaDaLinha(ctx, *rs);
    std::vector<double> M(19, 0.0);
    LeMedidas(*rs, M);
    f.InclinacaoPropria = InclinacaoPropriaViga(f.Modelo, M);
    f.Segmentos = PecaEmCache(ctx, CampoInteiro32(*rs, "CodigoPeca")).Segmentos;
    return f;
}

} // namespace vendrix
