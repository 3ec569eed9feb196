// The progress window of long routines ("Cálculo em Andamento"), the window of a wait for what
// another process holds, and the busy pointer, for the progress interface every layer uses.
#pragma once

#include "base/progresso.h"

#include <memory>

class QWidget;
class QProgressDialog;
class QObject;

#include <QString>

namespace vendrix::shell {

// A wait that ran out is not begun again within the same action of the user; the action ends when
// the program's main event loop goes back to waiting for the user.
class ProgressoQt : public Progresso {
public:
    explicit ProgressoQt(QWidget* pai = nullptr);
    ~ProgressoQt() override;
    void DefinePai(QWidget* pai) { pai_ = pai; }

    void Inicia(const std::string& titulo, int maximo) override;
    void Avanca(int valor, const std::string& texto = {}) override;
    void Termina() override;
    void Ocupado(bool ligado) override;
    // Lets pending window events run, except user input: a click cannot start a second routine
    // while one is running. During a wait the input is taken and dropped instead.
    void ProcessaEventos() override;
    // The waiting text stands in the progress window's label while a calculation runs, else in a
    // window of its own; either is put on the screen already laid out with the text, at the size the
    // text needs, and painted before Espera first returns. Input the user makes while the
    // wait lasts is dropped, not run once the routine goes on. The window of its own carries
    // `titulo`, what is waited for (the program's name where the wait gives none): no calculation
    // is said to run that does not. Should the window fail to open, Espera raises with the wait
    // already ended: the input goes through again.
    void Espera(const std::string& texto) override;
    void Espera(const std::string& texto, const std::string& titulo) override;
    void EsperaTerminada() override;

    QProgressDialog* Janela() const { return janela_.get(); }
    QProgressDialog* JanelaEspera() const { return espera_.get(); }

private:
    class DescartaEntrada;
    QWidget* pai_;
    std::unique_ptr<QProgressDialog> janela_;
    int ocupado_ = 0;
    std::unique_ptr<QProgressDialog> espera_;
    std::unique_ptr<DescartaEntrada> descarte_;
    bool esperando_ = false;
    QString rotuloAnterior_;
    std::unique_ptr<QObject> fimAcao_;
};

} // namespace vendrix::shell
