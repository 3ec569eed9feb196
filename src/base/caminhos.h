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

// The engine font of the program's text style and of the CAD engine's default, in the program's font
// folder. A drawing the program ships names it without a folder, so that it is found in the font
// folder of wherever the program runs.
inline constexpr const char* FonteTexto = "Stylus bt.vcf";
inline std::string PastaFontes(const std::string& caminhoPrograma) { return caminhoPrograma + "Fonts/"; }

} // namespace vendrix
