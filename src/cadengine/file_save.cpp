#include "cadengine/file_save.h"

#include "base/erro.h"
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
    } catch (const ErroExecucao&) {
        throw ErroExecucao(NumeroErro::ErroDisco, "Não foi possível gravar o desenho em " + path + "." + kept);
    }
}

} // namespace vendrix::cadengine
