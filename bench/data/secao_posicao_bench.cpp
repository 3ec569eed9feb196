// The second moments of area that a frame solver asks for: 39 column and 39 beam stations, once with
// the pieces already read (every later loop of a calculation) and once reading them first.
#include "base/dialogos.h"
#include "data/banco_dados.h"
#include "data/programa.h"
#include "data/secao_posicao.h"
#include "support/programa_temporario.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace vendrix;

namespace {

struct Banco : teste::ProgramaTemporario {

    void Secao(std::int32_t codigo, int numero, int tipo, double H, double B1, double B2 = 0, double Bw = 0,
               double Hi1 = 0, double Hi2 = 0, double a1 = 0, double a2 = 0, double a3 = 0) {
        auto& t = *ctx.TabSecoes;
        t.AddNew();
        const char* nomes[] = {"CodigoPeca", "NumeroSecao", "TipoSecao", "H", "B1", "B2", "Bw", "Hi1", "Hi2", "Ang1", "Ang2", "Ang3"};
        db::Value valores[] = {codigo, numero, tipo, H, B1, B2, Bw, Hi1, Hi2, a1, a2, a3};
        for (int i = 0; i < 12; ++i) t.SetField(nomes[i], valores[i]);
        t.Update();
    }
    void Segmento(std::int32_t codigo, double ini, double fim, int si, int sf) {
        auto& t = *ctx.TabSegmentos;
        t.AddNew();
        t.SetField("CodigoPeca", codigo);
        t.SetField("Inicio", ini);
        t.SetField("Fim", fim);
        t.SetField("SecaoIni", si);
        t.SetField("SecaoFim", sf);
        t.Update();
    }

    Banco() : ProgramaTemporario("bench_secao") {
        // A default column and a default V002 rafter, with a few other form-works around them.
        for (int k = 1; k <= 20; ++k) {
            Secao(100 + k, 1, 1, 30, 20);
            Segmento(100 + k, 0, -500, 1, 1);
        }
        Secao(1, 1, 1, 35, 25);
        Secao(1, 2, 2, 35, 25, 0, 5, 5.5, 0, 17.007947);
        Segmento(1, 0, -76.9, 1, 1);
        Segmento(1, -76.9, -800, 2, 2);
        const double a = 11.3099 * 3.1415926535897 / 180, c = std::cos(a) * 90;
        const double T = std::tan(a) * (46.0873 - std::sin(a) * 90);
        Secao(2, 1, 1, 9.5, 25);
        Secao(2, 2, 1, 23.749962, 25);
        Secao(2, 3, 1, 28.436897, 25);
        Secao(2, 4, 1, 46.0873, 25);
        Secao(2, 5, 3, 30, 25, 9, 9, 8, 21, 86.423666, 8.130102, 88.636072);
        Secao(2, 6, 3, 30, 25, 9, 9, 8, 21, 86.423666, 8.130102, 88.636072);
        Segmento(2, T - 76, T, 1, 2);
        Segmento(2, T, c, 3, 4);
        Segmento(2, c, c + 53.66, 4, 5);
        Segmento(2, c + 53.66, c + 733.28, 5, 6);
        ctx.CalculoAtual.CodigoPilar = 1;
        ctx.CalculoAtual.CodigoViga = 2;
        ctx.CalculoAtual.PeDireito = 6;
        ctx.CalculoAtual.Vao = 16;
    }

    double Estacoes() {
        double soma = 0;
        const double rafter = ctx.CalculoAtual.Vao / 2 / std::cos(11.3099 * 3.1415926535897 / 180);
        for (int k = 0; k <= 38; ++k) {
            soma += InerciaNaPosicao(ctx, k * ctx.CalculoAtual.PeDireito / 38, 0);
            soma += InerciaNaPosicao(ctx, k * rafter / 38, 1);
        }
        return soma;
    }
};

void EstacoesComPecasLidas(benchmark::State& state) {
    Banco b;
    b.Estacoes();
    for (auto _ : state) benchmark::DoNotOptimize(b.Estacoes());
    state.counters["leituras"] = static_cast<double>(b.ctx.CacheSecoes->Leituras);
}
BENCHMARK(EstacoesComPecasLidas)->Unit(benchmark::kMicrosecond);

void EstacoesLendoAsPecas(benchmark::State& state) {
    Banco b;
    for (auto _ : state) {
        InvalidaCacheSecoes(b.ctx);
        benchmark::DoNotOptimize(b.Estacoes());
    }
}
BENCHMARK(EstacoesLendoAsPecas)->Unit(benchmark::kMicrosecond);

} // namespace
