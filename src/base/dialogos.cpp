/*
 * Each Dialogos helper builds a Mensagem and passes it to Mostra. The scripted version records
 * every message and answers from a queue.
 */
#include "base/dialogos.h"

namespace vendrix {

void Dialogos::Informacao(const std::string& titulo, const std::string& texto, enum Icone icone) {
    Mostra({titulo, texto, icone, vendrix::Botoes::Ok, 1});
}

void Dialogos::Critica(const std::string& titulo, const std::string& texto) {
    Mostra({titulo, texto, vendrix::Icone::Critico, vendrix::Botoes::Ok, 1});
}

std::int32_t Dialogos::PerguntaSimNao(const std::string& titulo, const std::string& texto, enum Icone icone,
                                      int botaoPadrao) {
    return Mostra({titulo, texto, icone, vendrix::Botoes::SimNao, botaoPadrao});
}

std::int32_t DialogosRoteirizados::Mostra(const Mensagem& m) {
    Mostradas.push_back(m);
    // Messages with only an Ok button get RespostaOk without using a queued answer. Other messages
    // take the next queued answer, or RespostaPadrao once the queue is empty.
    if (m.Botoes == vendrix::Botoes::Ok) return RespostaOk;
    if (Respostas.empty()) return RespostaPadrao;
    auto r = Respostas.front();
    Respostas.pop_front();
    return r;
}

} // namespace vendrix
