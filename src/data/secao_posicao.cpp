#include "data/secao_posicao.h"

#include "base/erro.h"
#include "base/numeros.h"
#include "data/medidas_forma.h"
#include "data/programa.h"
#include "data/propriedades_secao.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vendrix {

namespace {

db::Value CampoOuNulo(const db::Recordset& rs, const char* nome) { return rs.Field(nome); }

double DuploOuNaN(const db::Value& v) {
    return v.IsNull() ? std::numeric_limits<double>::quiet_NaN() : v.AsDouble();
}

DadosPeca LePeca(db::Database& banco, std::int32_t codigo) {
    DadosPeca peca;
    peca.Codigo = codigo;
    const std::vector<db::Value> chave{static_cast<long long>(codigo)};
    {
        auto rs = banco.OpenSnapshot("SELECT NomePeca, Mara, Modelo FROM Elementos WHERE CodigoPeca = ?", chave);
        if (!rs->Eof()) {
            peca.Nome = rs->Text("NomePeca");
            peca.Modelo = AparaEspacos(rs->Text("Modelo"));
            // A Mara with no value leaves no taper, as one at the piece's origin does.
            const auto mara = CampoOuNulo(*rs, "Mara");
            peca.Mara = mara.IsNull() ? 0.0 : mara.AsDouble();
        }
    }
    {
        auto rs = banco.OpenSnapshot("SELECT Inicio, Fim, SecaoIni, SecaoFim FROM Segmentos WHERE CodigoPeca = ? "
                                     "ORDER BY rowid", chave);
        for (; !rs->Eof(); rs->MoveNext()) {
            SegmentoPeca s;
            s.Inicio = DuploOuNaN(CampoOuNulo(*rs, "Inicio"));
            s.Fim = DuploOuNaN(CampoOuNulo(*rs, "Fim"));
            auto ini = CampoOuNulo(*rs, "SecaoIni"), fim = CampoOuNulo(*rs, "SecaoFim");
            s.SecoesNulas = ini.IsNull() || fim.IsNull();
            if (!s.SecoesNulas) {
                s.SecaoIni = ParaInteiro16(ini.AsDouble());
                s.SecaoFim = ParaInteiro16(fim.AsDouble());
            }
            peca.Segmentos.push_back(s);
        }
    }
    auto rs = banco.OpenSnapshot("SELECT NumeroSecao, TipoSecao, H, B1, B2, Bw, Hi1, Hi2, Ang1, Ang2, Ang3 "
                                 "FROM Secoes WHERE CodigoPeca = ? ORDER BY rowid", chave);
    for (; !rs->Eof(); rs->MoveNext()) {
        auto numero = CampoOuNulo(*rs, "NumeroSecao");
        if (numero.IsNull()) continue;
        auto n = ParaInteiro16(numero.AsDouble());
        if (peca.Secoes.count(n)) continue; // a search finds the first stored row
        SecaoPeca s;
        auto& g = s.Geometria;
        double* destinos[] = {&g.H, &g.B1, &g.B2, &g.Bw, &g.Hi1, &g.Hi2, &g.Ang1, &g.Ang2, &g.Ang3};
        const char* nomes[] = {"H", "B1", "B2", "Bw", "Hi1", "Hi2", "Ang1", "Ang2", "Ang3"};
        auto tipo = CampoOuNulo(*rs, "TipoSecao");
        s.CampoNulo = tipo.IsNull();
        g.TipoSecao = tipo.IsNull() ? 0 : ParaInteiro16(tipo.AsDouble());
        for (int i = 0; i < 9; ++i) {
            auto v = CampoOuNulo(*rs, nomes[i]);
            if (v.IsNull()) s.CampoNulo = true;
            *destinos[i] = v.AsDouble();
        }
        peca.Secoes.emplace(n, s);
    }
    return peca;
}

// The section a segment names; a missing or incomplete row stops the lookup: the form-work is damaged
// and any section made up from it would be wrong.
const GeometriaSecaoDados& SecaoExigida(const DadosPeca& peca, std::int16_t numero) {
    const SecaoPeca* s = peca.Secao(numero);
    if (!s) LancaSecaoAusente(peca, numero);
    if (s->CampoNulo) LancaErro(NumeroErro::UsoInvalidoNull);
    return s->Geometria;
}

// The segment holding the position; one without its section numbers stops the lookup.
const SegmentoPeca* SegmentoNaPosicao(const DadosPeca& peca, double posicao) {
    const SegmentoPeca* s = SegmentoQueContem(peca.Segmentos, posicao);
    if (s && s->SecoesNulas) LancaErro(NumeroErro::UsoInvalidoNull);
    return s;
}

// Sets GeometriaSecao from the segment's end sections at distance d of the segment.
void MontaSecao(Programa& ctx, const DadosPeca& peca, const SegmentoPeca& seg, double posicao) {
    const double L = seg.Fim - seg.Inicio;
    const double d = posicao - seg.Inicio;
    // The taper ends at the Mara stored with the piece's form-work, not at one a sketch on screen
    // last worked out: every run of the same rows finds the same sections.
    const double Lm = peca.Mara - seg.Inicio;
    const auto& ini = SecaoExigida(peca, seg.SecaoIni);
    const auto& fim = SecaoExigida(peca, seg.SecaoFim);
    auto& g = ctx.Forma.GeometriaSecao;

    if (ini.TipoSecao == fim.TipoSecao) {
        g.Bw = ini.Bw;
        g.Ang1 = ini.Ang1;
        g.Ang2 = ini.Ang2;
        g.Ang3 = ini.Ang3;
        g.TipoSecao = ini.TipoSecao;
        g.Bw = fim.Bw;
        g.Hi1 = fim.Hi1;
        g.H = InterpolarMedida(d, L, ini.H, fim.H);
        g.B1 = InterpolarMedida(d, L, ini.B1, fim.B1);
        g.Hi2 = InterpolarMedida(d, L, ini.Hi2, fim.Hi2);
        g.B2 = InterpolarMedida(d, L, ini.B2, fim.B2);
        DerivaAlturasMesa(g);
        return;
    }

    g.B2 = fim.B2;
    g.Bw = fim.Bw;
    g.Hi1 = fim.Hi1;
    g.Ang1 = fim.Ang1;
    g.Ang2 = fim.Ang2;
    g.Ang3 = fim.Ang3;
    g.H = InterpolarMedida(d, L, ini.H, fim.H);
    g.B1 = InterpolarMedida(d, L, ini.B1, fim.B1);

    if (ini.TipoSecao == 1 && fim.TipoSecao == 3) {
        // The flange runs from the full depth of section 3 down to its own depth at the Mara point.
        const SecaoPeca* s3 = peca.Secao(3);
        double alturaInicio = s3 && !s3->CampoNulo ? s3->Geometria.H : ini.H;
        if (d < Lm) g.Hi1 = InterpolarMedida(d, Lm, alturaInicio, fim.Hi1);
        g.Hi2 = CalculaCotaInclinada(g);
        g.TipoSecao = 3;
        return;
    }

    // Any other change of type along a segment: the section of the end row, at the interpolated size.
    g.Hi2 = fim.Hi2;
    g.TipoSecao = fim.TipoSecao;
    DerivaAlturasMesa(g);
}

const char* NomePeca(std::int16_t tipoPeca) { return tipoPeca == 1 ? "da viga" : "do pilar"; }

} // namespace

const SegmentoPeca* SegmentoQueContem(const std::vector<SegmentoPeca>& segmentos, double posicao) {
    for (const auto& s : segmentos) {
        double menor = std::min(s.Inicio, s.Fim), maior = std::max(s.Inicio, s.Fim);
        if (!(posicao >= menor && posicao <= maior)) continue; // NaN bounds never hold it
        if (s.Inicio == s.Fim) continue;
        return &s;
    }
    return nullptr;
}

double FimPrimeiroSegmentoPositivo(const std::vector<SegmentoPeca>& segmentos) {
    for (const auto& s : segmentos)
        if (s.Fim > 0) return s.Fim;
    return 0;
}

const SecaoPeca* DadosPeca::Secao(std::int16_t numero) const {
    auto it = Secoes.find(numero);
    return it == Secoes.end() ? nullptr : &it->second;
}

const DadosPeca& PecaEmCache(Programa& ctx, std::int32_t codigo) {
    if (!ctx.BancoDados) LancaErro(NumeroErro::ErroBancoGenerico);
    auto& banco = *ctx.BancoDados;
    const long long alteracoes = sqlite3_total_changes64(banco.Handle());
    if (!ctx.CacheSecoes || ctx.CacheSecoes->Banco != &banco || ctx.CacheSecoes->Alteracoes != alteracoes) {
        ctx.CacheSecoes = std::make_shared<CacheSecoesPecas>();
        ctx.CacheSecoes->Banco = &banco;
        ctx.CacheSecoes->Alteracoes = alteracoes;
    }
    auto& cache = *ctx.CacheSecoes;
    auto it = cache.Pecas.find(codigo);
    if (it != cache.Pecas.end()) return it->second;
    ++cache.Leituras;
    return cache.Pecas.emplace(codigo, LePeca(banco, codigo)).first->second;
}

void InvalidaCacheSecoes(Programa& ctx) { ctx.CacheSecoes.reset(); }

std::string TextoForma(const std::string& nome, std::int32_t codigo) {
    return nome.empty() ? "de código " + TextoInteiro(codigo) : "\"" + nome + "\"";
}

std::string TextoForma(const DadosPeca& peca) { return TextoForma(peca.Nome, peca.Codigo); }

void LancaSecaoAusente(const DadosPeca& peca, std::int16_t numero) {
    throw ErroExecucao(NumeroErro::SemRegistroAtual, "Não encontrei secao para pegar dados: a fôrma " + TextoForma(peca) +
                                                         " não tem a seção " + std::to_string(numero) + ".");
}

double ArredondaDezCasas(double x) { return ArredondaPar(x * 1e10) / 1e10; }

double PosicaoCriterio(double posicao) {
    // The position is compared as it reads with 15 significant digits; the rounding decides which
    // of two segments meeting there holds it. Read back straight from the digits, as the program's
    // number text would give them, without building that text.
    if (posicao == 0 || !std::isfinite(posicao)) return posicao == 0 ? 0.0 : posicao;
    char digitos[40];
    const char* fim = std::to_chars(digitos, digitos + sizeof digitos, posicao, std::chars_format::scientific, 14).ptr;
    double lido = 0;
    // Digits past the largest double read as infinity, below the smallest as zero, as a parser of text does.
    if (std::from_chars(digitos, fim, lido).ec == std::errc::result_out_of_range)
        return std::copysign(std::fabs(posicao) > 1 ? std::numeric_limits<double>::infinity() : 0.0, posicao);
    return lido;
}

double InerciaNaPosicao(Programa& ctx, double posicaoMetros, std::int16_t tipoPeca) {
    const auto& calc = ctx.CalculoAtual;
    const bool viga = tipoPeca == 1;
    const std::int32_t codigo = viga ? calc.CodigoViga : calc.CodigoPilar;
    ctx.Forma.CodigoPecaAtual = codigo;
    const double posicao = viga ? posicaoMetros * 100 : ArredondaDezCasas((posicaoMetros - calc.PeDireito) * 100);
    const DadosPeca& peca = PecaEmCache(ctx, codigo);
    const SegmentoPeca* seg = SegmentoNaPosicao(peca, PosicaoCriterio(posicao));
    if (!seg) {
        ctx.Forma.TextoPeca = NomePeca(tipoPeca);
        ctx.CodigoErro = 1;
        ctx.ErroCalculo = Verdadeiro;
        return 1.0;
    }
    MontaSecao(ctx, peca, *seg, posicao);
    PropriedadesSecao(ctx, ctx.Forma.GeometriaSecao.TipoSecao);
    return ctx.Forma.GeometriaSecao.MomentoInercia / 1e8;
}

bool SecaoNaPosicao(Programa& ctx, double posicaoCm, std::int16_t tipoPeca) {
    const bool viga = tipoPeca == 1;
    const double posicao = viga ? posicaoCm : ArredondaDezCasas(posicaoCm - ctx.CalculoAtual.PeDireito * 100);
    const DadosPeca& peca = PecaEmCache(ctx, ctx.Forma.CodigoPecaAtual);
    const SegmentoPeca* seg = SegmentoNaPosicao(peca, PosicaoCriterio(posicao));
    if (!seg) {
        ctx.Forma.TextoPeca = NomePeca(tipoPeca);
        MensagemFormaMenor(ctx);
        return false;
    }
    MontaSecao(ctx, peca, *seg, posicao);
    return true;
}

void MensagemFormaMenor(Programa& ctx) {
    ctx.dialogos->Informacao("Fôrma menor que o tamanho da peça",
                             "A fôrma " + ctx.Forma.TextoPeca + " é menor do que a peça que será fabricada.\r\n"
                             "Procure corrigir a correspondente fôrma no cadastro de fôrmas");
}

double FimPrimeiroSegmentoPositivo(Programa& ctx, std::int32_t codigoPeca) {
    return FimPrimeiroSegmentoPositivo(PecaEmCache(ctx, codigoPeca).Segmentos);
}

} // namespace vendrix
