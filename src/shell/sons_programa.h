// The program's sounds: the numbered .wav files of Sons/, played only while the sound option is on.
#pragma once

#include "base/contexto.h"
#include "base/numeros.h"

#include <QString>

#include <memory>

namespace vendrix::shell {

// The file of sound n (1 error, 2 open, 3 change, 4 leave, 5 free, 6 pointer over a tool, 8 click);
// empty for a number without a sound.
QString ArquivoSom(int numero);

// Plays a sound file without waiting for its end.
class Reprodutor {
public:
    virtual ~Reprodutor() = default;
    virtual void Toca(const QString& arquivo) = 0;
};

// Plays through Qt Multimedia when it is present and an audio output exists; silent otherwise.
std::unique_ptr<Reprodutor> CriaReprodutorSistema();

class SonsPrograma : public Sons {
public:
    // `somLigado` is the option in force, read at each request.
    SonsPrograma(const Booleano16& somLigado, std::string caminhoPrograma, Reprodutor& reprodutor)
        : somLigado_(somLigado), caminho_(std::move(caminhoPrograma)), reprodutor_(reprodutor) {}
    void TocaSom(int numero) override;

private:
    const Booleano16& somLigado_;
    std::string caminho_;
    Reprodutor& reprodutor_;
};

} // namespace vendrix::shell
