// The three result tables as data: titles, group and column captions, formats of each column, the
// rows read from result files laid out by hand, and the cases of missing and short files.
#include "results/tabelas_resultado.h"

#include "base/numeros.h"
#include "engine/registros_projeto.h"
#include "engine/registros_resultado.h"
#include "support/leitura_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace vendrix::resultados {
namespace {

namespace fs = std::filesystem;

// The calculation code every reading in these tests is built with, as the default `MontaTabela`
// overload passes it; a reading given `Codigo + 1` instead refuses the files as another
// calculation's.
constexpr std::int32_t Codigo = 7;

// What a table is asked for; each build reads the folder as it stands then.
struct Pedido {
    // Ends in a slash, because `Arquivo` joins file names to it by plain concatenation.
    std::string PastaDados;
    // TipoTabela 1, 2 and 3 give the forces, design and bar list layouts, while 0 and 4 give an
    // empty table; TipoPecaAtual 0 is the column and 1 the rafter.
    std::int16_t Estrutura = 0, TipoTabela = 0, TipoPecaAtual = 0;
    // Lengths in metres that the position column divides over 38 intervals, so station k shows k x
    // length / 38; for example, 2 x 7,6 / 38 gives 0,40.
    double PeDireito = 0, ComprimentoViga = 0;
    // The pieces the bar runs of the tests lie on.
    double ComprimentoPilarCm = 800, ComprimentoVigaCm = 1000;
    // Section names by section type, with type 1 taking the first one; type 5 has none and shows
    // an empty cell.
    std::array<std::string, 4> NomesSecao{};
};

// Copies each request field onto an entry built over the given reading. Tests can then pass a
// reading with a chosen record and code instead of one that vouches for the folder.
TabelaResultado MontaTabela(const Pedido& p, const LeituraResultados& leitura) {
    EntradaTabela e(leitura, p.Estrutura);
    e.TipoTabela = p.TipoTabela;
    e.TipoPecaAtual = p.TipoPecaAtual;
    e.PeDireito = p.PeDireito;
    e.ComprimentoViga = p.ComprimentoViga;
    e.ComprimentoPilarCm = p.ComprimentoPilarCm;
    e.ComprimentoVigaCm = p.ComprimentoVigaCm;
    e.NomesSecao = p.NomesSecao;
    return MontaTabela(e);
}

// Over a reading that vouches for the files as they stand.
TabelaResultado MontaTabela(const Pedido& p) { return MontaTabela(p, teste::LeituraDaPasta(p.PastaDados, Codigo)); }

// Each test gets its own temporary folder, so files written by one test never reach another.
struct Tabelas : ::testing::Test {
    QTemporaryDir dir;
    Pedido e;

    void SetUp() override {
        // The expected texts below use a comma, as in "0,40" and "1,23"; they hold only while this
        // separator is set.
        DefineSeparadorDecimal(',');
        e.PastaDados = dir.path().toStdString() + "/";
        // 7,6 m over 38 intervals puts the stations 0,20 m apart on the column, and 3,8 m puts
        // them 0,10 m apart on the rafter.
        e.PeDireito = 7.6;
        e.ComprimentoViga = 3.8;
        e.NomesSecao = {"Retangular", "Duplo T", "Secao T", "Secao T assimétrico"};
    }
    std::string Arquivo(const char* nome) const { return e.PastaDados + nome; }
    // The captions are read from the last header row, whichever of the one, two or three rows a
    // layout has.
    std::vector<std::string> Legendas(const TabelaResultado& t) const {
        std::vector<std::string> v;
        for (const auto& f : t.Cabecalho.back().Faixas) v.push_back(f.Texto);
        return v;
    }
    // Station files whose column value is 1000 + record and beam value 2000 + record.
    void GravaEstacoes(const char* nome, int registros) {
        std::vector<RegistroEstacao> v;
        // Records are numbered from 1, so station 2, the third record, holds 1003 on the column
        // and 2003 on the beam.
        for (int r = 1; r <= registros; ++r) v.push_back({1000.0 + r, 2000.0 + r});
        GravaArquivo(Arquivo(nome), v);
    }
    // `vento` is the number of records in each wind file: 78 holds a windward half and a leeward
    // half of 39, and 39 holds one half only.
    void GravaEsforcos(int vento) {
        for (const char* n : {ArquivoMomentos, ArquivoNormais, ArquivoManuseio}) GravaEstacoes(n, 39);
        for (const char* n : {ArquivoVentoMomentos, ArquivoVentoNormais}) GravaEstacoes(n, vento);
        std::vector<RegistroResumo> resumo(39);
        for (int k = 0; k < 39; ++k) {
            auto& r = resumo[static_cast<std::size_t>(k)];
            // Summary station k gives the column result cells 11+k, 12+k, -13-k and 14+k, so
            // station 2 shows 13, 14, -15 and 16; the beam fields follow the same pattern from 21.
            r.MomentoMaxPilar = 11 + k; r.NormalMaxPilar = 12 + k; r.MomentoMinPilar = -13 - k; r.NormalMinPilar = 14 + k;
            r.MomentoMaxViga = 21 + k;  r.NormalMaxViga = 22 + k;  r.MomentoMinViga = -23 - k;  r.NormalMinViga = 24 + k;
            // The shear values appear in no cell of any layout checked here.
            r.CortantePilar = 99; r.CortanteViga = 98;
        }
        GravaArquivo(Arquivo(ArquivoResumo), resumo);
    }
    // The design of 39 stations as a run leaves it where nothing else is asked of it: the column's
    // stirrups at some spacing (a run never writes 0 there).
    static std::vector<RegistroCalculo> Projeto() {
        // Only the column's stirrup spacing is set; the stirrups-at-0 case shows that a run's
        // design with 0 there is refused.
        std::vector<RegistroCalculo> v(39);
        for (auto& r : v) r.Pilar.EspacamentoEstribos = 15;
        return v;
    }
    // A damaged file for the table `tabela` reads, made by `estraga` over what the cases before it left.
    struct ArquivoEstragado {
        const char* descricao;
        std::int16_t tabela;
        std::function<void()> estraga;
    };
    // The force files whole, with station `k` of file `nome` holding `valor` on the beam.
    void EstragaEstacao(const char* nome, std::size_t k, double valor) {
        // The whole force files are written again first, so a damage left by an earlier case never
        // adds to this one. Station 50 of a 78-record wind file lies in the leeward half, which
        // covers indexes 39 to 77.
        GravaEsforcos(78);
        std::vector<RegistroEstacao> v = LeArquivo<RegistroEstacao>(Arquivo(nome));
        v[k].ValorViga = valor;
        GravaArquivo(Arquivo(nome), v);
    }
    // The design with the beam's As1 of station 8 at `as1`.
    void GravaProjetoComAs1(double as1) {
        std::vector<RegistroCalculo> v = Projeto();
        // Index 7 is the eighth station.
        v[7].Viga.As1 = as1;
        GravaArquivo(Arquivo(ArquivoCalculo), v);
    }
    // Runs of one bar along the column, the first with its values changed.
    void GravaTrechosPilar(std::size_t n, const std::function<void(RegistroArmadura&)>& muda) {
        // Fields in order are piece, face, count, line, start and end. A column run lies at
        // negative positions below the head, so -300 to -100 fits inside the 800 cm column.
        std::vector<RegistroArmadura> v(n, RegistroArmadura{PecaPilar, FaceInferior, 1, 2, -300, -100});
        // The guard keeps a zero-length bar file possible without indexing an empty vector.
        if (n > 0) muda(v[0]);
        GravaArquivo(Arquivo(ArquivoArmadura), v);
    }
    // Damaged or foreign files of each table, in the order they are made: values that are not finite,
    // lengths no run writes, and finite values no run writes.
    std::vector<ArquivoEstragado> ArquivosEstragados() {
        // Positions, counts and values below are built from these so that no text form of them can
        // appear in a cell.
        constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        return {
            {"moment NaN", 1, [this] { EstragaEstacao(ArquivoMomentos, 3, nan); }},
            {"handling Inf", 1, [this] { EstragaEstacao(ArquivoManuseio, 38, inf); }},
            {"wind normal -Inf on the leeward half", 1, [this] { EstragaEstacao(ArquivoVentoNormais, 50, -inf); }},
            {"summary NaN", 1, [this] {
                 GravaEsforcos(78);
                 auto v = LeArquivo<RegistroResumo>(Arquivo(ArquivoResumo));
                 v[0].NormalMinViga = nan;
                 GravaArquivo(Arquivo(ArquivoResumo), v);
             }},
            {"moments of a station more", 1, [this] { GravaEsforcos(78); GravaEstacoes(ArquivoMomentos, 40); }},
            // A two-sided frame's wind file holding the windward half only: cut, not a one-sided frame's.
            {"wind moments cut to half", 1, [this] { GravaEsforcos(78); GravaEstacoes(ArquivoVentoMomentos, 39); }},
            {"moments grown to 36 MB", 1, [this] {
                 GravaEsforcos(78);
                 // The file is grown to 36 << 20 = 37748736 bytes. Its records stay whole but
                 // there are far more of them than 39.
                 fs::resize_file(Arquivo(ArquivoMomentos), 36u << 20);
             }},
            {"design NaN", 2, [this] { GravaProjetoComAs1(nan); }},
            {"design of a station less", 2,
             [this] { GravaArquivo(Arquivo(ArquivoCalculo), std::vector<RegistroCalculo>(38)); }},
            {"bar run Inf", 3, [this] { GravaTrechosPilar(4, [](RegistroArmadura& r) { r.Fim = inf; }); }},
            {"bar runs past what a layout holds", 3,
             [this] { GravaTrechosPilar(4 * 39 * 40 / 2 + 1, [](RegistroArmadura&) {}); }},
            // Finite values no run writes.
            {"moment of 238 digits", 1, [this] { EstragaEstacao(ArquivoMomentos, 3, 1e237); }},
            {"wind moment at -9e307", 1, [this] { EstragaEstacao(ArquivoVentoMomentos, 60, -9e307); }},
            {"summary past the limit", 1, [this] {
                 GravaEsforcos(78);
                 auto v = LeArquivo<RegistroResumo>(Arquivo(ArquivoResumo));
                 // A finite value, twice the limit a result value may reach.
                 v[5].MomentoMaxPilar = 2 * LimiteValorResultado;
                 GravaArquivo(Arquivo(ArquivoResumo), v);
             }},
            {"design area past the limit", 2, [this] { GravaProjetoComAs1(1e13); }},
            {"bar count of 6.6752215755216e-308", 3,
             [this] { GravaTrechosPilar(4, [](RegistroArmadura& r) { r.Qde = 6.6752215755216e-308; }); }},
            {"bar count of 2.5", 3, [this] { GravaTrechosPilar(4, [](RegistroArmadura& r) { r.Qde = 2.5; }); }},
            {"no bars in a run", 3, [this] { GravaTrechosPilar(4, [](RegistroArmadura& r) { r.Qde = 0; }); }},
            {"a column run below the foot", 3,
             [this] { GravaTrechosPilar(4, [](RegistroArmadura& r) { r.Comeco = -801; }); }},
            {"a column run above the head", 3,
             [this] { GravaTrechosPilar(4, [](RegistroArmadura& r) { r.Fim = 1; }); }},
            {"a rafter run past the ridge", 3, [this] {
                 GravaTrechosPilar(4, [](RegistroArmadura& r) {
                     r.Peca = PecaViga;
                     r.Comeco = 10;
                     // Rafter runs are measured from the knee up to ComprimentoVigaCm, here 1000,
                     // so an end at 1001 passes the ridge.
                     r.Fim = 1001;
                 });
             }},
            {"a rafter run ending before it starts", 3, [this] {
                 GravaTrechosPilar(4, [](RegistroArmadura& r) {
                     r.Peca = PecaViga;
                     r.Comeco = 500;
                     r.Fim = 400;
                 });
             }},
            {"a position at 9e307", 3,
             [this] { GravaTrechosPilar(4, [](RegistroArmadura& r) { r.Comeco = -9e307; }); }},
            // Lines and spacings no run writes, and a reversed column run: the drawings refuse them alike.
            {"a run on line 0", 3, [this] { GravaTrechosPilar(4, [](RegistroArmadura& r) { r.Linha = 0; }); }},
            {"a run on line -5", 3, [this] { GravaTrechosPilar(4, [](RegistroArmadura& r) { r.Linha = -5; }); }},
            {"a run past the last line a pass holds", 3,
             [this] { GravaTrechosPilar(4, [](RegistroArmadura& r) { r.Linha = LinhaMaximaArmadura + 1; }); }},
            {"a column run ending before it starts", 3, [this] {
                 GravaTrechosPilar(4, [](RegistroArmadura& r) {
                     r.Comeco = -100;
                     r.Fim = -300;
                 });
             }},
            {"column stirrups at 0", 2, [this] {
                 auto v = Projeto();
                 // The fourth station's column stirrups, which Projeto otherwise sets to 15.
                 v[3].Pilar.EspacamentoEstribos = 0;
                 GravaArquivo(Arquivo(ArquivoCalculo), v);
             }},
            {"rafter stirrups at -1", 2, [this] {
                 auto v = Projeto();
                 v[3].Viga.EspacamentoEstribos = -1;
                 GravaArquivo(Arquivo(ArquivoCalculo), v);
             }},
            {"neutral axis NaN", 2, [this] {
                 auto v = Projeto();
                 // The last station's rafter neutral axis.
                 v[38].Viga.LinhaNeutra = nan;
                 GravaArquivo(Arquivo(ArquivoCalculo), v);
             }},
        };
    }
    // Collects a row's cell texts so a whole row can be compared in one expectation.
    static std::vector<std::string> Textos(const std::vector<CelulaTabela>& l) {
        std::vector<std::string> v;
        for (const auto& c : l) v.push_back(c.Texto);
        return v;
    }
};

TEST_F(Tabelas, TitlesGroupsAndCaptionsOfTheThreeLayouts) {
    struct Caso { std::int16_t tipo, peca; const char* titulo; };
    const Caso casos[] = {
        {1, 0, "Esforços no Pilar - Momento (Kgf.m) e Normal (Kgf.)"},
        {1, 1, "Esforços na Viga - Momento (Kgf.m) e Normal (Kgf.)"},
        {1, 2, "Esforços no Pilar - Momento (Kgf.m) e Normal (Kgf.)"}, // the beam words test for 1
        {2, 0, "Armadura no Pilar - Unidades kg e cm."},
        {2, 1, "Armadura na Viga - Unidades kg e cm."},
    };
    // For the forces and design layouts, the title row spans columns 1 to 12 at 320 twips, and the
    // caption row is 450 twips high. Piece 2 falls back to the column title.
    for (const auto& c : casos) {
        e.TipoTabela = c.tipo;
        e.TipoPecaAtual = c.peca;
        const TabelaResultado t = MontaTabela(e);
        ASSERT_EQ(t.Colunas.size(), 12u);
        ASSERT_FALSE(t.Cabecalho.empty());
        ASSERT_EQ(t.Cabecalho[0].Faixas.size(), 1u);
        EXPECT_EQ(t.Cabecalho[0].Faixas[0].Texto, c.titulo);
        EXPECT_EQ(t.Cabecalho[0].Faixas[0].Primeira, 1);
        EXPECT_EQ(t.Cabecalho[0].Faixas[0].Ultima, 12);
        EXPECT_EQ(t.Cabecalho[0].AlturaTwips, 320);
        EXPECT_EQ(t.Cabecalho.back().AlturaTwips, 450);
    }

    // Table 1 has three header rows: title, groups and captions. Group spans count columns from 1,
    // so the first group covers the position column too.
    e.TipoTabela = 1;
    TabelaResultado t = MontaTabela(e);
    ASSERT_EQ(t.Cabecalho.size(), 3u);
    const std::vector<std::tuple<int, int, std::string>> grupos = {
        {1, 3, "Devido à Carga"}, {4, 5, "Vento à Barlavento"}, {6, 7, "Vento à Sotavento"}, {8, 8, "Manuseio"},
        {9, 12, "Resultado"}};
    ASSERT_EQ(t.Cabecalho[1].Faixas.size(), grupos.size());
    for (std::size_t i = 0; i < grupos.size(); ++i) {
        EXPECT_EQ(t.Cabecalho[1].Faixas[i].Primeira, std::get<0>(grupos[i]));
        EXPECT_EQ(t.Cabecalho[1].Faixas[i].Ultima, std::get<1>(grupos[i]));
        EXPECT_EQ(t.Cabecalho[1].Faixas[i].Texto, std::get<2>(grupos[i]));
    }
    EXPECT_EQ(Legendas(t), (std::vector<std::string>{"Posição (m)", "Momento Fletor", "Normal", "Momento Fletor",
                                                     "Normal", "Momento Fletor", "Normal", "Momento Fletor",
                                                     "Momento Positivo", "Normal", "Momento Negativo", "Normal"}));

    e.TipoTabela = 2;
    t = MontaTabela(e);
    // The design layout has no group row, only the title and the captions.
    ASSERT_EQ(t.Cabecalho.size(), 2u);
    EXPECT_EQ(Legendas(t), (std::vector<std::string>{"Posição (m)", "Formato da Seção", "Seção cm2",
                                                     "Area Concreto (cm2)", "Zona", "Linha Neutra (cm)",
                                                     "As1 Nec. (cm2)", "As2 Nec. (cm2)", "As Minimo (cm2)",
                                                     "As1 (cm2)", "As2 (cm2)", "Estribos a cada"}));

    e.TipoTabela = 3;
    t = MontaTabela(e);
    // The bar list has a single 320-twip row, and that row is where Legendas reads the captions.
    ASSERT_EQ(t.Cabecalho.size(), 1u);
    EXPECT_EQ(t.Cabecalho[0].AlturaTwips, 320);
    EXPECT_EQ(Legendas(t), (std::vector<std::string>{"Peça", "Armadura", "Qde", "Linha", "Começo", "Fim"}));
    ASSERT_EQ(t.Colunas.size(), 6u);
    // Only the first column is left-aligned, and only the second takes the default width.
    EXPECT_TRUE(t.Colunas[0].Esquerda);
    EXPECT_TRUE(t.Colunas[1].LarguraPadrao);
    for (std::size_t c = 1; c < 6; ++c) EXPECT_FALSE(t.Colunas[c].Esquerda) << c;

    // A table type outside 1 to 3 builds nothing at all: no header, no columns and no rows.
    for (std::int16_t tipo : {0, 4}) {
        e.TipoTabela = tipo;
        t = MontaTabela(e);
        EXPECT_TRUE(t.Cabecalho.empty());
        EXPECT_TRUE(t.Colunas.empty());
        EXPECT_TRUE(t.Linhas.empty());
    }
}

TEST_F(Tabelas, ForcesOfEachPieceFromTheirRecords) {
    GravaEsforcos(78);
    e.TipoTabela = 1;
    e.TipoPecaAtual = 0;
    TabelaResultado t = MontaTabela(e);
    // An empty message means the reading accepted every file. Rows are built only then.
    ASSERT_TRUE(t.SemResultados.empty());
    ASSERT_EQ(t.Linhas.size(), 39u);
    // Station 2 of the column: position 2 x 7,6 / 38; records 3 and 42 (leeward); groups 1 and 2.
    EXPECT_EQ(Textos(t.Linhas[2]), (std::vector<std::string>{"0,40", "1003", "1003", "1003", "1003", "1042", "1042",
                                                             "1003", "13", "14", "-15", "16"}));
    EXPECT_EQ(t.Linhas[38][0].Texto, "7,60");
    // The rafter reads the beam values, 2000 + record, and the beam summary fields. Row 2
    // therefore shows 2003, 2042 and then 23, 24, -25, 26, at 2 x 3,8 / 38 = 0,20.
    e.TipoPecaAtual = 1;
    t = MontaTabela(e);
    EXPECT_EQ(Textos(t.Linhas[2]), (std::vector<std::string>{"0,20", "2003", "2003", "2003", "2003", "2042", "2042",
                                                             "2003", "23", "24", "-25", "26"}));
    EXPECT_EQ(t.Linhas[38][0].Texto, "3,80");
}

TEST_F(Tabelas, OneSidedWindFilesLeaveTheLeewardCellsEmpty) {
    // With Estrutura 2, a 39-record wind file is the whole file. At the default Estrutura 0, the
    // same length is refused as cut (see the damaged cases).
    GravaEsforcos(39);
    e.Estrutura = 2;
    e.TipoTabela = 1;
    const TabelaResultado t = MontaTabela(e);
    ASSERT_EQ(t.Linhas.size(), 39u);
    for (const auto& l : t.Linhas) {
        // Columns 5 and 6 are the leeward moment and normal. Column 4, the windward normal, still
        // has its value.
        EXPECT_TRUE(l[5].Vazia);
        EXPECT_TRUE(l[6].Vazia);
        EXPECT_FALSE(l[4].Vazia);
    }
}

TEST_F(Tabelas, MissingOrShortFilesShowTheHeaderAndOneLine) {
    e.TipoTabela = 1;
    GravaEsforcos(78);
    // The handling file is rewritten one station short while the others stay whole. The whole
    // table is then refused, not only its handling column.
    GravaEstacoes(ArquivoManuseio, 38);
    TabelaResultado t = MontaTabela(e);
    EXPECT_TRUE(t.Linhas.empty());
    // A short file is not one the run wrote; a missing one was never written.
    EXPECT_EQ(t.SemResultados, TextoSemResultados(MotivoSemResultados::ArquivosAlterados));
    // The header is built even when no row is.
    EXPECT_EQ(t.Cabecalho.size(), 3u);

    e.TipoTabela = 2;
    t = MontaTabela(e);
    EXPECT_TRUE(t.Linhas.empty());
    // A design file that was never written gives the interrupted-calculation message, not the
    // altered-files one.
    EXPECT_EQ(t.SemResultados, TextoSemResultados(MotivoSemResultados::CalculoInterrompido));
    EXPECT_FALSE(fs::exists(Arquivo(ArquivoCalculo))); // reading never makes the file

    e.TipoTabela = 3;
    t = MontaTabela(e);
    EXPECT_TRUE(t.Linhas.empty());
    EXPECT_EQ(t.SemResultados, TextoSemResultados(MotivoSemResultados::CalculoInterrompido));
    EXPECT_FALSE(fs::exists(Arquivo(ArquivoArmadura)));

    // A layout without runs: the header alone, no message.
    GravaArquivo(Arquivo(ArquivoArmadura), std::vector<RegistroArmadura>{});
    t = MontaTabela(e);
    EXPECT_TRUE(t.Linhas.empty());
    EXPECT_TRUE(t.SemResultados.empty());
    // A bar file shorter than one record is no layout the calculation writes.
    std::ofstream(Arquivo(ArquivoArmadura), std::ios::binary) << std::string(29, '\1');
    t = MontaTabela(e);
    EXPECT_TRUE(t.Linhas.empty());
    EXPECT_EQ(t.SemResultados, TextoSemResultados(MotivoSemResultados::ArquivosAlterados));
    // The refused file is left at its size; reading does not truncate or rewrite it.
    EXPECT_EQ(fs::file_size(Arquivo(ArquivoArmadura)), 29u);
}

// Damaged or foreign files show what missing ones show: no row, the one line that says so. Nothing
// of them is shown, no "NaN" or "Infinity".
TEST_F(Tabelas, DamagedFilesShowTheHeaderAndOneLine) {
    // Each case rewrites the whole file its table reads, not just the damaged part. The outcome
    // therefore depends on that case's own damage and not on the order of the cases.
    for (const ArquivoEstragado& c : ArquivosEstragados()) {
        SCOPED_TRACE(c.descricao);
        c.estraga();
        e.TipoTabela = c.tabela;
        // The one-argument overload builds a reading that vouches for the folder as it stands. Any
        // refusal here therefore comes from the content checks, not from the recorded sums.
        const TabelaResultado t = MontaTabela(e);
        EXPECT_TRUE(t.Linhas.empty());
        EXPECT_EQ(t.SemResultados, TextoSemResultados(MotivoSemResultados::ArquivosAlterados));
        EXPECT_FALSE(t.Cabecalho.empty());
    }
}

// Files that are not the current calculation's whole files are not read at all, and the line says
// why the reading refused them.
TEST_F(Tabelas, FilesOfAnotherCalculationAreNotRead) {
    GravaEsforcos(78);
    GravaArquivo(Arquivo(ArquivoCalculo), Projeto());
    // Three column runs from -10 to -5, all accepted, so that only the record decides each case
    // below.
    GravaArquivo(Arquivo(ArquivoArmadura), std::vector<RegistroArmadura>(3, RegistroArmadura{0, 0, 1, 2, -10, -5}));
    // The record of the three whole files as they now stand, under Codigo.
    const ResultadosGravados inteiros = teste::AssinaturasDaPasta(e.PastaDados, Codigo);
    struct Caso {
        const char* descricao;
        std::function<ResultadosGravados()> registro;
        std::int32_t codigo;
        MotivoSemResultados motivo;
    };
    const Caso casos[] = {
        {"another calculation's", [&] { return inteiros; }, Codigo + 1, MotivoSemResultados::OutroCalculo},
        {"nothing recorded", [&] { return ResultadosGravados{Codigo, {}}; }, Codigo,
         MotivoSemResultados::CalculoInterrompido},
        {"every file altered",
         [&] {
             auto r = inteiros;
             // Flipping the lowest bit of each recorded sum is enough to make every file disagree
             // with its record.
             for (auto& [nome, a] : r.Arquivos) a->Soma ^= 1;
             return r;
         },
         Codigo, MotivoSemResultados::ArquivosAlterados},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // Each case builds its reading over the same unchanged folder; only the record and the
        // code differ.
        const LeituraResultados leitura(e.PastaDados, c.registro(), c.codigo);
        // The same refusal reaches all three layouts, because the reading, not the table, decides
        // it.
        for (std::int16_t tabela : {1, 2, 3}) {
            e.TipoTabela = tabela;
            const TabelaResultado t = MontaTabela(e, leitura);
            EXPECT_TRUE(t.Linhas.empty()) << tabela;
            EXPECT_EQ(t.SemResultados, TextoSemResultados(c.motivo)) << tabela;
        }
    }
    // Only the file the reading refuses: the others are read.
    auto alterado = inteiros;
    alterado.Arquivos.at(ArquivoArmadura)->Soma ^= 1;
    const LeituraResultados leitura(e.PastaDados, alterado, Codigo);
    e.TipoTabela = 2;
    // The design file still matches its record, so all 39 design rows are read even though the bar
    // file is refused.
    EXPECT_EQ(MontaTabela(e, leitura).Linhas.size(), 39u);
    e.TipoTabela = 3;
    EXPECT_EQ(MontaTabela(e, leitura).SemResultados, TextoSemResultados(MotivoSemResultados::ArquivosAlterados));
    // A file the record vouches for and the folder lacks.
    fs::remove(Arquivo(ArquivoCalculo));
    const LeituraResultados semCalculo(e.PastaDados, inteiros, Codigo);
    e.TipoTabela = 2;
    // A file the record lists but the folder lacks gets its own message, different from both a
    // refused file and an empty record.
    EXPECT_EQ(MontaTabela(e, semCalculo).SemResultados, TextoSemResultados(MotivoSemResultados::ArquivosAusentes));
}

TEST_F(Tabelas, SectionDesignFormats) {
    // Each case fills the rafter half of one station. Rows 0 to 6 then show the cases in order,
    // and the rest keep Projeto's records.
    struct Caso { std::int16_t tipo; double h, b1, ln; char zona; const char* nome; const char* secao; const char* linha; };
    const Caso casos[] = {
        {1, 35, 25, 1000, 'A', "Retangular", "35,0x25,0", "1000,0"},
        {2, 40.04, 12.35, -1000, 'B', "Duplo T", "40,0x12,4", "-1000,0"},
        {3, 60, 20, 1000.01, 'C', "Secao T", "60,0x20,0", "0,0"},
        {4, 0.5, 25, -1000.01, 'D', "Secao T assimétrico", ",5x25,0", "0,0"},
        {5, 35, 25, 12.345, 'E', "", "35,0x25,0", "12,3"},
        // The neutral axis of a section wholly compressed or tensioned, as the design writes it.
        {1, 35, 25, 3.4999996e39, 'A', "Retangular", "35,0x25,0", "0,0"},
        {1, 35, 25, -3.4999996e39, 'E', "Retangular", "35,0x25,0", "0,0"},
    };
    std::vector<RegistroCalculo> v = Projeto();
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& c = casos[i];
        ResultadoPeca r;
        r.TipoSecao = c.tipo; r.H = c.h; r.B1 = c.b1; r.LinhaNeutra = c.ln; r.Zona = c.zona;
        // Every case shares these values. The area is shown without decimals (875,5 as 876) and
        // the other areas with two (0,005 as 0,01), and 15 shows as "15,00".
        r.AreaConcreto = 875.5; r.As1Necessario = 1.234; r.As2Necessario = 0.005; r.AsMinimo = 1.3125;
        r.As1 = 2.5; r.As2 = 1; r.EspacamentoEstribos = 15;
        v[i].Viga = r;
    }
    GravaArquivo(Arquivo(ArquivoCalculo), v);
    e.TipoTabela = 2;
    e.TipoPecaAtual = 1;
    const TabelaResultado t = MontaTabela(e);
    ASSERT_EQ(t.Linhas.size(), 39u);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const auto& l = t.Linhas[i];
        EXPECT_EQ(l[1].Texto, casos[i].nome) << i;
        EXPECT_EQ(l[2].Texto, casos[i].secao) << i;
        EXPECT_EQ(l[4].Texto, std::string(1, casos[i].zona)) << i;
        EXPECT_EQ(l[5].Texto, casos[i].linha) << i;
        EXPECT_EQ((std::vector<std::string>{l[3].Texto, l[6].Texto, l[7].Texto, l[8].Texto, l[9].Texto, l[10].Texto,
                                            l[11].Texto}),
                  (std::vector<std::string>{"876", "1,23", "0,01", "1,31", "2,50", "1,00", "15,00"}));
    }
    // Station 1 of the rafter lies at 1 x 3,8 / 38 = 0,10 m.
    EXPECT_EQ(t.Linhas[1][0].Texto, "0,10");
    // The column half of the same records.
    e.TipoPecaAtual = 0;
    // The column's height and width, left unset by Projeto, show as ",0" each, in the same
    // leading-zero-free form as ",5".
    EXPECT_EQ(MontaTabela(e).Linhas[0][2].Texto, ",0x,0");
}

TEST_F(Tabelas, BarListShowsEveryRecordOfBothPiecesInFileOrder) {
    // Rafter runs from the knee, column runs below its head.
    std::vector<RegistroArmadura> v;
    // Every third run (i % 3 == 0) is a rafter run measured from 0; the others are column runs
    // measured from -1000. Even i gives face -1, shown as "Positivo", and odd i gives 0,
    // "Negativo".
    for (int i = 0; i < 800; ++i) {
        const bool viga = i % 3 == 0;
        const double base = viga ? 0 : -1000;
        v.push_back({static_cast<std::int16_t>(viga ? 1 : 0), static_cast<std::int16_t>(i % 2 == 0 ? -1 : 0),
                     2.0 + i % 4, static_cast<std::int16_t>(2 + i % 5), base + 10.4 + i, base + 120.6 + i});
    }
    GravaArquivo(Arquivo(ArquivoArmadura), v);
    // A 1000 cm column takes column runs down to -1000 + 10,4 + 1 = -988,6. The furthest rafter
    // end, 120,6 + 798 = 918,6, stays inside the 1000 cm rafter.
    e.ComprimentoPilarCm = 1000;
    // Both pieces list all 800 runs in file order: the bar list does not filter by the current
    // piece.
    for (std::int16_t peca : {0, 1}) {
        e.TipoTabela = 3;
        e.TipoPecaAtual = peca;
        const TabelaResultado t = MontaTabela(e);
        ASSERT_EQ(t.Linhas.size(), 800u);
        EXPECT_EQ(Textos(t.Linhas[0]), (std::vector<std::string>{"Viga", "Positivo", "2", "2", "10", "121"}));
        EXPECT_EQ(Textos(t.Linhas[1]), (std::vector<std::string>{"Pilar", "Negativo", "3", "3", "-989", "-878"}));
        EXPECT_EQ(Textos(t.Linhas[799]), (std::vector<std::string>{"Pilar", "Negativo", "5", "6", "-191", "-80"}));
    }
}

TEST(CabecalhoImpressao, ClientAndWorkAsTypedTimeOnATwelveHourClock) {
    struct Caso { int h, m, s; const char* hora; };
    // Hour 0 shows as 12 AM, hour 12 as 12 PM and hour 23 as 11 PM, each field padded to two
    // digits.
    const Caso casos[] = {{0, 5, 9, "Hora: 12:05:09 AM"}, {9, 30, 0, "Hora: 09:30:00 AM"},
                          {12, 0, 0, "Hora: 12:00:00 PM"}, {23, 59, 59, "Hora: 11:59:59 PM"}};
    for (const auto& c : casos) {
        // The client and work texts keep their slashes and quotes as typed; they get only a
        // prefix.
        const auto cab = MontaCabecalhoImpressao("Ana /r /n /fz99", "Galpão /f1 \"x\"", c.h, c.m, c.s, 3, 7, 2026);
        EXPECT_EQ(cab.Hora, c.hora);
        EXPECT_EQ(cab.Cliente, "Nome do Cliente:Ana /r /n /fz99");
        EXPECT_EQ(cab.Obra, "Obra: Galpão /f1 \"x\"");
        // The three date numbers appear padded to two digits, joined by slashes, in the order they
        // are passed.
        EXPECT_EQ(cab.Data, "Data: 03/07/2026");
    }
}

TEST(LarguraColuna, TwelfthOfTheWindowLessItsBorderHalvesToEven) {
    // The border is 440 twips: (15440 - 440) / 12 = 1250.
    EXPECT_EQ(LarguraColunaTwips(15440), 1250);
    // (446 - 440) / 12 = 0,5 and (458 - 440) / 12 = 1,5 round to the even neighbour, 0 and 2.
    EXPECT_EQ(LarguraColunaTwips(446), 0);   // 0,5 -> 0
    EXPECT_EQ(LarguraColunaTwips(458), 2);   // 1,5 -> 2
}

} // namespace
} // namespace vendrix::resultados
