// Dates as the calculation screen writes them ("dd-mm-yyyy") and as the database keeps them.
#pragma once

#include <string>
#include <string_view>

namespace vendrix {

struct Data {
    int Dia = 0, Mes = 0, Ano = 0;
};

// Reads a date written day first ("5-3-2024", "05/03/2024", "05.03.24") or as the database keeps it
// ("2024-03-05", with or without a time after it). Two-digit years below 30 are 20xx, others 19xx.
// False when the text is no real calendar date.
bool LeData(std::string_view texto, Data& data);
bool EhData(std::string_view texto);

// The display format of a date box.
inline constexpr const char* FormatoDataDMA = "dd-mm-yyyy";

// "dd-mm-yyyy" of a date; of a text that reads as a date, that date so written; any other text as
// it stands.
std::string FormataDataDMA(const Data& data);
std::string FormataDataDMA(std::string_view texto);
// "yyyy-mm-dd", the form the Cadastro column holds; empty when the text is no date.
std::string DataParaBanco(std::string_view texto);
// Today's date as "dd-mm-yyyy".
std::string DataDeHoje();

} // namespace vendrix
