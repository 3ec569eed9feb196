// Byte layouts of the analysis result records, and reading files that are missing or cut short.
#include "engine/registros_resultado.h"

#include "engine/dimensionamento.h"
#include "engine/executa_calculo.h"
#include "engine/registros_projeto.h"
#include "engine/verifica_entrada.h"
#include "support/fixture_programa.h"
#include "support/resultado_da_pasta.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

namespace vendrix {
namespace {

// Reads a T from the buffer at a byte offset with memcpy, so no alignment is assumed. The summary
// record needs this because it puts doubles at offsets such as 18 and 26. Values come back in host
// byte order, and offset plus sizeof(T) has to lie inside the buffer, since nothing checks it.
template <class T>
T Em(const BufferRegistro& b, std::size_t offset) {
    T v;
    std::memcpy(&v, b.Bytes().data() + offset, sizeof v);
    return v;
}

// A station record is two doubles back to back, at offsets 0 and 8, and reading the buffer back
// gives an equal record.
TEST(RegistrosResultado, StationRecordIsTwoDoublesInSixteenBytes) {
    BufferRegistro b(RegistroEstacao::Tamanho);
    RegistroEstacao{1.5, -2.25}.Escreve(b);
    EXPECT_EQ(b.Tamanho(), 16u);
    EXPECT_EQ(Em<double>(b, 0), 1.5);
    EXPECT_EQ(Em<double>(b, 8), -2.25);
    EXPECT_EQ(RegistroEstacao::Le(b), (RegistroEstacao{1.5, -2.25}));
}

// The 32-bit integer at offset 0 is followed at once by doubles at 4 and 12, with no padding, so
// the record is 4 + 8 + 8 = 20 bytes.
TEST(RegistrosResultado, TieRodRecordIsLongThenTwoDoublesInTwentyBytes) {
    BufferRegistro b(RegistroTirante::Tamanho);
    RegistroTirante{123456, 7890.5, -12.75}.Escreve(b);
    EXPECT_EQ(b.Tamanho(), 20u);
    EXPECT_EQ(Em<std::int32_t>(b, 0), 123456);
    EXPECT_EQ(Em<double>(b, 4), 7890.5);
    EXPECT_EQ(Em<double>(b, 12), -12.75);
    EXPECT_EQ(RegistroTirante::Le(b), (RegistroTirante{123456, 7890.5, -12.75}));
}

TEST(RegistrosResultado, GravityForcesRecordIsSixDoublesInFortyEightBytes) {
    BufferRegistro b(RegistroEsforcos::Tamanho);
    const RegistroEsforcos r{1, 2, 3, 4, 5, 6};
    r.Escreve(b);
    EXPECT_EQ(b.Tamanho(), 48u);
    // Double i sits at offset 8*i and holds i+1, so offset 40 holds 6.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Em<double>(b, 8 * static_cast<std::size_t>(i)), i + 1);
    EXPECT_EQ(RegistroEsforcos::Le(b), r);
}

// Each extreme takes 18 bytes: a double, a double, then an int16. The four extremes end at 72, and
// the two shear doubles at 72 and 80 bring the record to 88. Every field gets a distinct value, so
// two swapped fields would show.
TEST(RegistrosResultado, SummaryRecordPacksIntegersBetweenDoublesInEightyEightBytes) {
    RegistroResumo r;
    r.MomentoMaxPilar = 1;
    r.NormalMaxPilar = 2;
    r.OrigemMaxPilar = 3;
    r.MomentoMinPilar = -4;
    r.NormalMinPilar = 5;
    r.OrigemMinPilar = 1;
    r.MomentoMaxViga = 6;
    r.NormalMaxViga = 7;
    r.OrigemMaxViga = 2;
    r.MomentoMinViga = -8;
    r.NormalMinViga = 9;
    r.OrigemMinViga = 0;
    r.CortantePilar = 10;
    r.CortanteViga = 11;
    BufferRegistro b(RegistroResumo::Tamanho);
    r.Escreve(b);
    EXPECT_EQ(b.Tamanho(), 88u);
    EXPECT_EQ(Em<double>(b, 0), 1);
    EXPECT_EQ(Em<double>(b, 8), 2);
    EXPECT_EQ(Em<std::int16_t>(b, 16), 3);
    EXPECT_EQ(Em<double>(b, 18), -4);
    EXPECT_EQ(Em<double>(b, 26), 5);
    EXPECT_EQ(Em<std::int16_t>(b, 34), 1);
    EXPECT_EQ(Em<double>(b, 36), 6);
    EXPECT_EQ(Em<double>(b, 44), 7);
    EXPECT_EQ(Em<std::int16_t>(b, 52), 2);
    EXPECT_EQ(Em<double>(b, 54), -8);
    EXPECT_EQ(Em<double>(b, 62), 9);
    EXPECT_EQ(Em<std::int16_t>(b, 70), 0);
    EXPECT_EQ(Em<double>(b, 72), 10);
    EXPECT_EQ(Em<double>(b, 80), 11);
    EXPECT_EQ(RegistroResumo::Le(b), r);
}

// With the size at 14 and each of the fourteen names counted exactly once, the list holds no
// duplicate and no other name.
TEST(RegistrosResultado, EveryResultFileOfACalculationIsListedOnce) {
    const auto& nomes = ArquivosResultado();
    EXPECT_EQ(nomes.size(), 14u);
    for (const char* n : {"gal_mom.dad", "gal_cor.dad", "gal_nor.dad", "gal_def.dad", "gal_vento_mom.dad",
                          "gal_vento_cor.dad", "gal_vento_nor.dad", "gal_vento_def.dad", "gal_tir.dad",
                          "gal_man.dad", "gal_resumo.dad", "gal_esforcos.dad", "gal_calculo.dad", "gal_armadura.dad"})
        EXPECT_EQ(std::count(nomes.begin(), nomes.end(), n), 1) << n;
}

// The fixture folder starts without gal_tir.dad, so both readers see a missing file and must not
// create it.
TEST(RegistrosResultado, MissingOrShortFilesReadAsAbsentAndAreNotCreated) {
    teste::ProgramaFixture p("registros");
    const auto caminho = p.Arquivo("gal_tir.dad");
    EXPECT_FALSE(LeRegistro<RegistroTirante>(caminho, 1));
    EXPECT_TRUE(LeArquivo<RegistroEstacao>(caminho).empty());
    EXPECT_FALSE(std::filesystem::exists(caminho));

    // Nineteen zero bytes, one fewer than the 20 of a tie-rod record, so record 1 is not whole.
    std::ofstream(caminho, std::ios::binary) << std::string(19, '\0'); // one byte short of a record
    EXPECT_FALSE(LeRegistro<RegistroTirante>(caminho, 1));

    // Two station records make 32 bytes. Index 2 gives the second record, so LeRegistro counts
    // from 1, and index 3, past the end, reads as absent.
    GravaArquivo(p.Arquivo("gal_mom.dad"), std::vector<RegistroEstacao>{{1, 2}, {3, 4}});
    EXPECT_EQ(std::filesystem::file_size(p.Arquivo("gal_mom.dad")), 32u);
    EXPECT_EQ(LeRegistro<RegistroEstacao>(p.Arquivo("gal_mom.dad"), 2), (RegistroEstacao{3, 4}));
    EXPECT_FALSE(LeRegistro<RegistroEstacao>(p.Arquivo("gal_mom.dad"), 3));
    // A whole file written again replaces a longer one.
    GravaArquivo(p.Arquivo("gal_mom.dad"), std::vector<RegistroEstacao>{{5, 6}});
    // After the rewrite the file holds one 16-byte record, which shows GravaArquivo truncates
    // instead of writing over the start.
    EXPECT_EQ(LeArquivo<RegistroEstacao>(p.Arquivo("gal_mom.dad")).size(), 1u);
}

// Every file a calculation of each structure type writes has a length the display readers take.
TEST(RegistrosResultado, FilesOfEveryCalculationHaveTheLengthsTheReadersTake) {
    // Each catalog calculation runs in a fixture folder of its own, so files one run writes cannot
    // satisfy the checks of another.
    for (const char* chave : {"0", "0R", "1", "1R", "2", "3"}) {
        teste::ProgramaFixture p(std::string("escritos_") + chave);
        const auto cat = teste::PreencheCatalogo(p);
        teste::TornaCorrente(p, cat.Calculos.at(chave));
        // Any question the run asks is answered yes, so the run goes on to write every file.
        p.dialogos.RespostaPadrao = RespostaSim;
        ASSERT_TRUE(ExecutaCalculo(p.ctx, EtapasDoProjeto())) << chave;
        ASSERT_TRUE(EhVerdadeiro(p.ctx.CalculoEfetuado)) << chave;
        for (const auto& nome : ArquivosResultado()) {
            // Five files have record types of their own. Every other listed file is read as
            // 16-byte station records.
            const std::size_t tamanho = nome == ArquivoTirante      ? RegistroTirante::Tamanho
                                        : nome == ArquivoResumo     ? RegistroResumo::Tamanho
                                        : nome == ArquivoEsforcos   ? RegistroEsforcos::Tamanho
                                        : nome == ArquivoCalculo    ? RegistroCalculo::Tamanho
                                        : nome == ArquivoArmadura   ? RegistroArmadura::Tamanho
                                                                    : RegistroEstacao::Tamanho;
            ASSERT_TRUE(std::filesystem::exists(p.Arquivo(nome))) << chave << " " << nome;
            // The structure type goes with the length because the allowed length of a wind file
            // depends on it, as the wind cases below show.
            EXPECT_TRUE(RegistrosEscritos(nome, std::filesystem::file_size(p.Arquivo(nome)), tamanho,
                                          p.ctx.CalculoAtual.Estrutura))
                << chave << " " << nome;
        }
        // The bounded reader takes NumeroEstacoes records from the folder. Being equal to the
        // whole file read by LeArquivo means the moment file holds exactly that many records.
        const auto momentos = teste::LeResultadoDaPasta<RegistroEstacao>(p.ctx.PastaDados(), ArquivoMomentos, NumeroEstacoes);
        ASSERT_TRUE(momentos) << chave;
        EXPECT_EQ(*momentos, LeArquivo<RegistroEstacao>(p.Arquivo(ArquivoMomentos))) << chave;
        EXPECT_TRUE(teste::LeResultadoDaPasta<RegistroCalculo>(p.ctx.PastaDados(), ArquivoCalculo, NumeroEstacoes)) << chave;
        // The bar-run file is read with no record count, since its number of records varies.
        EXPECT_TRUE(teste::LeResultadoDaPasta<RegistroArmadura>(p.ctx.PastaDados(), ArquivoArmadura)) << chave;
    }
}

// Planted into records to check that the readers refuse values that are not finite.
constexpr double ValorNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double ValorInf = std::numeric_limits<double>::infinity();

// A result file laid in the data folder over what the cases before it left, and whether its reader
// gives records then.
struct CasoDanificado {
    // Streamed on a failed expectation, so the log shows which case broke.
    const char* descricao;
    // Writes, removes or resizes one file in the folder. The earlier cases' files are left as they
    // were.
    std::function<void()> escreve;
    std::function<bool()> lido; // whether the reader gave records
    // The reader's expected answer, compared with the result of lido.
    bool esperado;
};

// The writers and readers of the result files of one data folder, and the damaged-file cases over it,
// in the order they are laid.
struct PastaDanificada {
    // File names are appended to this string by plain concatenation, so it has to end with its
    // separator.
    std::string pasta;

    // Gives n distinct finite records (k, -k); for example, n = 3 gives (0,0), (1,-1), (2,-2).
    static std::vector<RegistroEstacao> Estacoes(std::size_t n) {
        std::vector<RegistroEstacao> v;
        for (std::size_t k = 0; k < n; ++k) v.push_back({static_cast<double>(k), -static_cast<double>(k)});
        return v;
    }
    // Gives a whole file with record k replaced, so k must be below NumeroEstacoes. The cases "one
    // record short" at 38 and "one record more" at 40 put NumeroEstacoes at 39.
    static std::vector<RegistroEstacao> ComValor(std::size_t k, double pilar, double viga) {
        auto v = Estacoes(NumeroEstacoes);
        v[k] = {pilar, viga};
        return v;
    }
    std::function<void()> Grava(const char* nome, std::vector<RegistroEstacao> v) const {
        // The lambda captures this, so it is only valid while the PastaDanificada lives. The
        // vector is captured by copy and written when the case runs.
        return [this, nome, v] { GravaArquivo(pasta + nome, v); };
    }
    // Whether the station file `nome` gives its first `usados` records, read for a frame of `estrutura`.
    std::function<bool()> Le(const char* nome, std::size_t usados,
                             std::int16_t estrutura = EstruturaDesconhecida) const {
        return [this, nome, usados, estrutura] {
            // Only whether the reader gave a value matters here, not the records themselves.
            return teste::LeResultadoDaPasta<RegistroEstacao>(pasta, nome, usados, estrutura).has_value();
        };
    }
    template <class R>
    std::function<bool()> LeRegistros(const char* nome, std::size_t usados = TodosRegistros) const {
        return [this, nome, usados] { return teste::LeResultadoDaPasta<R>(pasta, nome, usados).has_value(); };
    }
    // A summary whose station `k` names the load cases given for its extremes (column max, column min,
    // rafter max, rafter min).
    std::function<void()> GravaResumo(std::size_t k, int maxPilar, int minPilar = 0, int maxViga = 0,
                                      int minViga = 0) const {
        // The vector is built when the case list is built, and it is written when the case runs.
        // The stations other than k keep their defaults, and the case "summary naming each load
        // case" shows the reader takes those.
        std::vector<RegistroResumo> v(NumeroEstacoes);
        v[k].OrigemMaxPilar = static_cast<std::int16_t>(maxPilar);
        v[k].OrigemMinPilar = static_cast<std::int16_t>(minPilar);
        v[k].OrigemMaxViga = static_cast<std::int16_t>(maxViga);
        v[k].OrigemMinViga = static_cast<std::int16_t>(minViga);
        return [this, v] { GravaArquivo(pasta + ArquivoResumo, v); };
    }

    // Station files missing, not finite, or of a length the calculation never writes.
    std::vector<CasoDanificado> CasosDeEstacoes() const {
        // The cases run in this order over one folder. "missing" removes the file "whole" wrote,
        // and "cut inside a record" shortens the 40-record normal file left by "one record more"
        // to 16*38 + 8 = 616 bytes, which is 38.5 records.
        return {
            {"whole", Grava(ArquivoMomentos, Estacoes(NumeroEstacoes)), Le(ArquivoMomentos, NumeroEstacoes), true},
            {"missing", [this] { std::filesystem::remove(pasta + ArquivoMomentos); },
             Le(ArquivoMomentos, NumeroEstacoes), false},
            {"NaN", Grava(ArquivoMomentos, ComValor(5, 1, ValorNaN)), Le(ArquivoMomentos, NumeroEstacoes), false},
            {"+Inf", Grava(ArquivoCortantes, ComValor(0, ValorInf, 1)), Le(ArquivoCortantes, NumeroEstacoes), false},
            {"-Inf", Grava(ArquivoDeformacoes, ComValor(38, 1, -ValorInf)), Le(ArquivoDeformacoes, NumeroEstacoes),
             false},
            {"one record short", Grava(ArquivoNormais, Estacoes(38)), Le(ArquivoNormais, 38), false},
            {"one record more", Grava(ArquivoNormais, Estacoes(40)), Le(ArquivoNormais, NumeroEstacoes), false},
            {"cut inside a record", [this] { std::filesystem::resize_file(pasta + ArquivoNormais, 16 * 38 + 8); },
             Le(ArquivoNormais, NumeroEstacoes), false},
            {"36 MB", [this] {
                 // Writes a valid file first, so that the only fault left is the length.
                 GravaArquivo(pasta + ArquivoManuseio, Estacoes(NumeroEstacoes));
                 // 36 << 20 is 37,748,736 bytes. resize_file fills the growth with zeros, so the
                 // first 39 records stay valid and only the length can cause the refusal.
                 std::filesystem::resize_file(pasta + ArquivoManuseio, 36u << 20);
             },
             Le(ArquivoManuseio, NumeroEstacoes), false},
        };
    }

    // A wind file holds what the calculation writes for the structure type read with it.
    std::vector<CasoDanificado> CasosDeVento() const {
        // Here structures 0 and 1 take exactly 2*N records and 2 takes N. Structure 3 refuses 2*N,
        // an unknown structure refuses 2*N, and asking for more records than the file holds fails.
        return {
            {"wind of a two-sided frame", Grava(ArquivoVentoMomentos, Estacoes(2 * NumeroEstacoes)),
             Le(ArquivoVentoMomentos, 2 * NumeroEstacoes, 0), true},
            {"wind of a two-sided frame, every record", Grava(ArquivoVentoMomentos, Estacoes(2 * NumeroEstacoes)),
             Le(ArquivoVentoMomentos, TodosRegistros, 1), true},
            {"wind of a two-sided frame cut to half", Grava(ArquivoVentoMomentos, Estacoes(NumeroEstacoes)),
             Le(ArquivoVentoMomentos, TodosRegistros, 0), false},
            {"wind of a two-sided frame cut to half, half read", Grava(ArquivoVentoMomentos, Estacoes(NumeroEstacoes)),
             Le(ArquivoVentoMomentos, NumeroEstacoes, 1), false},
            {"wind of a one-sided frame", Grava(ArquivoVentoMomentos, Estacoes(NumeroEstacoes)),
             Le(ArquivoVentoMomentos, TodosRegistros, 2), true},
            {"wind of both halves for a one-sided frame", Grava(ArquivoVentoMomentos, Estacoes(2 * NumeroEstacoes)),
             Le(ArquivoVentoMomentos, NumeroEstacoes, 3), false},
            {"wind of a structure not known", Grava(ArquivoVentoMomentos, Estacoes(2 * NumeroEstacoes)),
             Le(ArquivoVentoMomentos, 2 * NumeroEstacoes), false},
            {"wind of three halves", Grava(ArquivoVentoMomentos, Estacoes(3 * NumeroEstacoes)),
             Le(ArquivoVentoMomentos, NumeroEstacoes, 0), false},
            {"wind of a station more", Grava(ArquivoVentoMomentos, Estacoes(NumeroEstacoes + 1)),
             Le(ArquivoVentoMomentos, NumeroEstacoes, 2), false},
            {"more records asked for than written", Grava(ArquivoVentoNormais, Estacoes(NumeroEstacoes)),
             Le(ArquivoVentoNormais, 2 * NumeroEstacoes, 2), false},
            {"a value past the records used is not read", Grava(ArquivoVentoCortantes, [] {
                 // The length of 2*N is right for structure 0, and only the first N records are
                 // asked for. The NaN in the last record is therefore never checked, and the file
                 // reads whole.
                 auto v = Estacoes(2 * NumeroEstacoes);
                 v.back() = {ValorNaN, ValorNaN};
                 return v;
             }()),
             Le(ArquivoVentoCortantes, NumeroEstacoes, 0), true},
        };
    }

    // The tie-rod, summary, design and bar-run files not finite or of a length no run writes, and
    // the summary's load cases.
    std::vector<CasoDanificado> CasosDosOutrosArquivos() const {
        // One summary reader of NumeroEstacoes records, shared by every summary case.
        const auto leResumo = LeRegistros<RegistroResumo>(ArquivoResumo, NumeroEstacoes);
        return {
            {"tie rod NaN",
             [this] { GravaArquivo(pasta + ArquivoTirante, std::vector<RegistroTirante>{{1, ValorNaN, 0}}); },
             LeRegistros<RegistroTirante>(ArquivoTirante, 1), false},
            {"tie rod of two records",
             [this] { GravaArquivo(pasta + ArquivoTirante, std::vector<RegistroTirante>(2)); },
             LeRegistros<RegistroTirante>(ArquivoTirante, 1), false},
            {"summary Inf", [this] {
                 // Every record is finite except the rafter shear of station 3.
                 std::vector<RegistroResumo> v(NumeroEstacoes);
                 v[3].CortanteViga = ValorInf;
                 GravaArquivo(pasta + ArquivoResumo, v);
             },
             leResumo, false},
            // The load case of an extreme is one of the four a run names.
            {"summary naming each load case", GravaResumo(0, OrigemGravidade, OrigemManuseio, OrigemVentoEsquerda,
                                                          OrigemVentoDireita),
             leResumo, true},
            {"summary naming a load case past the last", GravaResumo(5, OrigemVentoDireita + 1), leResumo, false},
            {"summary naming a load case below the first", GravaResumo(38, OrigemManuseio, OrigemGravidade - 1),
             leResumo, false},
            {"summary naming load case 32767", GravaResumo(0, 0, 0, 32767), leResumo, false},
            {"summary naming load case -32768", GravaResumo(20, 0, 0, 0, -32768), leResumo, false},
            {"design NaN", [this] {
                 // A single NaN, in the rafter's As1 at station 10, is enough to refuse the design
                 // file.
                 std::vector<RegistroCalculo> v(NumeroEstacoes);
                 v[10].Viga.As1 = ValorNaN;
                 GravaArquivo(pasta + ArquivoCalculo, v);
             },
             LeRegistros<RegistroCalculo>(ArquivoCalculo, NumeroEstacoes), false},
            {"bar runs Inf", [this] {
                 // Three bar runs; the second ends at infinity.
                 std::vector<RegistroArmadura> v(3);
                 v[1].Fim = ValorInf;
                 GravaArquivo(pasta + ArquivoArmadura, v);
             },
             LeRegistros<RegistroArmadura>(ArquivoArmadura), false},
            {"bar runs past what a layout holds", [this] {
                 // 4*39*40/2 + 1 = 3121 records, one past the 3120 named as what a layout holds.
                 GravaArquivo(pasta + ArquivoArmadura, std::vector<RegistroArmadura>(4 * 39 * 40 / 2 + 1));
             },
             LeRegistros<RegistroArmadura>(ArquivoArmadura), false},
            {"bar runs, none", [this] { GravaArquivo(pasta + ArquivoArmadura, std::vector<RegistroArmadura>{}); },
             LeRegistros<RegistroArmadura>(ArquivoArmadura), true},
        };
    }

    // Finite values past anything a run writes.
    std::vector<CasoDanificado> CasosAlemDoQueUmaExecucaoEscreve() const {
        // The limit is inclusive: -LimiteValorResultado passes, and the same value times 1.000001
        // fails. 1e237 and 2.2e307 are finite yet still refused.
        return {
            {"a moment of 238 digits", Grava(ArquivoMomentos, ComValor(7, 1e237, 1)),
             Le(ArquivoMomentos, NumeroEstacoes), false},
            {"a deflection of 2.2e307", Grava(ArquivoDeformacoes, ComValor(20, 0, 2.2e307)),
             Le(ArquivoDeformacoes, NumeroEstacoes), false},
            {"a moment at the limit", Grava(ArquivoMomentos, ComValor(7, -LimiteValorResultado, 1)),
             Le(ArquivoMomentos, NumeroEstacoes), true},
            {"a moment just past the limit", Grava(ArquivoMomentos, ComValor(7, -LimiteValorResultado * 1.000001, 1)),
             Le(ArquivoMomentos, NumeroEstacoes), false},
            {"design at 1e13", [this] {
                 std::vector<RegistroCalculo> v(NumeroEstacoes);
                 // A column concrete area of 1e13 is refused even though it is finite.
                 v[10].Pilar.AreaConcreto = 1e13;
                 GravaArquivo(pasta + ArquivoCalculo, v);
             },
             LeRegistros<RegistroCalculo>(ArquivoCalculo, NumeroEstacoes), false},
            {"a bar count not whole", [this] {
                 // The second run's bar count is a tiny positive value that is not a whole number,
                 // while the first run is valid.
                 GravaArquivo(pasta + ArquivoArmadura,
                              std::vector<RegistroArmadura>{{0, 0, 2, 2, -100, -50},
                                                            {0, 0, 6.6752215755216e-308, 3, -100, -50}});
             },
             LeRegistros<RegistroArmadura>(ArquivoArmadura), false},
            {"whole bar counts", [this] {
                 // 32767 passes as a bar count because it is whole.
                 GravaArquivo(pasta + ArquivoArmadura,
                              std::vector<RegistroArmadura>{{0, 0, 2, 2, -100, -50}, {1, -1, 32767, 3, 0, 50}});
             },
             LeRegistros<RegistroArmadura>(ArquivoArmadura), true},
        };
    }
};

// A damaged or foreign file reads like a missing one: a value that is not finite, or past what a run
// writes, among the records read, a length the calculation never writes (cut short, grown, a huge file); the check of a huge
// file looks at its length only.
TEST(RegistrosResultado, DamagedFilesReadAsAbsent) {
    // A single folder serves every case, in list order. Each case's outcome can depend on the
    // files the earlier cases left, so reordering them can change the results.
    teste::ProgramaFixture p("danificados");
    // The readers and writers capture &d through this, so d has to outlive the loop.
    const PastaDanificada d{p.ctx.PastaDados()};
    for (const auto& casos : {d.CasosDeEstacoes(), d.CasosDeVento(), d.CasosDosOutrosArquivos(),
                              d.CasosAlemDoQueUmaExecucaoEscreve()})
        for (const CasoDanificado& c : casos) {
            c.escreve();
            EXPECT_EQ(c.lido(), c.esperado) << c.descricao;
        }
}

} // namespace
} // namespace vendrix

namespace vendrix {
namespace {

// The run checks what it is about to write against the same statement its readers read by: a value
// the design or the layout writes passes, anything else stops the run with a message that names the
// file, before it is written.
TEST(ValoresEscritos, TheRunChecksWhatItWritesByTheReadersStatement) {
    // A local NaN that the lambdas below capture by reference.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RegistroCalculo bom;
    // The baseline passes with the rafter spacing at 0, yet "column stirrups at 0" fails, so the
    // check treats the two pieces differently.
    bom.Pilar.EspacamentoEstribos = 12;
    bom.Viga.EspacamentoEstribos = 0; // a rafter section too small for the shear
    bom.Viga.LinhaNeutra = -3.4999996e39; // a section wholly tensioned
    struct CasoEstacao {
        const char* nome;
        std::function<void(RegistroCalculo&)> muda;
        bool escrito;
    };
    const CasoEstacao estacoes[] = {
        {"as the design leaves it", [](RegistroCalculo&) {}, true},
        {"neutral axis at the largest double", [](RegistroCalculo& r) { r.Pilar.LinhaNeutra = 1.7e308; }, true},
        {"neutral axis NaN", [&](RegistroCalculo& r) { r.Viga.LinhaNeutra = nan; }, false},
        {"column stirrups at 0", [](RegistroCalculo& r) { r.Pilar.EspacamentoEstribos = 0; }, false},
        {"rafter stirrups below 0", [](RegistroCalculo& r) { r.Viga.EspacamentoEstribos = -0.5; }, false},
        {"an area past the limit", [](RegistroCalculo& r) { r.Viga.As2 = 2 * LimiteValorResultado; }, false},
    };
    // Each case starts from a copy of the baseline, so no change carries over to the next case.
    for (const auto& c : estacoes) {
        SCOPED_TRACE(c.nome);
        RegistroCalculo r = bom;
        c.muda(r);
        // Utilizavel and VerificaEstacaoProjetada have to agree: a record passes one only if it
        // passes the other.
        EXPECT_EQ(Utilizavel(r), c.escrito);
        if (c.escrito) {
            EXPECT_NO_THROW(VerificaEstacaoProjetada(r, 38));
        } else {
            try {
                VerificaEstacaoProjetada(r, 38);
                // Reached only if the check let a bad record through.
                ADD_FAILURE() << "written";
            } catch (const ErroExecucao& e) {
                EXPECT_EQ(e.Numero, NumeroErro::EstouroCapacidade);
                // The message has to name both the station number passed in and the design file.
                EXPECT_NE(e.Descricao.find("estação 38 (gal_calculo.dad)"), std::string::npos) << e.Descricao;
            }
        }
    }

    // Runs of bars on a column 700 cm and a rafter 810 cm long.
    struct CasoTrecho {
        const char* nome;
        RegistroArmadura trecho;
        bool escrito;
    };
    // Column positions are negative (-697 to -100) and rafter positions run from 0 to 810. A run
    // has to start below where it ends, lie on a line from 1 to LinhaMaximaArmadura, stay within
    // the ridge (810 passes, 811 fails), and hold a whole bar count.
    const CasoTrecho trechos[] = {
        {"a column run", {PecaPilar, FaceInferior, 2, 2, -697, -100}, true},
        {"a rafter run to the ridge on the last line", {PecaViga, FaceSuperior, 1, LinhaMaximaArmadura, 100, 810}, true},
        {"a column run ending before it starts", {PecaPilar, FaceInferior, 2, 2, -100, -697}, false},
        {"a rafter run ending before it starts", {PecaViga, FaceInferior, 2, 2, 300, 100}, false},
        {"a run on line 0", {PecaViga, FaceInferior, 2, 0, 100, 300}, false},
        {"a run past the last line", {PecaViga, FaceInferior, 2, LinhaMaximaArmadura + 1, 100, 300}, false},
        {"a run past the ridge", {PecaViga, FaceInferior, 2, 2, 100, 811}, false},
        {"half a bar", {PecaViga, FaceInferior, 1.5, 2, 100, 300}, false},
    };
    for (const auto& c : trechos) {
        SCOPED_TRACE(c.nome);
        // TrechoEscrito judges a single run against the column length of 700 and the rafter length
        // of 810.
        EXPECT_EQ(TrechoEscrito(c.trecho, 700, 810), c.escrito);
        // The case is paired with a valid rafter run from 0 to 810, so any throw can only come
        // from the case's run.
        const std::vector<RegistroArmadura> v{{PecaViga, FaceInferior, 2, 2, 0, 810}, c.trecho};
        if (c.escrito) {
            EXPECT_NO_THROW(VerificaTrechosArmadura(v, 700, 810));
        } else {
            try {
                VerificaTrechosArmadura(v, 700, 810);
                ADD_FAILURE() << "written";
            } catch (const ErroExecucao& e) {
                EXPECT_EQ(e.Numero, NumeroErro::EstouroCapacidade);
                // The message for a bad run names the bar-run file, not a station.
                EXPECT_NE(e.Descricao.find("gal_armadura.dad"), std::string::npos) << e.Descricao;
            }
        }
    }
}

} // namespace
} // namespace vendrix
