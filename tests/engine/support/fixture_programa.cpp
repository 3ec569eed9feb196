/*
 * Builds test form-works (columns and beams with rectangular sections and segments derived from
 * their measures) and calculations over them, and writes both into the program's database through
 * its recordsets. PreencheCatalogo drives the flow: it inserts five form-works and keeps their
 * codes and names, then builds six calculations that name those form-works, inserts them and
 * reopens the program's recordsets. Form-works must be stored before calculations, because
 * InsereCalculoFixture finds form-work codes by name and piece type. TornaCorrente then loads a
 * stored calculation into the program context, and MarcaCalculado records in the database and in
 * memory that its results were computed.
 */
#include "fixture_programa.h"

#include "base/numeros.h"
#include "data/banco_dados.h"
#include "data/calculo_registro.h"
#include "data/cargas_derivadas.h"
#include "engine/executa_calculo.h"

#include <cmath>
#include <stdexcept>

namespace vendrix::teste {

namespace fs = std::filesystem;

namespace {

// Builds a P001-model column whose top slope is M[4]. Sections are set before DispoeSegmentos
// runs; the P001 rule reads only M[7] and M[8], which add up to 800.
FormaFixture Pilar(const std::string& nome, double inclinacaoTopo) {
    FormaFixture f;
    f.Nome = nome;
    f.TipoPeca = 0;
    f.Modelo = "P001.vec";
    f.M[1] = 20;
    f.M[2] = 25;
    f.M[3] = 20;
    f.M[4] = inclinacaoTopo;
    f.M[5] = 30;
    // M[6] only tests whether the slope is exactly zero: any nonzero slope gets the same value,
    // not one computed from the slope.
    f.M[6] = inclinacaoTopo == 0 ? 37 : 32.79;
    f.M[7] = 76.9;
    f.M[8] = 723.1;
    // A prismatic 25 x 40 cm column: the head and the shaft share the section.
    f.Secoes = {SecaoRetangular(1, 40, 25), SecaoRetangular(2, 40, 25)};
    DispoeSegmentos(f);
    return f;
}

} // namespace

// All three widths take `b`. Hi1 and Hi2 stay 0 and the three angles keep their default of 90.
SecaoFixture SecaoRetangular(std::int16_t numero, double h, double b) {
    SecaoFixture s;
    s.Numero = numero;
    s.Tipo = 1;
    s.H = h;
    s.B1 = s.B2 = s.Bw = b;
    return s;
}

void DispoeSegmentos(FormaFixture& f) {
    if (f.Modelo == "P001.vec") {
        // The column runs downward from 0, head first and then shaft. With the fixture measures
        // that gives 0 to -76.9 (section 1) and -76.9 to -800 (section 2).
        f.Segmentos = {{0, -f.M[7], 1, 1}, {-f.M[7], -(f.M[7] + f.M[8]), 2, 2}};
    } else if (f.Modelo == "V001.vec") {
        // M[7] is the slope in degrees. Secoes[1] is the second stored section, so a V001
        // form-work must already hold at least two sections. At the fixture slope tan is about
        // 0.2, so with M[5] = 90 and H = 50, x = 90 - 10 = 80. The segments are then -20..0,
        // 0..80, 80..150, 150..600 and 600..900.
        const double a = GrausParaRadianos(f.M[7]);
        const double x = f.M[5] - std::tan(a) * f.Secoes[1].H;
        f.Segmentos = {{-f.M[1], 0, 1, 2},
                       {0, x, 2, 2},
                       {x, x + f.M[2], 2, 3},
                       {x + f.M[2], x + f.M[2] + f.M[3], 4, 5},
                       {x + f.M[2] + f.M[3], x + f.M[2] + f.M[3] + f.M[4], 6, 7}};
    } else {
        // Only P001 and V001 have a rule here. V002 and V003 build their segments inline, so
        // passing them here throws.
        throw std::invalid_argument("no segment rule for " + f.Modelo);
    }
}

FormaFixture FormaPilarP001(double inclinacao) { return Pilar("Pilar P001 25x40", inclinacao); }
// A level-top column is the P001 model with slope 0, so M[6] takes the zero-slope value.
FormaFixture FormaPilarP002() { return Pilar("Pilar P002 topo reto", 0); }

FormaFixture FormaVigaV001(double inclinacao) {
    FormaFixture f;
    f.Nome = "Viga V001";
    f.TipoPeca = 1;
    f.Modelo = "V001.vec";
    f.M[1] = 20;
    f.M[2] = 70;
    f.M[3] = 450;
    f.M[4] = 300;
    f.M[5] = 90;
    f.M[6] = 90;
    f.M[7] = inclinacao;
    f.Secoes = {SecaoRetangular(1, 50, 20), SecaoRetangular(2, 50, 20), SecaoRetangular(3, 35, 20),
                SecaoRetangular(4, 35, 20), SecaoRetangular(5, 35, 20), SecaoRetangular(6, 35, 20),
                SecaoRetangular(7, 30, 20)};
    DispoeSegmentos(f);
    return f;
}

FormaFixture FormaVigaV002(double inclinacao) {
    FormaFixture f;
    f.Nome = "Viga V002";
    f.TipoPeca = 1;
    f.Modelo = "V002.vec";
    f.M[1] = 30;
    f.M[2] = 53.66;
    f.M[3] = 679.62;
    f.M[4] = 90;
    f.M[5] = inclinacao;
    f.Secoes = {SecaoRetangular(1, 50, 20), SecaoRetangular(2, 50, 20), SecaoRetangular(3, 46.0873, 20),
                SecaoRetangular(4, 46.0873, 20), SecaoRetangular(5, 35, 20), SecaoRetangular(6, 35, 20)};
    // Secoes[3] is the fourth section (H = 46.0873). At the fixture slope sin ≈ 0.196 and cos ≈
    // 0.981, so hr ≈ 46.09 - 17.65 = 28.44, c ≈ 88.25 and t ≈ 5.69. The segments are then about
    // -24.31..5.69, 5.69..88.25, 88.25..141.91 and 141.91..821.53.
    const double a = GrausParaRadianos(f.M[5]);
    const double hr = f.Secoes[3].H - std::sin(a) * f.M[4];
    const double c = std::cos(a) * f.M[4];
    const double t = std::tan(a) * hr;
    f.Segmentos = {{t - f.M[1], t, 1, 2}, {t, c, 3, 4}, {c, c + f.M[2], 4, 5}, {c + f.M[2], c + f.M[2] + f.M[3], 5, 6}};
    return f;
}

FormaFixture FormaVigaV003(double inclinacao) {
    FormaFixture f;
    f.Nome = "Viga V003";
    f.TipoPeca = 1;
    f.Modelo = "V003.vec";
    f.M[1] = 30;
    f.M[2] = 100;
    f.M[3] = 400;
    f.M[4] = 180;
    f.M[5] = 150;
    f.M[6] = 90;
    f.M[7] = inclinacao;
    f.Secoes = {SecaoRetangular(1, 60, 20), SecaoRetangular(2, 60, 20), SecaoRetangular(3, 60, 20),
                SecaoRetangular(4, 50, 20), SecaoRetangular(5, 40, 20), SecaoRetangular(6, 40, 20),
                SecaoRetangular(7, 35, 20), SecaoRetangular(8, 35, 20), SecaoRetangular(9, 30, 20)};
    // Secoes[3] here has H = 50. With M[5] = 150, c ≈ 147.09 and trecho2 ≈ 142.97. So t = c -
    // trecho2 = tan(a)·(H - sin(a)·M[5]) ≈ 4.12, and the segments end at about 247.09, 647.09 and
    // 827.09.
    const double a = GrausParaRadianos(f.M[7]);
    const double c = std::cos(a) * f.M[5];
    const double trecho2 = c - std::tan(a) * (f.Secoes[3].H - std::sin(a) * f.M[5]);
    const double t = c - trecho2;
    const double p2 = c + f.M[2], p3 = p2 + f.M[3];
    f.Segmentos = {{t - f.M[1], t, 1, 2}, {t, c, 3, 4}, {c, p2, 4, 5}, {p2, p3, 6, 7}, {p3, p3 + f.M[4], 8, 9}};
    return f;
}

// Reads CodigoPeca between AddNew and Update, so the section and segment rows are keyed to the
// value the new Elementos row carries. Returns that value.
std::int32_t InsereFormaFixture(db::Database& banco, const FormaFixture& f) {
    auto el = banco.OpenTable("Elementos");
    el->AddNew();
    const auto codigo = static_cast<std::int32_t>(el->Long("CodigoPeca"));
    el->SetField("NomePeca", f.Nome);
    el->SetField("TipoPeca", static_cast<int>(f.TipoPeca));
    el->SetField("Modelo", f.Modelo);
    el->SetField("Espacamento", 0.0);
    el->SetField("Nervura", 0.0);
    el->SetField("PesoPeca", 0.0);
    // Writes M[1]..M[18] to the columns M01..M18, zero-padded below 10; M[0] is never stored.
    for (int k = 1; k <= 18; ++k) el->SetField((k < 10 ? "M0" : "M") + std::to_string(k), f.M[k]);
    el->SetField("TipoSecao", 1);
    el->SetField("Mara", 0.0);
    el->Update();

    // One Secoes row per section, in the vector's order, each tagged with the form-work's code.
    auto sec = banco.OpenTable("Secoes");
    for (const auto& s : f.Secoes) {
        sec->AddNew();
        sec->SetField("CodigoPeca", codigo);
        sec->SetField("NumeroSecao", static_cast<int>(s.Numero));
        sec->SetField("TipoSecao", static_cast<int>(s.Tipo));
        sec->SetField("H", s.H);
        sec->SetField("B1", s.B1);
        sec->SetField("B2", s.B2);
        sec->SetField("BW", s.Bw);
        sec->SetField("HI1", s.Hi1);
        sec->SetField("HI2", s.Hi2);
        sec->SetField("Ang1", s.Ang1);
        sec->SetField("Ang2", s.Ang2);
        sec->SetField("Ang3", s.Ang3);
        sec->Update();
    }
    // One Segmentos row per segment, tagged the same way.
    auto seg = banco.OpenTable("Segmentos");
    for (const auto& s : f.Segmentos) {
        seg->AddNew();
        seg->SetField("CodigoPeca", codigo);
        seg->SetField("Inicio", s.Inicio);
        seg->SetField("Fim", s.Fim);
        seg->SetField("SecaoIni", static_cast<int>(s.SecaoIni));
        seg->SetField("SecaoFim", static_cast<int>(s.SecaoFim));
        seg->Update();
    }
    return codigo;
}

// Fills every stored field of a calculation. The load fields must be set before CalculaCargasLinha
// runs, because it derives the two line loads from them.
CalculoAtualDados CalculoFixture(std::int16_t estrutura, bool rotulada, const std::string& nomePilar,
                                 const std::string& nomeViga, const std::string& obra) {
    CalculoAtualDados c;
    c.Nome = "Cliente de Teste";
    c.Obra = obra;
    c.Cadastro = "2024-05-10";
    c.NomePilar = nomePilar;
    c.NomeViga = nomeViga;
    c.Estrutura = estrutura;
    // Converts the bool to the 16-bit flag form that CalculoAtualDados holds.
    c.Rotulada = ParaBooleano16(rotulada);
    c.Beiral = Verdadeiro;
    c.Vao = 16;
    c.PeDireito = 6;
    c.Engastamento = 1;
    c.Espacamento = 5;
    c.Fck = 25;
    c.Aco = "CA50A";
    c.Ferro1 = 10;
    c.Ferro2 = 12.5;
    c.Estribo = 5;
    c.TiranteTensao = 250;
    c.TiranteQde = 2;
    c.TiranteBitola = 25;
    // Twice a single bar's area, matching TiranteQde = 2.
    c.TiranteArea = 2 * 4.909;
    c.EspacoTerca = 1.67;
    c.PesoTerca = 7;
    c.PesoCobertura = 18;
    c.CargaAcidental = 15;
    c.OutrasCargas = 0;
    c.PesoProprioNoPortico = 200;
    // The derived loads fill the two stored line-load fields. Moving this call above the weight
    // and spacing assignments would compute it from default values.
    const auto cargas = *CalculaCargasLinha(c);
    c.CargaNoDezavazAemAC = cargas.SemAcidental;
    c.CargaNoPorticoComAC = cargas.ComAcidental;
    c.OpcaoParedes = Verdadeiro;
    c.PressaoVento = 48;
    c.Inclinacao = InclinacaoFixture;
    c.CoefParEsq = 0.7;
    c.CoefTa = 1.2;
    c.CoefTb = 0.4;
    c.CoefParDir = 0.5;
    c.ModuloEc = 25000;
    c.ModuloEs = 210000;
    c.OpcaoFck = Falso;
    c.GamaE = 1.4;
    c.GamaC = 1.4;
    c.GamaS = 1.15;
    c.GamaF = 2;
    c.Flecha = 250;
    c.Cobrimento = 2;
    return c;
}

// Stores a calculation and returns the CodigoCalculo read right after AddNew. The lambda returns 0
// when no Elementos row has both the name and the piece type, so the form-works must be inserted
// first.
std::int32_t InsereCalculoFixture(db::Database& banco, const CalculoAtualDados& c) {
    auto codigoForma = [&](const std::string& nome, int tipo) -> long long {
        auto rs = banco.OpenDynaset("Elementos", db::Criteria::Equal("NomePeca", nome) &&
                                                     db::Criteria::Equal("TipoPeca", tipo));
        return rs->Eof() ? 0 : rs->Long("CodigoPeca");
    };
    auto rs = banco.OpenTable("Calculos");
    rs->AddNew();
    const auto codigo = static_cast<std::int32_t>(rs->Long("CodigoCalculo"));
    rs->SetField("Nome", c.Nome);
    rs->SetField("Obra", c.Obra);
    rs->SetField("Cadastro", c.Cadastro);
    // Column codes are looked up with TipoPeca 0 and beam codes with TipoPeca 1, matching the
    // types the form-work builders set.
    rs->SetField("CodigoPilar", codigoForma(c.NomePilar, 0));
    rs->SetField("CodigoViga", codigoForma(c.NomeViga, 1));
    rs->SetField("Estrutura", static_cast<int>(c.Estrutura));
    // The 16-bit flags are stored as plain booleans.
    rs->SetField("Rotulada", EhVerdadeiro(c.Rotulada));
    rs->SetField("Beiral", EhVerdadeiro(c.Beiral));
    rs->SetField("OpcaoParedes", EhVerdadeiro(c.OpcaoParedes));
    rs->SetField("OpcaoFck", EhVerdadeiro(c.OpcaoFck));
    rs->SetField("Aco", c.Aco);
    rs->SetField("Flecha", static_cast<int>(c.Flecha));
    // Name and value pairs for every double field, written by the single loop below in this order.
    const std::pair<const char*, double> numeros[] = {
        {"Vao", c.Vao}, {"PeDireito", c.PeDireito}, {"Engastamento", c.Engastamento},
        {"Espacamento", c.Espacamento}, {"Fck", c.Fck}, {"Ferro1", c.Ferro1}, {"Ferro2", c.Ferro2},
        {"Estribo", c.Estribo}, {"TiranteTensao", c.TiranteTensao}, {"TiranteQde", c.TiranteQde},
        {"TiranteBitola", c.TiranteBitola}, {"TiranteArea", c.TiranteArea}, {"EspacoTerca", c.EspacoTerca},
        {"PesoTerca", c.PesoTerca}, {"PesoCobertura", c.PesoCobertura}, {"CargaAcidental", c.CargaAcidental},
        {"OutrasCargas", c.OutrasCargas}, {"PesoProprioNoPortico", c.PesoProprioNoPortico},
        {"CargaNoDezavazAemAC", c.CargaNoDezavazAemAC}, {"CargaNoPorticoComAC", c.CargaNoPorticoComAC},
        {"PressaoVento", c.PressaoVento}, {"Inclinacao", c.Inclinacao}, {"CoefParEsq", c.CoefParEsq},
        {"CoefTa", c.CoefTa}, {"CoefTb", c.CoefTb}, {"CoefParDir", c.CoefParDir}, {"ModuloEc", c.ModuloEc},
        {"ModuloEs", c.ModuloEs}, {"GamaE", c.GamaE}, {"GamaC", c.GamaC}, {"GamaS", c.GamaS},
        {"GamaF", c.GamaF}, {"Cobrimento", c.Cobrimento}};
    for (const auto& [nome, valor] : numeros) rs->SetField(nome, valor);
    rs->Update();
    return codigo;
}

// Inserts the form-works before the calculations, because each calculation finds its form-works by
// name.
CatalogoFixture PreencheCatalogo(ProgramaFixture& p) {
    CatalogoFixture cat;
    auto& banco = *p.ctx.BancoDados;
    // Keyed by model code. P002 is stored under its own key, although its model file is P001.vec.
    for (const auto& [codigo, forma] : {std::pair{"P001", FormaPilarP001()}, std::pair{"P002", FormaPilarP002()},
                                        std::pair{"V001", FormaVigaV001()}, std::pair{"V002", FormaVigaV002()},
                                        std::pair{"V003", FormaVigaV003()}}) {
        cat.Formas[codigo] = InsereFormaFixture(banco, forma);
        cat.NomesFormas[codigo] = forma.Nome;
    }
    // Maps model codes to form-work names, so each case below can name its column and beam by
    // code.
    const auto& n = cat.NomesFormas;
    struct Caso {
        const char* chave;
        std::int16_t estrutura;
        bool rotulada;
        const char* pilar;
        const char* viga;
        const char* obra;
    };
    const Caso casos[] = {{"0", 0, false, "P001", "V001", "Galpão com tirante"},
                          {"0R", 0, true, "P001", "V002", "Galpão com tirante rotulado"},
                          {"1", 1, false, "P001", "V003", "Galpão sem tirante"},
                          {"1R", 1, true, "P002", "V001", "Galpão sem tirante rotulado"},
                          {"2", 2, false, "P001", "V001", "Ampliação Lateral"},
                          {"3", 3, false, "P001", "V001", "Abrigo Lateral"}};
    for (const auto& c : casos) {
        // n.at throws if a case names a model code that is not in the catalogue.
        auto calculo = CalculoFixture(c.estrutura, c.rotulada, n.at(c.pilar), n.at(c.viga), c.obra);
        if (c.estrutura == 3) calculo.Vao = 8; // a 4 m cantilever
        cat.Calculos[c.chave] = InsereCalculoFixture(banco, calculo);
    }
    // Reopens the program's recordsets once every row has been inserted.
    p.ReabreTabelas();
    return cat;
}

void TornaCorrente(ProgramaFixture& p, std::int32_t codigoCalculo) {
    auto& ctx = p.ctx;
    // Throws if no stored calculation has this code. The flags are reset only after a successful
    // load.
    if (!CarregaCalculoPorCodigo(ctx, codigoCalculo)) throw std::runtime_error("no such calculation");
    ctx.CalculoEfetuado = Falso;
    ctx.ErroCalculo = Falso;
    ctx.CodigoErro = 0;
}

void MarcaCalculado(ProgramaFixture& p) {
    // The UPDATE has no WHERE clause, so every Padrao row names this calculation and has
    // CalculoEfetuado set.
    p.ctx.BancoDados->Execute("UPDATE Padrao SET UltimoCalculo = ?, CalculoEfetuado = ?",
                              {static_cast<long long>(p.ctx.CalculoAtual.CodigoCalculo), true});
    // Writes the result record produced by SincronizaResultados for the current context; the
    // in-memory flags follow only after the database writes.
    GravaResultadosCalculo(p.ctx, SincronizaResultados(p.ctx));
    p.ctx.Calculo.UltimoCalculo = p.ctx.CalculoAtual.CodigoCalculo;
    p.ctx.CalculoEfetuado = Verdadeiro;
}

} // namespace vendrix::teste
