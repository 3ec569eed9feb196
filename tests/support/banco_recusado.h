// The database refused while a step runs: held by another program with an exclusive transaction
// (every wait of the program's connection giving up at once, from then on), or on a disk that refuses every read
// and write of the file.
#pragma once

#include "base/espera.h"
#include "dbengine/database.h"
#include "support/falha_gravacao.h"
#include "support/falha_leitura.h"

#include <filesystem>
#include <functional>
#include <string>

namespace vendrix::teste {

enum class RecusaBanco { BancoTomado, Disco };

inline void ComBancoRecusado(db::Database& banco, RecusaBanco recusa, const std::function<void()>& passo) {
    EsqueceEsperasEsgotadas();
    if (recusa == RecusaBanco::Disco) {
        FalhaNaLeitura leitura(std::filesystem::path(banco.Path()).filename().string(),
                               {.ordem = 0, .eAsSeguintes = true});
        FalhaNaGravacao gravacao(banco.Handle(), SQLITE_IOERR_WRITE);
        passo();
        return;
    }
    auto outroPrograma = db::Database::Open(banco.Path());
    outroPrograma->Execute("BEGIN EXCLUSIVE");
    outroPrograma->Execute("UPDATE Padrao SET Marca = Marca");
    banco.SetBusyWait([](int) { return false; });
    passo();
    outroPrograma->Execute("ROLLBACK");
}

} // namespace vendrix::teste
