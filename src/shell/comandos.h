// The commands behind the tools, by identifier. The shell registers its own; the screens that land
// later (calculation input, results, catalogue editors, drawings) register theirs on the main window.
// A tool whose identifier has no command stays greyed.
#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <map>

namespace vendrix::shell {

using Comando = std::function<void()>;
// Tells a failure that left a command: the identifier and what was raised.
using TratamentoFalha = std::function<void(const QString& id, const std::exception& falha)>;
// Takes the state a command may change (the screen shown, the tools, the status bar) before it runs;
// what it returns puts that state back exactly.
using Restauro = std::function<void()>;
using Guarda = std::function<Restauro()>;

class RegistroComandos : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Registers (or replaces) the command of an identifier.
    void Registra(const QString& id, Comando comando);
    void Remove(const QString& id);
    bool Existe(const QString& id) const;
    // Runs the command whose identifier is exactly `id` (letter case counts); false when there is
    // none. A failure that leaves the command first puts back what the guard (DefineGuarda) took
    // before it ran, then goes to the handler given (DefineTratamento), which tells it once: the
    // click handler never raises, never says nothing, and a command refused leaves no half of it.
    bool Executa(const QString& id) const;
    // Runs `comando`, a click on one of a screen's own buttons (a move, the model chooser, a redraw,
    // a section or figure step), as the command `id`: under the same guard and handler as a tool.
    // Pressed by a command under way, it is part of that command.
    void Roda(const QString& id, const Comando& comando) const;
    void DefineTratamento(TratamentoFalha tratamento) { tratamento_ = std::move(tratamento); }
    void DefineGuarda(Guarda guarda) { guarda_ = std::move(guarda); }

signals:
    void Alterado(const QString& id, bool existe);

private:
    // Runs `comando` under the guard and the handler.
    void Guardado(const QString& id, const Comando& comando) const;

    std::map<QString, Comando> comandos_;
    TratamentoFalha tratamento_;
    Guarda guarda_;
};

} // namespace vendrix::shell
