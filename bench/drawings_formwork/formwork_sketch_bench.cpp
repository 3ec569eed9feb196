// One complete form-work sketch as the editor draws it, from the driver through the zoom (no
// painting): the default column cut and whole, the default V001, V002 and V003 beams, and the
// section figures, over a catalogue of a hundred stored form-works.
#include "cadengine/engine.h"
#include "data/modelos_padrao.h"
#include "data/tela_falsa.h"
#include "drawings/formwork/forma_pilar.h"
#include "drawings/formwork/figura_secao.h"
#include "drawings/formwork/forma_viga.h"
#include "drawings/formwork/forma_viga_v002.h"
#include "drawings/formwork/forma_viga_v003.h"
#include "support/programa_temporario.h"

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace vendrix;

namespace {

namespace fs = std::filesystem;

struct Catalogo : teste::ProgramaTemporario {
    Catalogo() : ProgramaTemporario("bench_esboco") {
        fs::create_directories(pasta / "Modelos");
        fs::copy_file(fs::path(VENDRIX_SOURCE_DIR) / "resources/Modelos/acad.lin", pasta / "Modelos/acad.lin",
                      fs::copy_options::overwrite_existing);
        for (int i = 0; i < 25; ++i) {
            pilar = Guarda("P001");
            viga = Guarda("V001");
            viga2 = Guarda("V002");
            viga3 = Guarda("V003");
        }
        ctx.TelaElementos = Verdadeiro;
        ctx.CalculoAtual.Beiral = Verdadeiro;
    }
    std::int32_t Guarda(const std::string& codigo) {
        const auto* m = PadraoDoModelo(codigo);
        auto& t = *ctx.TabElementos;
        t.AddNew();
        auto id = static_cast<std::int32_t>(t.Long("CodigoPeca"));
        t.SetField("NomePeca", codigo + std::to_string(id));
        t.SetField("TipoPeca", m->TipoPeca);
        t.SetField("Modelo", m->Modelo);
        t.Update();
        auto& s = *ctx.TabSecoes;
        for (const auto& x : m->Secoes) {
            s.AddNew();
            const char* nomes[] = {"CodigoPeca", "NumeroSecao", "TipoSecao", "H", "B1", "B2", "Bw", "Hi1", "Hi2",
                                   "Ang1", "Ang2", "Ang3"};
            db::Value valores[] = {id,    x.NumeroSecao, x.TipoSecao, x.H,    x.B1,   x.B2,
                                   x.Bw,  x.Hi1,         x.Hi2,       x.Ang1, x.Ang2, x.Ang3};
            for (int i = 0; i < 12; ++i) s.SetField(nomes[i], valores[i]);
            s.Update();
        }
        return id;
    }
    std::int32_t pilar = 0, viga = 0, viga2 = 0, viga3 = 0;
};

void Prepara(Catalogo& cat, teste::TelaFalsa& tela, const std::string& codigo, std::int32_t id) {
    tela.Padrao(codigo);
    auto& f = cat.ctx.Forma;
    f.CodigoPecaAtual = id;
    f.TipoSecaoPeca = PadraoDoModelo(codigo)->TipoSecaoPeca;
    auto& d = f.DimensoesPeca;
    const auto& s = PadraoDoModelo(codigo)->Secoes;
    if (codigo == "V001") {
        d.HInicio = s[0].H, d.B1Inicio = s[0].B1;
        d.HReferencia = s[1].H, d.B1Referencia = s[1].B1;
        d.HFim = s[6].H, d.B1Fim = s[6].B1;
    }
    if (codigo == "V002") {
        d.HInicio = s[0].H;
        d.HReferencia = s[3].H, d.B1Referencia = s[3].B1;
        d.HFim = s[5].H;
    }
}

void Pilar(benchmark::State& state) {
    Catalogo cat;
    cadengine::EngineScope motor;
    teste::TelaFalsa tela;
    Prepara(cat, tela, "P001", cat.pilar);
    ContextoDesenhoForma c(cat.ctx, CadCreate(), 0, &tela);
    c.d.PilarComCortes = ParaBooleano16(state.range(0) != 0);
    for (auto _ : state) {
        double pe = 0, emb = 0, topo = 0;
        DesenharFormaPilar(c, pe, emb, topo);
        benchmark::DoNotOptimize(c.d.Forma.UltimaInsercao);
    }
}
BENCHMARK(Pilar)->Arg(1)->Arg(0)->ArgName("cortado")->Unit(benchmark::kMillisecond);

void VigaV001(benchmark::State& state) {
    Catalogo cat;
    cadengine::EngineScope motor;
    teste::TelaFalsa tela;
    Prepara(cat, tela, "V001", cat.viga);
    ContextoDesenhoForma c(cat.ctx, CadCreate(), 0, &tela);
    for (auto _ : state) {
        DesenharFormaViga(c);
        benchmark::DoNotOptimize(c.d.Forma.UltimaInsercao);
    }
}
BENCHMARK(VigaV001)->Unit(benchmark::kMillisecond);

// The haunched beams: 2 for V002, 3 for V003.
void VigaComMisula(benchmark::State& state) {
    Catalogo cat;
    cadengine::EngineScope motor;
    teste::TelaFalsa tela;
    const bool v2 = state.range(0) == 2;
    Prepara(cat, tela, v2 ? "V002" : "V003", v2 ? cat.viga2 : cat.viga3);
    ContextoDesenhoForma c(cat.ctx, CadCreate(), 0, &tela);
    for (auto _ : state) {
        if (v2)
            DesenharFormaVigaV002(c);
        else
            DesenharFormaVigaV003(c);
        benchmark::DoNotOptimize(c.d.Forma.UltimaInsercao);
    }
}
BENCHMARK(VigaComMisula)->Arg(2)->Arg(3)->ArgName("modelo")->Unit(benchmark::kMillisecond);

// The section figure of each type with its dimensions, on the editor's section drawing.
void FiguraSecao(benchmark::State& state) {
    Catalogo cat;
    cadengine::EngineScope motor;
    ContextoDesenhoForma c(cat.ctx, CadCreate(), 0, nullptr);
    auto& g = cat.ctx.Forma.GeometriaSecao;
    g.H = 60, g.B1 = 40, g.B2 = 12, g.Bw = 10, g.Hi1 = 6, g.Hi2 = 18, g.Ang1 = 75, g.Ang2 = 30, g.Ang3 = 80;
    DerivaAlturasMesa(g);
    const int tipo = static_cast<int>(state.range(0));
    for (auto _ : state) {
        DesenhaFiguraSecao(c, tipo, false);
        benchmark::DoNotOptimize(c.d.EntidadeCad);
    }
}
BENCHMARK(FiguraSecao)->Arg(1)->Arg(2)->Arg(3)->ArgName("tipo")->Unit(benchmark::kMicrosecond);

} // namespace
