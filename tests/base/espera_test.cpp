// The program's one kind of wait: shown from the first busy try and ended, silent when the thing is
// free at once, told once when it runs out, and not begun again until the thing proves free.
#include "base/espera.h"

#include "base/contexto.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vendrix {
namespace {

using std::chrono::milliseconds;

struct Caso {
    const char* nome;
    milliseconds limite;
    int ocupadaPor; // tries that find the thing busy before it is free; -1 never free
    bool livre;
    std::vector<std::string> esperas;
    std::vector<std::string> mensagens;
    milliseconds primeiraTentativa{0}; // how long the first try takes
};

TEST(Aguardo, ShowsOneWaitKeepsTheWindowPaintingAndTellsOnceWhenItRunsOut) {
    const TextosEspera textos{"/dados/", "Aguardando...", "Em uso."};
    const Caso casos[] = {
        {"free at once", milliseconds(0), 0, true, {}, {}},
        {"free after three busy tries", milliseconds(3600000), 3, true, {"Aguardando..."}, {}},
        {"busy past the limit", milliseconds(0), -1, false, {}, {"Em uso."}},
        {"busy past a limit it waited for", milliseconds(30), -1, false, {"Aguardando..."}, {"Em uso."}},
        // However slow the machine, a wait that may last is on the screen before it is said in use.
        {"busy, the first try ending past the limit", milliseconds(1), -1, false, {"Aguardando..."}, {"Em uso."},
         milliseconds(20)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EsqueceEsperaEsgotada(textos.Chave);
        ProgressoRegistrado progresso;
        DialogosRoteirizados dialogos;
        int tentativas = 0;
        const bool livre = AguardaLivre({c.limite, &progresso, &dialogos}, textos, [&] {
            if (tentativas == 0) std::this_thread::sleep_for(c.primeiraTentativa);
            return c.ocupadaPor >= 0 && tentativas++ >= c.ocupadaPor;
        });
        EXPECT_EQ(livre, c.livre);
        EXPECT_EQ(progresso.Esperas, c.esperas);
        EXPECT_EQ(progresso.EsperasTerminadas, static_cast<int>(c.esperas.size()));
        if (!c.esperas.empty()) { EXPECT_GT(progresso.EventosProcessados, 0); }
        std::vector<std::string> mensagens;
        for (const auto& m : dialogos.Mostradas) {
            EXPECT_EQ(m.Titulo, TituloPrograma);
            mensagens.push_back(m.Texto);
        }
        EXPECT_EQ(mensagens, c.mensagens);
        EXPECT_EQ(EsperaEsgotada(textos.Chave), !c.livre);
    }
}

TEST(Aguardo, AfterAWaitRanOutTheNextRequestGivesUpAtOnceUntilTheThingIsFree) {
    const TextosEspera textos{"/outra/", "Aguardando...", "Em uso."};
    EsqueceEsperaEsgotada(textos.Chave);
    DialogosRoteirizados dialogos;
    ASSERT_FALSE(AguardaLivre({milliseconds(0), nullptr, &dialogos}, textos, [] { return false; }));
    ASSERT_EQ(dialogos.Mostradas.size(), 1u);

    // A second request of the same action, with all the time in the world: one try, no wait, no box.
    ProgressoRegistrado progresso;
    int tentativas = 0;
    EXPECT_FALSE(AguardaLivre({milliseconds(3600000), &progresso, &dialogos}, textos, [&] {
        ++tentativas;
        return false;
    }));
    EXPECT_EQ(tentativas, 1);
    EXPECT_TRUE(progresso.Esperas.empty());
    EXPECT_EQ(dialogos.Mostradas.size(), 1u);

    // Free once: the next request that meets it busy waits again.
    EXPECT_TRUE(AguardaLivre({milliseconds(0), nullptr, nullptr}, textos, [] { return true; }));
    EXPECT_FALSE(EsperaEsgotada(textos.Chave));
    tentativas = 0;
    EXPECT_TRUE(AguardaLivre({milliseconds(3600000), &progresso, &dialogos}, textos, [&] { return tentativas++ > 0; }));
    EXPECT_EQ(progresso.Esperas, std::vector<std::string>{"Aguardando..."});
}

// A window that fails as it shows the wait: the wait is ended all the same, so nothing it put up
// (the filter that drops the user's input among them) outlives it.
TEST(Aguardo, AWaitWhoseWindowFailsToShowItIsEndedAllTheSame) {
    struct ProgressoQueFalha : ProgressoRegistrado {
        void Espera(const std::string& texto) override {
            ProgressoRegistrado::Espera(texto);
            throw std::runtime_error("a janela não abriu");
        }
    } progresso;
    const TextosEspera textos{"/falha/", "Aguardando...", "Em uso."};
    EsqueceEsperaEsgotada(textos.Chave);
    EXPECT_THROW(AguardaLivre({milliseconds(3600000), &progresso, nullptr}, textos, [] { return false; }),
                 std::runtime_error);
    EXPECT_EQ(progresso.Esperas, std::vector<std::string>{"Aguardando..."});
    EXPECT_EQ(progresso.EsperasTerminadas, 1);
}

} // namespace
} // namespace vendrix
