// Byte layouts of the analysis result records, and reading files that are missing or cut short.
#include "engine/registros_resultado.h"

#include "support/fixture_programa.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace vendrix {
namespace {

template <class T>
T Em(const BufferRegistro& b, std::size_t offset) {
    T v;
    std::memcpy(&v, b.Bytes().data() + offset, sizeof v);
    return v;
}

TEST(RegistrosResultado, StationRecordIsTwoDoublesInSixteenBytes) {
    BufferRegistro b(RegistroEstacao::Tamanho);
    RegistroEstacao{1.5, -2.25}.Escreve(b);
    EXPECT_EQ(b.Tamanho(), 16u);
    EXPECT_EQ(Em<double>(b, 0), 1.5);
    EXPECT_EQ(Em<double>(b, 8), -2.25);
    EXPECT_EQ(RegistroEstacao::Le(b), (RegistroEstacao{1.5, -2.25}));
}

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
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Em<double>(b, 8 * static_cast<std::size_t>(i)), i + 1);
    EXPECT_EQ(RegistroEsforcos::Le(b), r);
}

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

TEST(RegistrosResultado, EveryResultFileOfACalculationIsListedOnce) {
    const auto& nomes = ArquivosResultado();
    EXPECT_EQ(nomes.size(), 14u);
    for (const char* n : {"gal_mom.dad", "gal_cor.dad", "gal_nor.dad", "gal_def.dad", "gal_vento_mom.dad",
                          "gal_vento_cor.dad", "gal_vento_nor.dad", "gal_vento_def.dad", "gal_tir.dad",
                          "gal_man.dad", "gal_resumo.dad", "gal_esforcos.dad", "gal_calculo.dad", "gal_armadura.dad"})
        EXPECT_EQ(std::count(nomes.begin(), nomes.end(), n), 1) << n;
}

TEST(RegistrosResultado, MissingOrShortFilesReadAsAbsentAndAreNotCreated) {
    teste::ProgramaFixture p("registros");
    const auto caminho = p.Arquivo("gal_tir.dad");
    EXPECT_FALSE(LeRegistro<RegistroTirante>(caminho, 1));
    EXPECT_TRUE(LeArquivo<RegistroEstacao>(caminho).empty());
    EXPECT_FALSE(std::filesystem::exists(caminho));

    std::ofstream(caminho, std::ios::binary) << std::string(19, '\0'); // one byte short of a record
    EXPECT_FALSE(LeRegistro<RegistroTirante>(caminho, 1));

    GravaArquivo(p.Arquivo("gal_mom.dad"), std::vector<RegistroEstacao>{{1, 2}, {3, 4}});
    EXPECT_EQ(std::filesystem::file_size(p.Arquivo("gal_mom.dad")), 32u);
    EXPECT_EQ(LeRegistro<RegistroEstacao>(p.Arquivo("gal_mom.dad"), 2), (RegistroEstacao{3, 4}));
    EXPECT_FALSE(LeRegistro<RegistroEstacao>(p.Arquivo("gal_mom.dad"), 3));
    // A whole file written again replaces a longer one.
    GravaArquivo(p.Arquivo("gal_mom.dad"), std::vector<RegistroEstacao>{{5, 6}});
    EXPECT_EQ(LeArquivo<RegistroEstacao>(p.Arquivo("gal_mom.dad")).size(), 1u);
}

} // namespace
} // namespace vendrix
