// Replacing a file whole: the old file or the new one, never a part, and nothing left beside it.
#include "base/erro.h"
#include "base/substituicao_arquivo.h"
#include "support/disco_cheio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace vendrix;
namespace fs = std::filesystem;

namespace {

class SubstituicaoArquivo : public ::testing::Test {
protected:
    fs::path pasta = fs::temp_directory_path() / ("vendrix_subst_" + std::to_string(::getpid()));
    fs::path arquivo = pasta / "desenho.vec";
    const std::string antigo = std::string(300, 'a') + "fim do antigo";
    const std::string novo = std::string(5000, 'n') + "fim do novo";

    void SetUp() override {
        fs::remove_all(pasta);
        fs::create_directories(pasta);
    }
    void TearDown() override {
        fs::permissions(pasta, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(pasta);
    }
    static void Escreve(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    static std::string Le(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    // The files of the folder other than `arquivo`.
    std::vector<std::string> Sobras() const {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(pasta))
            if (e.path() != arquivo) v.push_back(e.path().filename().string());
        return v;
    }
};

TEST_F(SubstituicaoArquivo, ReplacesOrCreatesWithNothingBesideAndThePermissionsKept) {
    for (Sincronia s : {Sincronia::Nenhuma, Sincronia::Disco}) {
        fs::remove(arquivo);
        SubstituiArquivo(arquivo.string(), antigo, s);
        EXPECT_EQ(Le(arquivo), antigo);
        ::chmod(arquivo.c_str(), 0640);
        SubstituiArquivo(arquivo.string(), novo, s);
        EXPECT_EQ(Le(arquivo), novo);
        struct stat st {};
        ASSERT_EQ(::stat(arquivo.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_TRUE(Sobras().empty());
    }
}

TEST_F(SubstituicaoArquivo, ThroughALinkTheLinkStaysAndItsFileIsReplaced) {
    const fs::path real = pasta / "real.vec";
    Escreve(real, antigo);
    fs::create_symlink(real, arquivo);
    SubstituiArquivo(arquivo.string(), novo, Sincronia::Disco);
    EXPECT_TRUE(fs::is_symlink(arquivo));
    EXPECT_EQ(Le(real), novo);
}

// A failed write leaves the old file byte for byte, and no new file beside it.
TEST_F(SubstituicaoArquivo, AFailedWriteLeavesTheOldFileAsItWas) {
    enum class Falha { DiscoCheio, PastaSemEscrita, ArquivoSoLeitura };
    struct Caso {
        const char* nome;
        Falha falha;
    };
    const Caso casos[] = {{"full disk", Falha::DiscoCheio},
                          {"folder that cannot be written", Falha::PastaSemEscrita},
                          {"file made read-only", Falha::ArquivoSoLeitura}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.falha != Falha::DiscoCheio && ::geteuid() == 0) {
            std::cout << "skipped as root, who ignores file permissions: " << c.nome << "\n";
            continue;
        }
        Escreve(arquivo, antigo);
        const fs::perms escrita = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        if (c.falha == Falha::PastaSemEscrita) fs::permissions(pasta, escrita, fs::perm_options::remove);
        if (c.falha == Falha::ArquivoSoLeitura) fs::permissions(arquivo, escrita, fs::perm_options::remove);
        int numero = 0;
        try {
            std::optional<teste::DiscoCheio> disco;
            if (c.falha == Falha::DiscoCheio) disco.emplace(novo.size() / 2);
            SubstituiArquivo(arquivo.string(), novo, Sincronia::Disco);
        } catch (const ErroExecucao& e) {
            numero = e.Numero;
        }
        fs::permissions(pasta, fs::perms::owner_all, fs::perm_options::add);
        fs::permissions(arquivo, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(numero, NumeroErro::ErroDisco);
        EXPECT_EQ(Le(arquivo), antigo);
        EXPECT_TRUE(Sobras().empty());
    }
}

} // namespace
