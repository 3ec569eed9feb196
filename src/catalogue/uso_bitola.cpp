#include "catalogue/uso_bitola.h"

#include "dbengine/criteria.h"
#include "dbengine/database.h"

namespace vendrix {

namespace {
constexpr const char* UsoCalculo =
    "Esta bitola é utilizada em um dimensionamento.\r\nPrimeiro exclua o cálculo que utiliza esta bitola.";
constexpr const char* UsoTirante =
    "Esta bitola é utilizada em tirante de galpão.\r\nPrimeiro exclua o cálculo que utiliza esta bitola.";
constexpr const char* UsoPadrao =
    "Esta bitola é utilizada nos dados padrão.\r\nPrimeiro altere os dados padrão que utilizam esta bitola.";

bool Usa(db::Database& banco, const char* tabela, const char* campo, double bitola) {
    return banco.Count(tabela, db::Criteria::Equal(campo, db::Value(bitola))) > 0;
}
} // namespace

std::string UsoBitola(db::Database& banco, double bitola) {
    // Later uses replace earlier ones: the last that matches is the one told.
    std::string texto;
    for (const char* campo : {"Ferro1", "Ferro2", "Estribo", "TiranteBitola"})
        if (Usa(banco, "Padrao", campo, bitola)) texto = UsoPadrao;
    for (const char* campo : {"Ferro1", "Ferro2", "Estribo"})
        if (Usa(banco, "Calculos", campo, bitola)) texto = UsoCalculo;
    if (Usa(banco, "Calculos", "TiranteBitola", bitola)) texto = UsoTirante;
    return texto;
}

} // namespace vendrix
