/*
 * Signs each .dad regular file in a folder under a calculation code, then builds a reading over
 * those signatures, so the reader finds the files matching what a commit would have recorded.
 */
#include "support/leitura_fixture.h"

#include <filesystem>

namespace vendrix::teste {

// Only the folder's top level is scanned, keyed by file name. A missing folder throws from
// directory_iterator.
ResultadosGravados AssinaturasDaPasta(const std::string& pastaDados, std::int32_t codigoCalculo) {
    namespace fs = std::filesystem;
    ResultadosGravados r;
    r.CodigoCalculo = codigoCalculo;
    for (const auto& entrada : fs::directory_iterator(pastaDados))
        if (entrada.path().extension() == ".dad" && entrada.is_regular_file())
            r.Arquivos[entrada.path().filename().string()] = AssinaArquivo(entrada.path().string());
    return r;
}

LeituraResultados LeituraDaPasta(const std::string& pastaDados, std::int32_t codigoCalculo) {
    return LeituraResultados(pastaDados, AssinaturasDaPasta(pastaDados, codigoCalculo), codigoCalculo);
}

} // namespace vendrix::teste
