// The commands behind the tools, by identifier. The shell registers its own; the screens that land
// later (calculation input, results, catalogue editors, drawings) register theirs on the main window.
// A tool whose identifier has no command stays greyed.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <map>

namespace vendrix::shell {

using Comando = std::function<void()>;

class RegistroComandos : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Registers (or replaces) the command of an identifier.
    void Registra(const QString& id, Comando comando);
    void Remove(const QString& id);
    bool Existe(const QString& id) const;
    // Runs the command whose identifier is exactly `id` (letter case counts); false when there is
    // none. A failure inside the command is swallowed: the click handler never raises.
    bool Executa(const QString& id) const;

signals:
    void Alterado(const QString& id, bool existe);

private:
    std::map<QString, Comando> comandos_;
};

} // namespace vendrix::shell
