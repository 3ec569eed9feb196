// Fixed-length record files: explicit little-endian layout, record numbering, absent records, and
// whose fault a failed write is.
#include "base/arquivo_registros.h"
#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/registro_erros.h"
#include "support/disco_cheio.h"
#include "support/recusa_arquivos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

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

// A file that is not there is missing; one the system refuses to open is the disk's error, with its
// cause, never a file without records.
TEST(ArquivoRegistros, UmaAberturaQueOSistemaRecusaEDoDisco) {
    auto p = Temporario("recusado.dad");
    std::ofstream(p, std::ios::binary) << std::string(32, 'x');
    for (const int codigo : {EIO, ENOSPC}) {
        SCOPED_TRACE(codigo);
        teste::RecusaArquivos recusa({p.filename().string()}, codigo, teste::RecusaArquivos::Sempre,
                                      teste::RecusaArquivos::Operacao::Abertura);
        try {
            ArquivoRegistros f(p.string(), 16, ArquivoRegistros::Modo::Leitura);
            ADD_FAILURE() << "a refused open read as a file";
        } catch (const ErroExecucao& e) {
            EXPECT_EQ(e.Numero, NumeroErro::ErroDisco);
            EXPECT_EQ(e.Descricao, ErroDoDisco(codigo).Descricao);
        }
        EXPECT_EQ(recusa.Recusados(), 1);
    }
    // Only the reading is refused: the file itself is written as ever.
    {
        teste::RecusaArquivos recusa({p.filename().string()}, EIO, teste::RecusaArquivos::Sempre,
                                      teste::RecusaArquivos::Operacao::Abertura);
        ArquivoRegistros f(p.string(), 16, ArquivoRegistros::Modo::Escrita);
        EXPECT_TRUE(f.Aberto());
    }
    ArquivoRegistros f(p.string(), 16, ArquivoRegistros::Modo::Leitura);
    EXPECT_EQ(f.QuantidadeRegistros(), 2);
    fs::remove(p);
}

// A write against the file's layout is the program's fault, each by its own number and text, and
// reported as one (an entry in Erros.txt, the box for the developer); a record the disk refuses is
// the disk's error, with its cause, in the plain box and no entry.
TEST(ArquivoRegistros, UmaGravacaoForaDoFormatoEDoProgramaEUmaQueODiscoRecusaEDoDisco) {
    struct Caso {
        const char* nome;
        ArquivoRegistros::Modo modo;
        std::int64_t numero;
        std::size_t tamanho;
        bool discoCheio;
        int erro;
        const char* descricao;
    };
    const Caso casos[] = {
        {"a file opened for reading", ArquivoRegistros::Modo::Leitura, 1, 16, false, 54, "Modo de arquivo incorreto"},
        {"record 0", ArquivoRegistros::Modo::Escrita, 0, 16, false, 63, "Número de registro incorreto"},
        {"a record of another length", ArquivoRegistros::Modo::Escrita, 1, 12, false, 59,
         "Comprimento de registro incorreto"},
        {"a full disk", ArquivoRegistros::Modo::Escrita, 1, 16, true, NumeroErro::ErroDisco,
         "O arquivo passou do tamanho que o sistema permite."},
    };
    const fs::path pasta = fs::temp_directory_path() / ("vendrix_reg_erros_" + std::to_string(::getpid()));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        fs::remove_all(pasta);
        fs::create_directories(pasta / "Dados");
        const fs::path p = pasta / "Dados" / "a.dad";
        std::ofstream(p, std::ios::binary) << std::string(16, 'x');
        int numero = 0;
        std::string descricao;
        try {
            ArquivoRegistros f(p.string(), 16, c.modo);
            std::optional<teste::DiscoCheio> disco;
            if (c.discoCheio) disco.emplace(8);
            f.Grava(c.numero, BufferRegistro(c.tamanho));
        } catch (const ErroExecucao& e) {
            numero = e.Numero;
            descricao = e.Descricao;
        }
        EXPECT_EQ(numero, c.erro);
        EXPECT_EQ(descricao, c.descricao);
        EXPECT_EQ(EhErroDisco(numero), c.discoCheio);

        DialogosRoteirizados dialogos;
        ContextoBase ctx{pasta.string() + "/", &dialogos, nullptr, nullptr};
        TrataErro(ctx, "Grava", descricao, numero);
        ASSERT_EQ(dialogos.Mostradas.size(), 1u);
        EXPECT_EQ(dialogos.Mostradas[0].Titulo, c.discoCheio ? "Erro de Disco" : "Tratamento de Erros");
        EXPECT_EQ(fs::exists(pasta / "Dados/Erros.txt"), !c.discoCheio);
    }
    fs::remove_all(pasta);
}
