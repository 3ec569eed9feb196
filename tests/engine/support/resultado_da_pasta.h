// A result file a test laid in a folder, taken by the outputs' reader over a reading that vouches for
// the folder's files as they stand.
#pragma once

#include "engine/registros_resultado.h"
#include "support/leitura_fixture.h"

#include <optional>
#include <string>
#include <vector>

namespace vendrix::teste {

template <class R>
std::optional<std::vector<R>> LeResultadoDaPasta(const std::string& pastaDados, const std::string& nome,
                                                 std::size_t usados = TodosRegistros,
                                                 std::int16_t estrutura = EstruturaDesconhecida) {
    constexpr std::int32_t codigo = 1;
    auto lido = LeResultadoLido<R>(LeituraDaPasta(pastaDados, codigo), nome, usados, estrutura);
    if (!lido) return std::nullopt;
    return *lido;
}

} // namespace vendrix::teste
