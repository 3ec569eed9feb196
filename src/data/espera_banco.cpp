// The waits for a database another program holds, shown and bounded as the data folder's wait is.
#include "data/espera_banco.h"

#include "base/erro.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace vendrix {

std::string TextoBancoEmUso(const std::string& arquivo) {
    return "O banco de dados " + arquivo + " está em uso por outro programa; tente novamente quando ele o liberar.";
}

namespace {
TextosEspera TextosEsperaBanco(const std::string& arquivo) {
    return {arquivo, TextoEsperaBanco, TextoBancoEmUso(arquivo), TituloEsperaBanco};
}
} // namespace

void EsperaBancoLivre(const std::string& arquivo, const AvisoEspera& aviso, const std::function<void()>& passo) {
    std::exception_ptr ocupado;
    const bool livre = AguardaLivre(aviso, TextosEsperaBanco(arquivo), [&] {
        try {
            passo();
            return true;
        } catch (const ErroExecucao& e) {
            if (e.Numero != NumeroErro::ArquivoEmUso) throw;
            ocupado = std::current_exception();
            return false;
        }
    });
    if (!livre) std::rethrow_exception(ocupado);
}

void EsperaBancoOcupado(db::Database& banco, std::function<AvisoEspera()> aviso) {
    // One wait per statement that meets the busy file, run between two tries of the statement.
    struct Estado {
        std::function<AvisoEspera()> aviso;
        std::string arquivo;
        std::optional<Aguardo> aguardo;
    };
    auto estado = std::make_shared<Estado>();
    estado->aviso = std::move(aviso);
    estado->arquivo = banco.Path();
    banco.SetBusyWait(
        [estado](int tentativas) {
            if (tentativas == 0)
                estado->aguardo.emplace(estado->aviso(), TextosEsperaBanco(estado->arquivo));
            // No box from a statement: the window must not take input while a transaction is half
            // way through. The caller that meets the 3045 says it.
            return estado->aguardo->Continua(false);
        },
        [estado] { EsqueceEsperaEsgotada(estado->arquivo); }, [estado] { estado->aguardo.reset(); });
}

} // namespace vendrix
