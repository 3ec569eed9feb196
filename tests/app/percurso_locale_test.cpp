// The same first steps through the windows under C.UTF-8 and under pt_BR.UTF-8, each in a process of
// its own: the rows stored, every text the windows showed and every drawing file written are the same
// byte for byte, whatever the locale of the desktop.
#include "support/comando_externo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vendrix::teste {
namespace {

namespace fs = std::filesystem;

std::string Conteudo(const fs::path& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<std::string> LinhasDe(const std::string& texto) {
    std::vector<std::string> v;
    std::istringstream s(texto);
    for (std::string l; std::getline(s, l);) v.push_back(l);
    return v;
}

// One run of the walk through the windows under `locale`: the files it left, by name.
struct Execucao {
    std::string locale;
    int status = -1;
    std::string saida;
    std::map<std::string, std::string> arquivos;
};

class PercursoLocale : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        raiz_ = new fs::path(fs::temp_directory_path() / ("vendrix_percurso_" + std::to_string(::getpid())));
        fs::remove_all(*raiz_);
        for (const char* locale : {"C.UTF-8", "pt_BR.UTF-8"}) {
            Execucao e;
            e.locale = locale;
            const fs::path pasta = *raiz_ / locale;
            fs::create_directories(pasta);
            e.status = ExecutaComando("env LC_ALL=" + e.locale + " LANG=" + e.locale + " QT_QPA_PLATFORM=offscreen " +
                                          Aspas(VENDRIX_PERCURSO_JANELAS) + " " + Aspas(pasta.string()),
                                      e.saida);
            for (const auto& a : fs::directory_iterator(pasta)) e.arquivos[a.path().filename().string()] = Conteudo(a.path());
            execucoes_->push_back(std::move(e));
        }
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // What the runs left stays for a look when a test failed.
        const auto* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        if (suite && !suite->Failed()) fs::remove_all(*raiz_, ec);
        delete raiz_;
        raiz_ = nullptr;
        execucoes_->clear();
    }

    static const Execucao& Em(const std::string& locale) {
        for (const auto& e : *execucoes_)
            if (e.locale == locale) return e;
        throw std::runtime_error("no run under " + locale);
    }
    // The run went to its end, under the locale asked for.
    static void Valida(const Execucao& e, const char* separador) {
        EXPECT_EQ(e.status, 0) << e.locale << ":\n" << e.saida;
        const auto l = e.arquivos.find("locale.txt");
        ASSERT_NE(l, e.arquivos.end());
        ASSERT_NE(l->second.find(std::string(" ") + separador + "\n"), std::string::npos)
            << "the walk did not run under " << e.locale << " (" << l->second
            << "); the locale must be installed (localedef -i pt_BR -f UTF-8 pt_BR.UTF-8)";
    }

    static inline fs::path* raiz_ = nullptr;
    static inline std::vector<Execucao>* execucoes_ = new std::vector<Execucao>;
};

TEST_F(PercursoLocale, TheSameStepsStoreShowAndDrawTheSameUnderBothLocales) {
    const Execucao& c = Em("C.UTF-8");
    const Execucao& br = Em("pt_BR.UTF-8");
    ASSERT_NO_FATAL_FAILURE(Valida(c, "."));
    ASSERT_NO_FATAL_FAILURE(Valida(br, ","));
    std::vector<std::string> nomes, nomesBr;
    for (const auto& [nome, _] : c.arquivos) nomes.push_back(nome);
    for (const auto& [nome, _] : br.arquivos) nomesBr.push_back(nome);
    EXPECT_EQ(nomesBr, nomes);
    // Every drawing kind was written in both formats.
    for (const char* desenho : {"forma_pilar", "forma_viga", "portico", "diagrama", "armadura_pilar"})
        for (const char* ext : {".dxf", ".dwg"})
            EXPECT_TRUE(c.arquivos.count(desenho + std::string(ext))) << desenho << ext;
    for (const auto& [nome, conteudo] : c.arquivos) {
        if (nome == "locale.txt" || !br.arquivos.count(nome)) continue;
        const std::string& outro = br.arquivos.at(nome);
        if (outro == conteudo) continue;
        const bool texto = nome.size() > 4 && nome.substr(nome.size() - 4) != ".dwg";
        if (!texto) {
            ADD_FAILURE() << nome << " differs between C.UTF-8 and pt_BR.UTF-8 (in " << raiz_->string() << ")";
            continue;
        }
        // The first line that differs, to say what the user would see.
        const auto a = LinhasDe(conteudo), b = LinhasDe(outro);
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        ADD_FAILURE() << (*raiz_ / "*" / nome).string() << " line " << i + 1 << ":\n  C.UTF-8:     " << (i < a.size() ? a[i] : "<end>")
                      << "\n  pt_BR.UTF-8: " << (i < b.size() ? b[i] : "<end>");
    }
}

// What the steps left is what a user meant: the date typed with slashes stored, the measures the
// editor proposed stored as shown, the gauge editor showing its records.
TEST_F(PercursoLocale, WhatTheUserTypedAndSawIsWhatWasStored) {
    for (const auto& [locale, separador] : {std::pair{"C.UTF-8", "."}, std::pair{"pt_BR.UTF-8", ","}}) {
        SCOPED_TRACE(locale);
        const Execucao& e = Em(locale);
        ASSERT_NO_FATAL_FAILURE(Valida(e, separador));
        const std::string gravados = e.arquivos.at("gravados.txt");
        EXPECT_NE(gravados.find("Cadastro='2026-12-13"), std::string::npos);
        EXPECT_NE(gravados.find("NomePeca='Pilar novo'"), std::string::npos);
        EXPECT_NE(gravados.find("NomePeca='Viga nova'"), std::string::npos);
        EXPECT_NE(gravados.find("Bitola=14 Area=1.539 Peso=1.208"), std::string::npos);
        EXPECT_EQ(gravados.find("M01=0 "), std::string::npos);
        EXPECT_EQ(gravados.find("Nervura=NULL"), std::string::npos);
        EXPECT_EQ(LinhasDe(e.arquivos.at("mensagens.txt")), std::vector<std::string>{});
        EXPECT_EQ(LinhasDe(e.arquivos.at("erros.txt")), std::vector<std::string>{});
        EXPECT_FALSE(e.arquivos.at("relatorio.txt").empty());

        // The gauge editor: its first record on entry, the new one after Gravar, the first again after ⏮.
        const auto b = LinhasDe(e.arquivos.at("bitolas.txt"));
        ASSERT_EQ(b.size(), 12u);
        for (int i : {0, 1, 2}) EXPECT_FALSE(b[static_cast<std::size_t>(i)].empty()) << "box " << i << " on entry";
        EXPECT_EQ(b[3], "Registro 1/13");
        EXPECT_EQ(std::vector<std::string>(b.begin() + 4, b.begin() + 7),
                  (std::vector<std::string>{"14", "1,539", "1,208"}));
        EXPECT_EQ(std::vector<std::string>(b.begin() + 8, b.begin() + 11), std::vector<std::string>(b.begin(), b.begin() + 3));
        EXPECT_EQ(b[11], "Registro 1/14");
    }
}

} // namespace
} // namespace vendrix::teste
