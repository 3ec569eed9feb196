// The program folder and the fixed paths under it.
#pragma once

#include <string>

namespace vendrix {

// The folder of the running executable, with a trailing '/'.
std::string PastaDoExecutavel();
// A folder with a trailing '/' added when missing.
std::string DefinePastaPrograma(const std::string& pasta);

inline std::string PastaDados(const std::string& caminhoPrograma) { return caminhoPrograma + "Dados/"; }
inline std::string ArquivoBancoDados(const std::string& caminhoPrograma) {
    return caminhoPrograma + "Dados/Dezavaza.mdb";
}

} // namespace vendrix
