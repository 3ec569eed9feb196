#include "cadengine/file_save.h"

#include "base/erro.h"
#include "base/erro_disco.h"
#include "base/exame_caminho.h"
#include "base/substituicao_arquivo.h"

#include <sys/stat.h>

namespace vendrix::cadengine {

std::string ExistingFileKept(const std::string& path) {
    // Only a file is kept: a folder at the name, nothing there, or a path the disk would not show
    // (a loop of links) has no existing file to speak of.
    try {
        const auto st = ExaminaDestino(path);
        return st && S_ISREG(st->st_mode) ? " O arquivo existente não foi alterado." : "";
    } catch (const ErroExecucao&) {
        return "";
    }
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
