// Fixed-length record files: explicit little-endian layout, record numbering, absent records.
#include "base/arquivo_registros.h"
#include "base/erro.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vendrix;
namespace fs = std::filesystem;

namespace {
fs::path Temporario(const char* nome) {
    auto p = fs::temp_directory_path() / ("vendrix_reg_" + std::to_string(::getpid()) + "_" + nome);
    fs::remove(p);
    return p;
}
} // namespace

TEST(BufferRegistro, CamposNosDeslocamentosLittleEndian) {
    BufferRegistro b(18);
    b.Int16(0, -2);
    b.Int32(2, 0x01020304);
    b.Single(6, 1.5f);
    b.Double(10, -0.25);
    const auto& x = b.Bytes();
    EXPECT_EQ(x[0], 0xFE);
    EXPECT_EQ(x[1], 0xFF);
    EXPECT_EQ(x[2], 0x04);
    EXPECT_EQ(x[5], 0x01);
    EXPECT_EQ(x[9], 0x3F); // 1.5f = 0x3FC00000
    EXPECT_EQ(x[17], 0xBF); // -0.25 = 0xBFD0000000000000
    EXPECT_EQ(b.Int16(0), -2);
    EXPECT_EQ(b.Int32(2), 0x01020304);
    EXPECT_FLOAT_EQ(b.Single(6), 1.5f);
    EXPECT_DOUBLE_EQ(b.Double(10), -0.25);
    EXPECT_THROW(b.Double(11), ErroExecucao);
}

TEST(ArquivoRegistros, GravaPorNumeroELeDeVolta) {
    auto p = Temporario("a.dad");
    {
        ArquivoRegistros f(p.string(), 16, ArquivoRegistros::Modo::Escrita);
        BufferRegistro b(16);
        b.Double(0, 1.0);
        b.Double(8, 2.0);
        f.Grava(3, b); // records 1 and 2 are zero-filled
        b.Double(0, 5.0);
        f.Grava(1, b);
    }
    EXPECT_EQ(fs::file_size(p), 48u);
    ArquivoRegistros f(p.string(), 16, ArquivoRegistros::Modo::Leitura);
    BufferRegistro b(16);
    ASSERT_TRUE(f.Le(1, b));
    EXPECT_DOUBLE_EQ(b.Double(0), 5.0);
    ASSERT_TRUE(f.Le(2, b));
    EXPECT_DOUBLE_EQ(b.Double(0), 0.0);
    ASSERT_TRUE(f.Le(3, b));
    EXPECT_DOUBLE_EQ(b.Double(8), 2.0);
    EXPECT_FALSE(f.Le(4, b));
    EXPECT_FALSE(f.Le(0, b));
    EXPECT_EQ(f.QuantidadeRegistros(), 3);
    fs::remove(p);
}

TEST(ArquivoRegistros, ArquivoAusenteOuCurtoNaoECriadoNemLido) {
    auto p = Temporario("nao_existe.dad");
    {
        ArquivoRegistros f(p.string(), 16, ArquivoRegistros::Modo::Leitura);
        BufferRegistro b(16);
        EXPECT_FALSE(f.Aberto());
        EXPECT_FALSE(f.Le(1, b));
    }
    EXPECT_FALSE(fs::exists(p));
    {
        std::ofstream o(p, std::ios::binary);
        o << "0123456789"; // ten bytes: less than one record
    }
    ArquivoRegistros f(p.string(), 16, ArquivoRegistros::Modo::Leitura);
    BufferRegistro b(16);
    EXPECT_FALSE(f.Le(1, b));
    fs::remove(p);
}
