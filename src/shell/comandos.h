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

class RegistroComandos : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Registers (or replaces) the command of an identifier.
    void Registra(const QString& id, Comando comando);
    void Remove(const QString& id);
    bool Existe(const QString& id) const;
    // Runs the command whose identifier is exactly `id` (letter case counts); false when there is
    // none. A failure that leaves the command goes to the handler given (DefineTratamento), which
    // tells it: the click handler never raises, and never says nothing.
    bool Executa(const QString& id) const;
    void DefineTratamento(TratamentoFalha tratamento) { tratamento_ = std::move(tratamento); }

signals:
    void Alterado(const QString& id, bool existe);

private:
    std::map<QString, Comando> comandos_;
    TratamentoFalha tratamento_;
};

} // namespace vendrix::shell
