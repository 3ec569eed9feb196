#include "data/arquivos_resultado.h"

#include <filesystem>

namespace vendrix {

namespace fs = std::filesystem;

bool ExistemArquivosResultado(const std::string& pastaDados) {
    std::error_code erro;
    for (fs::directory_iterator it(pastaDados, erro), fim; !erro && it != fim; it.increment(erro))
        if (it->path().extension() == ".dad" && it->is_regular_file(erro)) return true;
    return false;
}

} // namespace vendrix
