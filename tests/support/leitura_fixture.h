// A reading of the result files a test laid in a folder, vouched for as they stand: the verdict a
// reader needs, built over the test's own files.
#pragma once

#include "data/arquivos_resultado.h"

#include <cstdint>
#include <string>

namespace vendrix::teste {

// What a run's commit would record of the result files (*.dad) in `pastaDados` as they stand now, as
// calculation `codigoCalculo`'s.
ResultadosGravados AssinaturasDaPasta(const std::string& pastaDados, std::int32_t codigoCalculo);

// A reading of those files for calculation `codigoCalculo`, with no database and no hold of the folder.
LeituraResultados LeituraDaPasta(const std::string& pastaDados, std::int32_t codigoCalculo);

} // namespace vendrix::teste
