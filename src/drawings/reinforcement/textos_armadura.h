// How the reinforcement drawings write numbers in their labels, and the colour of each bar gauge.
#pragma once

#include <cstdint>
#include <string>

namespace vendrix {

// A gauge or count as the labels write it: only the digits needed and always a point, whatever the
// locale ("12.5", "10"). TextoStr keeps the blank that stands for the sign of a positive value.
std::string TextoStr(double x);
std::string TextoTrimStr(double x);
// A length rounded to whole centimetres, an exact half to the even neighbour (262.5 -> "262",
// 263.5 -> "264"), in 64 bits so that no label length overflows.
std::string TextoCInt(double x);
// A number in the locale's notation (4.2 -> "4,2" under pt_BR); TextoCStrInt of the integer part.
std::string TextoCStr(double x);
std::string TextoCStrInt(double x);
// One decimal always shown, no digit before the separator below 1, the locale's separator.
std::string TextoUmaDecimal(double x);

// The drawing colour of a gauge (mm): exact 64-bit equality with the catalogue's gauges; any other
// value 251.
std::int32_t CorBitola(double bitola);

double Distancia(double x1, double y1, double x2, double y2);

} // namespace vendrix
