#include "cadengine/file_save.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/substituicao_arquivo.h"

#include <filesystem>

namespace vendrix::cadengine {

std::string ExistingFileKept(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec) ? " O arquivo existente não foi alterado." : "";
}

void SaveDrawingFile(const std::string& path, std::string_view bytes) {
    const std::string kept = ExistingFileKept(path);
    try {
        SubstituiArquivo(path, bytes, Sincronia::Disco);
    } catch (const ErroExecucao& e) {
        // The disk's own words for why, then what stands at the path (unless they said it); the
        // caller names the file.
        if (DizOQueFicou(e.Descricao)) throw;
        throw ErroExecucao(e.Numero, e.Descricao + kept);
    }
}

} // namespace vendrix::cadengine
