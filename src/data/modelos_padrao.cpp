/*
 * Holds a fixed table of defaults for each model and looks it up by exact model code. The table is
 * built once, on first use, and never changes. PadraoDoModelo returns a pointer into it, and
 * SecoesDoModelo lists a model's section numbers in table order.
 */
#include "data/modelos_padrao.h"

namespace vendrix {

namespace {

// X marks a slot with no value: for TextoT a box left alone, and in Medidas the unused index 0 and
// other unset slots.
constexpr auto X = std::nullopt;

const std::vector<ModeloPadrao>& Modelos() {
    // A function-local static is built on the first call and initialised once even across threads.
    // Each entry follows the field order of ModeloPadrao: code, model file, piece type, section
    // type, eight TextoT, nineteen Medidas, Espacamento, Nervura and its section rows. Each
    // section row lists number, type, H to Ang3, then Mexivel.
    static const std::vector<ModeloPadrao> m = {
        {"V001", "V001.vec", 1, 2, {5, 23.57, X, X, 2.84, 5.5, X, X},
         {X, 90, 70, 450, 212.84, 90, 90, 11.3099, X, X, X, X, X, X, X, X, X, X, X}, 150, 5,
         {{1, 1, 12, 10, 0, 0, 0, 0, 0, 0, 0, true},
          {2, 1, 35, 25, 0, 0, 0, 0, 0, 0, 0, true},
          {3, 1, 32.87, 23.56, 0, 0, 0, 0, 0, 0, 0, false},
          {4, 2, 32.87, 23.56, 0, 5, 5.5, 0, 17, 0, 0, false},
          {5, 2, 19.16, 14.32, 0, 5, 5.5, 0, 17, 0, 0, false},
          {6, 1, 19.16, 14.32, 0, 0, 0, 0, 0, 0, 0, false},
          {7, 1, 13, 10, 0, 0, 0, 0, 0, 0, 0, true}}},
        {"V002", "V002.vec", 1, 3, {25, 24, 10, 9, 8, 1, 21, 0},
         {X, 76, 53.66, 679.62, 90, 11.3099, X, X, X, X, X, X, X, X, X, X, X, X, X}, 0, 0,
         {{1, 1, 9.5, 25, 0, 0, 0, 0, 0, 0, 0, true},
          {2, 1, 23.796, 25, 0, 0, 0, 0, 0, 0, 0, false},
          {3, 1, 31.3719, 25, 0, 0, 0, 0, 0, 0, 0, false},
          {4, 1, 46.0873, 25, 0, 0, 0, 0, 0, 0, 0, true},
          {5, 3, 30, 25, 9, 0, 8, 21, 86.427, 7.5946, 88.636, false},
          {6, 3, 30, 25, 9, 0, 8, 21, 86.427, 7.5946, 88.636, true}}},
        {"V003", "V003.vec", 1, 2, {5, 23.57, X, X, 2.84, 5.5, X, X},
         {X, 90, 30, 600, 200, 90, 90, 11.3099, X, X, X, X, X, X, X, X, X, X, X}, 150, 5,
         {{1, 1, 15, 25, 0, 0, 0, 0, 0, 0, 0, true},
          {2, 1, 15, 25, 0, 0, 0, 0, 0, 0, 0, true},
          {3, 1, 24.494438, 25, 0, 0, 0, 0, 0, 0, 0, false},
          {4, 1, 40, 25, 0, 0, 0, 0, 0, 0, 0, true},
          {5, 1, 33, 24.46, 0, 0, 0, 0, 0, 0, 0, true},
          {6, 2, 33, 24.46, 0, 5, 5.5, 0, 17.01, 0, 0, false},
          {7, 2, 21, 13.61, 0, 5, 5.5, 0, 17.01, 0, 0, false},
          {8, 1, 21, 13.61, 0, 0, 0, 0, 0, 0, 0, false},
          {9, 1, 17, 10, 0, 0, 0, 0, 0, 0, 0, true}}},
        {"P001", "P001.vec", 0, 2, {5, 22, X, X, 2.6, 5.5, X, X},
         {X, 10.2, 69.6, 10.2, 11.3099, 19.56, 32.79, 76.9, 723.1, 0, 0, 0, X, X, X, X, X, X, X}, 150, 5,
         {{1, 1, 35, 25, 0, 0, 0, 0, 0, 0, 0, true}, {2, 2, 35, 25, 0, 5, 5.5, 0, 17, 0, 0, false}}},
        {"P002", "P001.vec", 0, 2, {5, 22, X, X, 2.6, 5.5, X, X},
         {X, 10.2, 69.6, 10.2, 0, 19.56, 37, 76.9, 723.1, 0, 0, 0, X, X, X, X, X, X, X}, 150, 5,
         {{1, 1, 35, 25, 0, 0, 0, 0, 0, 0, 0, true}, {2, 2, 35, 25, 0, 5, 5.5, 0, 17, 0, 0, false}}},
    };
    // The vector is never modified, so pointers into it stay valid for the program's life.
    return m;
}

} // namespace

const ModeloPadrao* PadraoDoModelo(const std::string& codigo) {
    // A linear search with case-sensitive comparison: "p001" finds nothing.
    for (const auto& m : Modelos())
        if (m.Codigo == codigo) return &m;
    return nullptr;
}

std::vector<std::int16_t> SecoesDoModelo(const std::string& codigo) {
    std::vector<std::int16_t> numeros;
    // An unknown code gives an empty list. P001 gives {1, 2}, and V003 gives 1 to 9.
    if (const ModeloPadrao* m = PadraoDoModelo(codigo))
        for (const auto& s : m->Secoes) numeros.push_back(s.NumeroSecao);
    return numeros;
}

} // namespace vendrix
