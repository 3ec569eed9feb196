#include "shell/comandos.h"

#include "shell/texto.h"

#include <stdexcept>

namespace vendrix::shell {

void RegistroComandos::Registra(const QString& id, Comando comando) {
    comandos_[id] = std::move(comando);
    emit Alterado(id, true);
}

void RegistroComandos::Remove(const QString& id) {
    if (comandos_.erase(id)) emit Alterado(id, false);
}

bool RegistroComandos::Existe(const QString& id) const { return comandos_.count(id) != 0; }

bool RegistroComandos::Executa(const QString& id) const {
    auto it = comandos_.find(id);
    if (it == comandos_.end()) return false;
    // A copy: the command may register or remove commands while it runs.
    const Comando comando = it->second;
    Guardado(id, comando);
    return true;
}

void RegistroComandos::Roda(const QString& id, const Comando& comando) const {
    // A button the command under way presses itself (a box it fills, a step it takes) is part of
    // that command: its guard and its one box cover it.
    if (ComandoEmCurso::EmCurso()) comando();
    else Guardado(id, comando);
}

void RegistroComandos::Guardado(const QString& id, const Comando& comando) const {
    const Restauro volta = guarda_ ? guarda_() : Restauro();
    const ComandoEmCurso emCurso;
    try {
        comando();
    } catch (const std::exception& e) {
        if (!tratamento_) throw;
        if (volta) volta();
        tratamento_(id, e);
    } catch (...) {
        // Something raised that is no exception of the program's kind: told all the same.
        if (!tratamento_) throw;
        if (volta) volta();
        tratamento_(id, std::runtime_error("Falha desconhecida"));
    }
}

} // namespace vendrix::shell
