// The one way the program shows a message box or asks a question. The Qt shell shows real boxes;
// tests and the headless calculation use the scripted implementation.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vendrix {

// Answers, with the numbers the program keeps in `Resposta`.
inline constexpr std::int32_t RespostaOk = 1;
inline constexpr std::int32_t RespostaCancelar = 2;
inline constexpr std::int32_t RespostaSim = 6;
inline constexpr std::int32_t RespostaNao = 7;

enum class Icone { Nenhum, Critico, Pergunta, Exclamacao, Informacao };
enum class Botoes { Ok, SimNao, OkCancelar };

struct Mensagem {
    std::string Titulo;
    std::string Texto;   // lines separated by "\r" (or "\r\n") as the program writes them
    vendrix::Icone Icone = vendrix::Icone::Informacao;
    vendrix::Botoes Botoes = vendrix::Botoes::Ok;
    int BotaoPadrao = 1; // 1 first button, 2 second
};

class Dialogos {
public:
    virtual ~Dialogos() = default;
    // Shows the box and returns the answer (RespostaOk for a box with only OK). A Yes/No question
    // closed without an answer returns RespostaCancelar: callers whose No gives work up go back to
    // the work on it.
    virtual std::int32_t Mostra(const Mensagem& m) = 0;

    void Informacao(const std::string& titulo, const std::string& texto, Icone icone = Icone::Informacao);
    void Critica(const std::string& titulo, const std::string& texto);
    std::int32_t PerguntaSimNao(const std::string& titulo, const std::string& texto, Icone icone, int botaoPadrao);
};

// Records every box shown and answers questions from a list (No when the list is exhausted).
class DialogosRoteirizados : public Dialogos {
public:
    std::int32_t Mostra(const Mensagem& m) override;
    std::vector<Mensagem> Mostradas;
    std::deque<std::int32_t> Respostas;
    std::int32_t RespostaPadrao = RespostaNao;
};

} // namespace vendrix
