// The services every layer reaches through the program context: the program folder, message boxes,
// progress feedback and sounds. The shell fills it with the Qt implementations at start-up; tests and
// the headless calculation fill it with the scripted and silent ones.
#pragma once

#include "base/dialogos.h"
#include "base/progresso.h"

#include <string>

namespace vendrix {

inline constexpr const char* TituloPrograma = "Vendrix";
inline constexpr int VersaoMaior = 1;
inline constexpr int VersaoMenor = 0;
inline constexpr int VersaoRevisao = 0;

class Sons {
public:
    virtual ~Sons() = default;
    virtual void TocaSom(int numero) { (void)numero; }
};

struct ContextoBase {
    std::string CaminhoPrograma; // with a trailing '/'
    Dialogos* dialogos = nullptr;
    Progresso* progresso = nullptr;
    Sons* sons = nullptr;
};

} // namespace vendrix
