// The one handler of a failed step of the editors and screens: what another program did is said in
// its own words (the database held past the wait, the file replaced, a lock file that is no plain
// file), a disk that refused in the disk's words, and only the rest goes to the error reporter.
#include "base/erro.h"
#include "base/erro_disco.h"
#include "data/banco_dados.h"
#include "data/trava_dados.h"
#include "dbengine/database.h"
#include "support/programa_temporario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace vendrix {
namespace {

namespace fs = std::filesystem;

struct Caso {
    const char* nome;
    std::function<void()> falha; // throws the failure
    // The one box shown, or none, for the database file `arquivo`.
    std::function<std::optional<Mensagem>(const std::string& arquivo)> box;
    bool registrada = false; // goes to the error reporter, Erros.txt
};

TEST(TrataFalha, WhatAnotherProgramDidIsSaidInItsOwnWords) {
    const std::string trava = "/pasta/Dados/Calculo.trava";
    const Caso casos[] = {
        {"the database held by another program", [] { LancaErro(NumeroErro::ArquivoEmUso); },
         [](const std::string& a) { return Mensagem{TituloPrograma, TextoBancoEmUso(a), Icone::Critico}; }},
        {"the database replaced by another program",
         [] { throw ErroExecucao(NumeroErro::ArquivoSubstituido, "O arquivo foi substituído."); },
         [](const std::string&) { return Mensagem{TituloPrograma, "O arquivo foi substituído.", Icone::Critico}; }},
        {"a lock file that is no plain file", [&] { throw ErroTravaImpropria(trava); },
         [&](const std::string&) { return Mensagem{TituloPrograma, ErroTravaImpropria(trava).Descricao, Icone::Critico}; }},
        {"the data folder held past the wait (told by the wait)",
         [] { throw ErroExecucao(ErroPastaEmUso, TextoPastaEmUso("/pasta/Dados/")); },
         [](const std::string&) { return std::nullopt; }},
        {"a full disk", [] { throw ErroDoDisco(ENOSPC); },
         [](const std::string&) {
             return Mensagem{TituloErroDisco, "O disco está cheio.\rNada foi gravado.", Icone::Critico};
         }},
        {"a fault of the program", [] { throw std::runtime_error("falha"); },
         [](const std::string&) { return std::nullopt; }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        teste::ProgramaTemporario p{"trata_falha"};
        try {
            c.falha();
        } catch (const std::exception& e) {
            TrataFalha(p.ctx, "Rotina", e);
        }
        const auto esperada = c.box(p.arquivo);
        if (c.registrada) {
            ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
            EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, "Tratamento de Erros");
        } else if (esperada) {
            ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
            EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, esperada->Titulo);
            EXPECT_EQ(p.dialogos.Mostradas[0].Texto, esperada->Texto);
            EXPECT_EQ(p.dialogos.Mostradas[0].Icone, esperada->Icone);
        } else {
            EXPECT_TRUE(p.dialogos.Mostradas.empty());
        }
        EXPECT_EQ(fs::exists(p.ctx.PastaDados() + "Erros.txt"), c.registrada) << "what the error reporter logged";
    }
}

// A store met by another program's transaction that holds the database past the wait: the holder's
// words, never the box for the developer.
TEST(TrataFalha, AStoreWhileAnotherProgramHoldsTheDatabaseSaysSo) {
    teste::ProgramaTemporario p{"trata_falha_retido"};
    EsperaBancoOcupado(*p.ctx.BancoDados, [] { return AvisoEspera(std::chrono::milliseconds(50)); });
    auto outro = db::Database::Open(p.arquivo);
    outro->Execute("BEGIN EXCLUSIVE");
    outro->Execute("UPDATE Padrao SET Marca = Marca");
    try {
        p.ctx.BancoDados->Execute("UPDATE Padrao SET Marca = Marca");
        ADD_FAILURE() << "stored while another program held the database";
    } catch (const std::exception& e) {
        TrataFalha(p.ctx, "Rotina", e);
    }
    outro->Execute("ROLLBACK");
    ASSERT_EQ(p.dialogos.Mostradas.size(), 1u);
    EXPECT_EQ(p.dialogos.Mostradas[0].Titulo, TituloPrograma);
    EXPECT_EQ(p.dialogos.Mostradas[0].Texto, TextoBancoEmUso(p.arquivo));
    EXPECT_FALSE(fs::exists(p.ctx.PastaDados() + "Erros.txt"));
}

} // namespace
} // namespace vendrix
