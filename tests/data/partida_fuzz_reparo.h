// What a repair of the start-up promises a user, checked by the start-up's fuzz target on the boxes the
// window's start-up showed and the folder it left: the kept original a repair's box names is there,
// byte for byte a file the run found; every record whole in that file that fits exactly one program
// table is a row of that table in the file the run went on with, unless the box names the table; and
// the finishing of a repair a stop left half done tells what the report its copy carried tells.
#pragma once

#include "base/dialogos.h"
#include "data/partida_fuzz_disposicao.h"

#include <filesystem>
#include <vector>

namespace vendrix::teste {

// Checks every repair's box among `quadros` (the boxes the run on `dados`, laid out from `achado`,
// showed); a broken promise stops the run (Quebrou). `rascunho` is a scratch folder.
void VerificaReparos(const std::filesystem::path& dados, const Disposicao& achado, const std::vector<Mensagem>& quadros,
                     const std::filesystem::path& rascunho);

} // namespace vendrix::teste
