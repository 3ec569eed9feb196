#include "catalogue/lista_modelos.h"

#include "base/nomes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace vendrix {

std::vector<std::string> ListaModelos(const std::string& pasta, int tipoPeca) {
    namespace fs = std::filesystem;
    const char inicial = tipoPeca == 0 ? 'p' : 'v';
    std::vector<std::string> nomes;
    std::error_code erro;
    for (fs::directory_iterator it(pasta, erro), fim; !erro && it != fim; it.increment(erro)) {
        std::error_code tipo;
        if (!it->is_regular_file(tipo)) continue;
        const std::string nome = it->path().filename().string();
        const std::string baixo = MinusculasAscii(nome);
        if (baixo.size() >= 5 && baixo[0] == inicial && baixo.ends_with(".vec")) nomes.push_back(nome);
    }
    std::sort(nomes.begin(), nomes.end(),
              [](const std::string& a, const std::string& b) { return MinusculasAscii(a) < MinusculasAscii(b); });
    return nomes;
}

} // namespace vendrix
