// Typed reads of a recordset field where the program needs a value: a Null raises error 94, as the
// conversion of a Null to a number does.
#pragma once

#include "base/erro.h"
#include "base/numeros.h"
#include "dbengine/recordset.h"

#include <cstdint>
#include <string>

namespace vendrix {

inline constexpr int ErroUsoInvalidoNull = NumeroErro::UsoInvalidoNull;

inline db::Value CampoPreenchido(const db::Recordset& rs, const std::string& nome) {
    db::Value v = rs.Field(nome);
    if (v.IsNull()) throw ErroExecucao(ErroUsoInvalidoNull, DescricaoErro(ErroUsoInvalidoNull) + " (" + nome + ")");
    return v;
}
inline double CampoDuplo(const db::Recordset& rs, const std::string& nome) { return CampoPreenchido(rs, nome).AsDouble(); }
inline std::int16_t CampoInteiro16(const db::Recordset& rs, const std::string& nome) {
    return ParaInteiro16(CampoDuplo(rs, nome));
}
inline std::int32_t CampoInteiro32(const db::Recordset& rs, const std::string& nome) {
    return ParaInteiro32(CampoDuplo(rs, nome));
}

} // namespace vendrix
