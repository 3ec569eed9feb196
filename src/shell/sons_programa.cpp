/*
 * Maps sound numbers to .wav file names and plays them from the Sons folder under the program path
 * while the sound option is Verdadeiro. The player is chosen at build time: a silent one without
 * VENDRIX_COM_MULTIMIDIA, otherwise one that keeps a QSoundEffect for each file.
 */
#include "shell/sons_programa.h"

#include <QFileInfo>
#include <QHash>
#include <QUrl>

#ifdef VENDRIX_COM_MULTIMIDIA
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#endif

namespace vendrix::shell {

QString ArquivoSom(int numero) {
    switch (numero) {
    case 1: return QStringLiteral("somerro.wav");
    case 2: return QStringLiteral("somabre.wav");
    case 3: return QStringLiteral("sommuda.wav");
    case 4: return QStringLiteral("somsair.wav");
    case 5: return QStringLiteral("somlivre.wav");
    case 6: return QStringLiteral("Mouseover.wav");
    case 8: return QStringLiteral("Mouseclick.wav");
    // Number 7 and any unlisted number give an empty name, which TocaSom ignores.
    default: return {};
    }
}

void SonsPrograma::TocaSom(int numero) {
    // The option is held by reference and read on each call, so switching it takes effect at once.
    if (somLigado_ != Verdadeiro) return;
    const QString nome = ArquivoSom(numero);
    if (nome.isEmpty()) return;
    // The program path must end with a separator.
    const QString caminho = QString::fromStdString(caminho_) + QStringLiteral("Sons/") + nome;
    if (!QFileInfo(caminho).isFile()) return;
    // Any failure of the player is swallowed, so a sound never stops the caller.
    try {
        reprodutor_.Toca(caminho);
    } catch (...) {
    }
}

namespace {

#ifndef VENDRIX_COM_MULTIMIDIA
class ReprodutorMudo : public Reprodutor {
public:
    void Toca(const QString&) override {}
};
#else
// One sound effect per file, made on first use: opening the audio output costs time that start-up
// should not spend.
class ReprodutorQt : public Reprodutor {
public:
    ~ReprodutorQt() override { qDeleteAll(efeitos_); }
    void Toca(const QString& arquivo) override {
        // The audio output is checked once, on the first play; without one every later call
        // returns at once.
        if (!verificado_) {
            verificado_ = true;
            temSaida_ = !QMediaDevices::defaultAudioOutput().isNull();
        }
        if (!temSaida_) return;
        // The reference lookup inserts a null entry for a new file, which is filled below. Effects
        // live until the player is destroyed.
        auto*& efeito = efeitos_[arquivo];
        if (!efeito) {
            efeito = new QSoundEffect;
            efeito->setSource(QUrl::fromLocalFile(arquivo));
        }
        efeito->play();
    }

private:
    bool verificado_ = false;
    bool temSaida_ = false;
    QHash<QString, QSoundEffect*> efeitos_;
};
#endif

} // namespace

std::unique_ptr<Reprodutor> CriaReprodutorSistema() {
#ifdef VENDRIX_COM_MULTIMIDIA
    return std::make_unique<ReprodutorQt>();
#else
    return std::make_unique<ReprodutorMudo>();
#endif
}

} // namespace vendrix::shell
